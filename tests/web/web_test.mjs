// The browser build played in headless Chromium: the title frame against the
// native game's shot of the same frame, a game played with the mouse and the
// keyboard through to a high score that outlasts a reload and a closed tab,
// a game kept when its tab is closed, a finger as the stylus, and the real
// clock's animation frames, pacing, sound start and hidden page.
//
//   node --test web_test.mjs   (with the settings of web_driver.mjs)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { NativeGame, WebGame, launchBrowser, readPng, serveFolder, setting, toolJson } from './web_driver.mjs';

const VIEWPORT = { width: 800, height: 1000 };  // the screen fits three times
const SAVES = '/saves';
const E2E = join(dirname(fileURLToPath(import.meta.url)), '..', 'e2e');

let browser, server, scratch;

before(async () => {
  server = await serveFolder(setting('MEADOWLEX_WEB_SITE'));
  browser = await launchBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'meadowlex-web-test-'));
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A fresh browser profile's worth of storage: each context has its own.
async function freshContext(options = {}) { return browser.newContext({ viewport: VIEWPORT, ...options }); }

// A signed score table whose last three places are easy to beat, written by
// the end-to-end tests' own builder and signed by the format tool.
function lowScores() {
  const path = join(scratch, 'low-scores.ths');
  const code = 'import sys; sys.path.insert(0, sys.argv[1]); import play_through_test as t; t.TOOL = sys.argv[2]; ' +
               't.write_scores_file(sys.argv[3], [("Ada", 200000), ("Bo", 150000), ("Cy", 30), ("Di", 20), ("Ed", 10)])';
  const run = spawnSync('python3', ['-c', code, E2E, setting('MEADOWLEX_TOOL'), path], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return readFileSync(path);
}

function allFlowersInBloom(state) { return state.cells.every((c) => !c.letter || c.tap !== null); }

// From the title to a running level 1 of a new Easy game, by mouse clicks.
async function newEasyGame(game) {
  await game.clickButton('Play Game');
  await game.waitForScreen('chooseLevel');
  await game.clickButton('New Easy Game');
  const intro = await game.waitForScreen('play');
  assert.equal(intro.difficulty, 1);
  await game.wait(intro.introLeftMs + 100);
  await game.waitFor((s) => s.levelRunning === 1, 1000);
  return game.waitFor(allFlowersInBloom, 5000);
}

async function findHiddenWord(game, index, byDrag) {
  const before = await game.state();
  const word = before.hiddenWords[index];
  assert.equal(word.state, 0, word.text);
  await (byDrag ? game.dragCells(word.path) : game.clickCells(word.path));
  const found = await game.state();
  assert.ok(found.hiddenWords[index].state > 0, `${word.text} was not found ${byDrag ? 'by a drag' : 'by clicks'}`);
  assert.equal(found.hiddenRemaining, before.hiddenRemaining - 1);
  assert.deepEqual(found.selection, []);
  return found;
}

function scoreNames(bytes) {
  const scores = toolJson('dump-scores', 'scores.ths', bytes, scratch);
  assert.equal(scores.signature, 'ok');
  return scores.entries.filter((e) => e.id !== null).map((e) => e.texts[0]);
}

test('the title on the canvas is the native game\'s frame, pixel for pixel', async () => {
  const native = new NativeGame();
  native.send('wait 3000');
  native.send(`shot ${join(native.root, 'title.png')}`);
  assert.equal((await native.state()).screen, 'title');
  await native.close();
  const expected = readPng(readFileSync(join(native.root, 'title.png')));
  rmSync(native.root, { recursive: true, force: true });

  const context = await freshContext();
  const game = await WebGame.open(context, server.url);
  await game.wait(3000);
  assert.equal((await game.state()).screen, 'title');
  const shown = await game.canvasShot();
  assert.equal(shown.scale, 3);
  assert.equal(expected.width, shown.width);
  assert.equal(expected.height, shown.height);
  let differing = 0, first = null;
  for (let i = 0; i < shown.width * shown.height; ++i) {
    if (shown.pixels.compare(expected.pixels, i * 3, i * 3 + 3, i * 3, i * 3 + 3) !== 0) {
      ++differing;
      first ??= [i % shown.width, Math.floor(i / shown.width)];
    }
  }
  assert.equal(differing, 0, `${differing} pixels differ, the first at ${first}`);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('a game played with mouse and keys ends in a high score kept across a reload and a closed tab', async () => {
  const context = await freshContext();
  let game = await WebGame.open(context, server.url);
  // The table goes into the browser's storage, and a reload reads it back.
  await game.writeFile(`${SAVES}/scores.ths`, lowScores());
  await game.flush();
  await game.reload();
  assert.deepEqual(scoreNames(await game.readFile(`${SAVES}/scores.ths`)), ['Ada', 'Bo', 'Cy', 'Di', 'Ed']);

  await newEasyGame(game);
  await findHiddenWord(game, 0, false);
  await findHiddenWord(game, 1, true);

  // P pauses and resumes; the clock stands still while paused.
  await game.key('p');
  const paused = await game.state();
  assert.equal(paused.screen, 'paused');
  await game.wait(3000);
  assert.equal((await game.state()).clock, paused.clock);
  await game.key('p');
  assert.equal((await game.state()).screen, 'play');

  await game.waitFor((s) => s.clock < 3, 200000, 2000);
  await game.waitFor((s) => s.gameOver === 1, 5000, 50);
  const over = await game.waitFor((s) => s.screen === 'gameOver' && s.nameEntry !== null, 20000, 250);
  assert.ok(over.score > 0);
  assert.equal(over.nameEntry.name, '');
  // The name typed on the keyboard, as characters.
  await game.page.keyboard.type('Zoe');
  await game.wait(100);
  assert.equal((await game.state()).nameEntry.name, 'Zoe');
  await game.key('Enter');
  assert.equal((await game.state()).nameEntry, null);

  await game.settled();
  const saved = await game.readFile(`${SAVES}/scores.ths`);
  assert.deepEqual(scoreNames(saved).slice(0, 3), ['Ada', 'Bo', 'Zoe']);
  assert.deepEqual(game.errors, []);

  // After a reload, and after the tab is closed and another opened.
  await game.reload();
  assert.deepEqual(scoreNames(await game.readFile(`${SAVES}/scores.ths`)).slice(0, 3), ['Ada', 'Bo', 'Zoe']);
  await game.closeTab();
  game = await WebGame.open(context, server.url);
  assert.deepEqual(scoreNames(await game.readFile(`${SAVES}/scores.ths`)).slice(0, 3), ['Ada', 'Bo', 'Zoe']);
  const config = toolJson('dump-config', 'config.xml', await game.readFile(`${SAVES}/config.xml`), scratch);
  assert.equal(config.LastNameEntry, 'Zoe');
  await context.close();
});

test('closing the tab during a game keeps it for "Continue Last Game"', async () => {
  const context = await freshContext();
  let game = await WebGame.open(context, server.url);
  const playing = await newEasyGame(game);
  await game.closeTab();

  game = await WebGame.open(context, server.url);
  const saved = toolJson('dump-save', 'meadowback.dat', await game.readFile(`${SAVES}/meadowback.dat`), scratch);
  assert.equal(saved.signature, 'ok');
  assert.equal(saved.valid, 1);
  await game.clickButton('Play Game');
  await game.waitForScreen('chooseLevel');
  await game.clickButton('Continue Last Game');
  const resumed = await game.waitForScreen('play');
  assert.deepEqual(resumed.board, playing.board);
  assert.deepEqual(resumed.hiddenWords.map((w) => w.text), playing.hiddenWords.map((w) => w.text));
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('a finger on the canvas is the stylus', async () => {
  const context = await freshContext({ hasTouch: true });
  const game = await WebGame.open(context, server.url);
  const play = await game.button('Play Game');
  await game.page.touchscreen.tap(...(await game.pagePoint(play.x, play.y)));
  await game.wait(200);
  assert.equal((await game.state()).screen, 'chooseLevel');
  await context.close();
});

test('on the page\'s clock, frames follow animation frames at the game\'s pace, sound starts with the first tap, and a hidden page runs no frames', async () => {
  const context = await freshContext();
  const game = await WebGame.open(context, server.url, { realClock: true });
  // A browser lets sound start only after a gesture (this one may have
  // granted it already: the page is suspended as a player's would be).
  await game.page.evaluate(() => Module.tarselAudio().context.suspend());
  assert.equal((await game.audio()).state, 'suspended');

  // 40 frames a second at most (a frame every 23 ms), whatever the display's rate.
  const start = await game.page.evaluate(() => [performance.now(), Module._meadowlex_web_frames()]);
  await game.page.waitForTimeout(1500);
  const end = await game.page.evaluate(() => [performance.now(), Module._meadowlex_web_frames()]);
  const frames = end[1] - start[1];
  assert.ok(frames > 0, 'no frame ran');
  assert.ok(frames <= (end[0] - start[0]) / 23 + 2, `${frames} frames in ${end[0] - start[0]} ms`);

  const play = await game.button('Play Game');
  await game.page.mouse.click(...(await game.pagePoint(play.x, play.y)));
  await game.page.waitForFunction(() => JSON.parse(UTF8ToString(Module._meadowlex_web_state())).screen === 'chooseLevel');
  await game.page.waitForFunction(() => Module.tarselAudio().state === 'running');

  const setHidden = (hidden) => game.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await game.page.waitForTimeout(100);
  const hiddenFrames = await game.frames();
  await game.page.waitForTimeout(500);
  assert.equal(await game.frames(), hiddenFrames);
  await setHidden(false);
  await game.page.waitForFunction((n) => Module._meadowlex_web_frames() > n + 5, hiddenFrames);
  assert.deepEqual(game.errors, []);
  await context.close();
});
