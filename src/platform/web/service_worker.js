// The service worker of the browser version's site (sw.js): it keeps every file of one build
// of the site (SITE, written above this by tools/web/make_site.py: each file's size and
// SHA-256, and the build's version) in a cache of its own, named by the site's folder and the
// version, and answers the site's requests from it, so that the game starts without a network
// after one visit.  Each file is checked against the build's list before it is kept: a file of
// another build (the host updated meanwhile) fails the install, and the worker before it goes
// on.  A page asks for every file with its build's version (?v=, written into index.html by
// make_site.py, and used by the loader): it gets that build's file, whatever build a worker
// keeps meanwhile.  A new build's worker takes over as soon as its files are kept (a page
// then open goes on with its own, kept until the build after), so the next visit is the new
// build's.  Two copies of the site on one host each have their own.
"use strict";

const SCOPE = self.registration.scope;
const PREFIX = "veldran " + SCOPE + " ";
const CACHE = PREFIX + SITE.version;
// Every file of the site, and the list itself (files.js), which the page reads first.
const LIST = "files.js";
const KEPT = Object.keys(SITE.files).concat(LIST);
const WHEN = "kept-at";  // an entry of each cache: when it was complete

function address(name) { return new URL(name, SCOPE).href; }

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
  await cache.put(address(WHEN), new Response(String(Date.now())));
}

self.addEventListener("install", (event) => {
  event.waitUntil(keepSite().then(() => self.skipWaiting(), async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

// The builds before this one go, but the last of them: a page of it may still be open.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const older = [];
    for (const name of await caches.keys()) {
      if (!name.startsWith(PREFIX) || name === CACHE) continue;
      const when = await (await caches.open(name)).match(address(WHEN));
      older.push({ name, when: when ? Number(await when.text()) : 0 });
    }
    older.sort((a, b) => b.when - a.when);
    for (const { name } of older.slice(1)) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(SCOPE)) return;
  const url = new URL(request.url);
  let name = url.href.slice(SCOPE.length).replace(/[?#].*$/, "");
  if (request.mode === "navigate" && (name === "" || name === "index.html")) name = "index.html";
  if (!KEPT.includes(name)) return;  // not the site's: the network's
  // A page of another build kept here asks for that build's file; one of a build not kept any
  // more, or of none, gets the network's.
  const version = url.searchParams.get("v");
  event.respondWith((async () => {
    const cache = version && version !== SITE.version ? PREFIX + version : CACHE;
    const kept = (await caches.has(cache)) ? await (await caches.open(cache)).match(address(name)) : undefined;
    return kept || fetch(request);
  })());
});
