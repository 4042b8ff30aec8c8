#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Serves a folder (the browser edition's build-web/) on 127.0.0.1 until interrupted.
import { serve } from '../tests/platform/web/lib/server.mjs';

const [root = 'build-web', port = '8000'] = process.argv.slice(2);
const server = await serve(root, Number(port)).catch((e) => {
  console.error(`web_serve: ${e.message}`);
  process.exit(1);
});
console.log(`Black Jack en ${server.url} (Ctrl-C para terminar)`);
process.on('SIGINT', () => server.close().then(() => process.exit(0)));
