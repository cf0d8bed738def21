// A finger on the page's screen, as a phone's touch screen gives it: in
// the middle of what the window shows of it.
export async function tapScreen(page) {
  const box = await page.locator('#screen').boundingBox();
  const {width, height} = page.viewportSize();
  const [left, right] = [Math.max(box.x, 0), Math.min(box.x + box.width, width)];
  const [top, bottom] = [Math.max(box.y, 0), Math.min(box.y + box.height, height)];
  await page.touchscreen.tap((left + right) / 2, (top + bottom) / 2);
}
