// A phone for the browser tests: the page shown as a phone shows it (a mobile viewport with
// touch, upright 390 x 844 or on its side 844 x 390, three device pixels a CSS pixel) and
// fingers on its screen, sent as the screen's touch events through the DevTools protocol: no
// key, no mouse.  Fingers are numbered; several can be down at once.
"use strict";

const UPRIGHT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const ON_ITS_SIDE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const TAP_MS = 60;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The fingers of a game page (browser.js's gamePage); call before its load().
async function phone(game, viewport = UPRIGHT) {
  const page = game.page;
  await page.emulate({ viewport, userAgent: await page.browser().userAgent() });
  const cdp = await page.createCDPSession();
  const down = new Map();  // finger -> where it is, in CSS pixels
  const point = ([id, at]) => ({ id, x: at.x, y: at.y, radiusX: 4, radiusY: 4, force: 1 });
  // A start or a move names every finger down; an end, the fingers lifted.
  const send = (type, points = [...down]) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(point) });
  // The middle of an element of the page, or of a place of the game's picture (353 x 261).
  const middleOf = (selector) => page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  const onPicture = (x, y) => page.evaluate((x, y) => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / 353, y: r.top + (y + 0.5) * r.height / 261 };
  }, x, y);
  const at = (place) => (typeof place === "string" ? middleOf(place) : onPicture(place[0], place[1]));
  const fingers = {
    async press(finger, place) {
      down.set(finger, await at(place));
      await send("touchStart");
    },
    async slide(finger, place) {
      down.set(finger, await at(place));
      await send("touchMove");
    },
    async lift(finger) {
      const lifted = [finger, down.get(finger)];
      down.delete(finger);
      await send("touchEnd", [lifted]);
    },
    // A finger on a place and off again, as a player taps: a button of the page by its
    // selector, or a place of the game's picture as [x, y].
    async tap(place, finger = 9) {
      await fingers.press(finger, place);
      await sleep(TAP_MS);
      await fingers.lift(finger);
    },
    button: (action) => `.controls [aria-label="${action}"]`,
    async rotate(to) {
      await page.setViewport(to);
    },
  };
  return fingers;
}

module.exports = { phone, UPRIGHT, ON_ITS_SIDE, sleep };
