// The page's own script, run before the game starts: the canvas and its
// place in the window, the keys the page hears, the sleeps of the game,
// the end of the game, and the sound. The game itself (the wasm) is
// never called into while it sleeps: the page only queues what it hears
// and wakes it.

var EirSound = (function () {
  // Plays the samples it is handed one after another, and fades the last
  // level out within a millisecond when they run out, as the square
  // wave's own edges do.
  const processorSource = `
    class Speaker extends AudioWorkletProcessor {
      constructor() {
        super();
        this.chunks = [];
        this.offset = 0;
        this.level = 0;
        this.port.onmessage = ({ data }) => {
          if (data instanceof Float32Array) {
            this.chunks.push(data);
          } else if (data.flush) {
            this.chunks = [];
            this.offset = 0;
          } else if (data.dropLast) {
            this.dropLast(data.dropLast);
          } else if (data.skipSilence) {
            this.skipSilence(data.skipSilence);
          }
        };
      }
      // Passes over up to this many samples at the head, while they are
      // silent: the silence before the first tone that the context's start
      // has taken already.
      skipSilence(samples) {
        while (samples > 0 && this.chunks.length > 0) {
          const chunk = this.chunks[0];
          if (chunk[this.offset] !== 0) return;
          this.offset++;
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
            this.chunks.pop();
            if (this.chunks.length === 0) this.offset = 0;
          } else {
            this.chunks[last] = chunk.subarray(0, chunk.length - samples);
            samples = 0;
          }
        }
      }
      process(inputs, outputs) {
        const out = outputs[0][0];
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
        if (i > 0) {
          this.level = out[i - 1];
          this.fade = Math.abs(this.level) / (sampleRate / 1000);
        }
        for (; i < out.length; i++) {
          this.level = this.level > 0 ? Math.max(0, this.level - this.fade)
                                      : Math.min(0, this.level + this.fade);
          out[i] = this.level;
        }
        return true;
      }
    }
    registerProcessor('eir-speaker', Speaker);
  `;

  let context = null;
  let node = null;
  let problem = null;
  let waiting = [];  // samples handed over before the worklet was ready
  let queueEnd = 0;  // on the context's clock: when what it holds has played
  let suspendTimer = 0;
  let resuming = false;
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
      for (const message of waiting) post(message);
      waiting = [];
    }).catch((error) => { problem = 'no sound: ' + error.message; });
    // Nothing sounds yet: the context costs nothing while it is suspended.
    context.suspend();
  } catch (error) {
    problem = 'no sound: ' + error.message;
    context = null;
  }

  function post(message) {
    if (!node) {
      waiting.push(message);
    } else if (message instanceof Float32Array) {
      node.port.postMessage(message, [message.buffer]);
    } else {
      node.port.postMessage(message);
    }
  }

  function left() {
    return context ? queueEnd - context.currentTime : 0;
  }

  // Runs the context while it has something to play (once the page is
  // allowed to sound: the first key press allows it), and suspends it
  // after.
  function run() {
    if (!document.hidden && context.state !== 'running') {
      // The samples stand for the moment they were handed over: the time
      // the context takes to start comes off the silence before the first
      // tone, so that the delay behind the game's clock stays what it is.
      resuming = true;
      context.resume().then(() => {
        resuming = false;
        if (startedAt === null) return;
        const late = Math.round((performance.now() - startedAt) / 1000 * context.sampleRate);
        startedAt = null;
        post({ skipSilence: late });
        queueEnd = Math.max(context.currentTime, queueEnd - late / context.sampleRate);
      }).catch(() => { resuming = false; });
    }
    // Suspended once 50 ms of the context's own time have passed after
    // the last sample, so that its fade has been played, however slowly
    // a busy machine lets the context's time run.
    clearTimeout(suspendTimer);
    suspendTimer = setTimeout(function check() {
      if (resuming || (context.state === 'running' && left() > -0.05)) {
        suspendTimer = setTimeout(check, (left() + 0.05) * 1000 + 10);
      } else {
        context.suspend();
      }
    }, (Math.max(0, left()) + 0.05) * 1000 + 10);
  }

  function flush() {
    if (!context) return;
    post({ flush: true });
    queueEnd = context.currentTime;
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden && context) {
      // A hidden page is silent: what it still held is dropped.
      flush();
      clearTimeout(suspendTimer);
      context.suspend();
    }
  });

  return {
    sampleRate: () => (context && !problem ? context.sampleRate : 0),
    problem: () => problem,
    queue(samples) {
      if (!context) return;
      if (left() <= 0 && context.state !== 'running') startedAt = performance.now();
      queueEnd = Math.max(queueEnd, context.currentTime) + samples.length / context.sampleRate;
      post(samples);
      run();
    },
    playing: () => left() > 0,
    dropLast(samples) {
      if (!context) return;
      post({ dropLast: samples });
      queueEnd = Math.max(context.currentTime, queueEnd - samples / context.sampleRate);
    },
    flush,
    sleepWhilePlaying(ms, wakeUp) {
      const until = performance.now() + ms;
      (function check() {
        const rest = Math.min(until - performance.now(), left() * 1000);
        if (rest <= 0 || document.hidden) {
          wakeUp();
        } else {
          setTimeout(check, rest);
        }
      })();
    },
    // The first key press is the user's gesture that lets the page sound.
    allow() {
      if (context && left() > 0 && context.state !== 'running') context.resume().catch(() => {});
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
