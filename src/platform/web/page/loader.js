// Brings the program in: the program's three files (veldran.js, veldran.wasm and veldran.data,
// the program folder) under one progress bar, with a message in place of a hanging page when
// something fails; then the music recordings, which the title does not need; then the service
// worker (sw.js), which keeps the site's files so that the next visit starts without a
// network.  files.js (written with the build) names every file of this build with its size
// and its SHA-256; every file is asked for with the build's version (?v=), which the service
// worker answers from that build's files, so that a page is always all of one build.
"use strict";

(function () {
  var site = window.VELDRAN_SITE || { version: "", files: {} };
  var PROGRAM = ["veldran.js", "veldran.wasm", "veldran.data"];
  // The pieces in the order a game first asks for them: the map's, a battle's, a victory's, ...
  var MUSIC_ORDER = [5, 6, 3, 1, 7, 4, 8, 0, 9, 2];
  var tr = Page.tr, say = Page.say;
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
    status.removeAttribute("data-tr");  // a change of language keeps the message
    status.textContent = words;
    bar.classList.add("done");
    loading.style.display = "";
  }

  function cause(error) { return error && error.message ? error.message : String(error); }

  // ---- the download -----------------------------------------------------------------------
  var received = {};
  var total = PROGRAM.reduce(function (sum, name) { return sum + (site.files[name] ? site.files[name].size : 0); }, 0);
  var shown = -1;  // the percentage shown: the page is drawn again only when it changes
  function progress(name, bytes) {
    received[name] = bytes;
    if (failed || !total) return;
    var share = Math.min(1, Object.keys(received).reduce(function (sum, n) { return sum + received[n]; }, 0) / total);
    var percent = Math.floor(share * 100);
    if (percent === shown) return;
    shown = percent;
    bar.value = share;
    status.textContent = tr("読み込み中… {percent} %", { percent: percent });
  }

  // What a first visit downloaded, kept for the service worker once the game runs (not while
  // the program's files still come).
  var toKeep = [];
  function keepLater(name, response) {
    if (cacheName && workers && !workers.controller) toKeep.push([new URL(name, here).href, response.clone()]);
  }
  function keepDownloads() {
    var kept = toKeep;
    toKeep = [];
    if (!kept.length) return Promise.resolve();
    return caches.open(cacheName).then(function (cache) {
      return Promise.all(kept.map(function (entry) { return cache.put(entry[0], entry[1]); }));
    }).catch(function () {});  // the service worker downloads them itself then
  }

  function ofThisBuild(name) { return site.version ? name + "?v=" + site.version : name; }

  // A file of another size than the build's own is another build's (the host's files changed
  // while no service worker kept this build's): the page loads again, to be all of one build.
  function checkSize(name, bytes) {
    var want = site.files[name];
    if (want && bytes !== want.size && !loadAgain()) fail(tr("{file} を読み込めませんでした（{reason}）。ページを読み込み直してください。",
                                                                  { file: name, reason: "size " + bytes + " != " + want.size }));
  }

  // The file as a response whose body counts its bytes as they come (what the host sent,
  // uncompressed); a first visit also keeps it for the service worker, so that it is not
  // downloaded twice.
  function fetchCounted(name) {
    return fetch(ofThisBuild(name)).then(function (response) {
      if (!response.ok) throw new Error(name + ": HTTP " + response.status);
      keepLater(name, response);
      if (!response.body || typeof TransformStream === "undefined") {
        return response.arrayBuffer().then(function (bytes) {
          progress(name, bytes.byteLength);
          checkSize(name, bytes.byteLength);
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
        flush: function () { checkSize(name, count); },
      }));
      return new Response(counted, { headers: response.headers });
    }).catch(function (error) {
      fail(tr("{file} を読み込めませんでした（{reason}）。ページを読み込み直してください。", { file: name, reason: cause(error) }));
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
        .then(function (instance) { done(instance); }, function (error) { fail(tr("起動できません: {error}", { error: cause(error) })); });
      return {};
    };
    Promise.all([folder, script]).then(function (files) {
      Module.getPreloadedPackage = function () { return files[0]; };
      say(status, "起動中…");
      bar.classList.add("done");
      run(files[1]);
    }, function () {});
    program.catch(function () {});
  }

  Module.onAbort = function (what) { fail(tr("起動できません: {error}", { error: cause(what) })); };
  window.addEventListener("error", function (e) {
    if (!Module.calledRun) fail(tr("起動できません: {error}", { error: e.message }));
  });
  // The program's own progress after its files (its run dependencies): nothing to show.
  Module.setStatus = function () {};
  Module.veldranStorageRefused = function () {
    Page.tell(tr("ブラウザの保存領域が使えないため、セーブはこのページを閉じるまでしか残りません"));
  };
  Module.veldranState = function (state, detail) {
    Page.state(state);
    if (state === "running") {
      try { sessionStorage.removeItem("veldran-loaded-again " + here); } catch (e) { /* no storage: nothing kept */ }
      loading.style.display = "none";
      var then = function () { return keepDownloads().then(keepSite); };
      fetchMusic().then(then, then);
    } else if (state === "ended") {
      say(status, "おしまい（もう一度遊ぶにはページを読み込み直してください）");
      loading.style.display = "";
    } else {
      fail(tr("起動できません: {error}", { error: detail }));
    }
  };

  // ---- the music, after the start ------------------------------------------------------------
  function fetchMusic() {
    var names = MUSIC_ORDER.map(function (n) { return "music/bgm" + n + ".ogg"; });
    return names.reduce(function (before, name) {
      return before.then(function () {
        return fetch(ofThisBuild(name)).then(function (response) {
          if (!response.ok) throw new Error(name + ": HTTP " + response.status);
          keepLater(name, response);
          return response.arrayBuffer();
        }).then(function (bytes) {
          Module.FS.writeFile("/veldran/" + name.replace("music/", ""), new Uint8Array(bytes));
        });
      });
    }, Promise.resolve()).catch(function (error) {
      Page.tell(tr("音楽を読み込めませんでした（{error}）。音楽なしで続けられます", { error: cause(error) }));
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
        if (worker && worker.state === "activated") Page.tell(tr("この端末に保存しました。次からはネットワークがなくても遊べます"));
      };
      var worker = registration.installing || registration.waiting;
      if (worker) worker.addEventListener("statechange", function () { ready(worker); });
    }, function (error) { console.warn("veldran: the site is not kept for a visit without a network:", error); });
  }

  // A few times a visit at most (should the host go on changing its files), the page loads
  // again to be all of one build.
  var LOADS_AGAIN = 3;
  function loadAgain() {
    try {
      var key = "veldran-loaded-again " + here;
      var times = Number(sessionStorage.getItem(key) || 0);
      if (times >= LOADS_AGAIN) return false;
      sessionStorage.setItem(key, String(times + 1));
    } catch (e) {
      return false;
    }
    window.location.reload();
    return true;
  }

  // index.html names its build: files.js of another one (a host changed between the two)
  // loads the page again.
  function sameBuild() {
    var build = document.documentElement.getAttribute("data-build");
    return !build || !site.version || build === site.version || !loadAgain();
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail(tr("このブラウザでは遊べません（WebAssembly が使えません）。新しいブラウザで開いてください。"));
    return;
  }
  say(status, "読み込み中…");
  if (sameBuild()) start();
})();
