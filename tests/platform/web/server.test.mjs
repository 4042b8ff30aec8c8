// SPDX-License-Identifier: MIT
// The page's local server (make web-play, and the browser tests): a file's compressed copy
// where the client accepts its encoding, the smallest of those, with the file's own type and
// Vary; the file itself otherwise; nothing outside its folder; a request it cannot read
// answered with 400, and the next served as ever, here and in make web-play's server.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { spawn } from 'node:child_process';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { accepted, serve } from './lib/server.mjs';

const BODY = Buffer.from('WebAssembly '.repeat(200));
let folder, server;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'blackjack-serve-'));
  await writeFile(join(folder, 'game.wasm'), BODY);
  await writeFile(join(folder, 'game.wasm.gz'), gzipSync(BODY, { level: 9 }));
  await writeFile(join(folder, 'game.wasm.br'), brotliCompressSync(BODY));
  await writeFile(join(folder, 'only.wasm'), BODY);
  await writeFile(join(folder, 'only.wasm.gz'), gzipSync(BODY, { level: 9 }));
  await writeFile(join(folder, 'plain.txt'), 'plain\n');
  server = await serve(folder);
});
after(async () => {
  await server?.close();
  await rm(folder, { recursive: true, force: true });
});

function get(path, encoding, url = server.url) {
  return new Promise((resolve, reject) => {
    const headers = encoding === undefined ? {} : { 'Accept-Encoding': encoding };
    const { hostname, port } = new URL(url);
    request({ hostname, port, path, headers }, (res) => {  // the path as it is, not resolved
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject).end();
  });
}
const DECODE = { br: brotliDecompressSync, gzip: gunzipSync };

test('the Accept-Encoding header read as HTTP has it', () => {
  const cases = [
    ['gzip, deflate, br, zstd', ['br', 'gzip']],
    ['gzip', ['gzip']],
    ['BR;q=0.5', ['br']],
    ['br;q=0, gzip;q=1.0', ['gzip']],
    ['*', ['br', 'gzip']],
    ['*, gzip;q=0', ['br']],
    ['identity', []],
    ['', []],
    [undefined, []],
  ];
  for (const [header, want] of cases) assert.deepEqual([...accepted(header)].sort(), want, `${header}`);
});

test('each client gets what it accepts: the smallest copy it can take, else the file', async () => {
  const cases = [
    ['/game.wasm', 'gzip, deflate, br', 'br'],
    ['/game.wasm', 'gzip', 'gzip'],
    ['/game.wasm', 'br;q=0, gzip', 'gzip'],
    ['/game.wasm', 'identity', undefined],
    ['/game.wasm', undefined, undefined],
    ['/only.wasm', 'br, gzip', 'gzip'],
    ['/only.wasm', 'br', undefined],
  ];
  for (const [path, accepts, encoding] of cases) {
    const label = `${path} with Accept-Encoding ${accepts}`;
    const got = await get(path, accepts);
    assert.equal(got.status, 200, label);
    assert.equal(got.headers['content-encoding'], encoding, label);
    assert.equal(got.headers['content-type'], 'application/wasm', label);
    assert.equal(got.headers.vary, 'Accept-Encoding', label);
    assert.equal(Number(got.headers['content-length']), got.body.length, label);
    assert.ok((encoding ? DECODE[encoding](got.body) : got.body).equals(BODY), `${label}: the body`);
  }
});

test('a file with no copies as it is, no Vary; nothing outside the folder or missing', async () => {
  const plain = await get('/plain.txt', 'br, gzip');
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.headers.vary, undefined);
  assert.equal(plain.body.toString(), 'plain\n');
  assert.equal((await get('/..%2f..%2fetc%2fpasswd', 'br')).status, 403);
  assert.equal((await get('/missing.js', 'br')).status, 404);
});

// Paths that do not decode: each gets 400, and the server goes on.
const MALFORMED = ['/%', '/%zz', '/game%E0%A4%A.wasm'];

test('a malformed request gets 400, and the server serves on', async () => {
  for (const path of MALFORMED) {
    assert.equal((await get(path, 'br')).status, 400, path);
    assert.equal((await get('/plain.txt')).status, 200, `after ${path}`);
  }
});

test('make web-play\'s server answers a malformed request with 400 and serves on', async () => {
  const tool = new URL('../../../tools/web_serve.mjs', import.meta.url).pathname;
  const child = spawn(process.execPath, [tool, folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const url = await new Promise((resolve, reject) => {
      child.stdout.on('data', (d) => {
        const m = /http:\/\/[^ ]+\//.exec(d.toString());
        if (m) resolve(m[0]);
      });
      child.on('exit', (code) => reject(new Error(`web_serve ended with ${code}`)));
    });
    for (const path of MALFORMED) {
      assert.equal((await get(path, 'br', url)).status, 400, path);
      assert.equal((await get('/plain.txt', undefined, url)).status, 200, `after ${path}`);
    }
  } finally {
    child.kill('SIGINT');
  }
});
