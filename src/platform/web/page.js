// SPDX-License-Identifier: MIT
// The page around the game, with the module inside it (tools/page_bundle.mjs sets
// Module.wasm): what the game's first frame needs, the canvas, the queue of keys, the
// play-again button. Events only queue keys and wake the game's pending wait; the game calls
// in here through the module's imports, and is called only to start a game. The rest of the
// page (rest.js: the keys, the speaker, the cursor's blink, the tools, the rules, updates, the
// reader) is fetched after the game's first frame, and reaches this part through
// window.blackjackPage.
Module.page = (function () {
  'use strict';
  const STATES = ['running', 'key', 'line', 'over'];

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const keypad = document.getElementById('keypad');
  const again = document.getElementById('again');
  // The picture's geometry, as the module gives it before its first frame: the frame's size
  // in pixels, a cell's, the cell's rows the underline cursor covers and its blink period,
  // and the codes of a key that types nothing and of no key (takeKey).
  let geometry = null;

  // What the game is doing, readable from outside (the tests and the benchmark use it).
  const status = window.blackjack = {
    state: 'loading', waits: 0, firstFrameAt: null, since: null, lastKeyAt: null,
    frameAfterKey: null, pageFirstFrameAt: null, rest: false,
  };
  // What the rest of the page finds here: the game's notes for the reader (kept until it
  // comes, then handed over by onNotes), the screen shown at a read, the game's clock, and
  // the moments it hears of (a key pressed, a read begun, a game about to start); and where
  // it takes the speaker's tones (until it has come, there is no sound: the browser starts
  // none before a key anyway); and the way a module inside a script is inflated.
  const hooks = window.blackjackPage = {
    notes: [], onNotes: null, onPress: null, onRead: null, beforeGame: null, tone: null, silence: null,
    cursor: null, cursorAt: () => cursorAt, geometry: () => geometry, now: () => gameNow(), press, inflated,
    shown() {
      const at = (status.state === 'key' || status.state === 'line') && wasm.bj_shown();
      const size = geometry.width / geometry.cellWidth * geometry.height / geometry.cellHeight * 2;
      return at ? heap().slice(at, at + size) : null;
    },
  };

  // ---- the underline cursor, which rest.js blinks: until it has come, the last place the
  // game gave it waits here (no line prompt comes before the loading screen has run)
  let cursorAt = null;
  function showCursor(...at) {
    cursorAt = at;
    if (hooks.cursor) hooks.cursor(...at);
  }

  // ---- the loading look, shown by the page itself until the game's first frame
  function firstFrame(now) {
    status.firstFrameAt = now;
    document.getElementById('loading').hidden = true;
    if (status.pageFirstFrameAt !== null) return;  // the next game's first frame
    status.pageFirstFrameAt = now;
    // The build names it with its digest (rest.js?DIGEST): a browser's cache never pairs this
    // page with another release's rest, where no service worker keeps the two together.
    const rest = Object.assign(document.createElement('script'), { src: 'rest.js' });
    // Without it the game has no keys: the page says so as of a game that did not load (and
    // loads once more by itself first, where that may mend it).
    rest.onerror = () => {
      hooks.onNotes = () => {};  // the notes are kept for nobody
      hooks.notes.length = 0;
      window.bjFailed('rest.js no llegó');
    };
    document.head.append(rest);
  }

  // Keys typed ahead, as code points (rest.js takes them from the keyboard, the keypad and
  // taps); the layout's keySpecial a key that types nothing.
  const queue = [];
  let wake = null;

  function press(code, at) {
    if (status.state === 'over' || status.state === 'loading' || status.state === 'failed') return;
    if (hooks.onPress) hooks.onPress();
    queue.push(code);
    status.lastKeyAt = at;
    status.frameAfterKey = null;
    if (wake) wake();
  }

  // The keypad shows from the start where there is no keyboard (its place is part of the
  // first frame's layout); the keys and taps come with rest.js.
  if (matchMedia('(hover: none) and (pointer: coarse)').matches) keypad.hidden = false;

  function stage(state) {
    status.state = state;
    status.since = performance.now();
    if (state === 'key' || state === 'line') {
      status.waits++;
    } else if (state === 'over') {
      document.body.classList.add('ended');
      again.hidden = false;
      again.focus();
    }
  }

  // A module deflated and in base64 (the game's, the reader's) as a response that inflates it
  // as it is read, for the browser to compile as it comes.
  function inflated(base64) {
    const stream = new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]).stream()
      .pipeThrough(new DecompressionStream('deflate-raw'));
    return new Response(stream, { headers: { 'content-type': 'application/wasm' } });
  }

  // ---- the module: its exports once instantiated (below), and its memory as bytes, seen
  // afresh whenever the module has grown it (a grown memory is a new buffer; the module
  // grows it before its first frame).
  let wasm = null, bytes = null;
  function heap() {
    if (bytes.buffer !== wasm.memory.buffer) bytes = new Uint8Array(wasm.memory.buffer);
    return bytes;
  }

  // A game ends by the device's end(), which throws this through the module's frames (as
  // emscripten's exit() does): the game's call tree is left where it was, and the next game
  // starts on an empty stack.
  const GAME_OVER = {};
  let stackTop = null;
  function freshGame() {
    if (stackTop === null) stackTop = wasm.stackSave();
    wasm.stackRestore(stackTop);
  }

  // ---- the game's suspensions
  // At a delay or a key wait the module suspends: Asyncify unwinds the game's call tree into
  // a buffer and returns here, and rewinds it into the same calls once the wait is over. One
  // game, one buffer of the saved frames, the module's own (bj_saved() empties it and gives
  // its address). Both waits wake later, never at once (a timer, a promise).
  const UNWINDING = 1, REWINDING = 2;
  let suspension = 0, saved = 0;
  function suspend(wait) {
    if (suspension === REWINDING) {
      suspension = 0;
      wasm.asyncify_stop_rewind();
      return;
    }
    wait().then(() => {
      suspension = REWINDING;
      wasm.asyncify_start_rewind(saved);
      enterGame();
    });
    saved = wasm.bj_saved();
    suspension = UNWINDING;
    wasm.asyncify_start_unwind(saved);
  }
  function enterGame() {
    try {
      wasm.bj_play();
    } catch (e) {
      if (e !== GAME_OVER) throw e;
    }
    if (suspension === UNWINDING) {
      suspension = 0;
      wasm.asyncify_stop_unwind();
    }
  }

  function play() {
    // The next game, after one played here, may be a new release's (rest.js).
    if (status.state === 'over' && hooks.beforeGame && hooks.beforeGame(play)) return;
    document.body.classList.remove('ended');
    freshGame();
    again.hidden = true;
    status.firstFrameAt = null;  // the blink's time zero: each game's first frame
    queue.length = 0;
    stage('running');
    enterGame();
  }

  // ---- a game that cannot load
  // The module's promise fails with nobody to catch it (nor an event for the page, its
  // origin not being the page's where it was opened from the disk), and the page would stay
  // black with the reason in the console only: the page's own script (index.html) says on the
  // page what to do instead.
  window.addEventListener('unhandledrejection', (e) => {
    if (status.state !== 'loading') return;
    status.state = 'failed';
    window.bjFailed(e.reason && e.reason.message || e.reason);
  });
  again.addEventListener('click', () => {
    again.blur();
    if (status.state === 'over') play();
  });

  // ---- the picture in whole device pixels
  // The screen's box is sized and placed in whole device pixels by the style sheet, in steps
  // of this length: at a ratio such as 2.625 an edge inside a device pixel gets a blend of the
  // picture there (a stray green row under the table's black bottom). The browser lays boxes
  // out in 64ths of a CSS pixel, so the step is the shortest length that is a whole number of
  // both (8 CSS px at 2.625, 2 at 1.5). Kept up as the ratio changes (a zoom, another monitor).
  function pixelStep(k) {
    for (let n = 1; n <= 64; n++) if (Math.abs(n * 64 / k - Math.round(n * 64 / k)) < 1e-6) return n / k;
    return 1 / k;
  }
  (function onRatio() {
    document.documentElement.style.setProperty('--dpx', `${pixelStep(devicePixelRatio)}px`);
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', onRatio, { once: true });
  })();

  // ---- a hidden page stands still
  // While the tab is hidden the browser fires timers late or not at all: the game stops
  // where it stands instead, and its clock with it, and goes on from there when the page
  // shows again (rest.js stops the speaker's audio clock with it).
  let hiddenMs = 0, hiddenAt = null, onShown = [];
  function gameNow() {
    return performance.now() - hiddenMs - (hiddenAt === null ? 0 : performance.now() - hiddenAt);
  }
  function standStill() {
    if (document.hidden) {
      if (hiddenAt === null) hiddenAt = performance.now();
    } else if (hiddenAt !== null) {
      hiddenMs += performance.now() - hiddenAt;
      hiddenAt = null;
      for (const f of onShown.splice(0)) f();
    }
  }
  document.addEventListener('visibilitychange', standStill);
  standStill();
  // Resolves after `ms` of the game's clock, a hidden time not counted.
  function sleep(ms) {
    return new Promise((resolve) => {
      const until = gameNow() + ms;
      (function check() {
        if (hiddenAt !== null) onShown.push(check);
        else if (gameNow() >= until - 0.5) resolve();
        else setTimeout(check, Math.max(1, Math.round(until - gameNow())));
      })();
    });
  }

  const page = {
    layout(g) {
      geometry = g;
      if (canvas.width !== g.width) canvas.width = g.width;
      if (canvas.height !== g.height) canvas.height = g.height;
    },
    present(rgba, x, y, w, h) {
      // Only the changed rectangle leaves the module: a blinking cursor costs one cell.
      const width = geometry.width, height = geometry.height, b = heap();
      if (w === width && h === height) {
        context.putImageData(new ImageData(new Uint8ClampedArray(b.buffer, rgba, width * height * 4), width, height), 0, 0);
      } else {
        const part = new ImageData(w, h);
        for (let row = 0; row < h; row++) {
          const from = rgba + ((y + row) * width + x) * 4;
          part.data.set(b.subarray(from, from + w * 4), row * w * 4);
        }
        context.putImageData(part, x, y);
      }
      const now = performance.now();
      if (status.firstFrameAt === null) firstFrame(now);
      if (status.frameAfterKey === null) status.frameAfterKey = now;
    },
    setState(n) {
      stage(STATES[n]);
      if ((n === 1 || n === 2) && hooks.onRead) hooks.onRead();
    },
    end() {
      stage('over');
      throw GAME_OVER;
    },
    note(bytes, size) {
      const notes = heap().slice(bytes, bytes + size);
      if (hooks.onNotes) hooks.onNotes(notes);
      else hooks.notes.push(notes);
    },
    cursor: showCursor,
    takeKey() { return queue.length ? queue.shift() : geometry.keyNone; },
    now: gameNow,
    sleep,
    waitForKey(timeoutMs) {
      if (queue.length) return Promise.resolve();
      return new Promise((resolve) => {
        let timer = null;
        wake = () => { wake = null; clearTimeout(timer); resolve(); };
        if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
      });
    },
    tone(hz, atMs) { if (hooks.tone) hooks.tone(hz, atMs); },
    silence(atMs) { if (hooks.silence) hooks.silence(atMs); },
  };

  // The module, inflated as it arrives and compiled as it is inflated, with the page's calls
  // as its imports (the module's "page", by the names page_bridge.cpp declares): the calls
  // above as they are, but for the layout (its fields one by one) and the two waits, which
  // suspend the game until their promise resolves. A module that does not load leaves its
  // rejection unhandled: the listener above hears of it.
  const calls = { ...page,
    layout: (width, height, cellWidth, cellHeight, cursorRow, cursorRows, cursorPeriodMs, keySpecial, keyNone) =>
      page.layout({ width, height, cellWidth, cellHeight, cursorRow, cursorRows, cursorPeriodMs, keySpecial, keyNone }),
    sleep: (ms) => suspend(() => sleep(ms)),
    waitForKey: (timeoutMs) => suspend(() => page.waitForKey(timeoutMs)),
    calendar: () => Date.now(),
  };
  WebAssembly.instantiateStreaming(inflated(Module.wasm), { page: calls }).then(({ instance }) => {
    wasm = instance.exports;
    bytes = new Uint8Array(wasm.memory.buffer);
    wasm._initialize();  // the module's constructors
    play();
  });
  return page;
})();
