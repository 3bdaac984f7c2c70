// A tap on the page's sound: records what it plays, in runs of blocks that
// are not silent, each with the frame of the context's clock it began at
// and the moment of the page's clock that frame was heard. A run goes to
// the page once some 20 ms of silence have followed it, so that recording loads the
// page's thread, whose wake-ups hand the tones over, as little as it can.
(async () => {
  const { context, node } = EirSound.graph();
  const source = `
    class Tap extends AudioWorkletProcessor {
      constructor() {
        super();
        this.run = null;
        this.quiet = 0;
      }
      send() {
        if (this.run) this.port.postMessage(this.run);
        this.run = null;
      }
      process(inputs) {
        const input = inputs[0][0];
        const loud = input && input.some((s) => s !== 0);
        if (loud) {
          if (!this.run) this.run = { frame: currentFrame, blocks: [] };
          // Silent blocks inside a run stay in it, so that its frames follow on.
          for (let i = 0; i < this.quiet; i++) this.run.blocks.push(new Float32Array(input.length));
          this.quiet = 0;
          this.run.blocks.push(input.slice());
        } else if (this.run && ++this.quiet > 8) {
          this.quiet = 0;
          this.send();
        }
        return true;
      }
    }
    registerProcessor('eir-tap', Tap);`;
  // A page opened from the disk loads a data: module, not a blob: one.
  await context.audioWorklet.addModule(
      'data:text/javascript;charset=utf-8,' + encodeURIComponent(source));
  const tap = new AudioWorkletNode(context, 'eir-tap',
                                   { numberOfInputs: 1, numberOfOutputs: 1 });
  node.connect(tap);
  const mute = new GainNode(context, { gain: 0 });
  tap.connect(mute).connect(context.destination);
  window.eirRuns = [];
  tap.port.onmessage = ({ data }) => {
    const stamp = context.getOutputTimestamp();
    data.heardAt = stamp.performanceTime +
        (data.frame / context.sampleRate - stamp.contextTime) * 1000;
    window.eirRuns.push(data);
  };
  // The frames at which the page's worklet ran out of samples: where a
  // page too late with its next tone lets a sound break.
  window.eirRanOut = [];
  node.port.addEventListener('message', ({ data }) => {
    if (data.ranOut) window.eirRanOut.push(data.end);
  });
  // The blocks recorded from run `first` on, for the test: {frame, heardAt, samples}.
  window.eirTapped = (first = 0) => window.eirRuns.slice(first).map((run) => {
    const samples = [];
    for (const block of run.blocks) for (const s of block) samples.push(s);
    return { frame: run.frame, heardAt: run.heardAt, samples };
  });
  return true;
})()
