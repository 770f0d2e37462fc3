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

// The browser: the same lines through the page's script call. A round of
// one long wait paints the canvas once; a round of one wait a frame paints
// every frame, as the page's animation frames do.
async function browserFrameMs(browser, url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 1000 } });
  const game = await WebGame.open(context, url);
  await game.wait(3000);
  await game.script(tapLine(await game.state(), 'Play Game'));
  await game.wait(500);
  await game.script(tapLine(await game.state(), 'New Easy Game'));
  await game.wait(5000);
  const rounds = (perFrame) => game.page.evaluate(([ms, frames, rounds, perFrame]) => {
    const times = [];
    for (let round = 0; round < rounds; ++round) {
      const start = performance.now();
      if (perFrame) {
        for (let i = 0; i < frames; ++i) Module.ccall('meadowlex_web_script', 'string', ['string'], [`wait ${ms / frames}`]);
      } else {
        Module.ccall('meadowlex_web_script', 'string', ['string'], [`wait ${ms}`]);
      }
      times.push(performance.now() - start);
    }
    return Math.min(...times) / frames;
  }, [PLAY_MS, FRAMES, ROUNDS, perFrame]);
  const frameOnly = await rounds(false);
  const painted = await rounds(true);
  const state = await game.state();
  await context.close();
  return { ms: frameOnly, painted, screen: state.screen, board: state.board.join('') };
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
await browser.close();
await server.close();
console.log(`play frame, native:  ${(native.ms * 1000).toFixed(1)} us (${native.screen}, board ${native.board})`);
console.log(`play frame, browser: ${(web.ms * 1000).toFixed(1)} us (${web.screen}, board ${web.board})`);
console.log(`  painted on the canvas every frame: ${(web.painted * 1000).toFixed(1)} us`);
console.log(`browser / native:    ${(web.ms / native.ms).toFixed(2)} (${(web.painted / native.ms).toFixed(2)} painting every frame)`);
