// SPDX-License-Identifier: MIT
// A static file server on 127.0.0.1 for one folder (the page's build), on a free port. Where
// a file has compressed copies beside it (NAME.br, NAME.gz) and the client accepts their
// encoding, it sends the smallest of those, as a static host set up for them does.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings the Accept-Encoding header allows (a q of 0 refuses one; "*" stands for any
// not named).
export function accepted(header = '') {
  const q = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const weight = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    q.set(name, weight === undefined ? 1 : Number(weight.slice(2)) || 0);
  }
  return new Set(ENCODINGS.map(([name]) => name)
    .filter((name) => (q.has(name) ? q.get(name) : q.get('*') ?? 0) > 0));
}

async function readOrNull(path) {
  try {
    return await readFile(path);
  } catch {
    return null;
  }
}

// Serves `root`; resolves to { url, close, requests, sent }: `requests` lists every path asked
// for, `sent` every file sent as { path, encoding }.
export function serve(root, port = 0) {
  const requests = [], sent = [];
  const server = createServer(async (req, res) => {
    // A path that does not decode (GET /%) is the client's error; the server serves on.
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad request\n');
      return;
    }
    requests.push(path);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== normalize(root) && !file.startsWith(normalize(root) + sep)) {
      res.writeHead(403).end();
      return;
    }
    const body = await readOrNull(file);
    if (body === null) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache' };
    const copies = (await Promise.all(ENCODINGS.map(async ([name, suffix]) =>
      ({ name, data: await readOrNull(file + suffix) })))).filter((c) => c.data);
    let chosen = { name: null, data: body };
    if (copies.length) {
      // A cache between must keep the copies apart by what each client accepts.
      headers.Vary = 'Accept-Encoding';
      const allowed = accepted(req.headers['accept-encoding']);
      for (const c of copies) if (allowed.has(c.name) && c.data.length < chosen.data.length) chosen = c;
    }
    if (chosen.name) headers['Content-Encoding'] = chosen.name;
    headers['Content-Length'] = chosen.data.length;
    sent.push({ path, encoding: chosen.name });
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : chosen.data);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({
        url, requests, sent,
        // Open connections too, so that the page finds the server gone at once.
        close: () => new Promise((r) => {
          server.close(r);
          server.closeAllConnections();
        }),
      });
    });
  });
}
