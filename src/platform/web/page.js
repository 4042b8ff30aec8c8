// SPDX-License-Identifier: MIT
// The page around the game, with the module inside it (tools/page_bundle.mjs sets
// Module.wasm): the canvas, the keys and the touch keypad, the speaker on Web Audio, the
// play-again button. Events only queue keys and wake the game's pending wait; the game calls
// in here through the module's imports, and is called only to start a game. The rest of the
// page (rest.js: the tools, the rules, updates, the reader) is fetched after the game's first
// frame, and reaches this part through window.blackjackPage.
Module.page = (function () {
  'use strict';
  const STATES = ['running', 'key', 'line', 'over'];
  // A tone is scheduled this far behind the game's timeline, so that one asked for a little
  // late (a timer that fired late) still gets its full length on the audio clock.
  const AUDIO_LEAD_S = 0.03;
  const LOUDNESS = 0.12;  // a square wave at full scale is harsh

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const keypad = document.getElementById('keypad');
  const again = document.getElementById('again');
  const cursor = document.getElementById('cursor');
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
  // comes, then handed over by onNotes), the screen shown at a read, the sound's switch, and
  // the moments it hears of (a key pressed, a read begun, a game about to start).
  const hooks = window.blackjackPage = {
    notes: [], onNotes: null, onPress: null, onRead: null, beforeGame: null,
    shown() {
      const at = (status.state === 'key' || status.state === 'line') && wasm.bj_shown();
      const size = geometry.width / geometry.cellWidth * geometry.height / geometry.cellHeight * 2;
      return at ? heap().slice(at, at + size) : null;
    },
    muted: () => muted,
    sound(on) {
      muted = !on;
      if (output) output.gain.value = muted ? 0 : LOUDNESS;
      try { localStorage.setItem(SOUND_KEY, muted ? 'off' : 'on'); } catch (e) { /* not kept */ }
    },
  };

  // ---- the underline cursor
  // Shown half of its period (the module's layout says how long: 16 frames of the 70 Hz
  // display) and hidden half, counted from the moment the screen was first shown. The page
  // blinks it by itself on the cursor's own layer: the game sleeps without a deadline at a
  // line prompt, and the screen's canvas is not repainted. A timer sets the layer's opacity
  // at each change of phase; a running animation would keep the compositor and the GPU
  // process ticking at the display's rate in between.
  let blinkOrigin = null, blinkTimer = null, drawn = null;
  function blinkPhase() {
    const period = geometry.cursorPeriodMs;
    const into = (gameNow() - blinkOrigin) % period;
    const on = into < period / 2;
    cursor.style.opacity = on ? '1' : '0';
    const left = (on ? period / 2 : period) - into;
    // A timer may fire a fraction of a millisecond early: the phase is read again then.
    blinkTimer = setTimeout(blinkPhase, Math.max(1, Math.ceil(left)));
  }
  // The layer is the underline itself, an element of its colour over the cell's last rows,
  // placed in the screen's own fractions of its size (so it scales with it): the compositor
  // redraws those pixels at each phase, not the screen.
  function placeCursor(x, y, colour) {
    const g = geometry;
    Object.assign(cursor.style, { left: `${100 * (x - 1) * g.cellWidth / g.width}%`,
      top: `${100 * ((y - 1) * g.cellHeight + g.cursorRow) / g.height}%`,
      width: `${100 * g.cellWidth / g.width}%`, height: `${100 * g.cursorRows / g.height}%`, background: colour });
  }
  function showCursor(x, y, rgb, originMs) {
    if (x <= 0) {
      cursor.hidden = true;
      clearTimeout(blinkTimer);
      blinkTimer = null;
      return;
    }
    const colour = `#${rgb.toString(16).padStart(6, '0')}`;
    if (drawn !== `${x},${y},${colour}`) {
      drawn = `${x},${y},${colour}`;
      placeCursor(x, y, colour);
    }
    if (blinkTimer === null || blinkOrigin !== originMs) {
      clearTimeout(blinkTimer);
      blinkOrigin = originMs;
      blinkPhase();
    }
    cursor.hidden = false;
  }

  // ---- the loading look, shown by the page itself until the game's first frame
  function firstFrame(now) {
    status.firstFrameAt = now;
    document.getElementById('loading').hidden = true;
    if (status.pageFirstFrameAt !== null) return;  // the next game's first frame
    status.pageFirstFrameAt = now;
    const rest = Object.assign(document.createElement('script'), { src: 'rest.js' });
    // Without it the game plays on; its notes are then kept for nobody.
    rest.onerror = () => { hooks.onNotes = () => {}; hooks.notes.length = 0; };
    document.head.append(rest);
  }

  // Keys typed ahead, as code points; the layout's keySpecial a key that types nothing.
  const queue = [];
  let wake = null;

  function press(code, at) {
    if (status.state === 'over' || status.state === 'loading' || status.state === 'failed') return;
    if (hooks.onPress) hooks.onPress();
    startAudio();
    queue.push(code);
    status.lastKeyAt = at;
    status.frameAfterKey = null;
    if (wake) wake();
  }

  // ---- keyboard
  const IGNORED = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Fn', 'CapsLock',
    'NumLock', 'ScrollLock', 'Dead', 'Compose', 'Process', 'Unidentified', 'ContextMenu',
    'F5', 'F11', 'F12']);
  // The keys that type a control code: the module takes every code point below 32 as the
  // console's key of that code, and maps the rest to the PC's characters. Tab is the
  // browser's: it moves the focus (to the switch of the lines read aloud), never kept by
  // the game.
  const CONTROLS = new Map([['Enter', 13], ['Backspace', 8]]);
  function codeOf(key) {
    if (CONTROLS.has(key)) return CONTROLS.get(key);
    if (key === 'Tab') return null;
    if (key.length === 1 || (key.length === 2 && key.codePointAt(0) > 0xFFFF)) return key.codePointAt(0);
    return IGNORED.has(key) ? null : (geometry && geometry.keySpecial);  // before the layout, press() takes none
  }
  window.addEventListener('keydown', (e) => {
    if (e.isComposing || e.metaKey || (e.ctrlKey && !e.altKey)) return;  // the browser's own
    if (status.state === 'over') return;  // Enter reaches the play-again button
    // Enter and Space on a focused button press it (the page's own keys, the rules' among
    // them, rest.js takes before they come here).
    if ((e.key === 'Enter' || e.key === ' ') && e.target instanceof HTMLButtonElement && !e.target.closest('#keypad')) return;
    const code = codeOf(e.key);
    if (code === null) return;
    e.preventDefault();
    keypad.hidden = true;  // a real keyboard is there
    press(code, e.timeStamp);
  });

  // ---- touch: the keypad where there is no keyboard, and a tap on the screen as any key
  if (matchMedia('(hover: none) and (pointer: coarse)').matches) keypad.hidden = false;
  window.addEventListener('touchstart', () => { keypad.hidden = false; }, { passive: true, capture: true });
  keypad.addEventListener('pointerdown', (e) => {
    const button = e.target.closest('button[data-key]');
    if (!button) return;
    e.preventDefault();
    press(Number(button.dataset.key), e.timeStamp);
  });
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    press(geometry && geometry.keySpecial, e.timeStamp);
  });

  // ---- the speaker
  // The context is suspended while silent: a running one renders silence all the time,
  // which is most of what an idle page would otherwise cost.
  const SUSPEND_AFTER_MS = 500;
  let audio = null, output = null, oscillator = null, offset = null, sleeper = null;
  // Off by the switch (rest.js), remembered: the tones still run on their timeline, unheard.
  const SOUND_KEY = 'blackjack.sound';
  let muted = false;
  try { muted = localStorage.getItem(SOUND_KEY) === 'off'; } catch (e) { /* no storage */ }
  function keepAwake() {
    clearTimeout(sleeper);
    if (hiddenAt !== null) return;  // the context stays stopped with the game
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }
  function sleepSoon(untilS) {
    clearTimeout(sleeper);
    const ms = Math.max(0, (untilS - audio.currentTime) * 1000) + SUSPEND_AFTER_MS;
    sleeper = setTimeout(() => { if (!oscillator) audio.suspend().catch(() => {}); }, ms);
  }
  function startAudio() {
    try {
      if (!audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio = new Context();
        output = audio.createGain();
        output.gain.value = muted ? 0 : LOUDNESS;
        output.connect(audio.destination);
      }
      // Woken by the gesture (the browser lets it start only then), asleep again until a tone.
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      if (!oscillator) sleepSoon(0);
    } catch (e) {
      audio = null;  // no audio allowed: the game plays silent
    }
  }
  // The audio clock's time for `atMs` of performance.now(). The offset between the two
  // clocks is kept while it holds, so consecutive tones keep their spacing exactly; it is
  // taken afresh when a tone would fall in the past or too far ahead (audio stopped, tab
  // asleep).
  function audioTime(atMs, anchor) {
    const now = audio.currentTime;
    let t = offset === null ? now : atMs / 1000 + offset;
    if (anchor && (offset === null || t < now || t > now + 0.25)) {
      offset = now + AUDIO_LEAD_S - atMs / 1000;
      t = atMs / 1000 + offset;
    }
    return Math.max(t, 0);
  }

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
    // Started: a later failure to load may have the page load once more by itself again.
    try { sessionStorage.removeItem('blackjack.retried'); } catch (e) { /* no storage */ }
    document.body.classList.remove('ended');
    freshGame();
    again.hidden = true;
    status.firstFrameAt = null;  // the blink's time zero: each game's first frame
    queue.length = 0;
    stage('running');
    enterGame();
  }

  // ---- a game that cannot load
  // Opened from the disk (a double click on index.html), a browser may load no WebAssembly:
  // the loader's promise fails with nobody to catch it (nor an event for the page, the
  // script's origin not being the page's), and the page would stay black with the reason in
  // the console only. It says on the page what to do instead.
  const notice = document.getElementById('notice');
  function cannotLoad(reason) {
    if (status.state !== 'loading') return;
    status.state = 'failed';
    notice.replaceChildren();
    if (location.protocol === 'file:') {
      const code = (text) => Object.assign(document.createElement('code'), { textContent: text });
      notice.append('Abierto desde el disco, el navegador no deja cargar el juego. Sirve esta carpeta con un servidor web (en ella, ',
        code('python3 -m http.server'), ', o ', code('make web-play'), ' desde el código fuente) y abre su dirección, ',
        code('http://localhost:8000/'), '.');
      notice.hidden = false;
    } else {
      window.bjFailed(reason);
    }
  }
  window.addEventListener('unhandledrejection', (e) => cannotLoad(e.reason && e.reason.message || e.reason));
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
  // shows again. The speaker's audio clock stops with the context.
  let hiddenMs = 0, hiddenAt = null, onShown = [];
  function gameNow() {
    return performance.now() - hiddenMs - (hiddenAt === null ? 0 : performance.now() - hiddenAt);
  }
  function standStill() {
    if (document.hidden) {
      if (hiddenAt === null) hiddenAt = performance.now();
      if (audio) audio.suspend().catch(() => {});
    } else if (hiddenAt !== null) {
      hiddenMs += performance.now() - hiddenAt;
      hiddenAt = null;
      if (audio && oscillator) audio.resume().catch(() => {});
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
    tone(hz, atMs) {
      if (!audio) return;
      try {
        keepAwake();
        const t = audioTime(atMs, true);
        if (oscillator) oscillator.stop(t);
        const o = audio.createOscillator();
        o.type = 'square';
        o.frequency.value = hz;
        o.connect(output);
        o.onended = () => o.disconnect();
        o.start(t);
        oscillator = o;
      } catch (e) {
        oscillator = null;
      }
    },
    silence(atMs) {
      if (!audio || !oscillator) return;
      const t = audioTime(atMs, false);
      try { oscillator.stop(t); } catch (e) { /* already stopped */ }
      oscillator = null;
      sleepSoon(t);
    },
  };

  // The module, inflated as it arrives and compiled as it is inflated, with the page's calls
  // as its imports (the module's "page", by the names page_bridge.cpp declares): the calls
  // above as they are, but for the layout (its fields one by one) and the two waits, which
  // suspend the game until their promise resolves. A module that does not load leaves its
  // rejection unhandled: cannotLoad() hears of it.
  const calls = { ...page,
    layout: (width, height, cellWidth, cellHeight, cursorRow, cursorRows, cursorPeriodMs, keySpecial, keyNone) =>
      page.layout({ width, height, cellWidth, cellHeight, cursorRow, cursorRows, cursorPeriodMs, keySpecial, keyNone }),
    sleep: (ms) => suspend(() => sleep(ms)),
    waitForKey: (timeoutMs) => suspend(() => page.waitForKey(timeoutMs)),
    calendar: () => Date.now(),
  };
  const inflated = new Blob([Uint8Array.from(atob(Module.wasm), (c) => c.charCodeAt(0))]).stream()
    .pipeThrough(new DecompressionStream('deflate-raw'));
  WebAssembly.instantiateStreaming(new Response(inflated, { headers: { 'content-type': 'application/wasm' } }),
    { page: calls }).then(({ instance }) => {
    wasm = instance.exports;
    bytes = new Uint8Array(wasm.memory.buffer);
    wasm._initialize();  // the module's constructors
    play();
  });
  return page;
})();
