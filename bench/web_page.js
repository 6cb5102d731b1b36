#!/usr/bin/env node
// The browser version's page as a visitor gets it: how much it downloads before the title
// (each file compressed as a web host would send it, gzip at level 9, and as it is) and after
// it (the music recordings, fetched once the game runs), and how long it takes from the
// navigation to the title's first frame on the canvas (the median of several loads, with the
// browser's cache and the service worker out of the way): on this machine, and on a mid-range
// phone as Chromium emulates one (its processor four times slower, a 10 Mbit/s link with 40 ms
// each way) from a server that compresses what the browser accepts.  Targets: at most 12 MB
// compressed, 3 s here, 5 s on the phone.
//
//   node bench/web_page.js [SITE] [LOADS]      (defaults: build-web/site, 5)
//
// Needs the page built (./web.sh --build-only) and tests/web's packages (npm ci in tests/web).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { open } = require("../tests/web/browser.js");
const { UPRIGHT } = require("../tests/web/touch.js");

const SITE = path.resolve(process.argv[2] || path.join(__dirname, "..", "build-web", "site"));
const LOADS = Number(process.argv[3] || 5);
const MB = 1024 * 1024;
const PHONE = { cpuSlowdown: 4, bitsPerSecond: 10e6, latencyMs: 40 };

// Before the page's own script runs: the moment the first frame of the title is shown (the
// first frame after the title has started scrolling), on the page's clock from navigation.
function watchTitle() {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get() { return module; },
    set(value) {
      module = value;
      const shown = value.veldranFrameShown;
      value.veldranFrameShown = function () {
        shown.apply(this, arguments);
        if (!window.veldranTitleAt && value.veldranRead && value.veldranRead("TitleScroll(0)") > 0)
          window.veldranTitleAt = performance.now();
      };
    },
  });
}

// Loads the page `LOADS` times; the times to the title, the files it needs and the music that
// comes after it (by name, each with how the server encoded it).
async function measure(session, phone) {
  const before = new Map(), after = new Map();
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await session.browser.newPage();
    await page.setCacheEnabled(false);
    await page.setBypassServiceWorker(true);
    if (phone) {
      await page.emulate({ viewport: UPRIGHT, userAgent: await session.browser.userAgent() });
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: PHONE.cpuSlowdown });
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false, latency: PHONE.latencyMs, downloadThroughput: PHONE.bitsPerSecond / 8,
        uploadThroughput: PHONE.bitsPerSecond / 8 });
    }
    await page.evaluateOnNewDocument(watchTitle);
    page.on("requestfinished", (request) => {
      const response = request.response();
      if (!response || response.status() !== 200) return;
      const name = new URL(request.url()).pathname.replace(/^\/$/, "/index.html");
      (name.startsWith("/music/") ? after : before).set(name, response.headers()["content-encoding"] || "");
    });
    await page.goto(session.url);
    await page.waitForFunction(() => window.veldranTitleAt, { timeout: 120000, polling: 50 });
    times.push(await page.evaluate(() => window.veldranTitleAt));
    // The music comes after the title: its files, as the page fetches them.
    await page.waitForFunction(() => Module.FS && Module.FS.analyzePath("/veldran/bgm2.ogg").exists,
                               { timeout: 300000, polling: 200 });
    await page.close();
  }
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], times, before, after };
}

function sizes(names) {
  let raw = 0, packed = 0;
  const rows = [];
  for (const name of [...names.keys()].sort()) {
    const bytes = fs.readFileSync(path.join(SITE, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    rows.push(`${name.padEnd(22)} ${String(bytes.length).padStart(9)} ${String(gz).padStart(9)}  ${names.get(name) || "-"}`);
  }
  return { raw, packed, rows };
}

const seconds = (ms) => (ms / 1000).toFixed(2);

async function main() {
  const session = await open(SITE);
  let here, phone;
  try {
    here = await measure(session, false);
    phone = await measure(session, true);
  } finally {
    await session.close();
  }
  const title = sizes(here.before), music = sizes(here.after);
  console.log("file                       bytes   gzip -9  sent as");
  for (const row of [...title.rows, "(after the title)", ...music.rows]) console.log(row);
  const total = (title.packed + music.packed) / MB;
  console.log(`download before the title: ${(title.raw / MB).toFixed(2)} MB as it is, ${(title.packed / MB).toFixed(2)} MB compressed; ` +
              `after it (the music): ${(music.raw / MB).toFixed(2)} MB, ${(music.packed / MB).toFixed(2)} MB compressed; ` +
              `in all ${total.toFixed(2)} MB compressed (target at most 12 MB)`);
  console.log(`navigation to the title's first frame: median ${seconds(here.median)} s of ${here.times.length} loads ` +
              `(${here.times.map(seconds).join(", ")}; target at most 3 s)`);
  const compressed = [...phone.before.values()].some((encoding) => encoding);
  console.log(`on an emulated mid-range phone (processor ${PHONE.cpuSlowdown}x slower, ${PHONE.bitsPerSecond / 1e6} Mbit/s, ` +
              `${PHONE.latencyMs} ms): median ${seconds(phone.median)} s (${phone.times.map(seconds).join(", ")}; target at most 5 s)` +
              (compressed ? "" : "; the server sent nothing compressed, so this is for the files as they are"));
}

main().catch((error) => {
  console.error("web_page.js: " + error.message);
  process.exit(1);
});
