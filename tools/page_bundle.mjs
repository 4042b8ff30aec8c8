#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page as one file: index.html with the page's script and the module inside, so that
// the first response brings everything the first frame needs (on a slow link each more
// request is a round trip more). The sources stay readable; here they are minified: the
// script by terser (Debian's node-terser), the markup and the style by collapsing their
// blanks and dropping their comments (tools/bundle_parts.mjs, which rest.js is made of too).
// The module goes in deflated (by zopfli) and as base64
// (which the transport's compression takes back to about the deflated size), as Module.wasm;
// page.js inflates it with the browser's DecompressionStream while it compiles, and gives it
// its imports itself: there is no other script.
//
// usage: page_bundle.mjs INDEX.html PAGE.js MODULE.wasm REST.js OUT.html
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { deflated, fail, markup, replaceOnce, script as minified } from './bundle_parts.mjs';

const [html, js, wasm, rest, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: page_bundle.mjs INDEX.html PAGE.js MODULE.wasm REST.js OUT.html');
  process.exit(2);
}

// The module with its export section written anew, each export named by its place (a, b,
// ... z, A, ... Z, aa, ...), and the old names' new ones.
function shortExports(bytes) {
  const uleb = (at) => {
    let value = 0, shift = 0, b;
    do {
      b = bytes[at++];
      value += (b & 0x7F) * 2 ** shift;
      shift += 7;
    } while (b & 0x80);
    return [value, at];
  };
  const leb = (n) => {
    const out = [];
    do {
      out.push((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
      n = Math.floor(n / 128);
    } while (n);
    return out;
  };
  const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
  const short = (i) => (i < letters.length ? '' : short(Math.floor(i / letters.length) - 1)) + letters[i % letters.length];
  const renamed = new Map();
  for (let at = 8; at < bytes.length;) {
    const [size, body] = uleb(at + 1);
    if (bytes[at] === 7) {
      let [count, p] = uleb(body);
      const section = leb(count);
      for (let i = 0; i < count; i++) {
        const [length, name] = uleb(p);
        const [, after] = uleb(name + length + 1);  // past the kind and the index
        renamed.set(Buffer.from(bytes.subarray(name, name + length)).toString(), short(i));
        section.push(short(i).length, ...Buffer.from(short(i)), ...bytes.subarray(name + length, after));
        p = after;
      }
      const written = Buffer.from([7, ...leb(section.length), ...section]);
      return { bytes: Buffer.concat([bytes.subarray(0, at), written, bytes.subarray(body + size)]), renamed };
    }
    at = body + size;
  }
  fail('page_bundle: the module exports nothing');
}

let script = readFileSync(js, 'utf8');
// The rest of the page by an address of its own release: its digest as the query.
const restDigest = createHash('sha256').update(readFileSync(rest)).digest('hex').slice(0, 12);
script = replaceOnce(script, "src: 'rest.js'", `src: 'rest.js?${restDigest}'`, 'page_bundle: the rest\'s address');
// The module's exports get names of a letter or two, and page.js's uses of them (each as
// `wasm.NAME`) the same: their names would otherwise be in the page twice. page.js may ask
// the module only for what it exports (the build keeps only what page.js is known to use).
const { bytes: module, renamed } = shortExports(readFileSync(wasm));
script = script.replace(/\bwasm\.(\w+)/g, (_, name) => {
  if (!renamed.has(name)) fail(`page_bundle: page.js uses the module's ${name}, which the module does not export`);
  return `wasm.${renamed.get(name)}`;
});
// The module may ask only for the page's calls, each by a name page.js gives (as a method or
// a property of the object it hands over): anything else (WASI's, emscripten's JavaScript)
// would fail at the player's instantiation.
const compiled = new WebAssembly.Module(module);  // which checks the new export section too
for (const { module: from, name } of WebAssembly.Module.imports(compiled)) {
  if (from !== 'page' || !new RegExp(`\\b${name}(\\(|:| *=|,)`).test(script))
    fail(`page_bundle: the module imports ${from}.${name}, which page.js does not give`);
}
script = await minified(`var Module={wasm:"${deflated(module, `${out}.wasm`)}"};${script}`, { reserved: ['Module'] });

// The page's markup and style minified, and its own script before the module's (what says
// why a game did not load) minified as well; its names stay, for page.js calls it.
let page = markup(readFileSync(html, 'utf8'));
const own = page.match(/<script>([\s\S]*?)<\/script>/);
if (!own) fail('page_bundle: index.html has no script of its own');
page = replaceOnce(page, own[0], `<script>${await minified(own[1], { toplevel: false })}</script>`, 'page_bundle: the page\'s script');
page = replaceOnce(page, '<script src="page.js"></script>', `<script>${script}</script>`, 'page_bundle: the module\'s script');
writeFileSync(out, page + '\n');
