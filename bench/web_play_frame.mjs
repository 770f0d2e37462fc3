// The play frame in the browser against the native game: both run the same
// new Easy game (the virtual clocks start alike, so the level is the same)
// for rounds of 100 frames of play, and the wall time per frame of the
// fastest round is printed, with the
// browser bundle's size gzipped. Run by scripts/web-bench, never as a test.
//
//   node bench/web_play_frame.mjs   (with the settings of tests/web/web_driver.mjs)

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { NativeGame, WebGame, launchBrowser, serveFolder, setting } from '../tests/web/web_driver.mjs';

const PLAY_MS = 2300;  // 100 frames at 23 ms, a round
const FRAMES = PLAY_MS / 23;
const ROUNDS = 15;  // the fastest round counts

function tapLine(state, text) {
  const b = state.buttons.find((x) => x.text === text);
  return `tap ${b.x} ${b.y}`;
}

// Native: the headless game driven line by line. A round is a wait and the
// state that answers it, less the fastest state asked for alone.
async function nativeFrameMs() {
  const game = new NativeGame();
  const timed = async (line) => {
    const start = process.hrtime.bigint();
    if (line) game.send(line);
    await game.state();
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  game.send('wait 3000');
  game.send(tapLine(await game.state(), 'Play Game'));
  game.send('wait 500');
  game.send(tapLine(await game.state(), 'New Easy Game'));
  game.send('wait 5000');
  const rounds = [], alone = [];
  for (let round = 0; round < ROUNDS; ++round) {
    rounds.push(await timed(`wait ${PLAY_MS}`));
    alone.push(await timed(null));
  }
  const state = await game.state();
  await game.close();
  return { ms: (Math.min(...rounds) - Math.min(...alone)) / FRAMES, screen: state.screen, board: state.board.join('') };
}

async function browserFrameMs(browser, url, { drawCanvas = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 1000 } });
  const game = await WebGame.open(context, url);
  // Without the canvas's own work, what is left is the game's frame.
  if (!drawCanvas) await game.page.evaluate(() => { CanvasRenderingContext2D.prototype.putImageData = () => {}; });
  // The same lines as the native game gets, so both play the same level.
  await game.wait(3000);
  await game.script(tapLine(await game.state(), 'Play Game'));
  await game.wait(500);
  await game.script(tapLine(await game.state(), 'New Easy Game'));
  await game.wait(5000);
  const best = [];
  for (let round = 0; round < ROUNDS; ++round) {
    best.push(await game.page.evaluate((ms) => {
      const start = performance.now();
      Module.ccall('meadowlex_web_script', 'string', ['string'], [`wait ${ms}`]);
      return performance.now() - start;
    }, PLAY_MS));
  }
  const state = await game.state();
  await context.close();
  return { ms: Math.min(...best) / FRAMES, screen: state.screen, board: state.board.join('') };
}

const site = setting('MEADOWLEX_WEB_SITE');
let total = 0, gzipped = 0;
for (const name of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  gzipped += packed;
  console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(8)} bytes, ${String(packed).padStart(8)} gzipped`);
}
console.log(`${'bundle'.padEnd(16)} ${String(total).padStart(8)} bytes, ${String(gzipped).padStart(8)} gzipped`);

const server = await serveFolder(site);
const browser = await launchBrowser();
const native = await nativeFrameMs();
const web = await browserFrameMs(browser, server.url);
const webGameOnly = await browserFrameMs(browser, server.url, { drawCanvas: false });
await browser.close();
await server.close();
console.log(`play frame, native:  ${(native.ms * 1000).toFixed(1)} us (${native.screen}, board ${native.board})`);
console.log(`play frame, browser: ${(web.ms * 1000).toFixed(1)} us (${web.screen}, board ${web.board})`);
console.log(`  without putting it on the canvas: ${(webGameOnly.ms * 1000).toFixed(1)} us`);
console.log(`browser / native:    ${(web.ms / native.ms).toFixed(2)} (${(webGameOnly.ms / native.ms).toFixed(2)} without the canvas)`);
