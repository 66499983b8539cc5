// The game's page in headless Chromium (Debian's, software WebGL2), driven like a phone: touch taps
// and drags at 540x960. Serves the site on 127.0.0.1 only; Chromium resolves no other host.
//   node tools/web/page-test.mjs SITE_DIR [--bench]
// Prints one "ok"/"FAIL" line per check and a closing "N passed, N failed" line; exits non-zero on a
// failure. With --bench it measures instead and prints one JSON line.
import { createRequire } from 'module';
import fs from 'fs';
import http from 'http';
import os from 'os';
import path from 'path';
import zlib from 'zlib';
import { fileURLToPath } from 'url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const require = createRequire(path.join(root, 'build/web-driver/package.json'));
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const bench = process.argv.includes('--bench');
const shots = path.join(root, 'build/web/page-test-frames');
fs.mkdirSync(shots, { recursive: true });
// Generous: software rendering on a busy 2-core machine runs a few frames a second.
const Long = 300000;
// The autopilot's reactions are counted in frames: at software rendering's few frames a second a race
// it plays in under a minute at 60 takes many minutes.
const RaceLong = 1200000;
const Width = 540;
const Height = 960;

// --- a static server for the site, loopback only ---------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
// What the server was asked for, in order.
const served = [];
const server = http.createServer((req, res) => {
  let file = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
  if (file.endsWith('/')) file += 'index.html';
  const full = path.join(site, path.normalize(file));
  if (!full.startsWith(site)) { res.writeHead(403); res.end(); return; }
  fs.readFile(full, (error, data) => {
    if (error) { res.writeHead(404); res.end(); return; }
    served.push(file);
    res.writeHead(200, { 'Content-Type': types[path.extname(full)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- PNG frames ------------------------------------------------------------------------------------
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const kind = buffer.toString('ascii', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    raw.copy(line, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a; else if (filter === 2) p = b; else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) { const q = a + b - c; const pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + p) & 255;
    }
    line.copy(prev);
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = 255;
    }
  }
  return { width, height, data: out };
}

async function frame(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (name) fs.writeFileSync(path.join(shots, name + '.png'), png);
  return decodePng(png);
}

// Share of pixels in a rectangle (fractions of the frame) that pass a colour test.
function share(img, [x0, y0, x1, y1], test) {
  let hit = 0, all = 0;
  for (let y = Math.floor(y0 * img.height); y < y1 * img.height; y++) {
    for (let x = Math.floor(x0 * img.width); x < x1 * img.width; x++) {
      const i = (y * img.width + x) * 4;
      all++;
      if (test(img.data[i], img.data[i + 1], img.data[i + 2])) hit++;
    }
  }
  return hit / all;
}
const orange = (r, g, b) => r > 210 && g > 100 && g < 175 && b < 80;
const white = (r, g, b) => r > 225 && g > 225 && b > 225;
// The PLAY button: a wide orange block low on the screen with dark letters in its middle.
const ink = (r, g, b) => r < 90 && g < 90 && b < 120;
function playShown(img) {
  return share(img, [0.22, 0.72, 0.78, 0.8], orange) > 0.5 && share(img, [0.38, 0.74, 0.62, 0.78], ink) > 0.1;
}
// The end screens: a wide green NEXT LEVEL button after a win, a red TRY AGAIN after a loss, where PLAY was.
const green = (r, g, b) => r < 110 && g > 160 && b > 90 && b < 170;
const red = (r, g, b) => r > 210 && g > 60 && g < 130 && b > 70 && b < 140;
function endShown(img) {
  const button = [0.22, 0.72, 0.78, 0.8];
  return share(img, button, green) > 0.4 || share(img, button, red) > 0.4;
}
// How tall the player's coil stands: rows in the lanes' band holding its orange-red rings.
function coilRows(img) {
  const coil = (r, g, b) => r > 200 && g > 60 && g < 140 && b < 90;
  let rows = 0;
  for (let y = Math.floor(0.12 * img.height); y < img.height; y++) {
    let n = 0;
    for (let x = Math.floor(0.5 * img.width); x < 0.85 * img.width; x++) {
      const i = (y * img.width + x) * 4;
      if (coil(img.data[i], img.data[i + 1], img.data[i + 2])) n++;
    }
    if (n >= 3) rows++;
  }
  return rows;
}
function differs(a, b) {
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]) > 24) n++;
  }
  return n / (a.width * a.height);
}

// --- the browser -----------------------------------------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spirel-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  protocolTimeout: Long,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
    // Nothing leaves the machine: every name but the loopback address fails to resolve.
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check',
    '--disable-features=Translate,MediaRouter,OptimizationHints',
    // A phone's browser's rule for sound, which headless Chromium does not keep by itself: none before
    // the player's first tap.
    '--autoplay-policy=document-user-activation-required'],
});

// A phone's browser lets a page sound only after the player's first tap. Chromium under a driver grants
// the page that activation when it navigates, so the first page holds the rule itself: every audio
// context the page makes starts suspended, and only the game's own answer to the tap can resume it.
function holdSoundUntilTapped() {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...options) {
      super(...options);
      this.suspend();
    }
  };
}

async function open(query = '', { offline = false, silentUntilTapped = false } = {}) {
  const page = await browser.newPage();
  page.setDefaultTimeout(Long);
  if (offline) await page.setOfflineMode(true);
  if (silentUntilTapped) await page.evaluateOnNewDocument(holdSoundUntilTapped);
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.setViewport({ width: Width, height: Height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const started = Date.now();
  await page.goto(origin + '/' + query, { timeout: Long });
  await page.waitForFunction(() => window.spirelStarted, { timeout: Long });
  return { page, started };
}
const events = (page) => page.evaluate(() => {
  try {
    return Module.FS.readFile('/data/events.jsonl', { encoding: 'utf8' }).split('\n').filter(Boolean).map(JSON.parse);
  } catch (e) { return []; }
});
const ofKind = (list, kind) => list.filter((e) => e.event === kind);
// Waits for `frames` animation frames of the page: the game draws one per frame.
const frames = (page, count) => page.evaluate((n) => new Promise((resolve) => {
  let left = n;
  const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), count);
async function until(page, what, test, within = Long) {
  const deadline = Date.now() + within;
  for (;;) {
    const img = await frame(page);
    if (test(img)) return img;
    if (Date.now() > deadline) {
      fs.writeFileSync(path.join(shots, 'timed-out.png'), await page.screenshot({ type: 'png' }));
      throw new Error('timed out waiting for ' + what + ' (last frame: ' + path.join(shots, 'timed-out.png') + ')');
    }
    await frames(page, 5);
  }
}
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The game's sound as it leaves for the speakers: a level meter on SDL's output node, beside the
// speakers. `loudest` reads it every 100 ms for `ms` and gives the loudest reading (RMS over the
// meter's 2048 samples, in dBFS; -Infinity for no sound at all).
async function listen(page) {
  return page.evaluate(() => {
    const sdl = Module.SDL2;
    if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode) return false;
    const meter = sdl.audioContext.createAnalyser();
    meter.fftSize = 2048;
    sdl.audio.scriptProcessorNode.connect(meter);
    window.spirelMeter = meter;
    return true;
  });
}
const loudest = (page, ms) => page.evaluate((span) => new Promise((resolve) => {
  const meter = window.spirelMeter;
  const samples = new Float32Array(meter.fftSize);
  let most = 0;
  const t0 = performance.now();
  const poll = setInterval(() => {
    meter.getFloatTimeDomainData(samples);
    let sum = 0;
    for (const v of samples) sum += v * v;
    most = Math.max(most, Math.sqrt(sum / samples.length));
    if (performance.now() - t0 > span) { clearInterval(poll); resolve(most > 0 ? 20 * Math.log10(most) : -Infinity); }
  }, 100);
}), ms);
const audioState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
// Quieter than this a player hears nothing over a phone's speaker.
const Audible = -45;

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
}

try {
  if (bench) {
    const { page, started } = await open('?autoplay&seed=7&skill=1');
    await until(page, 'the main menu', playShown);
    const menuMs = Date.now() - started;
    await page.waitForFunction(() => Module.FS.readFile('/data/events.jsonl', { encoding: 'utf8' }).includes('level_start'),
      { timeout: Long, polling: 200 });
    await frames(page, 30); // into the race, before its finish
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let n = 0; const t0 = performance.now();
      const step = () => (++n === 150 ? resolve(150000 / (performance.now() - t0)) : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }));
    await frame(page, 'bench-mid-race');
    console.log('load average ' + os.loadavg()[0].toFixed(1) + ' on ' + os.cpus().length + ' cores');
    const kib = (bytes) => Math.round(bytes / 1024);
    const sizes = {};
    for (const name of ['spirel.wasm', 'spirel.data', 'spirel.js']) {
      const bytes = fs.readFileSync(path.join(site, name));
      sizes[name] = { kib: kib(bytes.length), gzipped_kib: kib(zlib.gzipSync(bytes, { level: 9 }).length) };
    }
    console.log(JSON.stringify({ menu_ms: menuMs, mid_race_fps: Number(fps.toFixed(1)), width: Width, height: Height, sizes }));
  } else {
    // 1. The page loads and draws the main menu.
    const first = await open('', { silentUntilTapped: true });
    let img = await until(first.page, 'the PLAY button', playShown);
    await frame(first.page, 'main-menu');
    check(playShown(img), 'the main menu is drawn with its PLAY button', `${Date.now() - first.started} ms after load`);
    // The button's face left of its letters is one unbroken orange: no pixel of the scene behind shows
    // through (a ridge of the rounded box's distance field once let thin lines of it through).
    const face = share(img, [0.21, 0.72, 0.37, 0.8], orange);
    check(face === 1, 'the PLAY button is drawn whole', `${(100 * face).toFixed(2)}% of its face left of the letters is orange`);
    check(await first.page.evaluate(() => navigator.serviceWorker.ready.then((r) => !!r.active)),
      'a service worker keeps the game for offline play');

    // The canvas follows the screen at its pixel density: a phone in portrait, turned, then back.
    const sizes = [];
    for (const [w, h, ratio] of [[412, 915, 2], [915, 412, 2], [Width, Height, 1]]) {
      await first.page.setViewport({ width: w, height: h, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
      const fits = await first.page.waitForFunction((bw, bh) => {
        const c = document.getElementById('canvas');
        return c.width === bw && c.height === bh;
      }, { timeout: Long, polling: 100 }, w * ratio, h * ratio).then(() => true, () => false);
      sizes.push(`${w}x${h}@${ratio}: ${fits ? 'fits' : 'does not fit'}`);
      if (!fits) break;
    }
    check(sizes.every((t) => t.endsWith(': fits')), 'the canvas fills the screen at its pixel density through a rotation', sizes.join(', '));
    await until(first.page, 'the PLAY button back at 540x960', playShown);

    // Before the first tap the page is silent.
    const metered = await listen(first.page);
    const stateBefore = await audioState(first.page);
    const levelBefore = metered ? await loudest(first.page, 1000) : NaN;

    // 2. A tap on PLAY starts a race.
    await first.page.touchscreen.tap(Width / 2, 0.76 * Height);
    await first.page.waitForFunction(() => Module.FS.readFile('/data/events.jsonl', { encoding: 'utf8' }).includes('level_start'),
      { timeout: Long, polling: 200 });
    img = await until(first.page, 'the race screen', (f) => !playShown(f));
    check(!playShown(img) && ofKind(await events(first.page), 'level_start').length === 1, 'a tap on PLAY starts a race');

    // The tap lets the sound start: the audio context runs and the race is heard.
    const stateAfter = await audioState(first.page);
    const levelAfter = metered ? await loudest(first.page, 3000) : NaN;
    check(metered && !(levelBefore > Audible) && stateAfter === 'running' && levelAfter > Audible,
      'the sound starts with the first tap and the race is heard',
      `before the tap: ${stateBefore}, loudest ${levelBefore.toFixed(1)} dBFS; during the race: ${stateAfter}, loudest ${levelAfter.toFixed(1)} dBFS`);

    // 3. Dragging up lengthens the step, dragging down shortens it: the coil stands tall, then low. Its
    // height changes through each flip, so each side takes the tallest of several frames.
    const tallest = async (name) => {
      await frames(first.page, 8); // the flip under way when the finger moved lands first
      let most = 0;
      for (let i = 0; i < 6; i++) {
        await frames(first.page, 4);
        most = Math.max(most, coilRows(await frame(first.page, i === 0 ? name : undefined)));
      }
      return most;
    };
    const t = first.page.touchscreen;
    await t.touchStart(Width / 2, 0.6 * Height);
    for (let y = 0.6; y >= 0.3; y -= 0.02) await t.touchMove(Width / 2, y * Height);
    const tall = await tallest('drag-up');
    for (let y = 0.3; y <= 0.85; y += 0.02) await t.touchMove(Width / 2, y * Height);
    const low = await tallest('drag-down');
    await t.touchEnd();
    check(tall > 1.5 * low && low > 0, 'touch drags change the step', `coil up to ${tall} rows after dragging up, ${low} after dragging down`);

    // 4. Hidden, the game stands still; shown again, it goes on.
    await setHidden(first.page, true);
    await frames(first.page, 10);
    const a = await frame(first.page);
    await frames(first.page, 30);
    const b = await frame(first.page, 'hidden');
    await setHidden(first.page, false);
    const moving = await until(first.page, 'the race to move again', (f) => differs(f, b) > 0.01);
    check(differs(a, b) < 0.002 && differs(moving, b) > 0.01, 'a hidden page pauses the race, shown again it goes on',
      `${(100 * differs(a, b)).toFixed(2)}% of pixels changed while hidden`);
    await first.page.close();

    // 5. The autopilot plays a race to its end screen (the same browser profile keeps the progress).
    const auto = await open('?autoplay&seed=3&skill=1');
    img = await until(auto.page, 'the end screen', endShown, RaceLong);
    await frame(auto.page, 'end-screen');
    await auto.page.waitForFunction(() => Module.FS.readFile('/data/events.jsonl', { encoding: 'utf8' }).split('level_finish').length > 1,
      { timeout: Long, polling: 250 });
    const finish = ofKind(await events(auto.page), 'level_finish')[0].params;
    check(endShown(img), 'a race plays to its end screen', `level ${finish.level_number}, ${finish.result}`);
    // Saved once the data folder's copy in IndexedDB is made after the finish.
    const syncs = await auto.page.evaluate(() => window.spirelSyncs || 0);
    await auto.page.waitForFunction((n) => (window.spirelSyncs || 0) > n, { timeout: Long, polling: 100 }, syncs);
    const reached = ofKind(await events(auto.page), 'level_start').pop().params.level_number;
    await auto.page.close();

    // 6. Reopened offline in the same profile: the kept copy plays, and the level reached is the one
    // stored.
    const servedBefore = served.length;
    const again = await open('', { offline: true });
    await until(again.page, 'the PLAY button after the reload', playShown);
    // The browser itself looks for a newer service worker script now and then, past the page's network:
    // offline that look fails and the kept copy stays. Everything the page loads comes from the copy.
    const asked = served.slice(servedBefore).filter((file) => file !== '/sw.js');
    check(asked.length === 0, 'offline, the page opens from the service worker\'s copy',
      `${asked.length} requests reached the server${asked.length ? ': ' + asked.join(', ') : ''}`);
    const before = ofKind(await events(again.page), 'level_start').length;
    await again.page.touchscreen.tap(Width / 2, 0.76 * Height);
    await again.page.waitForFunction((n) => Module.FS.readFile('/data/events.jsonl', { encoding: 'utf8' }).split('level_start').length - 1 > n,
      { timeout: Long, polling: 200 }, before);
    const level = ofKind(await events(again.page), 'level_start').pop().params.level_number;
    const expected = finish.result === 'win' ? finish.level_number + 1 : finish.level_number;
    check(level === expected && level >= reached - 1, 'after a reload the stored level is the one reached',
      `finished level ${finish.level_number} (${finish.result}), the next race is level ${level}`);
    await again.page.close();
  }
} catch (error) {
  failed++;
  console.log('FAIL ' + error.message);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (!bench) console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
