// The page around the game: the picture's scale, the whole screen, the keyboard focus, the
// text field for the name box, the save file to and from the player's disk, the language,
// and the options of the address (?args=-m -w for the game's arguments, ?seed=N for a fixed
// random seed, ?lang=en for the language).
"use strict";

var Module = (function () {
  var LOGICAL_W = 353, LOGICAL_H = 261;
  var SAVE_PATH = "/save/savedata.svd";
  var MAX_SAVE_BYTES = 4 * 1024 * 1024;  // a save is about 115 kB; anything far larger is not one

  var screen = document.getElementById("screen");
  var canvas = document.getElementById("canvas");
  var field = document.getElementById("text-field");
  var hint = document.getElementById("focus-hint");
  var status = document.getElementById("status");
  var note = document.getElementById("note");
  var scale = 1;            // device pixels per game pixel
  var fieldRect = null;     // the text box under the field, in game pixels, while it is on
  var running = false;

  // ---- the language ---------------------------------------------------------------------
  // ?lang=L, else (or when L has no catalogue) the first of the browser's languages that has
  // one, else Japanese.
  // The page's own texts are written in Japanese (in index.html, the elements marked
  // data-tr and data-tr-label); texts.js, which the build makes from the catalogues, holds
  // their translations.  The game is told the language by --lang, and tells the page when
  // its settings change it.
  var TEXTS = window.VELDRAN_PAGE_TEXTS || {};
  function chooseLanguage() {
    var known = ["ja"].concat(Object.keys(TEXTS));
    var asked = new URLSearchParams(window.location.search).get("lang");
    var wanted = (asked ? [asked] : []).concat(navigator.languages || [navigator.language || ""]);
    for (var i = 0; i < wanted.length; i++) {
      var code = String(wanted[i]).toLowerCase().split(/[-_.@]/)[0];
      if (known.indexOf(code) >= 0) return code;
    }
    return "ja";
  }
  var language = chooseLanguage();
  function tr(text) { return (TEXTS[language] && TEXTS[language][text]) || text; }
  // Shows a text of the page in the language spoken, and again after a change.
  function say(element, japanese) {
    element.dataset.tr = japanese;
    element.textContent = tr(japanese);
  }
  function speak(code) {
    language = TEXTS[code] ? code : "ja";
    document.documentElement.lang = language;
    document.querySelectorAll("[data-tr]").forEach(function (e) {
      if (!e.dataset.tr) e.dataset.tr = e.textContent;  // the Japanese, kept for the next change
      e.textContent = tr(e.dataset.tr);
    });
    document.querySelectorAll("[data-tr-label]").forEach(function (e) {
      if (!e.dataset.trLabel) e.dataset.trLabel = e.getAttribute("aria-label");
      e.setAttribute("aria-label", tr(e.dataset.trLabel));
    });
  }
  speak(language);

  // ---- the address's options -------------------------------------------------------------
  function argumentsFromAddress() {
    var params = new URLSearchParams(window.location.search);
    var args = [];
    var seed = params.get("seed");
    if (seed !== null && /^[0-9]+$/.test(seed)) args.push("--seed", seed);
    var game = params.get("args");
    if (game) game.split(/\s+/).forEach(function (a) { if (a) args.push(a); });
    return args.concat(["--lang", language]);
  }

  // ---- the picture ----------------------------------------------------------------------
  // The largest whole number of device pixels per game pixel that fits, so that every game
  // pixel is a sharp square block however the display scales the page.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var whole = document.fullscreenElement === screen;
    var width = whole ? window.innerWidth : document.documentElement.clientWidth;
    var height = whole ? window.innerHeight
      : window.innerHeight - document.getElementById("bar").offsetHeight - document.getElementById("keys").offsetHeight;
    scale = Math.max(1, Math.floor(Math.min(width * ratio / LOGICAL_W, height * ratio / LOGICAL_H)));
    canvas.style.setProperty("width", (LOGICAL_W * scale / ratio) + "px", "important");
    canvas.style.setProperty("height", (LOGICAL_H * scale / ratio) + "px", "important");
    screen.style.height = whole ? "" : (LOGICAL_H * scale / ratio) + "px";
    placeField();
  }

  function toggleWholeScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (screen.requestFullscreen) screen.requestFullscreen().catch(function () {});
    canvas.focus();
  }

  // ---- the keyboard ---------------------------------------------------------------------
  function showHint() {
    var focused = document.hasFocus() && (document.activeElement === canvas || document.activeElement === field);
    hint.style.display = running && !focused ? "block" : "none";
  }

  // The game's key codes, as the desktop's keys give them.
  function gameKey(e) {
    var k = e.keyCode;
    if ((k >= 65 && k <= 90) || (k >= 48 && k <= 57) || (k >= 37 && k <= 40) || (k >= 112 && k <= 123)) return k;
    return [8, 9, 13, 16, 17, 27, 32].indexOf(k) >= 0 ? k : 0;
  }

  var input = [];  // what the program takes on its next look (web_host.cpp)
  function send(line) {
    input.push(line);
    wake();
  }
  function wake() {
    if (Module.veldranWake) Module.veldranWake();
  }

  function placeField() {
    if (!fieldRect) { field.style.display = "none"; return; }
    var ratio = window.devicePixelRatio || 1;
    var box = canvas.getBoundingClientRect(), outer = screen.getBoundingClientRect();
    var unit = scale / ratio;
    field.style.left = (box.left - outer.left + fieldRect.x * unit) + "px";
    field.style.top = (box.top - outer.top + fieldRect.y * unit) + "px";
    field.style.width = (fieldRect.w * unit) + "px";
    field.style.height = (fieldRect.h * unit) + "px";
    field.style.fontSize = Math.max(10, fieldRect.h * unit * 0.8) + "px";
    field.style.display = "block";
  }

  function textField(on, x, y, w, h) {
    if (on) {
      fieldRect = { x: x, y: y, w: w, h: h };
      placeField();
      field.value = "";
      field.focus();
    } else {
      // The keys still held in the field are released for the game: their release would go
      // to the canvas, which never saw them pressed.
      Object.keys(fieldKeys).forEach(function (key) { send("U " + key); });
      fieldKeys = {};
      var had = document.activeElement === field;
      fieldRect = null;
      placeField();
      if (had) canvas.focus();
    }
    showHint();
  }

  var fieldKeys = {};  // the keys held down in the field
  field.addEventListener("keydown", function (e) {
    if (e.isComposing || e.keyCode === 229) return;  // the input method's
    var key = gameKey(e);
    if (!key || key === 192) return;
    fieldKeys[key] = true;
    send("D " + key);
    // Keys the game acts on itself; letters go on to the field, which hands over their text.
    if (key < 48 || key >= 112) e.preventDefault();
  });
  field.addEventListener("keyup", function (e) {
    var key = gameKey(e);
    if (!key || !fieldKeys[key]) return;
    delete fieldKeys[key];
    send("U " + key);
  });
  function takeText() {
    var text = field.value.replace(/[\r\n]/g, "");
    field.value = "";
    if (text) send("T " + text);
  }
  field.addEventListener("input", function (e) { if (!e.isComposing) takeText(); });
  field.addEventListener("compositionupdate", function (e) {
    var text = (e.data || "").replace(/[\r\n]/g, "");
    send("E " + text.length + " " + text);
  });
  field.addEventListener("compositionend", function () {
    send("E 0 ");
    takeText();
  });

  // Any input wakes the program from its sleep at once (it looks at SDL's events then).
  ["keydown", "keyup", "mousedown", "mouseup", "pointerdown", "pointerup", "touchstart", "touchend"].forEach(
    function (type) { window.addEventListener(type, wake, true); });
  canvas.addEventListener("keydown", function (e) {
    if (e.keyCode === 13 && e.altKey) e.preventDefault();
  });
  // The right mouse button is the game's (it opens the settings): no browser menu over the picture.
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  // A click anywhere but on the page's own controls gives the game the keyboard (at once, in
  // place of the browser's own move of the focus).
  document.addEventListener("mousedown", function (e) {
    if (e.target.closest && e.target.closest("button, input")) return;
    if (document.activeElement === field) return;
    e.preventDefault();
    canvas.focus();
  });
  window.addEventListener("focus", showHint);
  window.addEventListener("blur", showHint);
  canvas.addEventListener("focus", showHint);
  canvas.addEventListener("blur", showHint);
  field.addEventListener("blur", showHint);

  // ---- the save file --------------------------------------------------------------------
  function tell(text) { note.textContent = text; }

  document.getElementById("save-to-file").addEventListener("click", function () {
    var bytes;
    try {
      bytes = Module.FS.readFile(SAVE_PATH);
    } catch (e) {
      tell(tr("セーブデータがまだありません（マップで S キーでセーブします）"));
      return;
    }
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = "savedata.svd";
    document.body.appendChild(link);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
    tell(tr("savedata.svd を保存しました"));
  });

  var picker = document.getElementById("save-file");
  document.getElementById("load-from-file").addEventListener("click", function () { picker.click(); });
  picker.addEventListener("change", function () {
    var file = picker.files[0];
    picker.value = "";
    if (!file) return;
    if (file.size > MAX_SAVE_BYTES) { tell(tr("{file} はセーブデータではありません（大きすぎます）").replace("{file}", file.name)); return; }
    file.arrayBuffer().then(function (buffer) {
      Module.FS.writeFile(SAVE_PATH, new Uint8Array(buffer));
      Module.FS.syncfs(false, function (error) {
        tell(error ? tr("ブラウザに保存できませんでした")
          : tr("{file} を読み込みました。マップで L キー（または「つづきから」）でロードします").replace("{file}", file.name));
      });
      canvas.focus();
    }, function () { tell(tr("{file} を読めませんでした").replace("{file}", file.name)); });
  });

  document.getElementById("whole-screen").addEventListener("click", toggleWholeScreen);
  document.addEventListener("fullscreenchange", layout);
  window.addEventListener("resize", layout);
  // The display's scale can change while the page's size does not (the window moved to a
  // screen of another scale): no resize comes then, only the media query of this ratio ends.
  function followPixelRatio() {
    var ratio = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    ratio.addEventListener("change", function () { layout(); followPixelRatio(); }, { once: true });
  }
  followPixelRatio();
  layout();

  // ---- the program ----------------------------------------------------------------------
  return {
    canvas: canvas,
    arguments: argumentsFromAddress(),
    veldranInput: input,
    veldranTextField: textField,
    veldranToggleWholeScreen: toggleWholeScreen,
    veldranLanguage: speak,  // the game's settings changed the language
    veldranFrames: 0,
    veldranFrameShown: function () { Module.veldranFrames++; },
    veldranState: function (state, detail) {
      running = state === "running";
      if (state === "running") status.style.display = "none";
      else if (state === "ended") { say(status, "おしまい（もう一度遊ぶにはページを読み込み直してください）"); status.style.display = "block"; }
      else { status.textContent = tr("起動できません: {error}").replace("{error}", detail); status.style.display = "block"; }
      showHint();
    },
    // A state value by the scenario runner's path names, parsed from its JSON (null for an
    // unknown path): for the page's tests, and for anyone curious in the console.
    veldranRead: function (path) {
      var size = Module.lengthBytesUTF8(path) + 1;
      var text = Module._malloc(size);
      Module.stringToUTF8(path, text, size);
      var answer = Module.UTF8ToString(Module._veldran_read(text));
      Module._free(text);
      return JSON.parse(answer);
    },
    veldranWrite: function (path, value) {
      var texts = [path, String(value)].map(function (t) {
        var size = Module.lengthBytesUTF8(t) + 1, at = Module._malloc(size);
        Module.stringToUTF8(t, at, size);
        return at;
      });
      var done = Module._veldran_write(texts[0], texts[1]);
      texts.forEach(function (at) { Module._free(at); });
      return done === 1;
    },
    setStatus: function (text) { if (!running && text) status.textContent = text; },
    printErr: function (text) { console.warn(text); }
  };
})();
