// The game's sound through an AudioWorklet.  SDL's audio for the browser asks the page's audio
// context for a ScriptProcessorNode, which browsers have deprecated (and warn of): where the
// page may run a worklet (a secure context), the context hands SDL a stand-in of the same
// shape instead.  The worklet (audio_worklet.js) plays what SDL's callback fills, a buffer at a
// time, and asks the page for the next ones before its queue runs dry; SDL's callback runs on
// the page as it did (the program has one thread), only when the worklet asks.
"use strict";

(function () {
  if (typeof AudioContext === "undefined" || typeof AudioWorkletNode === "undefined" || !window.isSecureContext) return;
  var makeScriptProcessor = AudioContext.prototype.createScriptProcessor;

  // What SDL uses of a ScriptProcessorNode: onaudioprocess, whose event's outputBuffer gives
  // each channel's samples, connect() and disconnect().
  function WorkletOutput(context, frames, channels) {
    var self = this;
    this.onaudioprocess = null;
    var targets = [];  // what it is connected to, for the node once it exists
    var node = null;
    this.connect = function (target) {
      targets.push(target);
      if (node) node.connect(target);
      return target;
    };
    this.disconnect = function () {
      targets = [];
      if (node) node.disconnect();
    };
    var fill = function (count) {
      for (var i = 0; i < count; ++i) {
        var samples = [];
        for (var c = 0; c < channels; ++c) samples.push(new Float32Array(frames));
        var buffer = { numberOfChannels: channels, length: frames, getChannelData: function (c) { return samples[c]; } };
        if (self.onaudioprocess) self.onaudioprocess({ outputBuffer: buffer });
        node.port.postMessage(samples, samples.map(function (s) { return s.buffer; }));
      }
    };
    var build = window.VELDRAN_SITE ? "?v=" + VELDRAN_SITE.version : "";  // this build's, as every file (loader.js)
    context.audioWorklet.addModule("audio_worklet.js" + build).then(function () {
      node = new AudioWorkletNode(context, "veldran-output", {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels], processorOptions: { frames: frames } });
      node.port.onmessage = function (e) { fill(e.data); };
    }, function (error) {
      // No worklet after all: the deprecated node, as SDL would have made it.
      console.warn("veldran: the sound goes through a ScriptProcessorNode:", error);
      node = makeScriptProcessor.call(context, frames, 0, channels);
      node.onaudioprocess = function (e) { if (self.onaudioprocess) self.onaudioprocess(e); };
    }).then(function () {
      targets.forEach(function (target) { node.connect(target); });
    });
  }

  AudioContext.prototype.createScriptProcessor = function (frames, inputs, outputs) {
    if (inputs) return makeScriptProcessor.apply(this, arguments);  // a recording: not the game's
    return new WorkletOutput(this, frames, outputs);
  };
})();
