// The system's Chromium (Debian's package, /usr/bin/chromium) driven by puppeteer-core, on a
// fresh profile, with the page served from build-web/site on 127.0.0.1: shared by the browser
// tests and the page's benchmark.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const serve = require("../../tools/web/serve.js");

const CHROMIUM = process.env.VELDRAN_CHROMIUM || "/usr/bin/chromium";

// Starts the server and the browser; close() ends both and removes the profile, stopServer()
// only the server (the page must then do without the network).  `folder` is what the server
// serves when the site lies below it (two copies of the site in folders of their own, say).
async function open(site, folder = site) {
  if (!fs.existsSync(path.join(site, "index.html")) || !fs.existsSync(path.join(site, "veldran.wasm")))
    throw new Error(`${site} holds no built page: run ./web.sh --build-only`);
  if (!fs.existsSync(CHROMIUM)) throw new Error(`${CHROMIUM} is missing: install Debian's chromium package`);
  const server = await serve.start(folder, 0);
  let serving = true;
  const stopServer = () => {
    if (!serving) return Promise.resolve();
    serving = false;
    server.closeAllConnections && server.closeAllConnections();
    return new Promise((resolve) => server.close(resolve));
  };
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "veldran-chromium-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
                // Colours as the game wrote them, and the music allowed to start by itself.
                "--force-color-profile=srgb", "--autoplay-policy=no-user-gesture-required"];
  // Chromium's sandbox cannot start for root; an ordinary user keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
  return {
    browser,
    url: `http://127.0.0.1:${server.address().port}/`,
    stopServer,
    async close() {
      await browser.close().catch(() => {});
      await stopServer();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the game with its console kept (shown when a test fails) and helpers to read and
// set the game's state by the scenario runner's path names.
async function gamePage(session, query = "", base = session.url) {
  const page = await session.browser.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.setViewport({ width: 1100, height: 900 });
  // The page speaks the browser's language: the tests' browser asks for Japanese, the game's
  // own, unless a test asks for another (it may define the languages again).
  await page.evaluateOnNewDocument(() => {
    for (const [name, value] of [["languages", ["ja-JP", "ja"]], ["language", "ja-JP"]])
      Object.defineProperty(navigator, name, { get: () => value, configurable: true });
  });
  const game = {
    page,
    log,
    async load(q = query) {
      await page.goto(base + q);
      await page.waitForFunction(() => window.Module && Module.veldranRead && Module.calledRun, { timeout: 30000 });
    },
    read: (p) => page.evaluate((p) => Module.veldranRead(p), p),
    write: (p, v) => page.evaluate((p, v) => Module.veldranWrite(p, v), p, v),
    // Polls a condition on the game's state (every 20 ms) until it holds.
    async until(what, test, timeout = 20000) {
      const end = Date.now() + timeout;
      let last;
      for (;;) {
        last = await test();
        if (last === true) return;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
        await new Promise((r) => setTimeout(r, 20));
      }
    },
    async untilState(p, value, timeout) {
      await game.until(`${p} == ${JSON.stringify(value)}`, async () => {
        const v = await game.read(p);
        return v === value ? true : v;
      }, timeout);
    },
    // A key as a player presses it: down, held a little, up.
    press: (key) => page.keyboard.press(key, { delay: 60 }),
    // The canvas's pixels against a PNG: how many differ, and the first that does.
    async compareCanvas(png) {
      const url = "data:image/png;base64," + fs.readFileSync(png).toString("base64");
      return page.evaluate(async (url) => {
        const image = new Image();
        image.src = url;
        await image.decode();
        const pixels = (source, w, h) => {
          const c = document.createElement("canvas");
          c.width = w;
          c.height = h;
          const g = c.getContext("2d");
          g.drawImage(source, 0, 0);
          return g.getImageData(0, 0, w, h).data;
        };
        const canvas = Module.canvas;
        if (canvas.width !== image.width || canvas.height !== image.height)
          return { size: `${canvas.width} x ${canvas.height} against ${image.width} x ${image.height}` };
        const a = pixels(canvas, canvas.width, canvas.height), b = pixels(image, image.width, image.height);
        let differ = 0, first = null;
        for (let i = 0; i < a.length; i += 4) {
          if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
            if (!first) first = { x: (i / 4) % canvas.width, y: Math.floor(i / 4 / canvas.width),
                                  page: [a[i], a[i + 1], a[i + 2]], shot: [b[i], b[i + 1], b[i + 2]] };
            ++differ;
          }
        }
        return { differ, first };
      }, url);
    },
    // The picture as the screen shows it (a screenshot, in device pixels) against a PNG of the
    // game's picture (or the canvas's own pixels) enlarged by the whole scale shown, pixel for
    // pixel with no smoothing: how many differ where the picture sits (the canvas's place
    // rounded to a device pixel, or one beside it, where the browser snapped it), and the scale.
    async compareShown(png = null) {
      const shot = "data:image/png;base64," + Buffer.from(await page.screenshot()).toString("base64");
      const picture = png && "data:image/png;base64," + fs.readFileSync(png).toString("base64");
      return page.evaluate(async (shot, picture) => {
        const load = async (url) => {
          const image = new Image();
          image.src = url;
          await image.decode();
          return image;
        };
        const drawn = (source, w, h) => {
          const c = document.createElement("canvas");
          c.width = w;
          c.height = h;
          const g = c.getContext("2d");
          g.imageSmoothingEnabled = false;
          g.drawImage(source, 0, 0, w, h);
          return g;
        };
        // CSS sizes are kept in 64ths of a pixel: a size a 64th off a whole pixel is that pixel.
        const box = Module.canvas.getBoundingClientRect(), ratio = devicePixelRatio;
        const whole = (v) => Math.abs(v - Math.round(v)) < 0.05;
        const scale = Math.round(box.width * ratio) / Module.canvas.width;
        if (!whole(box.width * ratio) || !whole(box.height * ratio) || !Number.isInteger(scale) ||
            Math.round(box.height * ratio) !== Module.canvas.height * scale)
          return { size: `${box.width * ratio} x ${box.height * ratio} device pixels` };
        const w = Module.canvas.width * scale, h = Module.canvas.height * scale;
        const screen = await load(shot);
        const seen = drawn(screen, screen.width, screen.height);
        const expected = drawn(picture ? await load(picture) : Module.canvas, w, h).getImageData(0, 0, w, h).data;
        let best = null;
        for (const dy of [0, -1, 1])
          for (const dx of [0, -1, 1]) {
            const x = Math.round(box.left * ratio) + dx, y = Math.round(box.top * ratio) + dy;
            if (x < 0 || y < 0 || x + w > screen.width || y + h > screen.height) continue;
            const a = seen.getImageData(x, y, w, h).data;
            let differ = 0, first = null;
            for (let i = 0; i < a.length; i += 4)
              if (a[i] !== expected[i] || a[i + 1] !== expected[i + 1] || a[i + 2] !== expected[i + 2]) {
                // The first differing pixel, in the game's pixels.
                if (!first) first = { x: Math.floor((i / 4) % w / scale), y: Math.floor(i / 4 / w / scale),
                                      shown: [a[i], a[i + 1], a[i + 2]], picture: [expected[i], expected[i + 1], expected[i + 2]] };
                ++differ;
              }
            if (!best || differ < best.differ) best = { scale, differ, at: [x, y], first };
          }
        return best || { size: "the picture lies outside the screen" };
      }, shot, picture);
    },
  };
  return game;
}

module.exports = { open, gamePage };
