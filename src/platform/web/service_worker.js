// The service worker of the browser version's site (sw.js): it keeps every file of one build
// of the site (SITE, written above this by tools/web/make_site.py: each file's size and
// SHA-256, and the build's version) in a cache of its own, named by the site's folder and the
// version, and answers the site's requests from it, so that the game starts without a network
// after one visit.  Each file is checked against the build's list before it is kept: a file of
// another build (the host updated meanwhile) fails the install, and the worker before it goes
// on.  A new build's worker waits until the page asks it to take over (loader.js does at the
// start of a visit when no other page of the site is open); it then drops the caches of the
// builds before it.  Two copies of the site on one host each have their own.
"use strict";

const SCOPE = self.registration.scope;
const PREFIX = "veldran " + SCOPE + " ";
const CACHE = PREFIX + SITE.version;

function address(name) { return new URL(name, SCOPE).href; }

// Every file of the site, and the list itself (files.js), which the page reads first.
const LIST = "files.js";
const KEPT = Object.keys(SITE.files).concat(LIST);

// Whether the response is the build's file of that name: its size and its SHA-256; the list,
// which cannot hold its own digest, names the build's version.
async function isThisBuilds(response, name) {
  if (!response || !response.ok) return false;
  const bytes = await response.arrayBuffer();
  if (name === LIST) return new TextDecoder().decode(bytes).includes(`"version": "${SITE.version}"`);
  const want = SITE.files[name];
  if (bytes.byteLength !== want.size) return false;
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("") === want.sha256;
}

async function keepSite() {
  const cache = await caches.open(CACHE);
  for (const name of KEPT) {
    // What the page downloaded at its first visit and kept here already counts, if it is right.
    const kept = await cache.match(address(name));
    if (kept && (await isThisBuilds(kept, name))) continue;
    const response = await fetch(address(name), { cache: "no-store" });
    if (!(await isThisBuilds(response.clone(), name))) throw new Error(name + " is not this build's");
    await cache.put(address(name), response);
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(keepSite().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// "take over", from a page at its start: only when no other page of the site is open.
self.addEventListener("message", (event) => {
  if (event.data !== "take over" || !event.ports[0]) return;
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: "window" });
    const alone = pages.length <= 1;
    event.ports[0].postMessage(alone ? "taking over" : "waiting");
    if (alone) await self.skipWaiting();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(SCOPE)) return;
  const url = new URL(request.url);
  let name = url.href.slice(SCOPE.length).replace(/[?#].*$/, "");
  if (request.mode === "navigate" && (name === "" || name === "index.html")) name = "index.html";
  if (!KEPT.includes(name)) return;  // not the site's: the network's
  event.respondWith((async () => {
    const kept = await caches.open(CACHE).then((cache) => cache.match(address(name)));
    return kept || fetch(request);
  })());
});
