#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page as one file: index.html with the page's script and the module inside, so that
// the first response brings everything the first frame needs (on a slow link each more
// request is a round trip more). The sources stay readable; here they are minified: the
// script by terser (Debian's node-terser), the markup and the style by collapsing their
// blanks and dropping their comments. The module goes in deflated (by zopfli) and as base64
// (which the transport's compression takes back to about the deflated size), as Module.wasm;
// page.js inflates it with the browser's DecompressionStream while it compiles, and gives it
// its imports itself: there is no other script.
//
// usage: page_bundle.mjs INDEX.html PAGE.js MODULE.wasm OUT.html
import { readFileSync, unlinkSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { inflateRawSync } from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { minify } = require('terser');

const [html, js, wasm, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: page_bundle.mjs INDEX.html PAGE.js MODULE.wasm OUT.html');
  process.exit(2);
}

// Each rewrite must find what it rewrites: a changed page fails here, never in the player's
// browser.
function replaceOnce(text, from, to, what) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + 1) >= 0) {
    console.error(`page_bundle: ${what}: expected exactly one ${JSON.stringify(from)}`);
    process.exit(1);
  }
  return text.slice(0, at) + to + text.slice(at + from.length);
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
  console.error('page_bundle: the module exports nothing');
  process.exit(1);
}

let script = readFileSync(js, 'utf8');
// The module's exports get names of a letter or two, and page.js's uses of them (each as
// `wasm.NAME`) the same: their names would otherwise be in the page twice. page.js may ask
// the module only for what it exports (the build keeps only what page.js is known to use).
const { bytes: module, renamed } = shortExports(readFileSync(wasm));
script = script.replace(/\bwasm\.(\w+)/g, (_, name) => {
  if (!renamed.has(name)) {
    console.error(`page_bundle: page.js uses the module's ${name}, which the module does not export`);
    process.exit(1);
  }
  return `wasm.${renamed.get(name)}`;
});
// The module may ask only for the page's calls, each by a name page.js gives (as a method or
// a property of the object it hands over): anything else (WASI's, emscripten's JavaScript)
// would fail at the player's instantiation.
const compiled = new WebAssembly.Module(module);  // which checks the new export section too
for (const { module: from, name } of WebAssembly.Module.imports(compiled)) {
  if (from !== 'page' || !new RegExp(`\\b${name}(\\(|:| *=|,)`).test(script)) {
    console.error(`page_bundle: the module imports ${from}.${name}, which page.js does not give`);
    process.exit(1);
  }
}
// Zopfli (Debian's zopfli) finds a deflate stream some 6% shorter than zlib's best.
// (It reads a file, not a pipe: the module as renamed goes beside the page for it.)
writeFileSync(`${out}.wasm`, module);
const packed = execFileSync('zopfli', ['--deflate', '--i100', '-c', `${out}.wasm`], { maxBuffer: 16 << 20 });
unlinkSync(`${out}.wasm`);
if (!inflateRawSync(packed).equals(module)) {
  console.error('page_bundle: zopfli\'s stream does not inflate to the module');
  process.exit(1);
}
script = `var Module={wasm:"${packed.toString('base64')}"};${script}`;
const minified = await minify(script, {
  ecma: 2020, toplevel: true, compress: { passes: 3, unsafe_arrows: true, pure_getters: true },
  // The page's own object stays reachable from outside (the tests and the benchmark).
  mangle: { reserved: ['Module'] },
});
if (minified.error) throw minified.error;
script = minified.code;
if (/<\/script/i.test(script)) {
  console.error('page_bundle: the script holds "</script"');
  process.exit(1);
}

// The style: no comments, no blanks around its punctuation (the blanks inside calc() and
// between selectors stay).
function style(css) {
  return css.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\s+/g, ' ')
    .replace(/\s*([{};,>])\s*/g, '$1').replace(/:\s+/g, ':').replace(/;}/g, '}').trim();
}

let page = readFileSync(html, 'utf8');
page = page.replace(/<!--[\s\S]*?-->\n?/g, '');
page = page.replace(/<style>([\s\S]*?)<\/style>/, (_, css) => `<style>${style(css)}</style>`);
page = page.replace(/>\s+</g, '><').replace(/\s*\n\s*/g, ' ').trim();
page = replaceOnce(page, '<script src="page.js"></script>', `<script>${script}</script>`, 'the module\'s script');
writeFileSync(out, page + '\n');
