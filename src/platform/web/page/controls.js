// The on-screen buttons of a player on a phone or a tablet: a d-pad, confirm and cancel, the
// map's actions and the settings.  Each button is an action of the settings (its aria-label
// is the action's name in the settings file) and the page hands the program the action, not a
// key, so the game plays it through the same bindings as the keys and the controllers (a
// rebound action moves with its button).  They show from the first touch (at once on a
// device whose pointer is a finger), give way while a key or a controller is used and come
// back at the next touch.  Several fingers at once: a held d-pad and confirm, say.
"use strict";

(function () {
  var REPEAT_DELAY = 500, REPEAT_EVERY = 50;  // ms: a held direction repeats as a held key does
  var ARROWS = ["up", "down", "left", "right"];
  var dpad = document.getElementById("dpad");
  var field = document.getElementById("text-field");
  var held = {};     // action -> how many fingers hold it
  var repeats = {};  // arrow -> its repeat's timer
  var fingers = {};  // pointer id -> the action it holds

  function button(action) { return document.querySelector('.controls [data-action="' + action + '"]'); }

  function press(action) {
    held[action] = (held[action] || 0) + 1;
    if (held[action] > 1) return;
    button(action).classList.add("held");
    Page.send("A " + action + " 1");
    if (ARROWS.indexOf(action) < 0) return;
    var again = function () {
      Page.send("A " + action + " r");
      repeats[action] = setTimeout(again, REPEAT_EVERY);
    };
    repeats[action] = setTimeout(again, REPEAT_DELAY);
  }

  function release(action) {
    if (!held[action]) return;
    if (--held[action] > 0) return;
    delete held[action];
    clearTimeout(repeats[action]);
    delete repeats[action];
    button(action).classList.remove("held");
    Page.send("A " + action + " 0");
  }

  // The d-pad's direction under a finger: the button it is on, else the side of the centre it
  // lies farthest towards (a finger that slid off the buttons keeps a direction).
  function direction(e) {
    var on = document.elementFromPoint(e.clientX, e.clientY);
    if (on && on.parentNode === dpad && on.getAttribute("data-action")) return on.getAttribute("data-action");
    var r = dpad.getBoundingClientRect();
    var dx = e.clientX - (r.left + r.width / 2), dy = e.clientY - (r.top + r.height / 2);
    if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? "left" : "right";
    return dy < 0 ? "up" : "down";
  }

  function hold(e, action) {
    if (fingers[e.pointerId] === action) return;
    if (fingers[e.pointerId]) release(fingers[e.pointerId]);
    fingers[e.pointerId] = action;
    press(action);
  }

  function letGo(e) {
    var action = fingers[e.pointerId];
    if (!action) return;
    delete fingers[e.pointerId];
    release(action);
  }

  Array.prototype.forEach.call(document.querySelectorAll(".controls"), function (group) {
    group.addEventListener("pointerdown", function (e) {
      var target = e.target.closest("[data-action]");
      if (group !== dpad && !target) return;
      e.preventDefault();
      // The finger's moves and its lifting come here wherever it goes.
      if (group.setPointerCapture) group.setPointerCapture(e.pointerId);
      hold(e, group === dpad ? direction(e) : target.getAttribute("data-action"));
    });
    group.addEventListener("pointermove", function (e) {
      if (group === dpad && fingers[e.pointerId]) hold(e, direction(e));  // sliding to another direction
    });
    ["pointerup", "pointercancel", "lostpointercapture"].forEach(function (type) { group.addEventListener(type, letGo); });
    // No mouse events made up from the touch, no double-tap zoom, no focus taken from the
    // canvas or the text field.
    group.addEventListener("touchstart", function (e) { e.preventDefault(); }, { passive: false });
    group.addEventListener("mousedown", function (e) { e.preventDefault(); });
    // A button pressed from the keyboard (Enter or Space on it) is a short press.
    group.addEventListener("click", function (e) {
      var target = e.target.closest("[data-action]");
      if (!target || e.detail !== 0) return;
      var action = target.getAttribute("data-action");
      press(action);
      setTimeout(function () { release(action); }, 80);
    });
  });

  // A finger anywhere shows the buttons; a key (outside the text field, where a phone's own
  // keyboard types) puts them away, as a controller does (web_host.cpp tells the page).
  window.addEventListener("touchstart", function () { Page.setTouch(true); }, { capture: true, passive: true });
  window.addEventListener("keydown", function (e) {
    if (e.target === field || e.keyCode === 229) return;
    Page.setTouch(false);
  }, true);
  // When they go, nothing they held stays pressed.
  var shown = new MutationObserver(function () {
    if (document.documentElement.classList.contains("touch")) return;
    Object.keys(fingers).forEach(function (id) { letGo({ pointerId: id }); });
  });
  shown.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
  if (matchMedia("(pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches) Page.setTouch(true);
})();
