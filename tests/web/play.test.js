// The browser version played in the system's Chromium by keys, as a player would: the title,
// "はじめから", the options panel (the heroine named through the input method), the first
// scene, steps on the map, the status screen, a save, a reload of the page and a load.  The
// map and the status screen are compared pixel for pixel with the headless runner's shots of
// the same moments (moments.vscn), and the save with the bytes the desktop game writes.  A
// page of its own keeps the map timer running beside them for a minute.
//
//   node tests/web/play.test.js --site build-web/site --veldran build/veldran --program-dir build
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { open, gamePage } = require("./browser.js");
const { testPad } = require("./gamepad.js");
const { listen, dbfs, FULL_SCALE_PEAK } = require("./audio.js");

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const ROOT = path.resolve(__dirname, "..", "..");
const SITE = path.resolve(option("--site", path.join(ROOT, "build-web", "site")));
const VELDRAN = path.resolve(option("--veldran", path.join(ROOT, "build", "veldran")));
const PROGRAM_DIR = path.resolve(option("--program-dir", path.join(ROOT, "build")));
const SEED = 7;
// Where the page's save lives (the browser's storage), and where moments.vscn's run leaves its shots.
const SAVE = "/save/savedata.svd";

let session, game, shots, beat, sound;

// The desktop game's side: the same moments on the headless runner, in a scratch program folder.
function playMomentsHeadless() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "veldran-moments-"));
  for (const f of fs.readdirSync(PROGRAM_DIR))
    if (/^(Teki|Waza)\.dat$|^bgm\d\.mid$/.test(f)) fs.copyFileSync(path.join(PROGRAM_DIR, f), path.join(dir, f));
  execFileSync(VELDRAN, ["--headless", "--seed", String(SEED), "--data-dir", dir,
                         "--script", path.join(__dirname, "moments.vscn")], { cwd: dir, stdio: ["ignore", "pipe", "inherit"] });
  return dir;
}

before(async () => {
  if (!fs.existsSync(path.join(SITE, "veldran.wasm"))) {
    if (process.env.VELDRAN_WEB_REQUIRED !== "1") {
      console.log(`# ${SITE} holds no built page (./web.sh --build-only builds it): nothing to test`);
      process.exit(77);
    }
    throw new Error(`${SITE} holds no built page`);
  }
  shots = playMomentsHeadless();
  session = await open(SITE);
  // Started before the game's page loads, not while: a loaded machine takes long over two.
  beat = startBeat();
  await beat.catch(() => {});  // its test reports a failure
  game = await gamePage(session, `?seed=${SEED}`);
  sound = await listen(game);
});

after(async () => {
  if (session) await session.close();
  if (shots) fs.rmSync(shots, { recursive: true, force: true });
});

// Pages through a scene until the map timer runs again, by Enter (or what `input` gives for
// it); at the choice, the arrow moves to "2番" and Enter presses it.
const KEYS = { confirm: () => game.press("Enter"), right: () => game.press("ArrowRight") };
async function playSceneToTheMap(g = game, input = KEYS) {
  const end = Date.now() + 90000;
  while ((await g.read("Timer3.Enabled")) !== -1) {
    assert.ok(Date.now() < end, "the scene did not end");
    if ((await g.read("Command2(1).Visible")) === -1) {
      if ((await g.read("Command2(1).HasFocus")) !== -1) await input.right();
      else await input.confirm();
    } else if ((await g.read("PageWait")) === 1) {
      await input.confirm();
      await g.until("the next page", async () => (await g.read("PageWait")) === 0 ||
                                                    (await g.read("Timer3.Enabled")) === -1, 5000);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

// The page's window made that size, at that many device pixels a CSS pixel, and the page laid
// out again: its picture at a whole scale in device pixels.  (An emulated change of the ratio
// alone sends the page no event, where a real one ends the page's media query of its ratio:
// the window is resized too.)
async function showAt(g, width, height, ratio) {
  await g.page.setViewport({ width: width + 1, height, deviceScaleFactor: ratio });
  await g.page.setViewport({ width, height, deviceScaleFactor: ratio });
  await g.until(`the picture at a whole scale at ${ratio}`, () => g.page.$eval("#canvas", (c, ratio) => {
    const w = c.getBoundingClientRect().width * devicePixelRatio;  // CSS sizes are kept in 64ths of a pixel
    return Math.abs(w - Math.round(w)) < 0.05 && Math.round(w) % c.width === 0 && devicePixelRatio === ratio ? true : w;
  }, ratio), 3000);
}

// What the page sounds like for the next `ms` milliseconds.
const AUDIBLE = 0.01;  // RMS, -40 dBFS: the map's music measures about -20 dBFS, the encounter's effect -10 at its loudest
async function hear(ears, ms) {
  const from = await ears.now();
  await new Promise((r) => setTimeout(r, ms));
  return ears.since(from);
}

async function step(key, p, value) {
  await game.press(key);
  await game.untilState(p, value, 3000);
  await game.untilState("InputLock", 0, 3000);
}

async function expectSamePicture(png, what) {
  await new Promise((r) => setTimeout(r, 500));  // as the script waits before its shot
  const result = await game.compareCanvas(png);
  assert.equal(result.size, undefined, `${what}: ${result.size}`);
  assert.equal(result.differ, 0, `${what}: ${result.differ} pixels differ, the first ${JSON.stringify(result.first)}`);
}

// A load ends with the options panel showing what was loaded; it slides out again.
async function loadGame() {
  await answerBox("ろ～どしてもいいですか？");
  await answerBox("ろ～どかんりょう！");
  await game.untilState("ConfigWaku.Visible", 0, 5000);
  await game.untilState("Busy", 0, 3000);
  assert.equal(await game.page.evaluate(() => document.activeElement.id), "canvas");
}

async function answerBox(text) {
  await game.untilState("MsgBox.Text", text, 5000);
  await game.press("Enter");
}

test("the page plays from the title to the map by keys and matches the desktop's pictures", async (t) => {
  await game.load();

  await t.test("the page asks for a click before it takes the keyboard", async () => {
    await game.untilState("OpeningState", 1, 20000);
    const hint = () => game.page.$eval("#focus-hint", (e) => getComputedStyle(e).visibility);
    assert.equal(await hint(), "visible");
    await game.page.click("#keys");  // anywhere on the page but its buttons
    await game.until("the canvas to take the keyboard", async () =>
      (await game.page.evaluate(() => document.activeElement.id)) === "canvas", 3000);
    assert.equal(await hint(), "hidden");
  });

  await t.test("the picture is shown at a whole-number scale, without smoothing", async () => {
    const look = await game.page.$eval("#canvas", (c) => ({
      w: c.getBoundingClientRect().width * devicePixelRatio, h: c.getBoundingClientRect().height * devicePixelRatio,
      rendering: getComputedStyle(c).imageRendering }));
    assert.equal(look.rendering, "pixelated");
    assert.ok(Number.isInteger(look.w / 353) && look.w / 353 >= 2, `width ${look.w} is not a whole multiple of 353`);
    assert.equal(look.h / 261, look.w / 353);
  });

  await t.test("はじめから opens the options, where the name comes from the input method", async () => {
    await game.press("Enter");
    await game.untilState("OpeningState", 3, 5000);
    assert.equal(await game.read("MenuCursor"), 0);
    await game.press("Enter");
    await game.untilState("OpeningState", 4, 5000);
    await game.untilState("Busy", 0, 5000);
    assert.equal(await game.read("Opt_Name.HasFocus"), -1);
    const focusedElement = () => game.page.evaluate(() => document.activeElement.id);
    assert.equal(await focusedElement(), "text-field");
    // Shift+Tab in the page's field goes back, as on the desktop: round to "閉じる"; Tab from
    // there comes round to the name box again, whose field takes the keys again.
    await game.page.keyboard.down("Shift");
    await game.press("Tab");
    await game.page.keyboard.up("Shift");
    await game.untilState("Command1.HasFocus", -1, 2000);
    await game.until("the canvas to take the keys", async () => (await focusedElement()) === "canvas" || (await focusedElement()), 2000);
    await game.press("Tab");
    await game.untilState("Opt_Name.HasFocus", -1, 2000);
    await game.until("the field to take the keys", async () => (await focusedElement()) === "text-field" || (await focusedElement()), 2000);
    for (let i = 0; i < 4; ++i) await game.press("Backspace");
    await game.untilState("Opt_Name.Text", "", 2000);
    // The input method composes ゆき, then commits ユキ.
    const cdp = await game.page.createCDPSession();
    await cdp.send("Input.imeSetComposition", { text: "ゆき", selectionStart: 2, selectionEnd: 2 });
    await game.until("the composition in the box", async () => (await game.read("Opt_Name.Text")) === "" ||
                                                                 (await game.read("Opt_Name.Text")) === "ゆき", 2000);
    await cdp.send("Input.insertText", { text: "ユキ" });
    await game.untilState("Opt_Name.Text", "ユキ", 2000);
    await game.press("Escape");  // presses "閉じる"
    await game.untilState("OpeningState", 0, 5000);
    assert.equal(await game.read("Chara(0).Name"), "ユキ");
    assert.equal(await game.page.evaluate(() => document.activeElement.id), "canvas");
  });

  await t.test("the first scene pages by keys, fast-forwarded, and ends on the map with its music", async () => {
    await game.untilState("Message.Visible", -1, 5000);
    // The key left of 1 held: the game's clock runs four times faster.
    await game.page.keyboard.down("Backquote");
    const start = { tick: await game.read("Tick"), at: Date.now() };
    await playSceneToTheMap();
    const rate = ((await game.read("Tick")) - start.tick) / (Date.now() - start.at);
    await game.page.keyboard.up("Backquote");
    assert.ok(rate > 3, `the game's clock ran ${rate.toFixed(2)} times as fast as the real one`);
    assert.equal(await game.read("GameProgress.PosX"), 7);
    assert.equal(await game.read("GameProgress.PosY"), 3);
    // The keep-alive starts the map's piece: its recording plays through the page's mixer.
    await game.until("the map's music", async () =>
      (await game.page.evaluate(() => Module.veldranMusic)) === "/veldran/bgm5.ogg", 5000);
    assert.equal(await game.read("Sound.Playing"), 5);
    const music = await hear(sound, 1000);
    assert.ok(music.meanRms > AUDIBLE, `the map's music is silent at the page's output: ${JSON.stringify(music)}`);
    assert.ok(music.peak < FULL_SCALE_PEAK, `the map's music is clipped: peak ${music.peak}`);
    console.log(`# the map's music at the page's output: RMS ${dbfs(music.meanRms)} over ${music.looks} looks ` +
                `(at most ${dbfs(music.maxRms)}), peak ${dbfs(music.peak)}`);
  });

  await t.test("three steps down: the map looks as the desktop draws it", async () => {
    await step("ArrowDown", "GameProgress.PosY", 4);
    await step("ArrowDown", "GameProgress.PosY", 5);
    await step("ArrowDown", "GameProgress.PosY", 6);
    assert.equal(await game.read("GameProgress.Steps"), 3);
    await expectSamePicture(path.join(shots, "map.png"), "the map");
  });

  await t.test("the map on the screen is the desktop's enlarged, unsmoothed, at 1, 2 and 1.5 device pixels a pixel", async () => {
    for (const ratio of [1, 2, 1.5, 1]) {
      await showAt(game, 1100, 900, ratio);
      const shown = await game.compareShown(path.join(shots, "map.png"));
      assert.equal(shown.size, undefined, `at ${ratio}: ${shown.size}`);
      assert.equal(shown.differ, 0, `at ${ratio}, scale ${shown.scale}: ${shown.differ} device pixels differ`);
    }
  });

  await t.test("Q shows the status screen as the desktop draws it", async () => {
    await game.press("KeyQ");
    await game.untilState("Status.Left", 0, 5000);
    await game.untilState("Busy", 0, 3000);
    await expectSamePicture(path.join(shots, "status.png"), "the status screen");
    await game.press("KeyA");
    await game.untilState("Status.Visible", 0, 5000);
    await game.untilState("InputLock", 0, 3000);
  });

  await t.test("S saves the same bytes as the desktop, kept in the browser's storage", async () => {
    await game.press("KeyS");
    await answerBox("せ～ぶしてもいいですか？");
    await answerBox("せ～ぶかんりょう！");
    await game.untilState("MsgBox.Text", "", 3000);
    const saved = Buffer.from(await game.page.evaluate((p) => Array.from(Module.FS.readFile(p)), SAVE));
    assert.ok(saved.equals(fs.readFileSync(path.join(shots, "savedata.svd"))), "the page's save differs from the desktop's");
    // Written through to IndexedDB by the time the game said it was done.
    const stored = await game.page.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open("/save");
      request.onsuccess = () => {
        const tx = request.result.transaction(["FILE_DATA"], "readonly");
        const get = tx.objectStore("FILE_DATA").get("/save/savedata.svd");
        get.onsuccess = () => resolve(get.result ? get.result.contents.length : -1);
        get.onerror = () => resolve(-2);
      };
      request.onerror = () => resolve(-3);
    }));
    assert.equal(stored, saved.length);
  });

  await t.test("the save button downloads savedata.svd", async () => {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "veldran-downloads-"));
    try {
      const cdp = await game.page.createCDPSession();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await game.page.click("#save-to-file");
      const file = path.join(downloads, "savedata.svd");
      await game.until("the download", async () => fs.existsSync(file) && fs.statSync(file).size > 0, 10000);
      assert.ok(fs.readFileSync(file).equals(fs.readFileSync(path.join(shots, "savedata.svd"))));
    } finally {
      fs.rmSync(downloads, { recursive: true, force: true });
    }
    await game.page.click("#keys");  // the keyboard back to the game
  });

  await t.test("a new visit finds the save: つづきから loads it", async () => {
    await game.load();
    await game.untilState("OpeningState", 1, 20000);
    await game.page.click("#keys");
    await game.press("Enter");
    await game.untilState("OpeningState", 3, 5000);
    await game.press("ArrowDown");
    await game.untilState("MenuCursor", 1, 2000);
    await game.press("Enter");
    await loadGame();
    await game.untilState("Timer3.Enabled", -1, 10000);
    assert.equal(await game.read("GameProgress.PosY"), 6);
    assert.equal(await game.read("GameProgress.Steps"), 3);
    assert.equal(await game.read("Chara(0).Name"), "ユキ");
  });

  await t.test("a save loaded from a file replaces the one in the browser", async () => {
    await step("ArrowUp", "GameProgress.PosY", 5);
    await game.press("KeyS");
    await answerBox("せ～ぶしてもいいですか？");
    await answerBox("せ～ぶかんりょう！");
    await game.untilState("MsgBox.Text", "", 3000);
    const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#load-from-file")]);
    await chooser.accept([path.join(shots, "savedata.svd")]);
    await game.until("the note", async () =>
      (await game.page.$eval("#note", (e) => e.textContent)).includes("読み込みました"), 5000);
    await game.page.click("#keys");
    await game.press("KeyL");
    await loadGame();
    assert.equal(await game.read("GameProgress.PosY"), 6);
  });

  await t.test("a battle's encounter plays its music and the compressed (MP3) sound effect", async () => {
    const effects = await game.page.evaluate(() => Module.veldranEffects || 0);
    assert.ok(await game.write("EncounterLeft", 1));
    await game.press("ArrowUp");
    await game.untilState("Sound.LastSe", 12, 10000);
    await game.until("the effect in the mixer", async () =>
      (await game.page.evaluate(() => Module.veldranEffects || 0)) > effects, 5000);
    // Effect 12 is MPEG Layer-3 inside RIFF, decoded by libmpg123 in the page.
    assert.ok((await game.page.evaluate(() => Module.veldranLastEffectMs)) > 100);
    await game.until("the battle's music", async () =>
      (await game.page.evaluate(() => Module.veldranMusic)) === "/veldran/bgm6.ogg", 10000);
  });

  assert.deepEqual(game.log.filter((l) => l.startsWith("page error")), []);
  await game.page.close();
});

test("the address's options reach the game's command line", async () => {
  const other = await gamePage(session, "?args=-m%20-w");
  await other.load();
  await other.untilState("MsgBox.Text", "-m -w", 20000);
  assert.equal(await other.read("CommandLine"), "-m -w");
  await other.page.click("#keys");
  await other.press("Enter");
  await other.untilState("OpeningState", 1, 20000);
  // "-m": no music device is ever opened.
  assert.equal(await other.read("Sound.Devices"), 0);
  await other.page.close();
});

test("the whole-screen button shows the picture at the largest whole scale of the screen; Alt+Enter and leaving", async () => {
  const whole = await gamePage(session, "?args=-m%20-w");
  await whole.page.setViewport({ width: 1100, height: 800 });
  await whole.load();
  await whole.untilState("MsgBox.Text", "-m -w", 20000);
  await whole.page.click("#keys");
  await whole.press("Enter");
  await whole.untilState("OpeningState", 1, 20000);
  await whole.write("Timer5.Enabled", 0);  // the title's picture held still for the screenshots
  const look = () => whole.page.evaluate(() => {
    const box = Module.canvas.getBoundingClientRect();
    return { on: document.fullscreenElement ? document.fullscreenElement.id : null, focus: document.activeElement.id,
             ratio: devicePixelRatio, screen: [innerWidth, innerHeight], box: [box.left, box.top, box.width, box.height] };
  });
  // The page learns of the change at the next frame after the browser made it (fullscreenchange).
  const settled = async () => {
    await whole.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    return look();
  };
  const inWindow = await look();
  await whole.page.click("#whole-screen");
  await whole.until("the whole screen", async () => (await look()).on === "screen", 5000);
  const shown = await settled();
  // The largest whole scale of 353 x 261 that the screen holds, in the middle of it.
  const [w, h] = shown.screen.map((v) => v * shown.ratio);
  const scale = shown.box[2] * shown.ratio / 353;
  assert.ok(Number.isInteger(scale) && shown.box[3] * shown.ratio === 261 * scale, JSON.stringify(shown));
  assert.ok(353 * scale <= w && 261 * scale <= h && (353 * (scale + 1) > w || 261 * (scale + 1) > h),
            `scale ${scale} on a screen of ${w} x ${h}: ${JSON.stringify(shown)}`);
  assert.ok(Math.abs(shown.box[0] * 2 + shown.box[2] - shown.screen[0]) <= 1 &&
            Math.abs(shown.box[1] * 2 + shown.box[3] - shown.screen[1]) <= 1, `not in the middle: ${JSON.stringify(shown)}`);
  assert.ok(scale > inWindow.box[2] / 353, `the whole screen shows it no larger than the page did (${JSON.stringify(inWindow)})`);
  assert.equal(shown.focus, "canvas");
  const crisp = await whole.compareShown();
  assert.equal(crisp.differ, 0, `on the whole screen: ${JSON.stringify(crisp)}`);
  // Escape is the browser's own key for leaving (a page cannot keep it); it leaves as this does.
  await whole.page.evaluate(() => document.exitFullscreen());
  await whole.until("the page again", async () => (await look()).on === null, 5000);
  assert.deepEqual((await settled()).box, inWindow.box);
  // Alt+Enter is the page's, on and off; the game sees no Enter (the title would go on).
  for (const on of ["screen", null]) {
    await whole.page.keyboard.down("Alt");
    await whole.press("Enter");
    await whole.page.keyboard.up("Alt");
    await whole.until(`the whole screen ${on ? "on" : "off"}`, async () => (await look()).on === on, 5000);
  }
  assert.equal(await whole.read("OpeningState"), 1);
  assert.deepEqual(whole.log.filter((l) => l.startsWith("page error")), []);
  await whole.page.close();
});

// A page on the map by the desktop's save of the moments, in place of the page's own:
// "つづきから" (after the box with the command line, if the address gives one).
async function mapPage(query, before = async () => {}) {
  const g = await gamePage(session, query);
  await before(g);
  await g.load();
  const save = Array.from(fs.readFileSync(path.join(shots, "savedata.svd")));
  await g.page.evaluate((p, bytes) => Module.FS.writeFile(p, new Uint8Array(bytes)), SAVE, save);
  await g.page.click("#keys");
  const args = new URLSearchParams(query).get("args");
  if (args) {
    await g.untilState("MsgBox.Text", args, 20000);
    await g.press("Enter");
  }
  await g.untilState("OpeningState", 1, 20000);
  await g.press("Enter");
  await g.untilState("OpeningState", 3, 5000);
  await g.press("ArrowDown");
  await g.untilState("MenuCursor", 1, 2000);
  await g.press("Enter");
  for (const text of ["ろ～どしてもいいですか？", "ろ～どかんりょう！"]) {
    await g.untilState("MsgBox.Text", text, 5000);
    await g.press("Enter");
  }
  await g.untilState("Timer3.Enabled", -1, 10000);
  await g.untilState("ConfigWaku.Visible", 0, 5000);
  await g.untilState("Busy", 0, 3000);
  return g;
}

test("with -m the map is silent, and the compressed (MP3) effect of an encounter sounds", async () => {
  let ears;
  const quiet = await mapPage(`?seed=${SEED}&args=-m`, async (g) => { ears = await listen(g); });
  // Where the map's music would play, nothing sounds.
  const map = await hear(ears, 1500);
  assert.ok(map.maxRms < 1e-4, `the map sounds with -m: ${JSON.stringify(map)}`);
  const from = await ears.now();
  assert.ok(await quiet.write("EncounterLeft", 1));
  await quiet.press("ArrowUp");
  await quiet.untilState("Sound.LastSe", 12, 10000);
  await new Promise((r) => setTimeout(r, 1500));  // the effect lasts 1.3 s
  const effect = await ears.since(from);
  assert.ok(effect.maxRms > 10 * AUDIBLE, `the encounter's effect is not heard: ${JSON.stringify(effect)}`);
  assert.ok(effect.peak < FULL_SCALE_PEAK, `the encounter's effect is clipped: peak ${effect.peak}`);
  assert.ok(!(await quiet.page.evaluate(() => Module.veldranMusic)), "the battle's music plays with -m");
  console.log(`# the encounter's effect at the page's output: RMS at most ${dbfs(effect.maxRms)}, ` +
              `peak ${dbfs(effect.peak)}; before it, with -m, ${map.outputs ? dbfs(map.maxRms) : "no output at all"}`);
  assert.deepEqual(quiet.log.filter((l) => l.startsWith("page error")), []);
  await quiet.page.close();
});

test("F1 and the right mouse button open the settings over the map: volumes, the whole screen, a key", async () => {
  let ears;
  const g = await mapPage(`?seed=${SEED}`, async (g) => { ears = await listen(g); });
  await g.until("the map's music", async () => (await g.page.evaluate(() => Module.veldranMusic)) === "/veldran/bgm5.ogg", 5000);
  // F1 is the game's: the page keeps the browser from acting on it (its help).
  const defaultPrevented = () => g.page.evaluate(() => window.veldranLastDefaultPrevented);
  await g.page.evaluate(() => {
    for (const type of ["keydown", "contextmenu"])
      window.addEventListener(type, (e) => { window.veldranLastDefaultPrevented = e.defaultPrevented; });
  });
  await g.press("F1");
  await g.untilState("Settings.Open", 1, 3000);
  assert.equal(await defaultPrevented(), true);
  assert.equal(await g.read("Settings.Page"), 0);
  const tick = await g.read("Tick");
  // Down to the whole screen: Enter turns it on, and off again.
  await g.press("ArrowDown");
  for (const on of [true, false]) {
    await g.press("Enter");
    await g.until(`the whole screen ${on ? "on" : "off"}`, async () =>
      (await g.page.evaluate(() => document.fullscreenElement !== null)) === on, 5000);
  }
  // Down to the music: to 0 the map goes silent, and an effect's step plays the test sound.
  await g.press("ArrowDown");
  for (let v = 90; v >= 0; v -= 10) {
    await g.press("ArrowLeft");
    await g.untilState("Settings.MusicVolume", v, 2000);
  }
  await g.untilState("Sound.MusicVolume", 0, 2000);
  await new Promise((r) => setTimeout(r, 300));  // what the page's output had taken already
  const silent = await hear(ears, 1000);
  assert.ok(silent.maxRms < 1e-4, `the music at volume 0: ${JSON.stringify(silent)}`);
  await g.press("ArrowDown");
  const from = await ears.now();
  await g.press("ArrowLeft");
  await g.untilState("Settings.EffectsVolume", 90, 2000);
  await new Promise((r) => setTimeout(r, 600));
  const test = await ears.since(from);
  assert.ok(test.maxRms > AUDIBLE, `the test sound at effects volume 90: ${JSON.stringify(test)}`);
  await g.press("ArrowUp");
  for (let v = 10; v <= 100; v += 10) {
    await g.press("ArrowRight");
    await g.untilState("Settings.MusicVolume", v, 2000);
  }
  const music = await hear(ears, 1000);
  assert.ok(music.meanRms > AUDIBLE, `the music back at 100: ${JSON.stringify(music)}`);
  // The keys page: "status" onto F.
  await g.press("Tab");
  await g.untilState("Settings.Page", 1, 2000);
  for (let i = 0; i < 4; ++i) await g.press("ArrowDown");
  await g.press("Enter");
  await g.untilState("Settings.Capturing", 1, 2000);
  await g.press("KeyF");
  await g.untilState("Settings.Key.status", "F", 2000);
  await g.press("Escape");
  await g.untilState("Settings.Open", 0, 2000);
  // The game stood still meanwhile (its clock held), and F is the status screen's now.
  assert.ok((await g.read("Tick")) - tick < 1000, "the game's clock ran on under the settings");
  await g.press("KeyF");
  await g.untilState("Status.Visible", -1, 5000);
  await g.untilState("Busy", 0, 3000);
  await g.press("KeyA");
  await g.untilState("Status.Visible", 0, 5000);
  // The right mouse button opens them as well, without the browser's menu; again, it closes them.
  for (const open of [1, 0]) {
    await g.page.click("#canvas", { button: "right" });
    await g.untilState("Settings.Open", open, 3000);
    assert.equal(await defaultPrevented(), true, "the browser's menu of the picture came up");
  }
  assert.deepEqual(g.log.filter((l) => l.startsWith("page error")), []);
  await g.page.close();
});

test("a controller alone plays from the title to the map, through the browser's Gamepad API; Guide opens the settings", async () => {
  const g = await gamePage(session, `?seed=${SEED}`);
  const pad = await testPad(g);
  await g.load();
  await g.untilState("OpeningState", 1, 20000);
  await pad.plug();  // as the browser announces a pad when one of its buttons is first pressed
  assert.ok(g.log.some((l) => l.includes("controller connected")), g.log.join("\n"));
  // A on the title and on "はじめから"; the options open on the name box, whose text field has
  // the page's keyboard: the pad goes on working.
  await pad.press("A");
  await g.untilState("OpeningState", 3, 5000);
  assert.equal(await g.read("MenuCursor"), 0);
  await pad.press("A");
  await g.untilState("OpeningState", 4, 5000);
  await g.untilState("Busy", 0, 5000);
  assert.equal(await g.read("Opt_Name.HasFocus"), -1);
  // Up from the name box is "閉じる", which A presses.
  await pad.press("DPadUp");
  await g.untilState("Command1.HasFocus", -1, 3000);
  await pad.press("A");
  await g.untilState("OpeningState", 0, 5000);
  assert.equal(await g.read("Chara(0).Name"), "ジャンヌ");
  assert.equal(await g.page.evaluate(() => document.activeElement.id), "canvas");
  // The scene by A, fast-forwarded by the right trigger held; at the choice right and A.
  await g.untilState("Message.Visible", -1, 5000);
  await pad.down("RightTrigger");
  const start = { tick: await g.read("Tick"), at: Date.now() };
  await playSceneToTheMap(g, { confirm: () => pad.press("A"), right: () => pad.press("DPadRight") });
  const rate = ((await g.read("Tick")) - start.tick) / (Date.now() - start.at);
  await pad.up("RightTrigger");
  assert.ok(rate > 3, `the game's clock ran ${rate.toFixed(2)} times as fast as the real one`);
  assert.deepEqual([await g.read("GameProgress.PosX"), await g.read("GameProgress.PosY")], [7, 3]);
  // Steps by the left stick and the d-pad (no battle on the way): the first push of each of
  // the stick's axes is one SDL's driver for the browser keeps no event of.
  assert.ok(await g.write("EncounterLeft", 100));
  const walk = async (move, x, y) => {
    await g.untilState("InputLock", 0, 3000);
    await move();
    await g.until(`a step to ${x}, ${y}`, async () => {
      const at = [await g.read("GameProgress.PosX"), await g.read("GameProgress.PosY")];
      return at[0] === x && at[1] === y ? true : at;
    }, 3000);
  };
  await walk(() => pad.push(-1, 0), 6, 3);
  await walk(() => pad.press("DPadLeft"), 5, 3);
  await walk(() => pad.push(-1, 0), 4, 3);
  await walk(() => pad.push(0, 1), 4, 4);
  await g.untilState("InputLock", 0, 3000);
  assert.equal(await g.read("GameProgress.Steps"), 4);
  // X opens the status screen, B closes it.
  await pad.press("X");
  await g.untilState("Status.Visible", -1, 5000);
  await g.untilState("Busy", 0, 3000);
  await pad.press("B");
  await g.untilState("Status.Visible", 0, 5000);
  await g.untilState("InputLock", 0, 3000);
  // Guide opens the settings over the map, B closes them.
  await pad.press("Guide");
  await g.untilState("Settings.Open", 1, 3000);
  await pad.press("B");
  await g.untilState("Settings.Open", 0, 3000);
  assert.deepEqual(g.log.filter((l) => l.startsWith("page error")), []);
  await g.page.close();
});

// The map timer's state in one moment, taken between two of its ticks (a page the machine
// held up has caught up by then): its due time then lies within one interval after the clock.
// A page whose browser asks for `languages` (navigator.languages), loaded from `query`.
async function pageIn(languages, query) {
  const g = await gamePage(session, query);
  await g.page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, "languages", { get: () => list, configurable: true });
    Object.defineProperty(navigator, "language", { get: () => list[0], configurable: true });
  }, languages);
  await g.load();
  return g;
}

const pageText = (g, selector) => g.page.$eval(selector, (e) => e.textContent);

test("the language: ?lang=, else the browser's languages, else Japanese; the page's own texts follow it", async () => {
  const cases = [
    { languages: ["en-US", "en"], query: "", want: "en", button: "Whole screen (Alt+Enter)" },
    { languages: ["en-GB"], query: "?lang=ja", want: "ja", button: "全画面 (Alt+Enter)" },
    { languages: ["fr-FR", "de"], query: "", want: "ja", button: "全画面 (Alt+Enter)" },
    { languages: ["ja-JP"], query: "?lang=en", want: "en", button: "Whole screen (Alt+Enter)" },
    { languages: ["en-US"], query: "?lang=xx", want: "en", button: "Whole screen (Alt+Enter)" },
  ];
  for (const c of cases) {
    const g = await pageIn(c.languages, `?seed=${SEED}${c.query.replace("?", "&")}`);
    await g.untilState("OpeningState", 1, 20000);
    assert.equal(await g.read("Settings.Language"), c.want, JSON.stringify(c));
    assert.equal(await g.page.evaluate(() => document.documentElement.lang), c.want);
    assert.equal(await pageText(g, "#whole-screen"), c.button, JSON.stringify(c));
    await g.page.close();
  }
});

test("in English the page plays from the title to the map and through one battle, by keys", async () => {
  const g = await pageIn(["en-US", "en"], `?seed=${SEED}`);
  await g.untilState("OpeningState", 1, 20000);
  assert.equal(await pageText(g, "#focus-hint"), "Click the picture to play with the keyboard");
  assert.equal(await pageText(g, "#load-from-file"), "Load a save from a file");
  assert.equal(await g.page.$eval("#text-field", (e) => e.getAttribute("aria-label")), "name");
  assert.match(await pageText(g, "#keys"), /Arrow keys.*walk, choose/s);
  await g.page.click("#keys");
  await g.press("Enter");
  await g.untilState("OpeningState", 3, 5000);
  await g.press("Enter");  // "New game"
  await g.untilState("OpeningState", 4, 5000);
  await g.untilState("Busy", 0, 5000);
  assert.equal(await g.read("Opt_Name.Text"), "Jeanne", "the heroine's default name in English");
  assert.equal(await g.read("Command1.Caption"), "OK");
  await g.press("Escape");
  await g.untilState("Message.Visible", -1, 5000);
  await g.until("the first scene's English", async () =>
    String(await g.read("bunbun.Caption")).includes("What a good sleep."), 20000);
  await g.page.keyboard.down("Backquote");
  await playSceneToTheMap(g, { confirm: () => g.press("Enter"), right: () => g.press("ArrowRight") });
  await g.page.keyboard.up("Backquote");
  // One battle: the count-down cut to a step, the attack stopped past 40 %.
  assert.ok(await g.write("Chara(0).Ofe", 300));
  assert.ok(await g.write("EncounterLeft", 1));
  await g.press("ArrowRight");
  await g.untilState("BattlePhase", 1, 15000);
  assert.equal(await g.read("Command9(0).Caption"), "Attack");
  assert.equal(await g.read("Command9(3).Caption"), "Run");
  assert.match(await g.read("mess.Caption"), / appeared!\r\nWhat will you do\?\r\n$/);
  await g.press("Enter");  // "Attack", which has the focus
  await g.untilState("MenuState", 3, 5000);
  assert.equal(await g.read("Command9(0).Caption"), "STOP!!");
  await g.until("the gauge past 40 %", async () => (await g.read("GaugePower")) >= 40, 5000);
  await g.press("Enter");
  await g.untilState("MenuState", 80, 60000);
  assert.match(await g.read("BattleLog"), /Power: \d+%!!/);
  assert.equal(await g.read("Command9(0).Caption"), "Continue");
  await g.untilState("Command9(0).Guarded", 0, 3000);
  await g.press("Enter");
  await g.untilState("Timer3.Enabled", -1, 20000);
  assert.deepEqual(g.log.filter((l) => l.startsWith("page error")), []);
  await g.page.close();
});

async function sampleBeat(page) {
  return page.evaluate(async () => {
    const end = performance.now() + 5000;
    for (;;) {
      const read = (p) => Module.veldranRead(p);
      const s = { ticks: read("Timer3.Ticks"), dropped: read("Timer3.DroppedMs"), due: read("Timer3.Due"),
                  tick: read("Tick") };
      if (s.due > s.tick || performance.now() > end) return s;
      await new Promise((r) => setTimeout(r, 1));
    }
  });
}

// The map timer alone, started by hand on the title as the opening would, on a page of its
// own that runs beside the other tests for its minute (started first, checked last).
async function startBeat() {
  const clock = await gamePage(session, `?seed=${SEED}`);
  await clock.load();
  await clock.untilState("OpeningState", 1, 20000);
  await clock.write("Timer5.Enabled", 0);
  await clock.write("Timer3.Enabled", -1);
  return { clock, start: await sampleBeat(clock.page) };
}

test("the 40 ms map timer keeps its beat on the browser's clock for a minute", async () => {
  const { clock, start } = await beat;
  const MINUTE = 60000, INTERVAL = 40;
  await clock.until("a minute of the game's clock", async () => (await clock.read("Tick")) - start.tick >= MINUTE,
                    MINUTE + 30000);
  const end = await sampleBeat(clock.page);
  for (const s of [start, end])
    assert.ok(s.due > s.tick && s.due - s.tick <= INTERVAL, `the next tick due at ${s.due}, the clock at ${s.tick}`);
  const elapsed = end.tick - start.tick, ticks = end.ticks - start.ticks, dropped = end.dropped - start.dropped;
  // Every tick was due one interval after the one before, but where the machine held the page
  // up a whole interval or more (the timer starts anew then; a loaded machine does that): a
  // timer that counted from when it ran would lose the few ms of every late wake-up.
  const kept = ticks * INTERVAL + dropped;
  assert.equal(end.due - start.due, kept, `${ticks} ticks and ${dropped} ms let pass account for ${kept} ms, ` +
               `but the beat moved on ${end.due - start.due} ms in ${elapsed} ms of the clock`);
  console.log(`# the map timer over ${elapsed} ms of the browser's clock: ${ticks} ticks, ` +
              `${dropped} ms let pass while the page was held up, off the clock by ${elapsed - kept} ms`);
  await clock.page.close();
});
