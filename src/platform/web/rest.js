// SPDX-License-Identifier: MIT
// The rest of the page, fetched after the game's first frame (page.js loads it): the keys,
// the cursor's blink, the speaker, the page's tools (the rules, the sound switch, full
// screen), the update notice and the offline worker, and the reader for screen readers with
// its own module. The build (tools/rest_bundle.mjs)
// puts rest.html's markup and the reader's module, deflated, in place of MARKUP and READER.
(function () {
  'use strict';
  const page = window.blackjackPage;
  const status = window.blackjack;

  // ---- the markup, each part where its template says
  const parts = document.createElement('div');
  parts.innerHTML = MARKUP;
  document.head.append(parts.querySelector('style'));
  for (const t of parts.querySelectorAll('template')) {
    if (t.dataset.after === 'start') document.body.prepend(t.content);
    else document.getElementById(t.dataset.after).after(t.content);
  }
  const byId = (id) => document.getElementById(id);

  // Keys that belong to the page, not to the game: with the rules open every one is theirs,
  // Space turns the reader's switch, and "?" with the reader on says the table again. Taken
  // before the game's keys below (this one listens on the way down).
  window.addEventListener('keydown', (e) => {
    if (rules.open || (e.target === speech && e.key === ' ')) {
      e.stopPropagation();
    } else if (e.key === '?' && speech.checked && !e.isComposing && !e.ctrlKey && !e.metaKey) {
      e.preventDefault();
      e.stopPropagation();
      sayRecap();
    }
  }, true);

  // ---- the keys: the keyboard, the keypad, and a tap on the screen as any key (page.js
  // queues them for the game)
  const press = page.press;
  const keypad = byId('keypad');
  const canvas = byId('screen');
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
    return IGNORED.has(key) ? null : (page.geometry() && page.geometry().keySpecial);  // before the layout, press() takes none
  }
  window.addEventListener('keydown', (e) => {
    if (e.isComposing || e.metaKey || (e.ctrlKey && !e.altKey)) return;  // the browser's own
    if (status.state === 'over') return;  // Enter reaches the play-again button
    // Enter and Space on a focused button press it (the keys of the page's own, the rules'
    // among them, the listener above takes first).
    if ((e.key === 'Enter' || e.key === ' ') && e.target instanceof HTMLButtonElement && !e.target.closest('#keypad')) return;
    const code = codeOf(e.key);
    if (code === null) return;
    e.preventDefault();
    keypad.hidden = true;  // a real keyboard is there
    press(code, e.timeStamp);
  });

  // The keypad where there is no keyboard.
  window.addEventListener('touchstart', () => { keypad.hidden = false; }, { passive: true, capture: true });
  keypad.addEventListener('pointerdown', (e) => {
    const button = e.target.closest('button[data-key]');
    if (!button) return;
    e.preventDefault();
    press(Number(button.dataset.key), e.timeStamp);
  });
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    press(page.geometry() && page.geometry().keySpecial, e.timeStamp);
  });

  // ---- the reader's module: the game's notes made into lines, and the recap of the table
  // (reader_main.cpp). It calls nothing of the page's; what it still imports fails loudly.
  async function startReader() {
    const module = await WebAssembly.compileStreaming(page.inflated(READER));
    const imports = {};
    for (const { module: from, name } of WebAssembly.Module.imports(module)) {
      imports[from] = imports[from] || {};
      imports[from][name] = name === 'emscripten_notify_memory_growth' ? () => {} : () => {
        throw new Error(`the reader called ${from}.${name}`);
      };
    }
    const x = (await WebAssembly.instantiate(module, imports)).exports;
    x._initialize();
    const decoder = new TextDecoder();
    const call = (fn, data) => {
      new Uint8Array(x.memory.buffer, x.reader_buffer(data.length), data.length).set(data);
      const memory = new Uint8Array(x.memory.buffer), at = fn();
      let end = at;
      while (memory[end]) end++;
      return decoder.decode(memory.subarray(at, end));
    };
    return { take: (notes) => call(x.reader_take, notes), recap: (cells) => call(x.reader_recap, cells) };
  }

  // ---- the lines read aloud
  // What the game shows, a line each, in the order it shows it, for screen readers: a polite
  // live region (a log) that gets each new line as an element of its own, the newest last.
  // Only additions are read, so the oldest elements can go and the region stays short. The
  // switch at the start of the page turns it on, and the page remembers it.
  const SAID_KEPT = 40;
  const SPEECH_KEY = 'blackjack.speech';
  const said = byId('said');
  const speech = byId('speech');
  const recapButton = byId('recap');
  const heardSinceKey = [];  // the lines of the prompt on screen, for a switch turned on at it
  let reader = null, recapWanted = false;
  function addLines(lines) {
    for (const text of lines) {
      const line = document.createElement('p');
      line.textContent = text;
      said.append(line);
    }
    while (said.childElementCount > SAID_KEPT) said.firstElementChild.remove();
  }
  function hear(notes) {
    const text = reader.take(notes);
    if (!text) return;
    const lines = text.split('\n');
    heardSinceKey.push(...lines);
    heardSinceKey.splice(0, Math.max(0, heardSinceKey.length - SAID_KEPT));
    if (speech.checked) addLines(lines);
  }
  // The table as it stands, said again on request ("?" or the button, the switch on), from
  // the screen the game shows while it waits at a read; asked while the game runs, it is
  // said at the next read.
  function sayRecap() {
    const cells = reader && page.shown();
    if (cells) addLines(reader.recap(cells).split('\n'));
    else recapWanted = true;
  }
  try { speech.checked = localStorage.getItem(SPEECH_KEY) === 'on'; } catch (e) { /* no storage */ }
  speech.addEventListener('change', () => {
    try { localStorage.setItem(SPEECH_KEY, speech.checked ? 'on' : 'off'); } catch (e) { /* not kept */ }
    if (speech.checked) addLines(heardSinceKey);
    recapButton.hidden = !speech.checked;
  });
  recapButton.hidden = !speech.checked;
  recapButton.addEventListener('click', () => {
    recapButton.blur();  // the next Enter is the game's again
    sayRecap();
  });
  // A key: the lines of the prompt are answered, and the speaker may start (the browser lets
  // it only at a gesture).
  page.onPress = () => {
    heardSinceKey.length = 0;
    startAudio();
  };
  page.onRead = () => {
    if (recapWanted && speech.checked) sayRecap();
    recapWanted = false;
  };
  startReader().then((r) => {
    reader = r;
    // What the game said before the reader came, then what it says from now on.
    for (const notes of page.notes.splice(0)) hear(notes);
    page.onNotes = hear;
    if (recapWanted && (status.state === 'key' || status.state === 'line')) page.onRead();
  }, (e) => {
    page.onNotes = () => {};  // no reader here: the notes are kept for nobody
    page.notes.length = 0;
    console.warn(`blackjack: no reader (${e.message})`);
  });

  // ---- full screen, where a control would cover part of the screen only while the pointer moves
  const fullscreen = byId('fullscreen');
  if (!document.fullscreenEnabled) fullscreen.hidden = true;
  const AWAKE_MS = 2000;
  const tools = byId('tools');
  let drowse = null;
  function placeTools() {
    const s = canvas.getBoundingClientRect();
    for (const control of tools.children) {
      const b = control.getBoundingClientRect();
      control.classList.toggle('over', b.left < s.right && b.right > s.left && b.top < s.bottom && b.bottom > s.top);
    }
  }
  new ResizeObserver(placeTools).observe(byId('stage'));
  function wakeTools() {
    if (!tools.querySelector('.over')) return;
    tools.classList.add('awake');
    clearTimeout(drowse);
    drowse = setTimeout(() => tools.classList.remove('awake'), AWAKE_MS);
  }
  window.addEventListener('pointermove', wakeTools, { passive: true });
  window.addEventListener('pointerdown', wakeTools, { passive: true });
  // In full screen a phone may be held sideways for good: the screen's lock, where the
  // browser allows one (mostly phones, only in full screen); a refusal changes nothing.
  function lockLandscape() {
    try {
      screen.orientation.lock('landscape').catch(() => {});
    } catch (e) { /* no orientation lock here */ }
  }
  fullscreen.addEventListener('click', () => {
    fullscreen.blur();
    if (!document.fullscreenElement) document.documentElement.requestFullscreen().then(lockLandscape, () => {});
  });

  // ---- the underline cursor
  // Shown half of its period (the module's layout says how long: 16 frames of the 70 Hz
  // display) and hidden half, counted from the moment the screen was first shown. The page
  // blinks it by itself on the cursor's own layer: the game sleeps without a deadline at a
  // line prompt, and the screen's canvas is not repainted. A timer sets the layer's opacity
  // at each change of phase; a running animation would keep the compositor and the GPU
  // process ticking at the display's rate in between.
  const cursor = byId('cursor');
  let blinkOrigin = null, blinkTimer = null, drawn = null;
  function blinkPhase() {
    const period = page.geometry().cursorPeriodMs;
    const into = (page.now() - blinkOrigin) % period;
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
    const g = page.geometry();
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

  page.cursor = showCursor;
  if (page.cursorAt()) showCursor(...page.cursorAt());

  // ---- the speaker, on Web Audio
  // A tone is scheduled this far behind the game's timeline, so that one asked for a little
  // late (a timer that fired late) still gets its full length on the audio clock.
  const AUDIO_LEAD_S = 0.03;
  const LOUDNESS = 0.12;  // a square wave at full scale is harsh
  // The context is suspended while silent: a running one renders silence all the time,
  // which is most of what an idle page would otherwise cost.
  const SUSPEND_AFTER_MS = 500;
  let audio = null, output = null, oscillator = null, offset = null, sleeper = null;
  function keepAwake() {
    clearTimeout(sleeper);
    if (document.hidden) return;  // the context stays stopped with the game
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
  // The audio clock's time for `atMs` of the game's clock. The offset between the two clocks
  // is kept while it holds, so consecutive tones keep their spacing exactly; it is taken
  // afresh when a tone would fall in the past or too far ahead (audio stopped, tab asleep).
  function audioTime(atMs, anchor) {
    const now = audio.currentTime;
    let t = offset === null ? now : atMs / 1000 + offset;
    if (anchor && (offset === null || t < now || t > now + 0.25)) {
      offset = now + AUDIO_LEAD_S - atMs / 1000;
      t = atMs / 1000 + offset;
    }
    return Math.max(t, 0);
  }
  page.tone = (hz, atMs) => {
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
  };
  page.silence = (atMs) => {
    if (!audio || !oscillator) return;
    const t = audioTime(atMs, false);
    try { oscillator.stop(t); } catch (e) { /* already stopped */ }
    oscillator = null;
    sleepSoon(t);
  };
  // A hidden page's game stands still (page.js): its audio clock with it.
  document.addEventListener('visibilitychange', () => {
    if (!audio) return;
    if (document.hidden) audio.suspend().catch(() => {});
    else if (oscillator) audio.resume().catch(() => {});
  });

  // ---- the sound switch: off, the speaker's tones still run on their timeline, unheard
  const SOUND_KEY = 'blackjack.sound';
  const sound = byId('sound');
  let muted = false;
  function setSound(on) {
    muted = !on;
    sound.setAttribute('aria-checked', String(on));
    if (output) output.gain.value = muted ? 0 : LOUDNESS;
  }
  try { setSound(localStorage.getItem(SOUND_KEY) !== 'off'); } catch (e) { /* no storage */ }
  sound.addEventListener('click', () => {
    setSound(muted);
    try { localStorage.setItem(SOUND_KEY, muted ? 'off' : 'on'); } catch (e) { /* not kept */ }
  });

  // ---- the rules of the table, a dialog over the game (Esc closes it, as any modal dialog)
  const rules = byId('rules');
  byId('rules-open').addEventListener('click', () => {
    // Closed, the dialog gives the focus back to what had it: the game's screen, so that the
    // keys go to the game and not to the button that opened the rules.
    byId('monitor').focus();
    rules.showModal();
    rules.scrollTop = 0;  // from the first rule, the focus on "Cerrar" at the end
  });

  // ---- offline: the service worker (sw.js) keeps this release's files for the next visits.
  // Where none can run (a page opened from the disk, an old browser, a window that allows
  // none), the page plays on as it is.
  try {
    navigator.serviceWorker.register('sw.js').then(watchUpdates, () => {});
  } catch (e) { /* no service workers here */ }

  // ---- updates: a new release's worker waits until this page lets it take over. A game that
  // has not begun takes it at once (a reload, the first start); one under way is offered it
  // with a notice, and takes it by itself at its next start.
  const update = byId('update');
  const UPDATE_CHECK_MS = 3600 * 1000, UPDATE_SETTLE_MS = 2500, UPDATE_WAIT_MS = 3000;
  let registration = null, reloading = false, stale = false, given = false;
  // A game not begun: still loading, or at its first screen with no key typed.
  function fresh() {
    return status.state === 'loading' || (status.state !== 'failed' && status.waits <= 1 && status.lastKeyAt === null);
  }
  // Whether the page goes to a new release, which it loads as soon as that is in control. If
  // that has not happened after a while (the browser holds it back), `otherwise` runs and the
  // notice stays.
  function takeUpdate(otherwise) {
    if (reloading) return true;
    if (stale) {
      reloading = true;
      location.reload();
      return true;
    }
    const waiting = registration && registration.waiting;
    if (!waiting || !navigator.serviceWorker.controller || given) return false;
    reloading = true;
    waiting.postMessage('take over');
    const controller = navigator.serviceWorker.controller;
    setTimeout(() => {
      if (!reloading || navigator.serviceWorker.controller !== controller) return;
      reloading = false;
      given = true;
      update.hidden = false;
      otherwise();
    }, UPDATE_WAIT_MS);
    return true;
  }
  // The next game, after one played here, goes to a waiting release first. Not the first
  // start, which the page's own loads are still in the old worker's hands at: the browser
  // would then hold the new worker back (a load with one waiting takes it once settled, below).
  page.beforeGame = takeUpdate;
  function offerUpdate() {
    if (!(registration && registration.waiting && navigator.serviceWorker.controller) && !stale) return;
    if (!fresh()) {
      update.hidden = false;
      return;
    }
    // Not while the page's own requests are still in the worker's hands: the browser would
    // then hold the new worker back, and at times for good.
    setTimeout(() => {
      if (!fresh() || !takeUpdate(() => {})) update.hidden = false;
    }, UPDATE_SETTLE_MS);
  }
  function watchUpdates(r) {
    registration = r;
    const sw = navigator.serviceWorker;
    let controlled = sw.controller !== null;
    // The new worker in control: this page asked for it, or another of the same game did.
    sw.addEventListener('controllerchange', () => {
      if (reloading) location.reload();
      else if (controlled) {
        stale = true;
        offerUpdate();
      }
      controlled = true;
    });
    r.addEventListener('updatefound', () => {
      const w = r.installing;
      if (w) w.addEventListener('statechange', () => { if (w.state === 'installed') offerUpdate(); });
    });
    offerUpdate();
    setInterval(() => r.update().catch(() => {}), UPDATE_CHECK_MS);
  }
  byId('update-now').addEventListener('click', () => {
    stale = stale || !registration.waiting;
    given = false;
    takeUpdate(() => {});
  });

  // The page is up, whole: a later failure to load may have it load once more by itself again.
  try { sessionStorage.removeItem('blackjack.retried'); } catch (e) { /* no storage */ }
  status.rest = true;
})();
