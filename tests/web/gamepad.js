// A game controller for the browser tests, as the Gamepad API shows one with the "standard"
// mapping: navigator.getGamepads() of the page is replaced before the game loads, and the
// test changes the pad's buttons and axes over time.  Every change waits until the game has
// looked at the pad twice since (SDL compares each look with the one before), so no press or
// release is lost however slowly the machine runs the page.  The page's listeners for the
// pad's announcement are counted: a browser announces a pad only to a page that listens, so
// a pad plugged while none does is announced when one next does (as a button held until then).
"use strict";

// The buttons' places in the standard mapping (w3c.github.io/gamepad, "Standard Gamepad").
const BUTTON = { A: 0, B: 1, X: 2, Y: 3, LeftShoulder: 4, RightShoulder: 5, LeftTrigger: 6, RightTrigger: 7,
                 Back: 8, Start: 9, LeftStick: 10, RightStick: 11, DPadUp: 12, DPadDown: 13, DPadLeft: 14,
                 DPadRight: 15, Guide: 16 };

const HOLD_MS = 80;  // a press, as long as the keyboard tests hold a key and a little more

// Runs in the page before any of its scripts.
function stub() {
  const pad = {
    id: "VELDRAN test pad (STANDARD GAMEPAD Vendor: 0000 Product: 0000)", index: 0, connected: true,
    mapping: "standard", timestamp: performance.now(), axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let plugged = false, announced = false;
  const listeners = new Set();  // the page's listeners for "gamepadconnected"
  const announce = () => {
    if (!plugged || announced || listeners.size === 0) return;
    announced = true;
    const e = new Event("gamepadconnected");
    Object.defineProperty(e, "gamepad", { value: pad });
    window.dispatchEvent(e);
  };
  const add = window.addEventListener, remove = window.removeEventListener;
  window.addEventListener = function (type, listener, options) {
    add.call(this, type, listener, options);
    if (type === "gamepadconnected" && this === window) {
      listeners.add(listener);
      setTimeout(announce, 0);
    }
  };
  window.removeEventListener = function (type, listener, options) {
    remove.call(this, type, listener, options);
    if (type === "gamepadconnected" && this === window) listeners.delete(listener);
  };
  window.veldranTestPad = {
    looks: 0,  // how often the page asked for the pads
    listening: () => listeners.size > 0,  // the page listens for a pad to be announced
    plug() {
      plugged = true;
      announce();
    },
    button(index, value) {
      pad.buttons[index] = { pressed: value > 0.5, touched: value > 0, value };
      pad.timestamp = performance.now();
    },
    axis(index, value) {
      pad.axes[index] = value;
      pad.timestamp = performance.now();
    },
  };
  navigator.getGamepads = () => {
    ++window.veldranTestPad.looks;
    return [plugged ? pad : null, null, null, null];
  };
}

// The pad of a game page (browser.js's gamePage), set up before its load().
async function testPad(game) {
  await game.page.evaluateOnNewDocument(stub);
  const looks = () => game.page.evaluate(() => window.veldranTestPad.looks);
  // Applies a change, then waits until the game has looked at the pad twice.
  async function change(fn, ...args) {
    const before = await looks();
    await game.page.evaluate(fn, ...args);
    await game.until("the game to look at the pad", async () => (await looks()) >= before + 2, 5000);
  }
  const setButton = (name, value) => change((i, v) => window.veldranTestPad.button(i, v), BUTTON[name], value);
  const pad = {
    plug: () => change(() => window.veldranTestPad.plug()),
    listening: () => game.page.evaluate(() => window.veldranTestPad.listening()),
    down: (name) => setButton(name, 1),
    up: (name) => setButton(name, 0),
    // A button pressed and let go, held as long as a player's press at least.
    async press(name) {
      await held(() => pad.down(name));
      await pad.up(name);
    },
    // The left stick (-1..1 each way; up and left are negative).
    stick: (x, y) => change((x, y) => { window.veldranTestPad.axis(0, x); window.veldranTestPad.axis(1, y); }, x, y),
    // The stick pushed that way and let go.
    async push(x, y) {
      await held(() => pad.stick(x, y));
      await pad.stick(0, 0);
    },
  };
  async function held(down) {
    const start = Date.now();
    await down();
    const left = HOLD_MS - (Date.now() - start);
    if (left > 0) await new Promise((r) => setTimeout(r, left));
  }
  return pad;
}

module.exports = { testPad };
