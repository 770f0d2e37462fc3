// Drives the browser build of Meadowlex in Debian's headless Chromium through
// playwright-core: a static server for the built page on 127.0.0.1, the
// browser with the network closed, the game's state and script calls in the
// page, real mouse, touch and key input on the canvas, a PNG reader, and the
// native headless game for reference shots and timings.
//
// Paths come from the environment (tests/web/CMakeLists.txt sets them):
//   MEADOWLEX_WEB_SITE      the built page (build/web/site)
//   MEADOWLEX_WEB_MODULES   the folder whose node_modules holds playwright-core
//   MEADOWLEX_GAME          the native game, MEADOWLEX_TOOL the format tool
//   MEADOWLEX_DATA          the shipped data folder
//   MEADOWLEX_CHROMIUM      the browser (default /usr/bin/chromium)

import { spawn, spawnSync } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, mkdtempSync, readdirSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { inflateSync } from 'node:zlib';

export const SCREEN_WIDTH = 240;
export const SCREEN_HEIGHT = 320;
export const SETTLE_MS = 80;  // frames enough for a press and a release to be taken

export function setting(name, fallback) {
  const value = process.env[name] || fallback;
  if (!value) throw new Error(`${name} is not set (run the browser tests through ctest)`);
  return value;
}

// ---- the page's server ----

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};

// Serves folder on 127.0.0.1 at a free port; {url, close()}. Throws when
// the folder does not hold a built page.
export async function serveFolder(folder) {
  const root = resolve(folder);
  for (const name of ['index.html', 'meadowlex.js', 'meadowlex.wasm', 'meadowlex.data'])
    if (!existsSync(join(root, name))) throw new Error(`${join(root, name)} is missing: build the page with scripts/web-build`);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done))};
}

// ---- the browser ----

// Flags for a machine without a network: no background requests, no
// component or safe-browsing updates, every host name but the loopback
// unresolvable, and sound only after a gesture, as on a player's browser.
const CHROMIUM_FLAGS = [
  '--no-sandbox', '--no-first-run', '--no-default-browser-check', '--no-proxy-server',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-domain-reliability', '--disable-client-side-phishing-detection', '--metrics-recording-only',
  '--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication,CertificateTransparencyComponentUpdater',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
  '--autoplay-policy=user-gesture-required',
];

export async function launchBrowser() {
  const modules = setting('MEADOWLEX_WEB_MODULES');
  const require = createRequire(join(resolve(modules), 'package.json'));
  const { chromium } = require('playwright-core');
  const executablePath = setting('MEADOWLEX_CHROMIUM', '/usr/bin/chromium');
  if (!existsSync(executablePath)) throw new Error(`no browser at ${executablePath}`);
  return chromium.launch({ executablePath, args: CHROMIUM_FLAGS, headless: true });
}

// ---- the game in a page ----

export class WebGame {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') this.errors.push(message.text());
    });
  }

  // Opens the page (with the virtual clock unless realClock) and waits until
  // the game runs.
  static async open(context, url, { realClock = false } = {}) {
    const game = new WebGame(await context.newPage());
    await game.page.goto(realClock ? url : `${url}?clock=virtual`);
    await game.waitForStart();
    return game;
  }

  async waitForStart() {
    await this.page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
                                          UTF8ToString(Module._meadowlex_web_state()) !== '', null, {timeout: 30000});
  }

  async reload() {
    await this.page.reload();
    await this.waitForStart();
  }

  async state() {
    const text = await this.page.evaluate(() => UTF8ToString(Module._meadowlex_web_state()));
    if (text === '') throw new Error('the game is not running');
    return JSON.parse(text);
  }

  // Runs one script line in the page; throws with the game's message when it fails.
  async script(line) {
    const error = await this.page.evaluate((l) => Module.ccall('meadowlex_web_script', 'string', ['string'], [l]), line);
    if (error !== '') throw new Error(`script '${line}': ${error}`);
  }

  async wait(ms) { await this.script(`wait ${ms}`); }

  async frames() { return this.page.evaluate(() => Module._meadowlex_web_frames()); }

  async waitFor(predicate, limitMs, stepMs = 100) {
    for (let waited = 0; ; waited += stepMs) {
      const state = await this.state();
      if (predicate(state)) return state;
      if (waited >= limitMs) throw new Error(`still waiting after ${waited} ms on screen ${state.screen}`);
      await this.wait(stepMs);
    }
  }

  waitForScreen(screen, limitMs = 3000) { return this.waitFor((s) => s.screen === screen, limitMs); }

  // The page point at the centre of logical pixel (x, y).
  async pagePoint(x, y) {
    const box = await this.page.locator('#screen').boundingBox();
    return [box.x + (x + 0.5) * box.width / SCREEN_WIDTH, box.y + (y + 0.5) * box.height / SCREEN_HEIGHT];
  }

  // A mouse click on logical point (x, y), then frames to take it.
  async click(x, y, { settle = true } = {}) {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.mouse.click(px, py);
    if (settle) await this.wait(SETTLE_MS);
  }

  async button(text) {
    const state = await this.state();
    const found = state.buttons.find((b) => b.text === text && !b.hidden);
    if (!found) throw new Error(`no button '${text}' on ${state.screen}: ${state.buttons.map((b) => b.text)}`);
    return found;
  }

  async clickButton(text) {
    const b = await this.button(text);
    await this.click(b.x, b.y);
  }

  async key(name) {
    await this.page.keyboard.press(name);
    await this.wait(SETTLE_MS);
  }

  static tapPoint(state, x, y) {
    const cell = state.cells[5 * y + x];
    if (cell.tap === null) throw new Error(`cell (${x}, ${y}) cannot be tapped`);
    return cell.tap;
  }

  // Clicks each cell of path, then the last again to complete the word.
  async clickCells(path) {
    for (const [x, y] of [...path, path[path.length - 1]]) {
      const [tx, ty] = WebGame.tapPoint(await this.state(), x, y);
      await this.click(tx, ty);
    }
  }

  // Presses the mouse on the first cell, drags it over the others and lets
  // go on the last: the word completes on the release.
  async dragCells(path) {
    const mouse = this.page.mouse;
    let [tx, ty] = WebGame.tapPoint(await this.state(), ...path[0]);
    await mouse.move(...(await this.pagePoint(tx, ty)));
    await mouse.down();
    await this.wait(SETTLE_MS);
    for (const [x, y] of path.slice(1)) {
      [tx, ty] = WebGame.tapPoint(await this.state(), x, y);
      await mouse.move(...(await this.pagePoint(tx, ty)), { steps: 4 });
      await this.wait(SETTLE_MS);
    }
    await mouse.up();
    await this.wait(SETTLE_MS);
  }

  // Closes the tab as a player does (the page is told it is being left) and
  // waits until it is gone.
  async closeTab() {
    const closed = new Promise((done) => this.page.once('close', done));
    await this.page.close({ runBeforeUnload: true });
    await closed;
  }

  // A file of the page's file system, or null when it is missing.
  async readFile(path) {
    const bytes = await this.page.evaluate((p) => {
      try { return Array.from(Module.FS.readFile(p)); } catch (e) { return null; }
    }, path);
    return bytes === null ? null : Buffer.from(bytes);
  }

  async writeFile(path, bytes) {
    await this.page.evaluate(([p, b]) => Module.FS.writeFile(p, new Uint8Array(b)), [path, Array.from(bytes)]);
  }

  // Writes the player's folder to IndexedDB now and waits until it is written.
  async flush() {
    await this.page.evaluate(() => new Promise((done, fail) => Module.FS.syncfs(false, (e) => e ? fail(e) : done())));
  }

  // Waits until every flush the game asked for has been written.
  async settled() { await this.page.evaluate(() => Module.tarselSettled()); }

  async audio() { return this.page.evaluate(() => Module.tarselAudio()); }

  // The canvas as the page shows it, scaled back to the logical screen: every
  // block of scale x scale screenshot pixels must be one colour (crisp
  // pixels); {width, height, pixels (RGB), scale}.
  async canvasShot() {
    const box = await this.page.locator('#screen').boundingBox();
    const png = readPng(await this.page.locator('#screen').screenshot());
    const scale = png.width / SCREEN_WIDTH;
    if (!Number.isInteger(scale) || png.height !== SCREEN_HEIGHT * scale || Math.abs(box.width - png.width) > 0.5)
      throw new Error(`the canvas shows ${png.width} x ${png.height}, not a whole multiple of the screen`);
    const pixels = Buffer.alloc(SCREEN_WIDTH * SCREEN_HEIGHT * 3);
    for (let y = 0; y < SCREEN_HEIGHT; ++y) {
      for (let x = 0; x < SCREEN_WIDTH; ++x) {
        const first = ((y * scale) * png.width + x * scale) * 3;
        for (let dy = 0; dy < scale; ++dy) {
          for (let dx = 0; dx < scale; ++dx) {
            const at = ((y * scale + dy) * png.width + x * scale + dx) * 3;
            if (png.pixels.compare(png.pixels, first, first + 3, at, at + 3) !== 0)
              throw new Error(`screen pixel (${x}, ${y}) is not one colour on the page (scale ${scale})`);
          }
        }
        png.pixels.copy(pixels, (y * SCREEN_WIDTH + x) * 3, first, first + 3);
      }
    }
    return { width: SCREEN_WIDTH, height: SCREEN_HEIGHT, pixels, scale };
  }
}

// ---- PNG ----

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG into {width, height,
// pixels} with 3 bytes a pixel (alpha dropped).
export function readPng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error(`unsupported PNG (depth ${depth}, colour ${colour})`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      if (predictor === undefined) throw new Error(`bad PNG filter ${filter}`);
      rows[y * stride + i] = (line[i] + predictor) & 0xff;
    }
  }
  const pixels = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) rows.copy(pixels, i * 3, i * channels, i * channels + 3);
  return { width, height, pixels };
}

// ---- the native game ----

// A program folder whose data/ links the shipped packs, sounds and word lists.
export function makeRoot() {
  const root = mkdtempSync(join(tmpdir(), 'meadowlex-web-'));
  mkdirSync(join(root, 'data'));
  const data = setting('MEADOWLEX_DATA');
  for (const name of readdirSync(data).sort())
    if (/\.(tpk|tsa|dic)$/.test(name)) symlinkSync(join(resolve(data), name), join(root, 'data', name));
  return root;
}

// Runs the native game headless on script (lines) in a fresh program folder;
// its standard output.
export function runNative(lines) {
  const root = makeRoot();
  const run = spawnSync(setting('MEADOWLEX_GAME'), ['--headless', '--root', root, '--script', '-'],
                        { input: lines.join('\n') + '\n', encoding: 'utf8', timeout: 120000 });
  if (run.status !== 0) throw new Error(`the native game failed (${run.status}): ${run.stderr}`);
  return { root, stdout: run.stdout };
}

// The native game started headless, driven line by line: send(line) writes a
// script line; state() answers with the state snapshot.
export class NativeGame {
  constructor() {
    this.root = makeRoot();
    this.process = spawn(setting('MEADOWLEX_GAME'), ['--headless', '--root', this.root, '--script', '-'],
                         { stdio: ['pipe', 'pipe', 'inherit'] });
    this.buffer = '';
    this.waiting = [];
    this.process.stdout.setEncoding('utf8');
    this.process.stdout.on('data', (text) => {
      this.buffer += text;
      for (let end; (end = this.buffer.indexOf('\n')) >= 0;) {
        const line = this.buffer.slice(0, end);
        this.buffer = this.buffer.slice(end + 1);
        this.waiting.shift()?.(line);
      }
    });
  }

  send(line) { this.process.stdin.write(line + '\n'); }

  state() {
    return new Promise((done) => {
      this.waiting.push((line) => done(JSON.parse(line)));
      this.send('state -');
    });
  }

  async close() {
    this.process.stdin.end('quit\n');
    await new Promise((done) => this.process.on('exit', done));
  }
}

// The format tool's JSON view of bytes written as a file of name.
export function toolJson(command, name, bytes, folder) {
  const path = join(folder, name);
  writeFileSync(path, bytes);
  const run = spawnSync(setting('MEADOWLEX_TOOL'), [command, path], { encoding: 'utf8', timeout: 60000 });
  if (run.status !== 0) throw new Error(`meadowlex-tool ${command} failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
}
