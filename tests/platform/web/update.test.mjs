// SPDX-License-Identifier: MIT
// The installed page over time, in real time (a service worker keeps no virtual clock): a new
// release found while a game is under way is offered by a notice and taken at once from it,
// then plays offline; a damaged file in the worker's cache is
// fetched again where there is a network and said plainly where there is none; a module that
// fails to start has the page load once more by itself, then say what to do.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, rm, unlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { launch } from './lib/browser.mjs';
import { requireBuild, WEB_DIR } from './lib/game.mjs';
import { serve } from './lib/server.mjs';

requireBuild();

const state = (page) => page.evaluate(() => window.blackjack && { ...window.blackjack }).catch(() => null);
async function until(page, states, waits = 0) {
  await page.waitForFunction((s, w) => window.blackjack && s.includes(window.blackjack.state) && window.blackjack.waits >= w,
    { timeout: 20000, polling: 20 }, states, waits);
}
// The game's first frame is on the page: it runs.
const started = (page) => page.waitForFunction(() => window.blackjack?.firstFrameAt != null, { timeout: 20000, polling: 20 });
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
const release = (page) => page.evaluate(() => document.querySelector('meta[name="release"]')?.content ?? 'first');
const cacheNames = (page) => page.evaluate(() => caches.keys());

async function opened(folder) {
  const server = await serve(folder), browser = await launch(), page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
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

test('a new release: offered while a game goes on, taken from the notice, then offline', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'blackjack-release-'));
  await cp(WEB_DIR, folder, { recursive: true });
  const g = await opened(folder);
  try {
    for (const k of ['k', '1', 'Enter']) await g.page.keyboard.press(k);
    await until(g.page, ['line'], 4);  // the bet: a game under way
    // Taken from the notice (a reload also takes it, by itself, but Chromium now and then
    // holds a worker back that is asked to take over as the page has just loaded: then the
    // notice stays, and the game goes on).
    for (const name of ['1.99.0', '1.99.1']) {
      await newRelease(folder, name);
      // What the browser does by itself on a navigation, and the page every hour.
      await g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await g.page.waitForSelector('#update:not([hidden])', { visible: true, timeout: 20000 });
      assert.match(await g.page.$eval('#update', (u) => u.textContent), /Hay una versión nueva del juego/);
      const before = await state(g.page);
      await new Promise((r) => setTimeout(r, 300));
      assert.deepEqual([(await state(g.page)).state, (await state(g.page)).waits], [before.state, before.waits],
        `${name}: the game goes on where it was`);
      await g.page.click('#update-now');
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
