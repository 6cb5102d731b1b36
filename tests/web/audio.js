// The sound a page of the game makes, measured where it leaves for the speakers: before the
// page's scripts run, every connection to the audio context's output gets an analyser put in
// between, and every 20 ms each analyser's last 2048 samples (46 ms at 44.1 kHz) give a level
// (RMS) and a peak, both as parts of full scale.  SDL plays 16-bit samples: full scale is
// 32768, and a sample the mixer clipped is 32767 or -32768.
"use strict";

const FULL_SCALE_PEAK = 32767 / 32768;  // the loudest positive sample; a clipped one is this or more
const KEEP_MS = 30000;                  // how long the page keeps its levels

// Runs in the page before any of its scripts.
function tap(keepMs) {
  const connect = AudioNode.prototype.connect;
  const analysers = [];
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    const analyser = this.context.createAnalyser();
    analyser.fftSize = 2048;
    connect.call(this, analyser);
    connect.call(analyser, target);
    analysers.push(analyser);
    return target;
  };
  const levels = [];  // [page ms, rms, peak] of every look at every output
  const samples = new Float32Array(2048);
  setInterval(() => {
    const now = performance.now();
    for (const analyser of analysers) {
      analyser.getFloatTimeDomainData(samples);
      let sum = 0, peak = 0;
      for (const v of samples) {
        sum += v * v;
        peak = Math.max(peak, Math.abs(v));
      }
      levels.push([now, Math.sqrt(sum / samples.length), peak]);
    }
    while (levels.length && levels[0][0] < now - keepMs) levels.shift();
  }, 20);
  window.veldranSound = { outputs: () => analysers.length, levels: () => levels };
}

// The ears of a game page (browser.js's gamePage), put on before its load().
async function listen(game) {
  await game.page.evaluateOnNewDocument(tap, KEEP_MS);
  return {
    now: () => game.page.evaluate(() => performance.now()),
    // The levels from page time `from` on: the mean and the largest RMS, the largest peak.
    async since(from) {
      const { outputs, looks } = await game.page.evaluate((from) => ({
        outputs: window.veldranSound.outputs(),
        looks: window.veldranSound.levels().filter((l) => l[0] >= from),
      }), from);
      const rms = looks.map((l) => l[1]);
      return { outputs, looks: looks.length, meanRms: rms.reduce((a, b) => a + b, 0) / Math.max(1, rms.length),
               maxRms: Math.max(0, ...rms), peak: Math.max(0, ...looks.map((l) => l[2])) };
    },
  };
}

// A level as decibels below full scale, for the test's report.
const dbfs = (level) => (level > 0 ? (20 * Math.log10(level)).toFixed(1) : "-inf") + " dBFS";

module.exports = { listen, dbfs, FULL_SCALE_PEAK };
