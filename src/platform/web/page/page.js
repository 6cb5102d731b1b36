// The page around the game: the picture's scale and place (beside or below the on-screen
// buttons on a phone), the whole screen, the keyboard's focus and its hint, the text field
// over the game's text box, the screen kept awake, the save file to and from the player's
// disk, the language, and the options of the address (?args=-m -w for the game's arguments,
// ?seed=N for a fixed random seed, ?lang=en for the language).  loader.js brings the program
// in; controls.js is the touch player's.
"use strict";

var Page = (function () {
  var LOGICAL_W = 353, LOGICAL_H = 261;
  var SAVE_PATH = "/save/savedata.svd";
  var MAX_SAVE_BYTES = 4 * 1024 * 1024;  // a save is about 115 kB; anything far larger is not one

  var root = document.documentElement;
  var game = document.getElementById("game");
  var screen = document.getElementById("screen");
  var canvas = document.getElementById("canvas");
  var frame = document.getElementById("frame");
  var picture = document.getElementById("picture");
  var paint = picture.getContext("2d");
  var field = document.getElementById("text-field");
  var hint = document.getElementById("focus-hint");
  var note = document.getElementById("note");
  var bar = document.getElementById("bar");
  var keyTable = document.getElementById("keys");
  var scale = 1;            // device pixels per game pixel
  var running = false;
  var touch = false;        // the on-screen buttons are shown: the player plays by touch
  var clicked = false;      // the player has clicked the page (and so knows how to give it his keys)

  // ---- the language ---------------------------------------------------------------------
  // ?lang=L, else (or when L has no catalogue) the first of the browser's languages that has
  // one, else Japanese.
  // The page's own texts are written in Japanese (in index.html, the elements marked
  // data-tr and data-tr-label; here, tr("...") and say(e, "...")); texts.js, which the build
  // makes from the catalogues, holds their translations.  The game is told the language by
  // --lang, and tells the page when its settings change it.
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
  // A text of the page in the language spoken, its {fields} filled from `fields`.
  function tr(japanese, fields) {
    var said = (TEXTS[language] && TEXTS[language][japanese]) || japanese;
    return said.replace(/\{([A-Za-z_]+)\}/g, function (all, name) {
      return fields && name in fields ? String(fields[name]) : all;
    });
  }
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
    var given = params.get("args");
    if (given) given.split(/\s+/).forEach(function (a) { if (a) args.push(a); });
    return args.concat(["--lang", language]);
  }

  // ---- the picture ----------------------------------------------------------------------
  function px(element, property) { return parseFloat(getComputedStyle(element)[property]) || 0; }

  // The room the picture has: the window (or the whole screen) inside its safe area (the
  // padding), less what lies beside it.
  function room() {
    var whole = document.fullscreenElement;
    if (!touch) {
      var inside = whole === screen ? screen : document.body;
      var safe = {
        w: (whole === screen ? window.innerWidth : document.documentElement.clientWidth) -
           px(inside, "paddingLeft") - px(inside, "paddingRight"),
        h: window.innerHeight - px(inside, "paddingTop") - px(inside, "paddingBottom") };
      if (whole === screen) return safe;
      return { w: safe.w, h: safe.h - bar.offsetHeight - keyTable.offsetHeight };
    }
    var landscape = window.innerWidth > window.innerHeight;
    root.classList.toggle("landscape", landscape);
    root.classList.toggle("portrait", !landscape);
    // Inside the safe area (the padding), less the buttons' columns or the rows below.
    var w = window.innerWidth - px(game, "paddingLeft") - px(game, "paddingRight");
    var h = window.innerHeight - px(game, "paddingTop") - px(game, "paddingBottom");
    var gap = px(game, "columnGap");
    var dpad = document.getElementById("dpad"), buttons = document.getElementById("buttons");
    if (landscape) return { w: w - 2 * (px(root, "--side") || buttons.offsetWidth) - 2 * gap, h: h };
    return { w: w, h: h - Math.max(dpad.offsetHeight, buttons.offsetHeight) - bar.offsetHeight - 2 * gap };
  }

  // The smallest whole number of CSS pixels that is a whole number of device pixels too (2 at
  // 1.5 device pixels a CSS pixel, 8 at 2.625): the page's boxes are kept to steps of it, since
  // a box of a fraction of a CSS pixel does not lie on whole device pixels.
  function cssStep(ratio) {
    for (var q = 1; q <= 64; ++q) if (Math.abs(q * ratio - Math.round(q * ratio)) < 1e-4) return q;
    return 1;
  }

  // The largest whole number of device pixels per game pixel that fits, so that every game
  // pixel is a sharp square block however the display scales the page.  The picture is drawn
  // one pixel of #picture for every device pixel, in the middle of a box of whole steps; the
  // game's own canvas lies exactly under the picture, where it takes the taps and clicks.
  var place = { x: 0, y: 0, w: LOGICAL_W, h: LOGICAL_H };  // the picture in #picture's pixels
  function layout() {
    var ratio = window.devicePixelRatio || 1, q = cssStep(ratio);
    var space = room();
    var fits = function (n) { return Math.ceil(LOGICAL_W * n / ratio / q) * q <= space.w && Math.ceil(LOGICAL_H * n / ratio / q) * q <= space.h; };
    scale = Math.max(1, Math.floor(Math.min(space.w * ratio / LOGICAL_W, space.h * ratio / LOGICAL_H)));
    while (scale > 1 && !fits(scale)) --scale;
    var w = Math.ceil(LOGICAL_W * scale / ratio / q) * q, h = Math.ceil(LOGICAL_H * scale / ratio / q) * q;
    frame.style.width = w + "px";
    frame.style.height = h + "px";
    picture.width = Math.round(w * ratio);
    picture.height = Math.round(h * ratio);
    place = { w: LOGICAL_W * scale, h: LOGICAL_H * scale };
    place.x = Math.floor((picture.width - place.w) / 2);
    place.y = Math.floor((picture.height - place.h) / 2);
    canvas.style.setProperty("left", place.x / ratio + "px", "important");
    canvas.style.setProperty("top", place.y / ratio + "px", "important");
    canvas.style.setProperty("width", place.w / ratio + "px", "important");
    canvas.style.setProperty("height", place.h / ratio + "px", "important");
    var whole = document.fullscreenElement === screen;
    screen.style.height = whole ? "" : h + "px";
    screen.style.width = whole ? "" : w + "px";
    showFrame();
    snapToSteps(q);
    placeField();
  }

  // Centred, the picture's box may begin between two steps: it is moved onto the nearest.
  function snapToSteps(q) {
    frame.style.left = frame.style.top = "0px";
    var at = frame.getBoundingClientRect();
    var off = function (v) { return Math.round(v / q) * q - v; };
    frame.style.left = off(at.left + window.scrollX) + "px";
    frame.style.top = off(at.top + window.scrollY) + "px";
  }

  // The game's frame, each of its pixels a block of scale x scale device pixels.
  function showFrame() {
    paint.imageSmoothingEnabled = false;
    paint.drawImage(canvas, place.x, place.y, place.w, place.h);
  }

  function toggleWholeScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else {
      // A touch player needs his buttons on the whole screen too.
      var element = touch ? game : screen;
      if (element.requestFullscreen) element.requestFullscreen().catch(function () {});
    }
    if (!touch) canvas.focus();
  }

  // ---- who plays: by touch, or by keys and controllers --------------------------------------
  var wholeScreenButton = document.getElementById("whole-screen");
  function setTouch(on) {
    if (on === touch) return;
    touch = on;
    root.classList.toggle("touch", on);
    if (!on) root.classList.remove("landscape", "portrait");
    say(wholeScreenButton, on ? "全画面" : "全画面 (Alt+Enter)");  // a phone has no Alt+Enter
    layout();
    showHint();
  }

  // ---- the keyboard ---------------------------------------------------------------------
  // The hint, beside the picture, for a keyboard player who has not clicked the page yet.
  function showHint() {
    var focused = document.hasFocus() && (document.activeElement === canvas || document.activeElement === field);
    hint.classList.toggle("shown", running && !touch && !clicked && !focused);
  }

  var input = [];  // what the program takes on its next look (platform/page_input.h's lines)
  function send(line) {
    input.push(line);
    wake();
  }
  function wake() {
    if (Module.veldranWake) Module.veldranWake();
  }

  // ---- the text field over the game's text box ----------------------------------------------
  var box = null;             // the game's text box under the field, in game pixels, and whether it has the game's focus
  var fieldKeys = {};         // the keys held down in the field, handed to the game
  var tappedText = null;      // the field's text when a tap gave it the focus before the game's box had it

  function placeField() {
    if (!box) { field.style.display = "none"; return; }
    var ratio = window.devicePixelRatio || 1;
    var picture = canvas.getBoundingClientRect(), outer = screen.getBoundingClientRect();
    var unit = scale / ratio;
    field.style.left = (picture.left - outer.left + box.x * unit) + "px";
    field.style.top = (picture.top - outer.top + box.y * unit) + "px";
    field.style.width = (box.w * unit) + "px";
    field.style.height = (box.h * unit) + "px";
    field.style.fontSize = Math.max(10, box.h * unit * 0.8) + "px";
    field.style.display = "block";
  }

  // The keys still held in the field are let go for the game: their release would go to the
  // canvas, which never saw them pressed.
  function releaseFieldKeys() {
    Object.keys(fieldKeys).forEach(function (key) { send("U " + key); });
    fieldKeys = {};
  }

  // From the host: where the shown text box is (w 0: none), whether it has the game's focus,
  // and, as the focus comes to it, its text and its length.
  function textBox(focused, x, y, w, h, boxText, max) {
    var had = box && box.focused;
    if (!w) {
      releaseFieldKeys();
      box = null;
      placeField();
      if (document.activeElement === field) leaveField();
      showHint();
      return;
    }
    box = { focused: focused, x: x, y: y, w: w, h: h };
    placeField();
    field.maxLength = max > 0 ? max : 524288;
    if (focused && !had) {
      // The field holds the box's text and is typed in from then on; a tap that brought it
      // the focus first has perhaps typed already, and that goes on to the box.
      if (tappedText !== null && field.value !== tappedText) send("F " + clean(field.value));
      else field.value = boxText;
      tappedText = null;
      // A keyboard player types at once; a phone's keyboard comes up when the box is tapped
      // (on its own it would cover the picture unasked).
      if (!touch) field.focus();
    } else if (!focused && had) {
      releaseFieldKeys();  // the game's focus went on (by Tab, a click, a d-pad)
      if (document.activeElement === field) leaveField();
    }
    showHint();
  }

  function leaveField() {
    if (touch) field.blur();  // the phone's keyboard goes down
    else canvas.focus();
  }

  function clean(value) { return value.replace(/[\r\n]/g, ""); }

  // A tap or a click on the field while the box has not the game's focus gives it the focus,
  // as a tap on the box would.
  field.addEventListener("focus", function () {
    if (!box || box.focused) return;
    tappedText = field.value;
    send("P " + Math.floor(box.x + box.w / 2) + " " + Math.floor(box.y + box.h / 2));
  });
  field.addEventListener("blur", showHint);

  // The game's key codes of the keys it acts on in a text box (Enter, Escape, Tab, the arrows,
  // F1..F12, Shift, Ctrl); everything else types, in the field.
  function gameKey(e) {
    var k = e.keyCode;
    if ((k >= 37 && k <= 40) || (k >= 112 && k <= 123)) return k;
    return [9, 13, 16, 17, 27].indexOf(k) >= 0 ? k : 0;
  }
  // The shift state a key comes with, for the game (Shift+Tab goes back); none without Shift.
  var SHIFT_MASK = 1;  // platform/backend.h's kShiftMask
  function shiftOf(e) { return e.shiftKey ? " " + SHIFT_MASK : ""; }
  field.addEventListener("keydown", function (e) {
    if (e.isComposing || e.keyCode === 229) return;  // the input method's
    var key = gameKey(e);
    if (!key) return;
    fieldKeys[key] = true;
    send("D " + key + shiftOf(e));
    if (key !== 16 && key !== 17) e.preventDefault();  // the game's own, not the field's
  });
  field.addEventListener("keyup", function (e) {
    var key = gameKey(e);
    if (!key || !fieldKeys[key]) return;
    delete fieldKeys[key];
    send("U " + key + shiftOf(e));
  });
  // What the field holds goes to the box as typed: while the input method composes, without
  // the composition (the box shows it after its text), which ends just before the caret.
  var composing = "";
  function committed() {
    var value = field.value, n = composing.length;
    var start = Math.max(0, (field.selectionEnd === null ? value.length : field.selectionEnd) - n);
    if (value.substr(start, n) !== composing) start = value.lastIndexOf(composing);
    return start < 0 ? value : value.slice(0, start) + value.slice(start + n);
  }
  field.addEventListener("input", function (e) {
    if (!e.isComposing) return send("F " + clean(field.value));
    send("F " + clean(committed()));
    var shown = clean(composing);  // again: the box ends a composition to take a character away
    send("E " + shown.length + " " + shown);
  });
  field.addEventListener("compositionupdate", function (e) { composing = e.data || ""; });
  field.addEventListener("compositionend", function () {
    composing = "";
    send("E 0 ");
    send("F " + clean(field.value));
  });

  // ---- the page's events ----------------------------------------------------------------
  // Any input wakes the program from its sleep at once (it looks at SDL's events then).
  ["keydown", "keyup", "mousedown", "mouseup", "pointerdown", "pointerup", "touchstart", "touchend"].forEach(
    function (type) { window.addEventListener(type, wake, true); });
  canvas.addEventListener("keydown", function (e) {
    if (e.keyCode === 13 && e.altKey) e.preventDefault();
  });
  // The right mouse button is the game's (it opens the settings): no browser menu over the
  // picture; nor a long press's menu over the on-screen buttons.
  game.addEventListener("contextmenu", function (e) {
    if (!e.target.closest || !e.target.closest("#bar")) e.preventDefault();
  });
  // iOS zooms on a pinch whatever the page says, unless its gesture is stopped.
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });
  // A click anywhere but on the page's own controls gives the game the keyboard (at once, in
  // place of the browser's own move of the focus).
  document.addEventListener("mousedown", function (e) {
    if (e.target.closest && e.target.closest("button, input")) return;
    if (document.activeElement === field) return;
    e.preventDefault();
    clicked = true;
    canvas.focus();
  });
  window.addEventListener("focus", showHint);
  window.addEventListener("blur", showHint);
  canvas.addEventListener("focus", showHint);
  canvas.addEventListener("blur", showHint);

  // ---- the screen kept awake while the game runs ------------------------------------------
  var wakeLock = null;  // the lock held, or the promise of one asked for
  function keepAwake() {
    if (!running || document.visibilityState !== "visible" || wakeLock || !navigator.wakeLock) return;
    var asked = navigator.wakeLock.request("screen");
    wakeLock = asked;
    asked.then(function (lock) {
      if (wakeLock !== asked) { lock.release(); return; }  // the game ended meanwhile
      wakeLock = lock;
      // The browser lets go of it when the page is hidden; it is taken again when it comes back.
      lock.addEventListener("release", function () { if (wakeLock === lock) wakeLock = null; });
    }, function () { if (wakeLock === asked) wakeLock = null; });
  }
  document.addEventListener("visibilitychange", keepAwake);
  window.addEventListener("pointerdown", keepAwake, true);  // where a browser asks for the player's touch first
  function letSleep() {
    if (wakeLock && wakeLock.release) wakeLock.release();
    wakeLock = null;
  }

  // ---- the save file --------------------------------------------------------------------
  function tell(words) { note.textContent = words; }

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
    if (file.size > MAX_SAVE_BYTES) { tell(tr("{file} はセーブデータではありません（大きすぎます）", { file: file.name })); return; }
    file.arrayBuffer().then(function (buffer) {
      Module.FS.writeFile(SAVE_PATH, new Uint8Array(buffer));
      Module.FS.syncfs(false, function (error) {
        tell(error ? tr("ブラウザに保存できませんでした")
          : tr("{file} を読み込みました。マップで L キー（または「つづきから」）でロードします", { file: file.name }));
      });
      if (!touch) canvas.focus();
    }, function () { tell(tr("{file} を読めませんでした", { file: file.name })); });
  });

  document.getElementById("whole-screen").addEventListener("click", toggleWholeScreen);
  document.addEventListener("fullscreenchange", layout);
  window.addEventListener("resize", layout);
  if (window.screen.orientation) window.screen.orientation.addEventListener("change", layout);
  // The display's scale can change while the page's size does not (the window moved to a
  // screen of another scale): no resize comes then, only the media query of this ratio ends.
  function followPixelRatio() {
    var ratio = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    ratio.addEventListener("change", function () { layout(); followPixelRatio(); }, { once: true });
  }
  followPixelRatio();
  layout();

  // ---- what the program and the loader tell ------------------------------------------------
  function state(now) {
    running = now === "running";
    if (running) keepAwake();
    else letSleep();
    showHint();
  }

  return {
    canvas: canvas,
    arguments: argumentsFromAddress,
    tr: tr,
    say: say,
    speak: speak,
    send: send,
    textBox: textBox,
    toggleWholeScreen: toggleWholeScreen,
    setTouch: setTouch,
    touch: function () { return touch; },
    layout: layout,
    showFrame: showFrame,
    state: state,
    tell: tell,
    input: input,
  };
})();

var Module = {
  canvas: Page.canvas,
  arguments: Page.arguments(),
  veldranInput: Page.input,
  veldranTextBox: Page.textBox,
  veldranToggleWholeScreen: Page.toggleWholeScreen,
  veldranLanguage: Page.speak,  // the game's settings changed the language
  veldranFrames: 0,
  veldranFrameShown: function () {
    Module.veldranFrames++;
    Page.showFrame();
  },
  // A controller was used: the on-screen buttons give way (controls.js brings them back).
  veldranInputFrom: function () { Page.setTouch(false); },
  // A state value by the scenario runner's path names, parsed from its JSON (null for an
  // unknown path): for the page's tests, and for anyone curious in the console.
  veldranRead: function (path) {
    var size = Module.lengthBytesUTF8(path) + 1;
    var at = Module._malloc(size);
    Module.stringToUTF8(path, at, size);
    var answer = Module.UTF8ToString(Module._veldran_read(at));
    Module._free(at);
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
    Page.send("");  // a line of nothing: the game looks again, and shows what changed
    return done === 1;
  },
  // Runs a procedure of the game without arguments, as the runner's `call` does, for the
  // page's tests (one that waits cannot run while the game sleeps); true when it ran.
  veldranCall: function (name) {
    var size = Module.lengthBytesUTF8(name) + 1, at = Module._malloc(size);
    Module.stringToUTF8(name, at, size);
    var done = Module._veldran_call(at);
    Module._free(at);
    Page.send("");
    return done === 1;
  },
  printErr: function (line) { console.warn(line); },
};
