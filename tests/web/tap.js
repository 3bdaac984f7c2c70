// A tap on the page's sound: records every block that is not silent, with
// the frame of the context's clock it was played at (and the moment of
// the page's clock that frame was heard, for the delay), until read.
(async () => {
  const { context, node } = EirSound.graph();
  const source = `
    class Tap extends AudioWorkletProcessor {
      process(inputs) {
        const input = inputs[0][0];
        if (input && input.some((s) => s !== 0)) {
          this.port.postMessage({ frame: currentFrame, samples: Array.from(input) });
        }
        return true;
      }
    }
    registerProcessor('eir-tap', Tap);`;
  await context.audioWorklet.addModule(
      URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  const tap = new AudioWorkletNode(context, 'eir-tap',
                                   { numberOfInputs: 1, numberOfOutputs: 1 });
  node.connect(tap);
  const mute = new GainNode(context, { gain: 0 });
  tap.connect(mute).connect(context.destination);
  window.eirTapped = [];
  tap.port.onmessage = ({ data }) => {
    const stamp = context.getOutputTimestamp();
    data.heardAt = stamp.performanceTime +
        (data.frame / context.sampleRate - stamp.contextTime) * 1000;
    window.eirTapped.push(data);
  };
  return true;
})()
