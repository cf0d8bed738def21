// The keys the program reads. With a keyboard the first keydown answers.
// On a phone or tablet a tap on the screen focuses the text field that
// lies over it, which brings up the soft keyboard, and the first character
// typed there answers. y2kundo.html's first key or tap only opens the
// picker (target.js), which a browser opens only within a user's gesture.
Object.assign(y2kPage, (() => {
  const field = document.getElementById('keys');

  const modifiers = new Set([
    'Alt', 'AltGraph', 'CapsLock', 'Control', 'Fn', 'FnLock', 'Hyper',
    'Meta', 'NumLock', 'OS', 'ScrollLock', 'Shift', 'Super', 'Symbol',
    'SymbolLock',
  ]);
  const namedCharacters = new Map([
    ['Backspace', 8], ['Enter', 13], ['Escape', 27],
  ]);

  // The keys that the browser and screen readers move, read and reload
  // with, which a user looking around the page presses: theirs, never an
  // answer. (Ctrl and Alt together are AltGr on some systems, which types.)
  const browsersKeys = new Set([
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End',
    'PageUp', 'PageDown', 'Tab', 'F5',
  ]);
  function isBrowsers(event) {
    if (browsersKeys.has(event.key) || event.metaKey) return true;
    return (event.ctrlKey || event.altKey) &&
        !event.getModifierState('AltGraph');
  }

  // As the PC's BIOS gives it: a key that names no single character has
  // none.
  function characterOf(event) {
    if (namedCharacters.has(event.key)) return namedCharacters.get(event.key);
    const characters = [...event.key];
    return characters.length === 1 ? characters[0].codePointAt(0) : 0;
  }

  // Listening starts with the page, so that a key pressed before the
  // program asks is its answer; one such key is kept, no more.
  let taking = true;
  let held;                // a key pressed before the program asked
  let wakeForKey = null;   // the program, waiting for its key
  let openOnKey = null;    // what y2kundo.html's first key or tap opens

  // Whether the key was taken: for the program now, or held for it.
  function take(character) {
    if (wakeForKey) {
      const wakeUp = wakeForKey;
      wakeForKey = null;
      y2kPage.awaitsUser(false);
      // A screen reader's reading may have moved the focus into the text;
      // back in the field, it hears the outcome once, from the log.
      focusAnswerField();
      // Woken within the key's own event, so that the folder picker or
      // the file chooser opens with the activation the browser requires.
      wakeUp(character);
      return true;
    }
    if (held !== undefined) return false;
    held = character;
    return true;
  }

  function openNow() {
    const open = openOnKey;
    openOnKey = null;
    y2kPage.awaitsUser(false);
    open();
  }

  function onKeyDown(event) {
    if (!taking || modifiers.has(event.key) || isBrowsers(event)) return;
    // A soft keyboard's key (Android's say "Unidentified", 229): the text
    // it types comes next, and that decides.
    if (event.isComposing || event.keyCode === 229 ||
        event.key === 'Unidentified') {
      return;
    }
    if (openOnKey) {
      event.preventDefault();
      openNow();
    } else if (take(characterOf(event))) {
      event.preventDefault();
    }
  }

  function onInput() {
    const text = field.value;
    field.value = '';
    if (!taking || !text) return;
    if (openOnKey) {
      openNow();
    } else if (take(text.codePointAt(0))) {
      field.blur();  // the soft keyboard goes until the next tap
    }
  }

  function onTap() {
    if (!taking) return;
    if (openOnKey) {
      openNow();
    } else {
      field.focus();
    }
  }

  window.addEventListener('keydown', onKeyDown, true);
  field.addEventListener('input', onInput);
  document.addEventListener('click', onTap);
  // Keys go to the field, where a screen reader hands them on: from the
  // start through its autofocus, and again after a chooser.
  const focusAnswerField = () => field.focus({preventScroll: true});

  // Lines below the screen while the page waits for its answer, gone with
  // the key: what the yes will ask to choose (target.js), and on a touch
  // screen that the keyboard comes with a tap.
  const touchScreen = matchMedia('(any-pointer: coarse)').matches;

  function readKey(wakeUp) {
    field.readOnly = false;
    if (held === undefined) {
      const lines = y2kPage.linesWhileAsking();
      if (touchScreen) {
        lines.push('Tippe auf den Bildschirm, um die Tastatur zu öffnen.');
      }
      const shown = lines.map(y2kPage.addNote);
      wakeForKey = (key) => {
        for (const line of shown) line.remove();
        wakeUp(key);
      };
      y2kPage.awaitsUser(true);
      return;
    }
    const key = held;
    held = undefined;
    wakeUp(key);
  }

  // y2kundo.html: open() runs within the next key's or tap's event, or at
  // once for a key pressed before. Until the program asks for its key, a
  // tap brings up no keyboard.
  function openOnNextKey(open) {
    field.readOnly = true;
    if (held === undefined) {
      openOnKey = open;
      y2kPage.awaitsUser(true);
      return;
    }
    held = undefined;
    open();
  }

  function stopTakingKeys() {
    taking = false;
    openOnKey = null;
    field.readOnly = true;
  }

  return {readKey, openOnNextKey, stopTakingKeys, focusAnswerField};
})());
