// Brings the program in: the program's three files (veldran.js, veldran.wasm and veldran.data,
// the program folder) under one progress bar, with a message in place of a hanging page when
// something fails; then the music recordings, which the title does not need; then the service
// worker (sw.js), which keeps the site's files so that the next visit starts without a
// network.  files.js (written with the build) names every file of this build with its size
// and its SHA-256.  A new build found at a visit is kept by its service worker meanwhile, and
// takes over at the start of a later visit, before anything of the old one is loaded: a page
// is always all of one build.
"use strict";

(function () {
  var site = window.VELDRAN_SITE || { version: "", files: {} };
  var PROGRAM = ["veldran.js", "veldran.wasm", "veldran.data"];
  // The pieces in the order a game first asks for them: the map's, a battle's, a victory's, ...
  var MUSIC_ORDER = [5, 6, 3, 1, 7, 4, 8, 0, 9, 2];
  var text = PageTexts.text;
  var loading = document.getElementById("loading");
  var status = document.getElementById("status");
  var bar = document.getElementById("progress");
  var failed = false;
  var here = new URL("./", window.location.href).href;
  var workers = "serviceWorker" in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  // This build's files, kept under the site's folder: two copies on one host keep their own.
  var cacheName = "caches" in window && window.isSecureContext && site.version ? "veldran " + here + " " + site.version : null;

  function fail(words) {
    if (failed) return;
    failed = true;
    status.textContent = words;
    bar.classList.add("done");
    loading.style.display = "";
  }

  function cause(error) { return error && error.message ? error.message : String(error); }

  // ---- the download -----------------------------------------------------------------------
  var received = {};
  var total = PROGRAM.reduce(function (sum, name) { return sum + (site.files[name] ? site.files[name].size : 0); }, 0);
  function progress(name, bytes) {
    received[name] = bytes;
    if (failed || !total) return;
    var share = Math.min(1, Object.keys(received).reduce(function (sum, n) { return sum + received[n]; }, 0) / total);
    bar.value = share;
    status.textContent = text("loadingShare", Math.floor(share * 100));
  }

  // The file as a response whose body counts its bytes as they come (what the host sent,
  // uncompressed); a first visit also keeps it for the service worker, so that it is not
  // downloaded twice.
  function fetchCounted(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ": HTTP " + response.status);
      if (cacheName && workers && !workers.controller) {
        var copy = response.clone();
        caches.open(cacheName).then(function (cache) { return cache.put(new URL(name, here).href, copy); })
          .catch(function () {});  // the service worker downloads it itself then
      }
      if (!response.body || typeof TransformStream === "undefined") {
        return response.arrayBuffer().then(function (bytes) {
          progress(name, bytes.byteLength);
          return new Response(bytes, { headers: response.headers });
        });
      }
      var count = 0;
      var counted = response.body.pipeThrough(new TransformStream({
        transform: function (chunk, out) {
          count += chunk.byteLength;
          progress(name, count);
          out.enqueue(chunk);
        },
      }));
      return new Response(counted, { headers: response.headers });
    }).catch(function (error) {
      fail(text("fileFailed", name, cause(error)));
      throw error;
    });
  }

  // The program compiled while it downloads, where the browser can.
  function compileProgram() {
    return fetchCounted("veldran.wasm").then(function (response) {
      if (WebAssembly.compileStreaming && response.headers.get("Content-Type") === "application/wasm")
        return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
  }

  // Runs veldran.js from its text (it was downloaded under the progress bar).
  function run(script) {
    var element = document.createElement("script");
    element.textContent = script + "\n//# sourceURL=veldran.js\n";
    document.body.appendChild(element);
  }

  function start() {
    var program = compileProgram();
    var folder = fetchCounted("veldran.data").then(function (r) { return r.arrayBuffer(); });
    var script = fetchCounted("veldran.js").then(function (r) { return r.text(); });
    // The program's own loaders take what came already.
    Module.instantiateWasm = function (imports, done) {
      program.then(function (compiled) { return WebAssembly.instantiate(compiled, imports); })
        .then(function (instance) { done(instance); }, function (error) { fail(text("cannotStart", cause(error))); });
      return {};
    };
    Promise.all([folder, script]).then(function (files) {
      Module.getPreloadedPackage = function () { return files[0]; };
      status.textContent = text("starting");
      bar.classList.add("done");
      run(files[1]);
    }, function () {});
    program.catch(function () {});
  }

  Module.onAbort = function (what) { fail(text("cannotStart", cause(what))); };
  window.addEventListener("error", function (e) {
    if (!Module.calledRun) fail(text("cannotStart", e.message));
  });
  // The program's own progress after its files (its run dependencies): nothing to show.
  Module.setStatus = function () {};
  Module.veldranStorageRefused = function () { Page.tell(text("storageRefused")); };
  Module.veldranState = function (state, detail) {
    Page.state(state);
    if (state === "running") {
      loading.style.display = "none";
      fetchMusic().then(keepSite, keepSite);
    } else if (state === "ended") {
      status.textContent = text("ended");
      loading.style.display = "";
    } else {
      fail(text("cannotStart", detail));
    }
  };

  // ---- the music, after the start ------------------------------------------------------------
  function fetchMusic() {
    var names = MUSIC_ORDER.map(function (n) { return "music/bgm" + n + ".ogg"; });
    return names.reduce(function (before, name) {
      return before.then(function () {
        return fetch(name).then(function (response) {
          if (!response.ok) throw new Error(name + ": HTTP " + response.status);
          if (cacheName && workers && !workers.controller) {
            var copy = response.clone();
            caches.open(cacheName).then(function (cache) { return cache.put(new URL(name, here).href, copy); })
              .catch(function () {});
          }
          return response.arrayBuffer();
        }).then(function (bytes) {
          Module.FS.writeFile("/veldran/" + name.replace("music/", ""), new Uint8Array(bytes));
        });
      });
    }, Promise.resolve()).catch(function (error) {
      Page.tell(text("musicFailed", cause(error)));
      throw error;
    });
  }

  // ---- the site kept for the next visit -------------------------------------------------------
  function keepSite() {
    if (!workers) return;
    var first = !workers.controller;
    workers.register("sw.js", { updateViaCache: "none" }).then(function (registration) {
      if (!first) return;
      var ready = function (worker) {
        if (worker && worker.state === "activated") Page.tell(text("offlineReady"));
      };
      var worker = registration.installing || registration.waiting;
      if (worker) worker.addEventListener("statechange", function () { ready(worker); });
    }, function (error) { console.warn("veldran: the site is not kept for a visit without a network:", error); });
  }

  // A newer build, kept at an earlier visit, takes over now if no other page of this site is
  // open (their files would go); the page then loads again, all of the new build.
  function takeOver() {
    if (!workers || !workers.controller) return Promise.resolve();
    return workers.getRegistration().then(function (registration) {
      var waiting = registration && registration.waiting;
      if (!waiting) return;
      return new Promise(function (resolve) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function (e) {
          if (e.data === "taking over") workers.addEventListener("controllerchange", function () { window.location.reload(); });
          else resolve();
        };
        waiting.postMessage("take over", [channel.port2]);
        setTimeout(resolve, 5000);  // a worker that never answers: go on with this build
      });
    }).catch(function () {});
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail(text("noWebAssembly"));
    return;
  }
  status.textContent = text("loading");
  takeOver().then(start);
})();
