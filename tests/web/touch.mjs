// A finger on the page's screen, as a phone's touch screen gives it.
export async function tapScreen(page) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}
