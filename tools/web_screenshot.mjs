#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Writes docs/web.png: the page in headless Chromium at 1024x768 with a hand on the table.
import { Game } from '../tests/platform/web/lib/game.mjs';

const [out = 'docs/web.png'] = process.argv.slice(2);
const g = await Game.open();
for (const [i, k] of ['k', '1', 'Enter', '1', 'Enter'].entries()) {
  await g.until(['key', 'line'], i + 1);
  await g.key(k);
}
await g.until(['line'], 6);
await g.advance(100);  // the cursor in its shown phase
await g.page.screenshot({ path: out });
await g.close();
