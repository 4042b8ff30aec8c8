#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The rest of the page as one script, rest.js, which the page fetches after the game's first
// frame: rest.html's markup and the reader's module, deflated, inside it.
//
// usage: rest_bundle.mjs REST.js REST.html READER.wasm OUT.js
import { readFileSync, writeFileSync } from 'node:fs';
import { deflated, markup, replaceOnce, script } from './bundle_parts.mjs';

const [js, html, wasm, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: rest_bundle.mjs REST.js REST.html READER.wasm OUT.js');
  process.exit(2);
}
let code = readFileSync(js, 'utf8');
code = replaceOnce(code, 'parts.innerHTML = MARKUP;', `parts.innerHTML = ${JSON.stringify(markup(readFileSync(html, 'utf8')))};`,
  'rest_bundle: the markup');
code = replaceOnce(code, 'inflated(READER)', `inflated("${deflated(readFileSync(wasm), `${out}.wasm`)}")`, 'rest_bundle: the reader');
writeFileSync(out, await script(code) + '\n');
