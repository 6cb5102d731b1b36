// The browser version on a phone, by touch alone (touch.js: the screen's touch events, no key
// and no mouse): upright, the title, "はじめから", the options with the heroine named through
// the page's text field and the input method, the first scene and its choice; then on its
// side, a walk by the on-screen d-pad (held into a wall, slid round the corner, tapped), the
// status screen and the shop by their buttons, a whole battle (the gauge stopped by the
// confirm button) and a save; then, with the server stopped, the page again from its service
// worker and the save loaded.  Each moment's picture on the screen is the headless runner's
// of the same moment (phone_moments.vscn), enlarged by the whole scale shown, and the
// on-screen buttons lie beside it.  Also: keys and controllers put the buttons away and a
// touch brings them back, the click hint never covers the picture, everything inside the safe
// area of a phone with a notch (by touch and by keys), two fingers at once, the
// site from two folders of one host, a new build taking over, the screen kept awake, and
// the messages of a page that cannot start.
//
//   node tests/web/phone.test.js --site build-web/site --veldran build/veldran --program-dir build
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { open, gamePage } = require("./browser.js");
const { phone, UPRIGHT, ON_ITS_SIDE, sleep } = require("./touch.js");
const { testPad } = require("./gamepad.js");

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const ROOT = path.resolve(__dirname, "..", "..");
const SITE = path.resolve(option("--site", path.join(ROOT, "build-web", "site")));
const VELDRAN = path.resolve(option("--veldran", path.join(ROOT, "build", "veldran")));
const PROGRAM_DIR = path.resolve(option("--program-dir", path.join(ROOT, "build")));
const WORKER = path.join(ROOT, "src", "platform", "web", "service_worker.js");
const SEED = 7;
const SAVE = "/save/savedata.svd";
const ACTIONS = ["up", "down", "left", "right", "confirm", "cancel", "status", "shop", "automap", "options", "save", "load",
                 "settings"];

let shots;

function playMomentsHeadless() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "veldran-phone-moments-"));
  for (const f of fs.readdirSync(PROGRAM_DIR))
    if (/^(Teki|Waza)\.dat$|^bgm\d\.mid$/.test(f)) fs.copyFileSync(path.join(PROGRAM_DIR, f), path.join(dir, f));
  for (const script of ["phone_moments.vscn", "phone_reload.vscn"])
    execFileSync(VELDRAN, ["--headless", "--seed", String(SEED), "--data-dir", dir, "--script", path.join(__dirname, script)],
                 { cwd: dir, stdio: ["ignore", "pipe", "inherit"] });
  return dir;
}

before(() => {
  if (!fs.existsSync(path.join(SITE, "veldran.wasm"))) {
    if (process.env.VELDRAN_WEB_REQUIRED !== "1") {
      console.log(`# ${SITE} holds no built page (./web.sh --build-only builds it): nothing to test`);
      process.exit(77);
    }
    throw new Error(`${SITE} holds no built page`);
  }
  shots = playMomentsHeadless();
});

after(() => {
  if (shots) fs.rmSync(shots, { recursive: true, force: true });
});

// Where the picture and the page's controls lie, in CSS pixels.
function look(g) {
  return g.page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { l: r.left, t: r.top, r: r.right, b: r.bottom, w: r.width, h: r.height };
    };
    const shown = (e) => getComputedStyle(e).display !== "none" && getComputedStyle(e).visibility === "visible" &&
      e.getBoundingClientRect().width > 0;
    return {
      picture: box(Module.canvas), ratio: devicePixelRatio, window: [innerWidth, innerHeight],
      buttons: [...document.querySelectorAll(".controls button")].filter(shown)
        .map((b) => Object.assign(box(b), { action: b.getAttribute("aria-label"), tag: b.tagName })),
      dpad: box(document.getElementById("dpad")), side: box(document.getElementById("buttons")),
      bar: [...document.querySelectorAll("#bar > *")].filter(shown).map(box),
      keys: shown(document.getElementById("keys")),
      keyTable: box(document.getElementById("keys")),
      hint: shown(document.getElementById("focus-hint")) ? box(document.getElementById("focus-hint")) : null,
    };
  });
}

const overlaps = (a, b) => a.l < b.r - 0.5 && b.l < a.r - 0.5 && a.t < b.b - 0.5 && b.t < a.b - 0.5;

// The buttons of every action beside the picture (below it upright, the d-pad left of it and
// the rest right of it on its side), inside the window; the picture at the largest whole
// scale of device pixels that leaves them room.
async function expectPhoneLayout(g, upright) {
  await g.until("the page laid out", async () => {
    const l = await look(g);
    return l.buttons.length === ACTIONS.length && (l.window[0] < l.window[1]) === upright ? true : l.window;
  }, 5000);
  const l = await look(g);
  const what = JSON.stringify(l);
  assert.deepEqual(l.buttons.map((b) => b.action).sort(), [...ACTIONS].sort(), what);
  assert.ok(l.buttons.every((b) => b.tag === "BUTTON"));
  for (const b of [...l.buttons, ...l.bar]) {
    assert.ok(!overlaps(b, l.picture), `${JSON.stringify(b)} covers the picture ${JSON.stringify(l.picture)}`);
    assert.ok(b.l >= -0.5 && b.t >= -0.5 && b.r <= l.window[0] + 0.5 && b.b <= l.window[1] + 0.5, `off the window: ${what}`);
  }
  if (upright) {
    assert.ok(l.dpad.t >= l.picture.b && l.side.t >= l.picture.b, `the buttons are not below the picture: ${what}`);
    assert.ok(l.dpad.r <= l.side.l, `the d-pad is not left of the buttons: ${what}`);
  } else {
    assert.ok(l.dpad.r <= l.picture.l && l.side.l >= l.picture.r, `the buttons are not beside the picture: ${what}`);
  }
  assert.equal(l.keys, false, "the key table shows on a phone");
  const scale = l.picture.w * l.ratio / 353;
  assert.ok(Math.abs(scale - Math.round(scale)) < 0.01 && Math.abs(l.picture.h * l.ratio - 261 * Math.round(scale)) < 0.1,
            `the picture at ${scale} device pixels a pixel`);
  // The phones of the test: 390 x 844 shows it at 3, 844 x 390 at 4.
  assert.equal(Math.round(scale), upright ? 3 : 4, what);
}

// `caret`: a text box has the focus, whose caret blinks on the game's clock (shown in the first
// half of every second): the picture is taken in the second half, as the runner's was.
async function expectSamePicture(g, name, caret = false) {
  await sleep(300);
  if (caret) await g.until("the caret's dark half second", async () => {
    const ms = (await g.read("Tick")) % 1000;
    return ms >= 550 && ms < 750 ? true : ms;
  }, 3000);
  const shown = await g.compareShown(path.join(shots, name));
  assert.equal(shown.size, undefined, `${name}: ${shown.size}`);
  assert.equal(shown.differ, 0, `${name}: ${shown.differ} device pixels differ at scale ${shown.scale}, ` +
                                `the first ${JSON.stringify(shown.first)}`);
}

const held = (g, action) => g.page.$eval(`.controls [aria-label="${action}"]`, (b) => b.classList.contains("held"));
const fieldHasFocus = (g) => g.page.evaluate(() => document.activeElement.id === "text-field");

async function answer(g, finger, text) {
  await g.untilState("MsgBox.Text", text, 5000);
  await finger.tap(finger.button("confirm"));
}

test("a phone plays by touch alone from the title through a battle to a save, and on from it without the network", async (t) => {
  const session = await open(SITE);
  try {
    const g = await gamePage(session, `?seed=${SEED}`);
    const finger = await phone(g, UPRIGHT);
    const requests = [];
    g.page.on("requestfailed", (r) => requests.push(`failed ${r.url()}`));
    g.page.on("response", (r) => { if (r.status() >= 400) requests.push(`${r.status()} ${r.url()}`); });
    await g.load();
    await g.untilState("OpeningState", 1, 20000);

    await t.test("upright: the title, below it the buttons of every action", async () => {
      await expectPhoneLayout(g, true);
      // Its frame at the counters the runner's has (the title scrolls on its own clock).
      assert.ok(await g.write("Timer5.Enabled", 0));
      try {
        for (const [i, v] of [[0, 37], [1, 91], [2, 4]]) assert.ok(await g.write(`TitleScroll(${i})`, v));
        assert.ok(await g.page.evaluate(() => Module.veldranCall("Opening_Step")));
        await expectSamePicture(g, "title.png");
      } finally {
        await g.write("Timer5.Enabled", -1);
      }
    });

    await t.test("a tap on the title and on はじめから, where a key was asked for", async () => {
      await finger.tap([170, 130]);
      await g.untilState("OpeningState", 3, 5000);
      await g.untilState("MenuEntry(0).Visible", -1, 2000);
      await expectSamePicture(g, "menu.png");
      await finger.tap([150, 110]);
      await g.untilState("OpeningState", 4, 5000);
      await g.untilState("Busy", 0, 5000);
      assert.equal(await g.read("Opt_Name.HasFocus"), -1);
    });

    await t.test("the name box: a tap brings up the phone's keyboard, the input method names her", async () => {
      // The field lies over the box; until it is tapped no keyboard covers the picture.
      assert.equal(await fieldHasFocus(g), false);
      await finger.tap("#text-field");
      await g.until("the field's focus", async () => (await fieldHasFocus(g)) || "not yet", 3000);
      const cdp = await g.page.createCDPSession();
      // The keyboard's input method puts ゆき in place of the whole name, then commits ユキ.
      await cdp.send("Input.imeSetComposition", { text: "ゆき", selectionStart: 2, selectionEnd: 2,
                                                  replacementStart: 0, replacementEnd: 4 });
      await g.untilState("Opt_Name.Text", "", 3000);  // all of it composed: nothing committed yet
      await cdp.send("Input.insertText", { text: "ユキ" });
      await g.untilState("Opt_Name.Text", "ユキ", 3000);
      await expectSamePicture(g, "options.png", true);
      await finger.tap([92, 164]);  // "閉じる"
      await g.untilState("OpeningState", 0, 5000);
      assert.equal(await g.read("Chara(0).Name"), "ユキ");
      assert.equal(await fieldHasFocus(g), false, "the phone's keyboard stays up");
      assert.equal(await g.page.$eval("#text-field", (e) => getComputedStyle(e).display), "none");
    });

    await t.test("the first scene by taps on its pages, and its choice", async () => {
      await g.untilState("Message.Visible", -1, 5000);
      const end = Date.now() + 120000;
      let chose = false;
      while ((await g.read("Timer3.Enabled")) !== -1) {
        assert.ok(Date.now() < end, "the scene did not end");
        if (!chose && (await g.read("Command2(1).Visible")) === -1) {
          await expectSamePicture(g, "choice.png");
          await finger.tap([252, 116]);  // "2番"
          chose = true;
        } else if ((await g.read("PageWait")) === 1) {
          await finger.tap([170, 60]);
          await g.until("the next page", async () => (await g.read("PageWait")) === 0 ||
                                                        (await g.read("Timer3.Enabled")) === -1, 5000);
        }
        await sleep(20);
      }
      assert.ok(chose, "the scene had no choice");
      assert.equal(await g.read("Record.Number"), 3);
    });

    await t.test("on its side: the d-pad left of the picture, the buttons right of it", async () => {
      await finger.rotate(ON_ITS_SIDE);
      await expectPhoneLayout(g, false);
    });

    await t.test("the d-pad held into a wall, slid round the corner without lifting, and tapped", async () => {
      assert.ok(await g.write("EncounterLeft", 100));
      await g.untilState("InputLock", 0, 3000);
      await finger.press(1, finger.button("down"));
      assert.equal(await held(g, "down"), true, "the held button is not lit");
      await g.untilState("GameProgress.PosY", 12, 20000);
      await sleep(1500);  // at the wall: she stays
      await finger.slide(1, finger.button("right"));
      await g.untilState("GameProgress.PosX", 10, 10000);
      assert.deepEqual([await held(g, "down"), await held(g, "right")], [false, true]);
      await sleep(1000);
      await finger.lift(1);
      assert.equal(await held(g, "right"), false);
      for (const x of [9, 8]) {
        await g.untilState("InputLock", 0, 3000);
        await finger.tap(finger.button("left"));
        await g.untilState("GameProgress.PosX", x, 3000);
      }
      await g.untilState("InputLock", 0, 3000);
      await sleep(500);
      assert.equal(await g.read("GameProgress.PosY"), 12);
      assert.equal(await g.read("GameProgress.Steps"), 14);
      await expectSamePicture(g, "map.png");
    });

    await t.test("the status screen by its button, closed by a tap on it; the shop by its button, its list by taps", async () => {
      await finger.tap(finger.button("status"));
      await g.untilState("Status.Left", 0, 5000);
      await g.untilState("Busy", 0, 3000);
      await sleep(300);
      await expectSamePicture(g, "status.png");
      await finger.tap([170, 130]);
      await g.untilState("Status.Visible", 0, 5000);
      await g.untilState("InputLock", 0, 3000);
      await finger.tap(finger.button("shop"));
      await g.until("the shopkeeper's greeting", async () =>
        (await g.read("Status.Text")).includes("お金さえあればどうにかするわよ♪") || "not yet", 8000);
      await g.untilState("ShopBusy", 0, 3000);
      await sleep(300);
      await expectSamePicture(g, "shop.png");
      // Her price list by taps: a tap on a line moves the cursor there, a second one asks for
      // it (too dear for a new game's purse), and a tap on her refusal brings the description back.
      const shown = (what, text) => g.until(what, async () =>
        (await g.read("Status.Text")).includes(text) || "not yet", 5000);
      await finger.tap([60, 100]);  // "現MAP全表示"
      await g.untilState("ShopCursor", 3, 3000);
      await shown("the line's description", "…でも、マップを楽しむ位の余裕は欲しいかも。");
      await g.untilState("ShopBusy", 0, 3000);
      await finger.tap([60, 100]);
      await shown("her refusal", "…でも、お金が足りないわね…また今度ね。");
      await g.untilState("ShopBusy", 0, 3000);
      await finger.tap([170, 230]);
      await shown("the description again", "また今度ね。\n今いるステージ");
      await g.untilState("ShopBusy", 0, 3000);
      await finger.tap(finger.button("shop"));
      await g.untilState("Status.Visible", 0, 5000);
      await g.untilState("InputLock", 0, 3000);
    });

    await t.test("a whole battle, the gauge stopped by the confirm button", async () => {
      assert.ok(await g.write("EncounterLeft", 1));
      await finger.tap(finger.button("left"));
      await g.untilState("BattlePhase", 1, 10000);
      await sleep(200);
      await expectSamePicture(g, "battle.png");
      assert.ok(await g.write("Chara(1).HP", 1));
      await finger.tap(finger.button("confirm"));  // "こうげき"
      await g.untilState("MenuState", 3, 3000);
      await g.until("the gauge", async () => (await g.read("GaugePower")) >= 50 || "not yet", 5000);
      await finger.tap(finger.button("confirm"));  // "とめる！！"
      await g.until("the victory", async () => (await g.read("Command9(0).Caption")) === "つづき" || "not yet", 60000);
      await g.untilState("Command9(0).Guarded", 0, 2000);  // "つづき" takes a press a moment after it appears
      await finger.tap(finger.button("confirm"));
      await g.untilState("Timer3.Enabled", -1, 20000);
      await g.untilState("InputLock", 0, 5000);
      await sleep(700);
      await expectSamePicture(g, "won.png");
    });

    await t.test("a save by its button: the desktop's bytes, kept in the browser", async () => {
      await finger.tap(finger.button("save"));
      await answer(g, finger, "せ～ぶしてもいいですか？");
      await answer(g, finger, "せ～ぶかんりょう！");
      await g.untilState("MsgBox.Text", "", 3000);
      const saved = Buffer.from(await g.page.evaluate((p) => Array.from(Module.FS.readFile(p)), SAVE));
      assert.ok(saved.equals(fs.readFileSync(path.join(shots, "savedata.svd"))), "the phone's save differs from the desktop's");
    });

    await t.test("without the network, the page comes from its service worker and loads the save", async () => {
      await g.until("the service worker in charge", () => g.page.evaluate(() =>
        navigator.serviceWorker.controller !== null || "not yet"), 30000);
      assert.deepEqual(requests, [], "a file of the site failed to load");
      assert.deepEqual(g.log.filter((l) => l.startsWith("page error") || /deprecated/i.test(l)), []);
      await session.stopServer();
      await g.load();
      await g.untilState("OpeningState", 1, 20000);
      await expectPhoneLayout(g, false);
      await finger.tap([170, 130]);
      await g.untilState("OpeningState", 3, 5000);
      await g.untilState("MenuEntry(1).Visible", -1, 2000);
      await finger.tap([150, 130]);  // "つづきから"
      await answer(g, finger, "ろ～どしてもいいですか？");
      await answer(g, finger, "ろ～どかんりょう！");
      await g.untilState("ConfigWaku.Visible", 0, 5000);
      await g.untilState("Busy", 0, 3000);
      await sleep(200);
      await expectSamePicture(g, "loaded.png");
      assert.equal(await g.read("Chara(0).Name"), "ユキ");
      // The music came from the kept files too.
      await g.until("the map's music", () => g.page.evaluate(() => Module.veldranMusic === "/veldran/bgm5.ogg" ||
        [Module.veldranMusic, document.getElementById("note").textContent, Module.FS.readdir("/veldran").join(" ")]), 10000);
    });
    assert.deepEqual(g.log.filter((l) => l.startsWith("page error")), []);
  } finally {
    await session.close();
  }
});

// A page on the map by the runner's save, loaded by touch through "つづきから".
async function mapByTouch(g, finger) {
  await g.load();
  const save = Array.from(fs.readFileSync(path.join(shots, "savedata.svd")));
  await g.page.evaluate((p, bytes) => Module.FS.writeFile(p, new Uint8Array(bytes)), SAVE, save);
  await g.untilState("OpeningState", 1, 20000);
  await finger.tap([170, 130]);
  await g.untilState("OpeningState", 3, 5000);
  await g.untilState("MenuEntry(1).Visible", -1, 2000);
  await finger.tap([150, 130]);
  await answer(g, finger, "ろ～どしてもいいですか？");
  await answer(g, finger, "ろ～どかんりょう！");
  await g.untilState("Timer3.Enabled", -1, 10000);
  await g.untilState("ConfigWaku.Visible", 0, 5000);
  await g.untilState("Busy", 0, 3000);
}

const controlsShown = (g) => g.page.$eval("#dpad", (e) => getComputedStyle(e).display !== "none");

test("keys and a controller put the on-screen buttons away, a touch brings them back; two fingers at once; the settings", async (t) => {
  const session = await open(SITE);
  try {
    const g = await gamePage(session, `?seed=${SEED}`);
    const finger = await phone(g, UPRIGHT);
    const pad = await testPad(g);
    await mapByTouch(g, finger);

    await t.test("a key hides them and shows the key table and the hint beside the picture; a touch brings them back", async () => {
      assert.equal(await controlsShown(g), true);
      await g.page.keyboard.press("Shift");
      await g.until("the buttons put away", async () => !(await controlsShown(g)) || "still shown", 2000);
      const l = await look(g);
      assert.equal(l.keys, true, "no key table for the keyboard player");
      assert.ok(l.hint, "no hint for a keyboard player who has not clicked");
      assert.ok(!overlaps(l.hint, l.picture), `the hint ${JSON.stringify(l.hint)} covers the picture ${JSON.stringify(l.picture)}`);
      await finger.tap("#bar");
      await g.until("the buttons back", async () => (await controlsShown(g)) || "still away", 2000);
      await expectPhoneLayout(g, true);
      assert.equal((await look(g)).hint, null);
    });

    await t.test("a controller's button hides them too", async () => {
      await pad.plug();
      await pad.press("B");
      await g.until("the buttons put away", async () => !(await controlsShown(g)) || "still shown", 3000);
      await finger.tap("#bar");
      await g.until("the buttons back", async () => (await controlsShown(g)) || "still away", 2000);
    });

    await t.test("the d-pad held and confirm pressed with another finger: both lit, and she walks on", async () => {
      assert.ok(await g.write("EncounterLeft", 100));
      await g.untilState("InputLock", 0, 3000);
      const from = await g.read("GameProgress.PosY");
      await finger.press(1, finger.button("up"));
      await g.until("a step up", async () => (await g.read("GameProgress.PosY")) < from || "not yet", 3000);
      await finger.press(2, finger.button("confirm"));
      assert.deepEqual([await held(g, "up"), await held(g, "confirm")], [true, true]);
      await sleep(100);
      await finger.lift(2);
      assert.deepEqual([await held(g, "up"), await held(g, "confirm")], [true, false]);
      // Letting go of any key ends the walk after its step, as on the keyboard; the d-pad still
      // held goes on repeating its arrow, as a held key does, and she walks on.
      const then = await g.read("GameProgress.PosY");
      await g.until("a step more", async () => (await g.read("GameProgress.PosY")) < then || "not yet", 4000);
      await finger.lift(1);
      assert.equal(await held(g, "up"), false);
      await g.untilState("InputLock", 0, 3000);
    });

    await t.test("a tap on the name box gives it the game's focus back, and the phone's keyboard", async () => {
      await finger.tap(finger.button("options"));
      await g.untilState("ConfigWaku.Left", 0, 5000);
      await g.untilState("Busy", 0, 3000);
      assert.equal(await g.read("Opt_Name.HasFocus"), -1);
      await finger.tap([60, 80]);  // "あり": the check box takes the focus (and a tick)
      await g.untilState("HPHard.HasFocus", -1, 2000);
      assert.equal(await fieldHasFocus(g), false);
      await finger.tap("#text-field");  // the field still lies over the box
      await g.untilState("Opt_Name.HasFocus", -1, 2000);
      await g.until("the field's focus", async () => (await fieldHasFocus(g)) || "not yet", 2000);
      const cdp = await g.page.createCDPSession();
      await cdp.send("Input.insertText", { text: "ミ" });
      await g.untilState("Opt_Name.Text", "ユキミ", 2000);
      await finger.tap([92, 164]);  // "閉じる"
      await g.untilState("ConfigWaku.Visible", 0, 5000);
      await g.untilState("Busy", 0, 3000);
      assert.equal(await g.read("Chara(0).Name"), "ユキミ");
    });

    await t.test("the settings button opens the settings; an action moved to another key keeps its button", async () => {
      await finger.tap(finger.button("settings"));
      await g.untilState("Settings.Open", 1, 3000);
      // The keys page by a tap on its tab, the status row by a tap, then its new key, F.
      await finger.tap([176, 30]);
      await g.untilState("Settings.Page", 1, 2000);
      await finger.tap([60, 130]);
      await g.untilState("Settings.Capturing", 1, 2000);
      await g.page.focus("#canvas");  // a keyboard beside the phone, its keys the game's
      await g.page.keyboard.press("KeyF");
      await g.untilState("Settings.Key.status", "F", 2000);
      await finger.tap("#bar");  // the key put the buttons away
      await g.until("the buttons back", async () => (await controlsShown(g)) || "still away", 2000);
      await finger.tap(finger.button("cancel"));
      await g.untilState("Settings.Open", 0, 3000);
      await finger.tap(finger.button("status"));
      await g.untilState("Status.Visible", -1, 5000);
      await g.untilState("Busy", 0, 3000);
      await finger.tap(finger.button("cancel"));
      await g.untilState("Status.Visible", 0, 5000);
    });
    assert.deepEqual(g.log.filter((l) => l.startsWith("page error")), []);
  } finally {
    await session.close();
  }
});

// A phone with a notch, its safe area as the browser gives it to the page's CSS
// (env(safe-area-inset-*)), emulated by the DevTools protocol: upright the notch above and the
// home bar below; on its side the notch at one end, its room kept at both, the bar below.
const NOTCHED_UPRIGHT = { top: 47, right: 0, bottom: 34, left: 0 };
const NOTCHED_ON_ITS_SIDE = { top: 0, right: 59, bottom: 30, left: 59 };

async function notch(g, insets) {
  const cdp = await g.page.createCDPSession();
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
}

// The picture, the on-screen buttons, the page's bar and (at a keyboard) the key table lie
// inside the safe area, nothing over the picture, and the picture at a whole scale.
async function expectInsideSafeArea(g, insets, touch, what) {
  await g.until(`the ${what} layout`, async () => (await controlsShown(g)) === touch || "not yet", 3000);
  const l = await look(g);
  const all = JSON.stringify(l);
  const safe = { l: insets.left, t: insets.top, r: l.window[0] - insets.right, b: l.window[1] - insets.bottom };
  const inside = (b) => b.l >= safe.l - 0.5 && b.t >= safe.t - 0.5 && b.r <= safe.r + 0.5 && b.b <= safe.b + 0.5;
  assert.equal(l.buttons.length, touch ? ACTIONS.length : 0, `${what}: ${all}`);
  assert.ok(inside(l.picture), `${what}: the picture ${JSON.stringify(l.picture)} leaves the safe area ${JSON.stringify(safe)}`);
  const rest = [...l.buttons, ...l.bar, ...(l.keys ? [l.keyTable] : [])];
  for (const b of rest) {
    assert.ok(inside(b), `${what}: ${JSON.stringify(b)} leaves the safe area ${JSON.stringify(safe)}`);
    assert.ok(!overlaps(b, l.picture), `${what}: ${JSON.stringify(b)} covers the picture ${JSON.stringify(l.picture)}`);
  }
  const scale = l.picture.w * l.ratio / 353;
  assert.ok(Math.round(scale) >= 1 && Math.abs(scale - Math.round(scale)) < 0.01, `${what}: the picture at ${scale} device pixels a pixel: ${all}`);
}

test("on a phone with a notch the picture and the buttons stay inside the safe area, upright and on its side, by touch and by keys", async () => {
  const session = await open(SITE);
  try {
    const g = await gamePage(session, "?args=-m%20-w");
    const finger = await phone(g, UPRIGHT);
    await notch(g, NOTCHED_UPRIGHT);
    await g.load();
    await g.untilState("MsgBox.Text", "-m -w", 20000);
    for (const [insets, turned, upright] of [[NOTCHED_UPRIGHT, UPRIGHT, "upright"], [NOTCHED_ON_ITS_SIDE, ON_ITS_SIDE, "on its side"]]) {
      // The device turned: its notch moves with it, then the window changes its shape.
      await notch(g, insets);
      await finger.rotate(turned);
      await g.until("the page turned", async () => {
        const [w, h] = (await look(g)).window;
        return (w < h) === (turned === UPRIGHT) || [w, h];
      }, 3000);
      await expectInsideSafeArea(g, insets, true, `${upright}, by touch`);
      await g.page.keyboard.press("Shift");  // a keyboard beside the phone: its layout
      await expectInsideSafeArea(g, insets, false, `${upright}, by keys`);
      // The whole screen by its button: the picture in the middle of the safe area.
      await g.page.click("#whole-screen");
      await g.until("the whole screen", () => g.page.evaluate(() => document.fullscreenElement !== null), 5000);
      await g.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const l = await look(g);
      const safe = { l: insets.left, t: insets.top, r: l.window[0] - insets.right, b: l.window[1] - insets.bottom };
      assert.ok(l.picture.l >= safe.l - 0.5 && l.picture.t >= safe.t - 0.5 && l.picture.r <= safe.r + 0.5 && l.picture.b <= safe.b + 0.5,
                `${upright}, on the whole screen: the picture ${JSON.stringify(l.picture)} leaves the safe area ${JSON.stringify(safe)}`);
      await g.page.evaluate(() => document.exitFullscreen());
      await g.until("the page again", () => g.page.evaluate(() => document.fullscreenElement === null), 5000);
      await finger.tap("#bar");
      await expectInsideSafeArea(g, insets, true, `${upright}, by touch again`);
    }
  } finally {
    await session.close();
  }
});

test("at a keyboard the click hint lies below the picture, and goes for good at the first click", async () => {
  const session = await open(SITE);
  try {
    const g = await gamePage(session, "?args=-m%20-w");
    for (const [w, h] of [[1100, 900], [640, 420]]) {
      await g.page.setViewport({ width: w, height: h });
      await g.load();
      await g.untilState("MsgBox.Text", "-m -w", 20000);
      const l = await look(g);
      assert.ok(l.hint, `no hint at ${w} x ${h}`);
      assert.ok(!overlaps(l.hint, l.picture), `at ${w} x ${h} the hint ${JSON.stringify(l.hint)} covers ${JSON.stringify(l.picture)}`);
      assert.equal(l.buttons.length, 0, "on-screen buttons at a keyboard");
    }
    await g.page.click("#keys");
    await g.until("the hint gone", async () => (await look(g)).hint === null || "still there", 2000);
    await g.page.click("#save-to-file");  // the keyboard's focus goes to the page's button
    assert.equal(await g.page.evaluate(() => document.activeElement.id), "save-to-file");
    assert.equal((await look(g)).hint, null, "the hint came back after the first click");
  } finally {
    await session.close();
  }
});

// Until the page's condition holds, through the page's own reloads (a context that goes
// counts as not yet).
async function untilPage(g, what, fn, arg, timeout = 20000) {
  await g.until(what, async () => {
    try {
      return await g.page.evaluate(fn, arg);
    } catch (e) {
      return e.message;
    }
  }, timeout);
}

const controlled = () => navigator.serviceWorker.controller !== null || "not yet";

test("the site from two folders of one host: each keeps its own saves and its own files", async () => {
  const host = fs.mkdtempSync(path.join(os.tmpdir(), "veldran-host-"));
  for (const folder of ["a", "b"]) fs.cpSync(SITE, path.join(host, folder), { recursive: true });
  const session = await open(SITE, host);
  try {
    const pages = {};
    for (const folder of ["a", "b"]) {
      pages[folder] = await gamePage(session, `?seed=${SEED}`, `${session.url}${folder}/`);
      await pages[folder].page.bringToFront();
      await pages[folder].load();
      await pages[folder].untilState("OpeningState", 1, 20000);
      await untilPage(pages[folder], "the service worker in charge", controlled);
    }
    const a = pages.a, b = pages.b;
    await a.page.evaluate((p) => new Promise((resolve, reject) => {
      Module.FS.writeFile(p, new Uint8Array([1, 2, 3]));
      Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }), SAVE);
    const has = (g) => g.page.evaluate((p) => Module.FS.analyzePath(p).exists, SAVE);
    // Each page in front while it loads (a tab behind runs its timers once a second).
    await b.page.bringToFront();
    await b.load();
    await b.untilState("OpeningState", 1, 20000);
    assert.equal(await has(b), false, "b finds a's save");
    await a.page.bringToFront();
    await a.load();
    await a.untilState("OpeningState", 1, 20000);
    assert.equal(await has(a), true, "a lost its save");
    const stores = await a.page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name).sort());
    assert.deepEqual(stores, ["/save/a", "/save/b"]);
    const kept = await a.page.evaluate(async () => (await caches.keys()).map((k) => k.split(" ")[1]).sort());
    assert.deepEqual(kept, [`${session.url}a/`, `${session.url}b/`]);
    for (const folder of ["a", "b"])
      assert.equal(await pages[folder].page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope),
                   `${session.url}${folder}/`);
  } finally {
    await session.close();
    fs.rmSync(host, { recursive: true, force: true });
  }
});

test("a new build of the site is kept at one visit and is what the next starts, each page all of one build", async () => {
  const host = fs.mkdtempSync(path.join(os.tmpdir(), "veldran-update-"));
  fs.cpSync(SITE, host, { recursive: true });
  const session = await open(host);
  try {
    const g = await gamePage(session, `?seed=${SEED}`);
    await g.load();
    await untilPage(g, "the service worker in charge", controlled);
    const builds = [await g.page.evaluate(() => VELDRAN_SITE.version)];
    // What a page of the game sees of its build: the list's version, the page's own, its style.
    const seen = () => g.page.evaluate(async () => ({
      version: VELDRAN_SITE.version, page: document.documentElement.dataset.build,
      style: await (await fetch(document.querySelector('link[rel="stylesheet"]').href)).text(),
      kept: (await caches.keys()).map((k) => k.split(" ")[2]).sort(),
    }));
    for (const mark of ["/* the second build */", "/* the third build */"]) {
      // The host gets another build: its style differs, so do its list, its page and its worker.
      fs.appendFileSync(path.join(host, "page.css"), `\n${mark}\n`);
      execFileSync("python3", [path.join(ROOT, "tools", "web", "make_site.py"), "--site", host, "--worker", WORKER]);
      const next = /"version": "(\w+)"/.exec(fs.readFileSync(path.join(host, "files.js"), "utf8"))[1];
      // The visit that finds it is all of the build kept before, while the new one is kept.
      await g.load();
      let now = await seen();
      assert.deepEqual([now.version, now.page], [builds[builds.length - 1], builds[builds.length - 1]]);
      assert.ok(!now.style.includes(mark), "a page of the old build got the new build's style");
      await untilPage(g, "the new build kept and in charge", async (next) => {
        const r = await navigator.serviceWorker.getRegistration();
        const kept = (await caches.keys()).some((k) => k.endsWith(" " + next));
        return (r && !r.installing && !r.waiting && kept) || "not yet";
      }, next, 30000);
      // The next visit is all of the new one.
      await g.load();
      now = await seen();
      assert.deepEqual([now.version, now.page], [next, next]);
      assert.ok(now.style.includes(mark), "the new build's page has the old build's style");
      builds.push(now.version);
      // Kept: this build, and the one before it (a page of it may still be open).
      assert.deepEqual(now.kept, builds.slice(-2).sort());
    }
    await g.untilState("OpeningState", 1, 20000);
  } finally {
    await session.close();
    fs.rmSync(host, { recursive: true, force: true });
  }
});

test("loading: one progress bar over the program's files; a message, not a hanging page, when something fails", async (t) => {
  const session = await open(SITE);
  try {
    const text = (g) => g.page.$eval("#status", (e) => e.textContent);
    const fresh = async (before) => {
      const g = await gamePage(session, `?seed=${SEED}`);
      await g.page.setBypassServiceWorker(true);
      await before(g);
      await g.page.goto(session.url + `?seed=${SEED}`);
      return g;
    };
    await t.test("the bar counts the three files together, up to the whole", async () => {
      const g = await fresh(async (g) => {
        const cdp = await g.page.createCDPSession();
        await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 20, downloadThroughput: 8e6, uploadThroughput: 8e6 });
        await g.page.evaluateOnNewDocument(() => {
          window.veldranShares = [];
          new MutationObserver(() => {
            const m = /(\d+) %/.exec(document.getElementById("status").textContent);
            if (m) window.veldranShares.push(Number(m[1]));
          }).observe(document, { subtree: true, childList: true, characterData: true });
        });
      });
      await g.page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
      await g.untilState("OpeningState", 1, 20000);
      const shares = await g.page.evaluate(() => window.veldranShares);
      assert.ok(shares.length > 5 && shares.some((s) => s > 0 && s < 50), JSON.stringify(shares));
      assert.deepEqual([...shares].sort((x, y) => x - y), shares, "the bar went back");
      assert.equal(shares[shares.length - 1], 100);
      assert.equal(await g.page.$eval("#loading", (e) => getComputedStyle(e).display), "none");
      await g.page.close();
    });
    await t.test("a browser without WebAssembly", async () => {
      const g = await fresh((g) => g.page.evaluateOnNewDocument(() => { delete window.WebAssembly; }));
      await g.until("the message", async () => (await text(g)).includes("WebAssembly が使えません") || (await text(g)), 5000);
      await g.page.close();
    });
    await t.test("a file that does not load", async () => {
      const g = await fresh(async (g) => {
        await g.page.setRequestInterception(true);
        g.page.on("request", (r) => (new URL(r.url()).pathname.endsWith("/veldran.data") ? r.respond({ status: 404, body: "not found" }) : r.continue()));
      });
      await g.until("the message", async () =>
        /veldran\.data を読み込めませんでした.*404/.test(await text(g)) || (await text(g)), 10000);
      await g.page.close();
    });
    await t.test("storage refused: the game starts, and the page says a save lasts only this visit", async () => {
      const g = await fresh((g) => g.page.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = () => { throw new DOMException("refused", "SecurityError"); };
      }));
      await g.page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 30000 });
      await g.untilState("OpeningState", 1, 20000);
      assert.equal(await g.page.$eval("#note", (e) => e.textContent), PAGE_TEXT_STORAGE_REFUSED);
      await g.page.close();
    });
  } finally {
    await session.close();
  }
});
const PAGE_TEXT_STORAGE_REFUSED = "ブラウザの保存領域が使えないため、セーブはこのページを閉じるまでしか残りません";

test("the screen is kept awake while the game runs, and again when the page comes back", async () => {
  const session = await open(SITE);
  try {
    const g = await gamePage(session, `?seed=${SEED}`);
    await g.page.evaluateOnNewDocument(() => {
      const listeners = [];
      window.veldranLocks = 0;
      window.veldranLetGo = () => listeners.splice(0).forEach((f) => f());  // as the browser does when the page is hidden
      Object.defineProperty(navigator, "wakeLock", { value: { request: (type) => {
        ++window.veldranLocks;
        return Promise.resolve({ type, release: async () => {}, addEventListener: (_, f) => listeners.push(f) });
      } } });
    });
    await g.load();
    await g.untilState("OpeningState", 1, 20000);
    await untilPage(g, "the lock", () => window.veldranLocks === 1 || window.veldranLocks);
    await g.page.evaluate(() => {
      window.veldranLetGo();
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await untilPage(g, "the lock again", () => window.veldranLocks === 2 || window.veldranLocks);
  } finally {
    await session.close();
  }
});

test("the web app's manifest and the heroine's icons", async () => {
  const session = await open(SITE);
  try {
    const g = await gamePage(session);
    await g.load();
    const found = await g.page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]').href;
      const manifest = await (await fetch(link)).json();
      const size = async (src) => {
        const image = new Image();
        image.src = new URL(src, link).href;
        await image.decode();
        return `${image.width}x${image.height}`;
      };
      const icons = [];
      for (const icon of manifest.icons) icons.push([icon.sizes, await size(icon.src)]);
      return { manifest, icons, favicon: await size(document.querySelector('link[rel="icon"]').href) };
    });
    const m = found.manifest;
    assert.deepEqual([m.name, m.display, m.orientation, m.start_url, m.scope], ["VELDRAN", "standalone", "any", "./", "./"]);
    assert.deepEqual(found.icons, [["192x192", "192x192"], ["512x512", "512x512"]]);
    assert.equal(found.favicon, "32x32");
  } finally {
    await session.close();
  }
});
