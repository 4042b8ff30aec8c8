// SPDX-License-Identifier: MIT
// The page as an installed game: its manifest as Chromium reads it and no reason left why it
// could not be installed, the service worker that takes it in on the first visit, and the
// game loaded and played again with the server gone. Where no service worker can run, the
// page plays just the same. In real time: a service worker keeps no virtual clock.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expected, Game, requireBuild } from './lib/game.mjs';

requireBuild();

// The loading screen's key, then "1" Enter at the start menu: the bet prompt (the "1" after
// it makes that prompt a wait of the script's own).
const SCRIPT = 'k1\\n1';

let game, want;
before(async () => {
  want = expected(SCRIPT);
  game = await Game.open({ virtualTime: false });
});
after(() => game?.close());

// Plays up to the bet prompt, checking the screen at each wait.
async function playToTheBet(g, label) {
  const keys = ['k', '1', 'Enter'];
  for (const [i, k] of [...keys, null].entries()) {
    await g.until(['key', 'line'], i + 1, 20000);
    const bad = await g.differences(want.waits[i], want.font, want.palette);
    assert.deepEqual(bad.slice(0, 8), [], `${label}: at wait ${i}, ${bad.length} cells differ`);
    if (k) await g.key(k);
  }
}

test('the manifest, and nothing that keeps the page from being installed', async () => {
  await game.until(['key'], 1, 20000);
  // The worker is part of what Chromium asks of an installable page.
  await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
  const manifest = await game.cdp.send('Page.getAppManifest');
  assert.equal(manifest.url, `${game.server.url}manifest.webmanifest`);
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'Black Jack');
  assert.equal(data.lang, 'es');
  assert.equal(data.orientation, 'landscape');
  assert.ok(['fullscreen', 'standalone'].includes(data.display), data.display);
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
    const icon = data.icons.find((i) => i.sizes === size && i.purpose === purpose);
    assert.ok(icon, `no ${purpose} icon of ${size}`);
    const png = await game.page.evaluate(async (src) => {
      const image = await createImageBitmap(await (await fetch(src)).blob());
      return [image.width, image.height].join('x');
    }, icon.src);
    assert.equal(png, size, `${icon.src} is ${png}`);
  }
  const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
});

test('with the server gone, the page loads from the worker\'s cache and plays', async () => {
  await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
  const caches = await game.page.evaluate(async () => {
    const names = await window.caches.keys();
    return Promise.all(names.map(async (n) => [n, (await (await window.caches.open(n)).keys()).length]));
  });
  assert.equal(caches.length, 1, `caches ${JSON.stringify(caches)}`);
  assert.match(caches[0][0], /^blackjack http:\/\/127\.0\.0\.1:\d+\/ 1\.\d+\.\d+-[0-9a-f]{12}$/);
  await game.server.close();
  const asked = game.server.requests.length;
  await game.page.reload();
  await playToTheBet(game, 'offline');
  assert.equal(game.server.requests.length, asked, 'nothing reached the server');
  assert.deepEqual(game.errors, []);
});

// What the page meets where service workers are missing: an old browser (none at all), or
// one that has them but refuses this page (a private window, a page from the disk).
const NO_WORKER = {
  'none at all': () => { delete Navigator.prototype.serviceWorker; },
  'refused': () => {
    Object.defineProperty(Navigator.prototype, 'serviceWorker', {
      get() { return { register: () => Promise.reject(new DOMException('refused', 'SecurityError')) }; },
    });
  },
  'unreachable': () => {
    Object.defineProperty(Navigator.prototype, 'serviceWorker', {
      get() { throw new DOMException('refused', 'SecurityError'); },
    });
  },
};
for (const [name, hooks] of Object.entries(NO_WORKER)) {
  test(`no service worker (${name}): the page plays all the same`, async () => {
    const g = await Game.open({ virtualTime: false, hooks: `(${hooks})()` });
    try {
      await playToTheBet(g, name);
      assert.deepEqual(g.errors, []);
      assert.ok(!g.server.requests.includes('/sw.js'), 'no worker fetched');
    } finally {
      await g.close();
    }
  });
}
