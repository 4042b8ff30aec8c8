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

// A file of the release fetched past the browser's HTTP cache and checked against its digest
// (a copy that does not match fails the fetch), and kept in the release's cache if the host
// had it; the response is returned either way, for the caller to judge.
async function fetchKept(cache, address, integrity) {
  const response = await fetch(new Request(address, { cache: 'reload', integrity }));
  if (response.ok) await cache.put(address, response.clone());
  return response;
}

// Each file fetched and kept so, the cache holds exactly this release; a host caught between
// two releases fails the install, and the release before stays in use.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.entries(FILES).map(
    async ([path, integrity]) => {
      const response = await fetchKept(cache, path, integrity);
      if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
    }))).catch(async (e) => {
    await caches.delete(CACHE);
    throw e;
  }));
});

// A new release takes over when a page of the game lets it (the page's update notice, or a
// game about to start), or else once no page of the one before is open: a game under way
// keeps to the files it started with. Then the caches of the releases before go, and a page
// that opened without a worker (the first visit) is taken in.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') event.waitUntil(self.skipWaiting());
});
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Each file of the release by its address, with the digest it must have.
const DIGESTS = new Map(Object.entries(FILES).map(([path, integrity]) =>
  [new URL(path, self.registration.scope).href, integrity]));

// The digest as the build writes it (tools/service_worker.py): SHA-384, in base64.
async function digestOf(response) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-384', await response.clone().arrayBuffer()));
  return `sha384-${btoa(String.fromCharCode(...hash))}`;
}

// The release's own files from its cache (any query of theirs aside: the page's address with
// one, rest.js with its digest), anything else from the network. Each file served is checked
// against its digest first: a copy that does not match (damaged on the disk, or by hand) is
// dropped and fetched again, past the HTTP cache and checked, and kept once more; without a
// network the request fails, and the page says so. The cache's entries ignore Vary: the host's compressed copies are the same files.
async function serve(request) {
  const url = new URL(request.url);
  url.search = '';
  const integrity = DIGESTS.get(url.href);
  if (!integrity) return fetch(request);
  const cache = await caches.open(CACHE);
  const hit = await cache.match(url.href, { ignoreVary: true });
  if (hit && await digestOf(hit) === integrity) return hit;
  if (hit) await cache.delete(url.href, { ignoreVary: true });
  try {
    return await fetchKept(cache, url.href, integrity);
  } catch (e) {
    // The page itself, damaged and out of reach: a page that says so, not the browser's.
    if (request.mode !== 'navigate') throw e;
    return new Response(`<!doctype html><html lang="es"><meta charset="utf-8"><title>BLACK JACK</title>
<body style="background:#000;color:#fff;font:18px system-ui,sans-serif;margin:2em">
<p id="notice" role="alert">No se pudo cargar el juego sin conexión (la copia guardada está dañada). Conéctate a Internet y vuelve a cargar la página.</p>`,
    { headers: { 'Content-Type': 'text/html; charset=utf-8' } });
  }
}
self.addEventListener('fetch', (event) => {
  if (event.request.method === 'GET') event.respondWith(serve(event.request));
});
