#!/usr/bin/env node
// The browser version's page as a visitor gets it: how much it downloads (each file
// compressed as a web host would send it, gzip at level 9, and as it is), and how long it
// takes from the navigation to the title's first frame on the canvas (the median of several
// loads, with the browser's cache off).  Targets: at most 12 MB compressed and 3 s.
//
//   node bench/web_page.js [SITE] [LOADS]      (defaults: build-web/site, 5)
//
// Needs the page built (./web.sh --build-only) and tests/web's packages (npm ci in tests/web).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { open } = require("../tests/web/browser.js");

const SITE = path.resolve(process.argv[2] || path.join(__dirname, "..", "build-web", "site"));
const LOADS = Number(process.argv[3] || 5);
const MB = 1024 * 1024;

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

async function main() {
  const session = await open(SITE);
  const sizes = new Map();  // file -> bytes as served
  const times = [];
  try {
    for (let i = 0; i < LOADS; ++i) {
      const page = await session.browser.newPage();
      await page.setCacheEnabled(false);
      await page.evaluateOnNewDocument(watchTitle);
      page.on("requestfinished", (request) => {
        const name = new URL(request.url()).pathname.replace(/^\/$/, "/index.html");
        if (request.response() && request.response().status() === 200) sizes.set(name, null);
      });
      await page.goto(session.url);
      await page.waitForFunction(() => window.veldranTitleAt, { timeout: 60000, polling: 50 });
      times.push(await page.evaluate(() => window.veldranTitleAt));
      await page.close();
    }
  } finally {
    await session.close();
  }
  let raw = 0, packed = 0;
  console.log("file                 bytes   gzip -9");
  for (const name of [...sizes.keys()].sort()) {
    const bytes = fs.readFileSync(path.join(SITE, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(9)} ${String(gz).padStart(9)}`);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`download: ${(raw / MB).toFixed(2)} MB as it is, ${(packed / MB).toFixed(2)} MB compressed (target at most 12 MB)`);
  console.log(`navigation to the title's first frame: median ${(median / 1000).toFixed(2)} s of ${times.length} loads ` +
              `(${times.map((t) => (t / 1000).toFixed(2)).join(", ")}; target at most 3 s)`);
}

main().catch((error) => {
  console.error("web_page.js: " + error.message);
  process.exit(1);
});
