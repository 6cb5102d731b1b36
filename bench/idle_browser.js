#!/usr/bin/env node
// What the browser version costs while it waits for the player: the CPU share of one core of
// all of Chromium's processes (the system's Chromium, headless, with the page tests' launch
// options: tests/web/browser.js), of the page's own process (its renderer), and the wake-ups
// a second of the page's main thread, at three moments: the map with music, the map with
// "?args=-m -w", and the title (its picture changes every 60 ms).
//
//   node bench/idle_browser.js [--seconds S] [--runs N] [--moments a,b] [--json] SITE [BASELINE_SITE]
//
// --moments picks the moments whose names begin so (--moments map picks both of the map).
// --json prints every run's figures as one line of JSON instead (bench/idle_table.py reads it).
// Each moment is reached by keys as a player reaches it (the title's key, "つづきから" without a
// save, the box that says so), then the page is left alone for 12 s and measured (/proc: the
// scheduler's sum of the time of every thread of every process of the browser, context
// switches of the renderer's main thread).  With a second site (a build of an earlier commit)
// each run measures both, one browser each, at the same time, and beside them always a third
// browser with the moment's floor: a page of bench/web_floor/ that asks of the browser only
// what the moment cannot do without (a 40 ms timer, the sound, a picture changed every 60 ms),
// the least any page costs there.  Prints figures only.
"use strict";
const fs = require("fs");
const path = require("path");
const { open, gamePage } = require("../tests/web/browser.js");

const args = process.argv.slice(2);
let seconds = 30, runs = 3, json = false, wanted = null;
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--seconds") seconds = Number(args[++i]);
  else if (args[i] === "--runs") runs = Number(args[++i]);
  else if (args[i] === "--moments") wanted = args[++i].split(",");
  else if (args[i] === "--json") json = true;
  else sites.push(path.resolve(args[i]));
}
if (!sites.length) sites.push(path.resolve(__dirname, "..", "build-web", "site"));
const SETTLE_MS = 12000;  // from the last key to the measurement

const MOMENTS = [  // floor: the page of bench/web_floor/ that asks the same of the browser
  { name: "map, music on", query: "", map: true, floor: "map_music" },
  { name: "map, ?args=-m -w", query: "?args=-m%20-w", map: true, floor: "map_quiet" },
  { name: "title", query: "", map: false, floor: "title" },
];
const FLOOR_PAGES = path.join(__dirname, "web_floor");

function parent(pid) {
  return Number(fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(")").pop().trim().split(/\s+/)[1]);
}

// The process's time on a processor so far in ms: the scheduler's exact sum over its threads.
function cpuMs(pid) {
  let ms = 0;
  for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      const sched = fs.readFileSync(`/proc/${pid}/task/${tid}/sched`, "utf8");
      ms += Number(/se\.sum_exec_runtime\s*:\s*([\d.]+)/.exec(sched)[1]);
    } catch (e) { /* the thread ended meanwhile */ }
  }
  return ms;
}

// Every process under `root`, with its CPU time in ms.
function tree(root) {
  const parents = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      parents.set(Number(name), parent(name));
    } catch (e) { /* gone meanwhile */ }
  }
  const inside = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parents)
      if (!inside.has(pid) && inside.has(ppid)) { inside.add(pid); grew = true; }
  }
  const out = new Map();
  for (const pid of inside) {
    try {
      out.set(pid, { ms: cpuMs(pid) });
    } catch (e) { /* gone meanwhile */ }
  }
  return out;
}

function switches(pid) {
  const text = fs.readFileSync(`/proc/${pid}/status`, "utf8");
  let n = 0;
  for (const line of text.split("\n"))
    if (line.startsWith("voluntary_ctxt_switches") || line.startsWith("nonvoluntary_ctxt_switches")) n += Number(line.split(/\s+/)[1]);
  return n;
}

function renderers(root) {
  const out = [];
  for (const pid of tree(root).keys()) {
    try {
      if (fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) out.push(pid);
    } catch (e) { /* gone */ }
  }
  return out;
}

// A page at the moment, and nothing asked of it after.
async function reach(session, moment) {
  const g = await gamePage(session, moment.query);
  await g.load();
  await g.page.click("#keys");
  if (moment.query) {
    await g.untilState("MsgBox.Text", "-m -w", 20000);
    await g.press("Enter");
  }
  await g.untilState("OpeningState", 1, 20000);
  if (moment.map) {
    await g.press("Enter");
    await g.untilState("OpeningState", 3, 5000);
    await g.press("ArrowDown");
    await g.untilState("MenuCursor", 1, 2000);
    await g.press("Enter");
    await g.until("the box that there is no save", async () => (await g.read("MsgBox.Text")) !== "", 5000);
    await g.press("Enter");
    await g.untilState("Timer3.Enabled", -1, 10000);
    await g.untilState("Busy", 0, 3000);
  }
  // The music started, the last frames shown, and the page left alone for as long as it
  // listens for a controller without a break after a key (the rest of the time it listens
  // for a quarter of a second in every two, web_host.cpp).
  await new Promise((r) => setTimeout(r, SETTLE_MS));
  return g;
}

// The floor's page of the moment, as large as the game's pages, settled as long.
async function reachFloor(session, moment) {
  const page = await session.browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  await page.goto(`${session.url}?moment=${moment.floor}`);
  await new Promise((r) => setTimeout(r, SETTLE_MS));
  return page;
}

async function measureAll(sessions) {
  const roots = sessions.map((s) => s.browser.process().pid);
  const before = roots.map((r) => ({ all: tree(r), page: renderers(r) }));
  const mainBefore = before.map((b) => b.page.map(switches));
  const start = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const real = (Date.now() - start) / 1000;
  return roots.map((root, i) => {
    const after = tree(root);
    let all = 0, page = 0;
    for (const [pid, s] of after) {
      const was = before[i].all.get(pid);
      const used = s.ms - (was ? was.ms : 0);
      all += used;
      if (before[i].page.includes(pid)) page += used;
    }
    const wakes = before[i].page.reduce((sum, pid, k) => sum + (switches(pid) - mainBefore[i][k]), 0);
    // ms a second, in % of one core
    return { all: all / 10 / real, page: page / 10 / real, wakes: wakes / real };
  });
}

function spread(values, digits) {
  const v = values.filter((x) => x !== null).sort((a, b) => a - b);
  if (!v.length) return "n/a";
  const mid = v[Math.floor(v.length / 2)];
  return `${mid.toFixed(digits)} (${v[0].toFixed(digits)}-${v[v.length - 1].toFixed(digits)})`;
}

async function main() {
  const names = ["this build", "baseline"].slice(0, sites.length).concat(["floor"]);
  if (!json)
    console.log(`Chromium: CPU in % of one core, wake-ups a second; median (lowest-highest) of ${runs} runs of ${seconds} s`);
  const all = {};
  for (const moment of MOMENTS) {
    if (wanted && !wanted.some((w) => moment.name.startsWith(w))) continue;
    const results = names.map(() => []);
    for (let run = 0; run < runs; ++run) {
      const sessions = [];
      try {
        for (const site of sites) sessions.push(await open(site));
        sessions.push(await open(null, FLOOR_PAGES));
        // All at once: each settles while the others are reached.
        await Promise.all(sessions.map((s, i) => (i < sites.length ? reach(s, moment) : reachFloor(s, moment))));
        const figures = await measureAll(sessions);
        figures.forEach((f, i) => results[i].push(f));
      } catch (e) {
        console.error(`  ${moment.name}: ${e.message}`);
      } finally {
        for (const s of sessions) await s.close();
      }
    }
    all[moment.name] = results;
    if (json) continue;
    console.log(`${moment.name}:`);
    console.log("  " + "".padEnd(34) + names.map((n) => n.padStart(22)).join(""));
    const row = (label, key, digits) =>
      console.log("  " + label.padEnd(34) + results.map((r) => spread(r.map((f) => f[key]), digits).padStart(22)).join(""));
    row("all of Chromium %", "all", 2);
    row("  the page's process %", "page", 2);
    row("wake-ups of the page's main thread /s", "wakes", 0);
  }
  if (json) console.log(JSON.stringify(all));
}

main().catch((e) => {
  console.error("idle_browser.js: " + e.message);
  process.exit(1);
});
