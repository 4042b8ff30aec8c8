// SPDX-License-Identifier: MIT
// What the page's two files are made of, minified: markup and style with their blanks and
// comments gone, scripts by terser (Debian's node-terser), modules deflated by zopfli
// (Debian's zopfli) as base64, which the transport's compression takes back to about the
// deflated size and the page inflates with the browser's DecompressionStream.
import { readFileSync, unlinkSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { inflateRawSync } from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { minify } = require('terser');

export function fail(message) {
  console.error(message);
  process.exit(1);
}

// Each rewrite must find what it rewrites: a newer emscripten or a changed page fails here,
// never in the player's browser.
export function replaceOnce(text, from, to, what) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + 1) >= 0) fail(`${what}: expected exactly one ${JSON.stringify(from)}`);
  return text.slice(0, at) + to + text.slice(at + from.length);
}

// The style: no comments, no blanks around its punctuation (the blanks inside calc() and
// between selectors stay).
function style(css) {
  return css.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\s+/g, ' ')
    .replace(/\s*([{};,>])\s*/g, '$1').replace(/:\s+/g, ':').replace(/;}/g, '}').trim();
}

export function markup(html) {
  return html.replace(/<!--[\s\S]*?-->\n?/g, '')
    .replace(/<style>([\s\S]*?)<\/style>/g, (_, css) => `<style>${style(css)}</style>`)
    .replace(/>\s+</g, '><').replace(/\s*\n\s*/g, ' ').trim();
}

// Zopfli finds a deflate stream some 6% shorter than zlib's best. It reads a file, not a
// pipe: `bytes` go to `scratch` for it.
export function deflated(bytes, scratch) {
  writeFileSync(scratch, bytes);
  const packed = execFileSync('zopfli', ['--deflate', '--i100', '-c', scratch], { maxBuffer: 16 << 20 });
  unlinkSync(scratch);
  if (!inflateRawSync(packed).equals(bytes)) fail(`zopfli's stream does not inflate to the module`);
  return packed.toString('base64');
}

// `reserved`: the names that stay reachable from outside (the tests and the benchmark);
// `toplevel`: whether the script's own top-level names may be shortened (not where another
// script calls them).
export async function script(code, { reserved = [], toplevel = true } = {}) {
  const minified = await minify(code, {
    ecma: 2020, toplevel, compress: { passes: 3, unsafe_arrows: true, pure_getters: true }, mangle: { reserved },
  });
  if (minified.error) throw minified.error;
  if (/<\/script/i.test(minified.code)) fail('the script holds "</script"');
  return minified.code;
}
