// What the game (console/web/js_page.cpp) calls on the page: thin
// bindings to the page's script (page.js), which keeps the page's state.
// The two sleeps return through a promise, so that the game's blocking
// code waits without a busy loop.
mergeInto(LibraryManager.library, {
  eir_page_window_size: function (width, height) {
    const size = EirPage.windowSize();
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
  },
  eir_page_place_canvas: function (x, y, width, height) {
    EirPage.placeCanvas(x, y, width, height);
  },
  eir_page_put_dots: function (picture, x, y, width, height) {
    EirPage.putDots(picture, x, y, width, height);
  },
  eir_page_show_meaning: function (description, size) {
    EirPage.showMeaning(UTF8ToString(description, size));
  },
  eir_page_sleep: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      EirPage.sleep(timeoutMs, wakeUp);
    });
  },
  eir_page_next_event: function (code, codeSize, key, keySize, x, y) {
    const event = EirPage.nextEvent();
    if (!event) {
      return EirProtocol.events.none;
    }
    if (event === 'resized') {
      return EirProtocol.events.resized;
    }
    if (event.tap) {
      HEAP32[x >> 2] = event.tap[0];
      HEAP32[y >> 2] = event.tap[1];
      return EirProtocol.events.tapped;
    }
    EirPage.writeText(event.code, code, codeSize);
    EirPage.writeText(event.key, key, keySize);
    return event.flags;
  },
  eir_page_game_over: function (exitStatus) {
    EirPage.gameOver(exitStatus);
  },
  eir_sound_sample_rate: function () {
    return EirSound.sampleRate();
  },
  eir_sound_problem: function (text, size) {
    const problem = EirSound.problem();
    if (!problem) {
      return 0;
    }
    EirPage.writeText(problem, text, size);
    return 1;
  },
  eir_sound_queue: function (samples, count) {
    EirSound.queue(HEAPF32.slice(samples >> 2, (samples >> 2) + count));
  },
  eir_sound_playing: function () {
    return EirSound.playing() ? 1 : 0;
  },
  eir_sound_drop_last: function (samples) {
    EirSound.dropLast(samples);
  },
  eir_sound_flush: function () {
    EirSound.flush();
  },
  eir_sound_sleep_while_playing: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      EirSound.sleepWhilePlaying(ms, wakeUp);
    });
  },
});
