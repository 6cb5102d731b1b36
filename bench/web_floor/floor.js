// The least a page can cost the browser at each moment of bench/idle_browser.js: it does only
// what the game's page cannot help asking of the browser there, with none of the game's own
// work.  The moment is the page's name (?moment=...):
//   map_quiet  a timer every 40 ms (the map's), nothing else;
//   map_music  the same, and sound: a quiet tone made by an AudioWorklet itself, on an audio
//              context of the latency the game's is made with (the game's sound goes the same
//              way, but its samples come from the game's mixer on the page's thread);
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
    var tone = "registerProcessor('tone', class extends AudioWorkletProcessor {" +
      "  process(inputs, outputs) {" +
      "    this.phase = this.phase || 0;" +
      "    for (const channel of outputs[0])" +
      "      for (let i = 0; i < channel.length; ++i) channel[i] = 0.05 * Math.sin(this.phase + i * 0.06);" +
      "    this.phase += outputs[0][0].length * 0.06;" +
      "    return true;" +
      "  }" +
      "});";
    var audio = new AudioContext({ latencyHint: "playback" });
    audio.audioWorklet.addModule(URL.createObjectURL(new Blob([tone], { type: "text/javascript" }))).then(function () {
      new AudioWorkletNode(audio, "tone", { outputChannelCount: [2] }).connect(audio.destination);
    });
  }
})();
