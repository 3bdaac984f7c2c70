// The page's own script, run before the game starts: the canvas and its
// place in the window, the keys the page hears, the sleeps of the game,
// the end of the game, and the sound. The game itself (the wasm) is
// never called into while it sleeps: the page only queues what it hears
// and wakes it.

var EirSound = (function () {
  // Plays the samples it is handed one after another, and fades the last
  // level out within a millisecond when they run out, as the square
  // wave's own edges do. After each message, and when it runs out, it
  // tells the page what it still holds: the page counts from that, never
  // from what it handed over, since a start of the context may take
  // longer than the silence it can skip.
  const processorSource = `
    class Speaker extends AudioWorkletProcessor {
      constructor() {
        super();
        this.chunks = [];
        this.offset = 0;
        this.held = 0;  // samples not played yet
        this.seen = 0;  // messages taken from the page
        this.next = currentFrame;  // the frame that the next block plays at
        this.level = 0;
        this.fade = 0;
        this.port.onmessage = ({ data }) => {
          this.seen++;
          if (data instanceof Float32Array) {
            this.chunks.push(data);
            this.held += data.length;
          } else if (data.flush) {
            this.chunks = [];
            this.offset = 0;
            this.held = 0;
          } else if (data.dropLast) {
            this.dropLast(data.dropLast);
          } else if (data.skipSilence) {
            this.skipSilence(data.skipSilence);
          }
          this.tell(this.next);
        };
      }
      // What it holds, and the frame it runs out at if nothing more comes.
      tell(frame, ranOut = false) {
        this.port.postMessage({ seen: this.seen, held: this.held, end: frame + this.held, ranOut });
      }
      // Passes over up to this many samples at the head, while they are
      // silent: the silence before the first tone that the context's start
      // has taken already.
      skipSilence(samples) {
        while (samples > 0 && this.chunks.length > 0) {
          const chunk = this.chunks[0];
          if (chunk[this.offset] !== 0) return;
          this.offset++;
          this.held--;
          samples--;
          if (this.offset >= chunk.length) {
            this.chunks.shift();
            this.offset = 0;
          }
        }
      }
      dropLast(samples) {
        while (samples > 0 && this.chunks.length > 0) {
          const last = this.chunks.length - 1;
          const chunk = this.chunks[last];
          const start = last === 0 ? this.offset : 0;
          if (chunk.length - start <= samples) {
            samples -= chunk.length - start;
            this.held -= chunk.length - start;
            this.chunks.pop();
            if (this.chunks.length === 0) this.offset = 0;
          } else {
            this.chunks[last] = chunk.subarray(0, chunk.length - samples);
            this.held -= samples;
            samples = 0;
          }
        }
      }
      process(inputs, outputs) {
        const out = outputs[0][0];
        const had = this.held;
        let i = 0;
        while (i < out.length && this.chunks.length > 0) {
          const chunk = this.chunks[0];
          const count = Math.min(out.length - i, chunk.length - this.offset);
          out.set(chunk.subarray(this.offset, this.offset + count), i);
          i += count;
          this.offset += count;
          if (this.offset >= chunk.length) {
            this.chunks.shift();
            this.offset = 0;
          }
        }
        this.held -= i;
        if (i > 0) {
          this.level = out[i - 1];
          this.fade = Math.abs(this.level) / (sampleRate / 1000);
        }
        const ranOutAt = currentFrame + i;
        for (; i < out.length; i++) {
          this.level = this.level > 0 ? Math.max(0, this.level - this.fade)
                                      : Math.min(0, this.level + this.fade);
          out[i] = this.level;
        }
        this.next = currentFrame + out.length;
        if (had > 0 && this.held === 0) this.tell(ranOutAt, true);
        return true;
      }
    }
    registerProcessor('eir-speaker', Speaker);
  `;

  let context = null;
  let node = null;
  let problem = null;
  let waiting = [];  // messages posted before the worklet was ready
  let posted = 0;  // messages posted to the worklet
  // How each message that the worklet has not answered yet changes what
  // it holds, in the order posted.
  let unanswered = [];
  // Its last answer: the samples it held, and the frame of the context's
  // clock at which those run out.
  let told = { held: 0, end: 0 };
  let resting = true;  // the page has asked the context to suspend
  let resuming = 0;  // resumes asked for that have not settled
  let restTimer = 0;
  let startedAt = null;  // on the page's clock: when the samples of a start were handed over

  try {
    context = new AudioContext({ latencyHint: 'interactive' });
    if (!context.audioWorklet) {
      throw new Error('this browser has no AudioWorklet');
    }
    // A page opened from the disk may load no blob: module, but a data: one.
    const url = location.protocol === 'file:'
        ? 'data:text/javascript;charset=utf-8,' + encodeURIComponent(processorSource)
        : URL.createObjectURL(new Blob([processorSource], { type: 'text/javascript' }));
    context.audioWorklet.addModule(url).then(() => {
      node = new AudioWorkletNode(context, 'eir-speaker',
                                  { numberOfInputs: 0, outputChannelCount: [1] });
      node.connect(context.destination);
      node.port.onmessage = ({ data }) => answered(data);
      for (const message of waiting) send(message);
      waiting = [];
    }).catch((error) => { problem = 'no sound: ' + error.message; });
    // Nothing sounds yet: the context costs nothing while it is suspended.
    context.suspend();
  } catch (error) {
    problem = 'no sound: ' + error.message;
    context = null;
  }

  function send(message) {
    if (message instanceof Float32Array) {
      node.port.postMessage(message, [message.buffer]);
    } else {
      node.port.postMessage(message);
    }
  }

  function post(message, change) {
    posted++;
    unanswered.push(change);
    if (node) {
      send(message);
    } else {
      waiting.push(message);
    }
  }

  function answered({ seen, held, end }) {
    unanswered.splice(0, unanswered.length - (posted - seen));
    told = { held, end };
    restWhenPlayed();
  }

  // The samples the worklet holds: what it last said, less what the
  // context has played since, with the changes still on their way to it.
  function held() {
    if (!context || problem) return 0;
    let samples = 0;
    if (told.held > 0) {
      samples = Math.max(0, told.end - Math.round(context.currentTime * context.sampleRate));
    }
    for (const change of unanswered) samples = change(samples);
    return samples;
  }

  // The worklet has said that it has played everything it was handed.
  function played() {
    return unanswered.length === 0 && told.held === 0;
  }

  // Runs the context while it has something to play (once the page is
  // allowed to sound: the first key press allows it). A resume asked for
  // after a suspend wins, however the two settle.
  function resume() {
    resting = false;
    resuming++;
    context.resume().then(() => {
      resuming--;
      started();
    }, () => { resuming--; });
  }

  function started() {
    if (resting) {
      context.suspend();
      return;
    }
    if (startedAt !== null) {
      // The samples stand for the moment they were handed over: the time
      // the context took to start comes off the silence before the first
      // tone, as far as it goes; a longer start delays the tones.
      const late = Math.round((performance.now() - startedAt) / 1000 * context.sampleRate);
      startedAt = null;
      post({ skipSilence: late }, (samples) => samples);
    }
    restWhenPlayed();
  }

  // Suspended once the worklet has said that it has played everything,
  // and 50 ms of the context's own time have passed since, so that its
  // fade has been played, however slowly a busy machine lets the
  // context's time run.
  function restWhenPlayed() {
    clearTimeout(restTimer);
    if (resting || !played()) return;
    if (context.state !== 'running') {
      rest();
      return;
    }
    const wait = told.end / context.sampleRate + 0.05 - context.currentTime;
    if (wait > 0) {
      restTimer = setTimeout(restWhenPlayed, wait * 1000 + 10);
    } else {
      rest();
    }
  }

  function rest() {
    clearTimeout(restTimer);
    resting = true;
    context.suspend();
  }

  function flush() {
    if (!context || problem) return;
    post({ flush: true }, () => 0);
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden && context) {
      // A hidden page is silent: what it still held is dropped.
      flush();
      rest();
    }
  });

  return {
    sampleRate: () => (context && !problem ? context.sampleRate : 0),
    problem: () => problem,
    queue(samples) {
      if (!context || problem) return;
      const running = !resting && context.state === 'running';
      if (!running && held() === 0) startedAt = performance.now();
      const count = samples.length;
      post(samples, (before) => before + count);
      if (!document.hidden && !running && (resting || resuming === 0)) resume();
    },
    playing: () => held() > 0,
    dropLast(samples) {
      if (!context || problem) return;
      post({ dropLast: samples }, (before) => Math.max(0, before - samples));
    },
    flush,
    sleepWhilePlaying(ms, wakeUp) {
      const until = performance.now() + ms;
      (function check() {
        const left = until - performance.now();
        if (left <= 0 || played() || document.hidden) {
          wakeUp();
        } else {
          // The worklet's word that it has played everything follows the
          // last sample within a block.
          const playing = held() / context.sampleRate * 1000;
          setTimeout(check, Math.min(left, Math.max(5, playing)));
        }
      })();
    },
    // The first key press is the user's gesture that lets the page sound.
    allow() {
      if (held() > 0 && context.state !== 'running') resume();
    },
    // For the tests: the graph's last node, to tap.
    graph: () => ({ context, node }),
  };
})();

var EirPage = (function () {
  const root = document.documentElement;
  const box = document.getElementById('screen-box');
  const canvas = document.getElementById('screen');
  const drawing = canvas.getContext('2d', { alpha: false });
  const footer = document.querySelector('footer');
  const help = document.getElementById('help');
  const ctrlKeysTheGameReads = new Set(EirProtocol.ctrlKeysTheGameReads);
  const flag = EirProtocol.keyFlags;
  const events = [];
  let resizeQueued = false;
  let wakeGame = null;
  let timers = [];
  let ended = false;
  let picture = null;

  function wake() {
    for (const timer of timers) clearTimeout(timer);
    timers = [];
    if (wakeGame) {
      const wakeUp = wakeGame;
      wakeGame = null;
      wakeUp();
    }
  }

  // A key for the game, from the keyboard or a key on the screen alike.
  // The first one is the user's gesture that lets the page sound.
  function press(code, key, flags) {
    EirSound.allow();
    events.push({ code, key, flags });
    wake();
  }

  // Keys that stay the browser's: its full screen, and its and the
  // system's shortcuts with Ctrl or Meta, but for those the game reads.
  function browserKeeps(event) {
    if (event.code === 'F11' || event.metaKey) return true;
    if (event.ctrlKey && !event.altKey) return !ctrlKeysTheGameReads.has(event.code);
    return false;
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      box.requestFullscreen().catch(() => {});
    }
  }

  window.addEventListener('keydown', (event) => {
    if (ended) {
      if (event.code === 'Enter' || event.code === 'NumpadEnter') location.reload();
      return;
    }
    // Tab goes between the game and the page's own text, which keeps its
    // keys while it has the focus; Esc there goes back to the game.
    if (event.code === 'Tab') return;
    if (footer.contains(event.target)) {
      if (event.code === 'Escape') {
        help.open = false;
        box.focus();
        event.preventDefault();
      }
      return;
    }
    if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
      toggleFullScreen();
    }
    if (!browserKeeps(event)) event.preventDefault();
    const flags = (event.shiftKey ? flag.shift : 0) | (event.ctrlKey ? flag.ctrl : 0) |
                  (event.altKey ? flag.alt : 0) |
                  (event.getModifierState('AltGraph') ? flag.altGraph : 0) |
                  (event.getModifierState('NumLock') ? flag.numLock : 0) |
                  (event.repeat ? flag.repeat : 0);
    press(event.code, event.key, flags);
  });

  // Touch: the keys on the screen once the device shows that it has touch
  // (a coarse pointer, or the first touch), and taps on the picture, which
  // the game's side turns into the keys they stand for.
  function showKeys() {
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    resized();
  }
  if (matchMedia('(pointer: coarse)').matches) showKeys();
  window.addEventListener('touchstart', showKeys, { capture: true, passive: true });
  for (const button of document.querySelectorAll('#keys button')) {
    // A press by a pointer is the key at once; a click without one (a
    // screen reader's) is the key too.
    let pressedByPointer = false;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      pressedByPointer = true;
      if (!ended) press(button.dataset.code, button.dataset.code, 0);
    });
    button.addEventListener('pointercancel', () => { pressedByPointer = false; });
    button.addEventListener('click', () => {
      if (!pressedByPointer && !ended) press(button.dataset.code, button.dataset.code, 0);
      pressedByPointer = false;
    });
  }
  canvas.addEventListener('pointerdown', (event) => {
    if (!event.isPrimary || ended) return;
    event.preventDefault();
    box.focus();
    const frame = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - frame.left) / frame.width * canvas.width);
    const y = Math.floor((event.clientY - frame.top) / frame.height * canvas.height);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    EirSound.allow();
    events.push({ tap: [x, y] });
    wake();
  });
  // A touch is the gesture that lets the page sound only once it ends.
  window.addEventListener('pointerup', () => EirSound.allow());
  for (const element of [box, document.getElementById('keys')]) {
    element.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  function resized() {
    if (!resizeQueued) {
      resizeQueued = true;
      events.push('resized');
    }
    wake();
  }
  window.addEventListener('resize', resized);
  // A change of zoom changes the pixel density without a resize.
  (function watchDensity() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener(
        'change', () => { resized(); watchDensity(); }, { once: true });
  })();

  // Shown again, the game goes on where it was; hidden, it is not woken.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      for (const timer of timers) clearTimeout(timer);
      timers = [];
    } else {
      wake();
    }
  });

  // A page opened from the disk loads no wasm beside it: it says so, and
  // which file plays from there, rather than stay black. The one file
  // holds its script, and so its wasm, in itself.
  const script = document.currentScript;
  if (location.protocol === 'file:' && script && script.src) {
    document.getElementById('cannot-start').hidden = false;
    Module.instantiateWasm = () => ({});
  }

  // A page served over the network keeps its files once it has shown its
  // first picture, to play again offline and be installed; the one file
  // needs nothing kept, and a page from the disk can keep nothing. Each
  // load asks whether the build changed, which the browser on its own
  // does seldom.
  function keepForOffline() {
    if ('serviceWorker' in navigator && location.protocol.startsWith('http') && script &&
        script.src) {
      navigator.serviceWorker.register('service-worker.js')
          .then((registration) => registration.update())
          .catch(() => {});
    }
  }

  box.focus();
  window.focus();

  return {
    windowSize() {
      const ratio = devicePixelRatio || 1;
      return [Math.round(box.clientWidth * ratio), Math.round(box.clientHeight * ratio)];
    },
    placeCanvas(x, y, width, height) {
      const ratio = devicePixelRatio || 1;
      canvas.style.left = x / ratio + 'px';
      canvas.style.top = y / ratio + 'px';
      canvas.style.width = width / ratio + 'px';
      canvas.style.height = height / ratio + 'px';
    },
    // The game's picture of the whole canvas lives in its memory: an image
    // over it is made once (again only if the memory moved), and each put
    // copies only the rectangle that changed.
    putDots(address, x, y, width, height) {
      if (!picture) keepForOffline();
      if (!picture || picture.address !== address || picture.image.data.buffer !== HEAPU8.buffer) {
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, address, canvas.width * canvas.height * 4);
        picture = { address, image: new ImageData(pixels, canvas.width, canvas.height) };
      }
      drawing.putImageData(picture.image, 0, 0, x, y, width, height);
    },
    showMeaning: (description) => EirMeaning.show(JSON.parse(description)),
    sleep(timeoutMs, wakeUp) {
      wakeGame = wakeUp;
      if (events.length > 0) {
        wake();
        return;
      }
      if (document.hidden) return;
      if (timeoutMs >= 0) timers.push(setTimeout(wake, timeoutMs));
    },
    // `text` as a terminated string of UTF-8 at `address`, cut to `size`
    // bytes at a whole character.
    writeText(text, address, size) {
      const bytes = new TextEncoder().encode(text);
      let length = Math.min(bytes.length, size - 1);
      while (length > 0 && length < bytes.length && (bytes[length] & 0xC0) === 0x80) length--;
      HEAPU8.set(bytes.subarray(0, length), address);
      HEAPU8[address + length] = 0;
    },
    nextEvent() {
      const event = events.shift();
      if (event === 'resized') resizeQueued = false;
      return event;
    },
    gameOver(exitStatus) {
      ended = true;
      document.body.classList.add('ended');
      document.getElementById('ended').hidden = false;
      document.getElementById('again').focus();
    },
  };
})();
