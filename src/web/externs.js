// For Closure Compiler, which renames every property of the pages' script
// that it does not find in its externs: those the script shares with the
// page's HTML and with whoever watches the page keep their spelling.
/** @externs */

// The body's dataset: data-program, written by the build, and
// data-exit-status, which the page writes at its end.
/** @record */
function PageData() {}
/** @type {string|undefined} */
PageData.prototype.program;
/** @type {string|undefined} */
PageData.prototype.exitStatus;

// What Closure's own externs declare only as window's: the bare global.
/**
 * @param {string} query
 * @return {!MediaQueryList}
 */
function matchMedia(query) {}
