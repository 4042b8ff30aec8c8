// SPDX-License-Identifier: MIT
// The installed page over time, in real time (a service worker keeps no virtual clock): a new
// release found while a game is under way is offered by a notice and taken by a reload or
// at once from the notice, then plays offline; one found during a hand comes with the next
// game; a damaged file in the worker's cache is fetched again where there is a network and
// said plainly where there is none; a module that fails to start has the page load once more
// by itself, then say what to do.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, rm, unlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { launch } from './lib/browser.mjs';
import { CALENDAR_SECOND, requireBuild, WEB_DIR } from './lib/game.mjs';
import { serve } from './lib/server.mjs';

requireBuild();

const state = (page) => page.evaluate(() => window.blackjack && { ...window.blackjack }).catch(() => null);
async function until(page, states, waits = 0) {
  try {
    await page.waitForFunction((s, w) => window.blackjack && s.includes(window.blackjack.state) && window.blackjack.waits >= w,
      { timeout: 20000, polling: 20 }, states, waits);
  } catch (e) {
    throw new Error(`the page never reached ${states} (wait ${waits}): ${JSON.stringify(await state(page))}`);
  }
}
// The game's first frame is on the page: it runs.
const started = (page) => page.waitForFunction(() => window.blackjack?.firstFrameAt != null, { timeout: 20000, polling: 20 });
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
const release = (page) => page.evaluate(() => document.querySelector('meta[name="release"]')?.content ?? 'first');
const cacheNames = (page) => page.evaluate(() => caches.keys());

async function opened(folder, hooks = null) {
  const server = await serve(folder), browser = await launch(), page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The deck of one second, so that the keys below always play the same hands (some decks
  // end a hand before its menu, and the game with fewer reads).
  await page.evaluateOnNewDocument((second) => { Date.now = () => second * 1000; }, CALENDAR_SECOND);
  if (hooks) await page.evaluateOnNewDocument(hooks);
  await page.goto(server.url);
  await controlled(page);
  await started(page);
  return { server, browser, page, errors };
}

// A release after the one in `folder`, as a rebuild makes it: the page changed (a mark in its
// head), and the worker with a new release name and the page's new digest.
async function newRelease(folder, name) {
  const page = join(folder, 'index.html');
  const html = (await readFile(page, 'utf8')).replace(/<meta name="release"[^>]*>|(?=<\/head>)/, `<meta name="release" content="${name}">`);
  await writeFile(page, html);
  const digest = `sha384-${createHash('sha384').update(html).digest('base64')}`;
  const sw = (await readFile(join(folder, 'sw.js'), 'utf8'))
    .replace(/const RELEASE = "[^"]*"/, `const RELEASE = "${name}-000000000000"`)
    .replace(/("(?:\.\/|index\.html)": )"sha384-[^"]*"/g, `$1"${digest}"`);
  await writeFile(join(folder, 'sw.js'), sw);
  for (const f of ['index.html', 'sw.js']) for (const ext of ['.br', '.gz']) await unlink(join(folder, f + ext)).catch(() => {});
}

test('a new release: offered while a game goes on, taken by a reload and from the notice, then offline', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'blackjack-release-'));
  await cp(WEB_DIR, folder, { recursive: true });
  const g = await opened(folder);
  try {
    for (const k of ['k', '1', 'Enter']) await g.page.keyboard.press(k);
    await until(g.page, ['line'], 4);  // the bet: a game under way
    // Taken by a reload, then from the notice.
    for (const [name, take] of [['1.99.0', 'reload'], ['1.99.1', 'notice']]) {
      await newRelease(folder, name);
      // What the browser does by itself on a navigation, and the page every hour.
      await g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await g.page.waitForSelector('#update:not([hidden])', { visible: true, timeout: 20000 });
      assert.match(await g.page.$eval('#update', (u) => u.textContent), /Hay una versión nueva del juego/);
      const before = await state(g.page);
      await new Promise((r) => setTimeout(r, 300));
      assert.deepEqual([(await state(g.page)).state, (await state(g.page)).waits], [before.state, before.waits],
        `${name}: the game goes on where it was`);
      if (take === 'reload') await g.page.reload();
      else await g.page.click('#update-now');
      await g.page.waitForFunction((n) => document.querySelector(`meta[name="release"][content="${n}"]`), { timeout: 20000 }, name);
      await started(g.page);
      await controlled(g.page);
      await g.page.waitForFunction((n) => caches.keys().then((k) => k.length === 1 && k[0].endsWith(` ${n}-000000000000`)),
        { timeout: 20000 }, name);
      assert.equal(await g.page.$eval('#update', (u) => u.hidden), true, `${name}: no notice in the new release`);
      await g.page.keyboard.press('k');  // typed ahead: this game is under way too
    }
    await g.server.close();
    await g.page.reload();
    await started(g.page);
    assert.equal(await release(g.page), '1.99.1', 'offline, the last release');
    assert.deepEqual(g.errors, []);
  } finally {
    await g.browser.close();
    await g.server.close();
    await rm(folder, { recursive: true, force: true });
  }
});

// Set before the page's scripts: a clock that the test can run faster (the credits, some
// 30 s, in real time since a service worker keeps no virtual clock). The page's timers and
// its clock go `k` times as fast from the moment of the call.
function fastClock() {
  const now = performance.now.bind(performance), later = window.setTimeout.bind(window);
  let k = 1, real0 = 0, at0 = 0;
  performance.now = () => at0 + (now() - real0) * k;
  window.setTimeout = (f, ms = 0, ...args) => later(f, ms / k, ...args);
  window.__speed = (n) => {
    at0 = performance.now();
    real0 = now();
    k = n;
  };
}

// The hand under way when a release arrives plays on in the release it started with; the
// notice says the new one comes with the next game, and it does: the play-again button
// starts that game in the new release.
test('a new release found during a hand: the hand plays on, the next game is the new release', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'blackjack-release-'));
  await cp(WEB_DIR, folder, { recursive: true });
  const g = await opened(folder, fastClock);
  try {
    await g.page.evaluate(() => {
      window.__old = true;  // gone with this page
      window.__speed(20);  // the game's pauses; real time again before the update is taken
    });
    for (const k of ['k', '1', 'Enter']) await g.page.keyboard.press(k);
    await until(g.page, ['line'], 4);
    for (const k of ['1', 'Enter']) await g.page.keyboard.press(k);
    await until(g.page, ['line'], 6);  // bet 100: the hand is dealt, its menu waits
    await newRelease(folder, '1.99.0');
    await g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await g.page.waitForSelector('#update:not([hidden])', { visible: true, timeout: 20000 });
    assert.match(await g.page.$eval('#update', (u) => u.textContent), /llegará al empezar la próxima partida/);
    // Stand, no more games, the final score and the credits: all in the page the hand began in.
    for (const [keys, waits] of [[['2', 'Enter'], 8], [['2', 'Enter'], 10], [['x'], 11]]) {
      for (const k of keys) await g.page.keyboard.press(k);
      await until(g.page, ['key', 'line'], waits);
      assert.deepEqual(await g.page.evaluate(() => [window.__old, document.querySelector('meta[name="release"]')]),
        [true, null], `the old release at wait ${waits}`);
    }
    await g.page.keyboard.press('y');
    await until(g.page, ['over']);
    await g.page.evaluate(() => window.__speed(1));
    assert.equal(await g.page.evaluate(() => window.__old), true, 'the game ends in the old release');
    await g.page.click('#again');
    await g.page.waitForFunction(() => document.querySelector('meta[name="release"][content="1.99.0"]'), { timeout: 20000 });
    await started(g.page);
    await controlled(g.page);
    assert.equal((await state(g.page)).waits <= 1, true, 'a game from its start');
    assert.equal(await g.page.$eval('#update', (u) => u.hidden), true, 'no notice in the new release');
    assert.deepEqual(g.errors, []);
  } finally {
    await g.browser.close();
    await g.server.close();
    await rm(folder, { recursive: true, force: true });
  }
});

// Where in the page (the module and its script inside) some bytes go wrong: in the module,
// or in its script. The worker keeps it under two names, both damaged; the address loaded
// is the folder's.
const PARTS = { module: (html) => html.indexOf('wasm:"') + 2000, script: (html) => html.indexOf('var Module') };

// Runs in the page: the cached copies of the page damaged at `at` (a function of its text).
async function damage(at) {
  const [name] = await caches.keys();
  const cache = await caches.open(name);
  for (const file of ['./', 'index.html']) {
    const kept = await cache.match(file, { ignoreVary: true });
    if (!kept) continue;  // dropped already, damaged before
    const html = await kept.text();
    const i = (0, eval)(at)(html);  // eslint-disable-line no-eval
    await cache.put(file, new Response(html.slice(0, i) + '})]>!@#$' + html.slice(i + 8), { headers: kept.headers }));
  }
}
const cachedDigest = (page, file) => page.evaluate(async (f) => {
  const [name] = await caches.keys();
  const kept = await (await caches.open(name)).match(f, { ignoreVary: true });
  if (!kept) return null;
  return [...new Uint8Array(await crypto.subtle.digest('SHA-256', await kept.arrayBuffer()))]
    .map((b) => b.toString(16).padStart(2, '0')).join('');
}, file);

test('a damaged file in the cache: fetched again online, a plain notice offline', async () => {
  const g = await opened(WEB_DIR);
  try {
    const good = createHash('sha256').update(await readFile(join(WEB_DIR, 'index.html'))).digest('hex');
    for (const [part, at] of Object.entries(PARTS)) {
      await g.page.evaluate(damage, `${at}`);
      assert.notEqual(await cachedDigest(g.page, 'index.html'), good, `${part} damaged`);
      await g.page.reload();
      await started(g.page);
      assert.equal(await cachedDigest(g.page, './'), good, `${part}: the page kept again as it should be`);
    }
    await g.server.close();
    for (const [file, at] of Object.entries(PARTS)) {
      await g.page.evaluate(damage, `${at}`);
      await g.page.reload();
      const notice = await g.page.waitForSelector('#notice:not([hidden])', { visible: true, timeout: 20000 });
      const shown = await notice.evaluate((n) => ({ text: n.textContent, box: n.getBoundingClientRect().toJSON() }));
      assert.match(shown.text, /sin conexión.*Conéctate a Internet y vuelve a cargar la página/, file);
      assert.equal(await g.page.evaluate(() => document.documentElement.lang), 'es');
      assert.ok(shown.box.width > 200 && shown.box.top >= 0 && shown.box.bottom <= 768, `${file}: ${JSON.stringify(shown.box)}`);
    }
    g.page.removeAllListeners('pageerror');
  } finally {
    await g.browser.close();
    await g.server.close();
  }
});

// A module that does not compile, on the first load only or on every one.
function failingModule(always) {
  if (!always && sessionStorage.getItem('test.failed')) return;
  sessionStorage.setItem('test.failed', '1');
  const fail = () => Promise.reject(new WebAssembly.CompileError('prueba'));
  WebAssembly.instantiateStreaming = fail;
  WebAssembly.instantiate = fail;
}

test('a module that fails to start: one reload by itself, then a notice that says what to do', async () => {
  for (const always of [false, true]) {
    const server = await serve(WEB_DIR), browser = await launch(), page = await browser.newPage();
    try {
      let loads = 0;
      page.on('load', () => loads++);
      await page.evaluateOnNewDocument(failingModule, always);
      await page.goto(server.url);
      if (!always) {
        await started(page);
        assert.equal(loads, 2, 'loaded once more');
        continue;
      }
      const notice = await page.waitForSelector('#notice:not([hidden])', { visible: true, timeout: 20000 });
      assert.match(await notice.evaluate((n) => n.textContent), /prueba.*si falla otra vez, borra los datos de este sitio/);
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(loads, 2, 'loaded once more, and no more');
    } finally {
      await browser.close();
      await server.close();
    }
  }
});
