#!/usr/bin/env node
// What the browser version costs while it waits for the player: the CPU share of one core of
// all of Chromium's processes (the system's Chromium, headless, with the page tests' launch
// options: tests/web/browser.js), of the page's own process (its renderer), and the wake-ups
// a second of the page's main thread, at three moments: the map with music, the map with
// "?args=-m -w", and the title (its picture changes every 60 ms).
//
//   node bench/idle_browser.js [--seconds S] [--runs N] [--json] SITE [BASELINE_SITE]
//
// --json prints every run's figures as one line of JSON instead (bench/idle_table.py reads it).
// Each moment is reached by keys as a player reaches it (the title's key, "つづきから" without a
// save, the box that says so), then nothing is asked of the page while it is measured
// (/proc: user + system time of every process of the browser, context switches of the
// renderer's main thread).  With a second site (a build of an earlier commit) each run
// measures both, one browser each, at the same time.  Prints figures only.
"use strict";
const fs = require("fs");
const path = require("path");
const { open, gamePage } = require("../tests/web/browser.js");

const args = process.argv.slice(2);
let seconds = 30, runs = 3, json = false;
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--seconds") seconds = Number(args[++i]);
  else if (args[i] === "--runs") runs = Number(args[++i]);
  else if (args[i] === "--json") json = true;
  else sites.push(path.resolve(args[i]));
}
if (!sites.length) sites.push(path.resolve(__dirname, "..", "build-web", "site"));
const TICK = 1;  // /proc gives times in 1/100 s (CLK_TCK on Linux): ticks a second are % of a core

const MOMENTS = [
  { name: "map, music on", query: "", map: true },
  { name: "map, ?args=-m -w", query: "?args=-m%20-w", map: true },
  { name: "title", query: "", map: false },
];

function stat(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(")").pop().trim().split(/\s+/);
  return { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) };
}

// Every process under `root`, with its CPU ticks.
function tree(root) {
  const all = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      all.set(Number(name), stat(name));
    } catch (e) { /* gone meanwhile */ }
  }
  const inside = new Map([[root, all.get(root)]]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, s] of all)
      if (!inside.has(pid) && inside.has(s.ppid)) { inside.set(pid, s); grew = true; }
  }
  return inside;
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
  await new Promise((r) => setTimeout(r, 2000));  // the music started, the last frames shown
  return g;
}

async function measureAll(sessions, pages) {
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
      const used = (s.ticks - (was ? was.ticks : 0)) * TICK;
      all += used;
      if (before[i].page.includes(pid)) page += used;
    }
    const wakes = before[i].page.reduce((sum, pid, k) => sum + (switches(pid) - mainBefore[i][k]), 0);
    return { all: all / real, page: page / real, wakes: wakes / real };
  });
}

function spread(values, digits) {
  const v = values.filter((x) => x !== null).sort((a, b) => a - b);
  if (!v.length) return "n/a";
  const mid = v[Math.floor(v.length / 2)];
  return `${mid.toFixed(digits)} (${v[0].toFixed(digits)}-${v[v.length - 1].toFixed(digits)})`;
}

async function main() {
  const names = ["this build", "baseline"].slice(0, sites.length);
  if (!json)
    console.log(`Chromium: CPU in % of one core, wake-ups a second; median (lowest-highest) of ${runs} runs of ${seconds} s`);
  const all = {};
  for (const moment of MOMENTS) {
    const results = sites.map(() => []);
    for (let run = 0; run < runs; ++run) {
      const sessions = [];
      try {
        for (const site of sites) sessions.push(await open(site));
        const pages = [];
        for (const s of sessions) pages.push(await reach(s, moment));
        const figures = await measureAll(sessions, pages);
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
