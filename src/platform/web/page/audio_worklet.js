// The worklet side of audio_output.js: plays the buffers the page sends, 128 frames at a
// time, and asks for more while fewer than QUEUED buffers are waiting or on their way; silence
// where none has come in time.
"use strict";

const QUEUED = 3;  // buffers of SDL's size (2048 frames, 43 ms at 48 kHz): about what a ScriptProcessorNode kept

class VeldranOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.frames = options.processorOptions.frames;
    this.queue = [];  // buffers, each an array of channels
    this.at = 0;      // frames of the first buffer played already
    this.asked = 0;   // buffers asked for and not yet come
    this.port.onmessage = (e) => {
      this.queue.push(e.data);
      this.asked = Math.max(0, this.asked - 1);
    };
    this.ask();
  }

  ask() {
    const want = QUEUED - this.queue.length - this.asked;
    if (want <= 0) return;
    this.asked += want;
    this.port.postMessage(want);
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const length = out[0].length;
    let done = 0;
    while (done < length && this.queue.length) {
      const buffer = this.queue[0];
      const n = Math.min(length - done, this.frames - this.at);
      for (let c = 0; c < out.length; ++c) out[c].set(buffer[Math.min(c, buffer.length - 1)].subarray(this.at, this.at + n), done);
      done += n;
      this.at += n;
      if (this.at === this.frames) {
        this.queue.shift();
        this.at = 0;
      }
    }
    for (let c = 0; c < out.length; ++c) out[c].fill(0, done);
    this.ask();
    return true;
  }
}

registerProcessor("veldran-output", VeldranOutput);
