// The browser version on a phone, by touch alone (touch.js: the screen's touch events, no key
// and no mouse): upright, the title, "はじめから", the options with the heroine named through
// the page's text field and the input method, the first scene and its choice; then on its
// side, a walk by the on-screen d-pad (held into a wall, slid round the corner, tapped), the
// status screen and the shop by their buttons, a whole battle (the gauge stopped by the
// confirm button) and a save; then, with the server stopped, the page again from its service
// worker and the save loaded.  Each moment's picture on the screen is the headless runner's
// of the same moment (phone_moments.vscn), enlarged by the whole scale shown, and the
// on-screen buttons lie beside it.  Also: keys and controllers put the buttons away and a
// touch brings them back, the click hint never covers the picture, two fingers at once, the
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
    const shown = (e) => getComputedStyle(e).display !== "none" && e.getBoundingClientRect().width > 0;
    return {
      picture: box(Module.canvas), ratio: devicePixelRatio, window: [innerWidth, innerHeight],
      buttons: [...document.querySelectorAll(".controls button")].filter(shown)
        .map((b) => Object.assign(box(b), { action: b.getAttribute("aria-label"), tag: b.tagName })),
      dpad: box(document.getElementById("dpad")), side: box(document.getElementById("buttons")),
      bar: [...document.querySelectorAll("#bar > *")].filter(shown).map(box),
      keys: shown(document.getElementById("keys")),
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

    await t.test("the status screen by its button, closed by a tap on it; the shop by its button", async () => {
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
