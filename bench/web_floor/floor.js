// The least a page can cost the browser at each moment of bench/idle_browser.js: it does only
// what the game's page cannot help asking of the browser there, with none of the game's own
// work.  The moment is the page's name (?moment=...):
//   map_quiet  a timer every 40 ms (the map's), nothing else;
//   map_music  the same, and sound as SDL's audio makes it (a script processor of 2048 frames,
//              stereo, filled on the page's thread);
//   title      the picture (353 x 261, shown at 3 times its size without smoothing, as the
//              page shows it) changed whole every 60 ms.
"use strict";
(function () {
  var moment = new URLSearchParams(window.location.search).get("moment") || "map_quiet";
  var W = 353, H = 261, SCALE = 3;

  function every(ms, work) {  // counted from when it was due, as the game's timers keep their beat
    var due = performance.now() + ms;
    (function next() {
      setTimeout(function () {
        work();
        due += ms;
        next();
      }, Math.max(0, due - performance.now()));
    })();
  }

  if (moment === "title") {
    var canvas = document.createElement("canvas");
    canvas.width = W;
    canvas.height = H;
    canvas.style.cssText = "display:block;image-rendering:pixelated;width:" + W * SCALE + "px;height:" + H * SCALE + "px";
    document.body.appendChild(canvas);
    var context = canvas.getContext("2d", { alpha: false });
    var picture = new ImageData(W, H), shift = 0;
    every(60, function () {
      var data = picture.data;
      shift += 2;
      for (var i = 0; i < data.length; i += 4) {
        data[i] = ((i >> 2) + shift) & 255;
        data[i + 1] = 60;
        data[i + 2] = 30;
        data[i + 3] = 255;
      }
      context.putImageData(picture, 0, 0);
    });
    return;
  }
  every(40, function () {});
  if (moment === "map_music") {
    var audio = new AudioContext(), phase = 0;
    var node = audio.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = function (e) {
      var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      for (var i = 0; i < left.length; ++i) {
        left[i] = right[i] = 0.05 * Math.sin(phase);
        phase += 2 * Math.PI * 440 / audio.sampleRate;
      }
    };
    node.connect(audio.destination);
  }
})();
