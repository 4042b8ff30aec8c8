// SPDX-License-Identifier: MIT
// The page's service worker (built into sw.js): keeps the files of one release in a cache of
// its own, so that the page plays offline, and serves the page from that cache alone, so that
// no page ever mixes the files of two releases.
'use strict';

// Filled in by the build (tools/service_worker.py): the release (the version, and a digest
// of the files, so that two builds of one version never share a cache), and each file with
// the digest it must have.
const RELEASE = '@RELEASE@';
const FILES = '@FILES@';

// Caches belong to the whole site: the scope in the name keeps apart two copies of the game
// in two folders of one site.
const PREFIX = `blackjack ${self.registration.scope} `;
const CACHE = PREFIX + RELEASE;

// Each file is fetched past the browser's HTTP cache and checked against its digest, so the
// cache holds exactly this release; a host caught between two releases fails the install,
// and the release before stays in use.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.entries(FILES).map(
    async ([path, integrity]) => {
      const response = await fetch(new Request(path, { cache: 'reload', integrity }));
      if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
      await cache.put(path, response);
    }))).catch(async (e) => {
    await caches.delete(CACHE);
    throw e;
  }));
});

// A new release takes over only once no page of the one before is open (the browser's own
// order, no skipWaiting): a page keeps to the files it started with. Then the caches of the
// releases before go, and a page that opened without a worker (the first visit) is taken in.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The release's own files from its cache (the page's address with any query), anything else
// from the network. The cache's entries ignore Vary: the host's compressed copies are the
// same files.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate', ignoreVary: true }))
    .then((hit) => hit || fetch(request)));
});
