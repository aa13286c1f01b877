// Plays the browser build in headless Chromium over its DevTools protocol, as a player would on a
// phone-sized screen: the main menu is drawn (its caption and the runner), a tap starts level 1, the
// autopilot (?bot=1) wins it, and the saved LEVEL is still there after the page is loaded again; then a
// damaged save starts the game afresh. Prints one line per check and "N passed, N failed" at the end.
//
// With --bench N it then loads the page with ?bench=N and prints the game's own frame times.
//
//   node --experimental-websocket tests/web/page_test.mjs <page URL> <DevTools port> <folder for screenshots> [--bench N]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [pageUrl, devtoolsPort, outDir, benchFlag, benchArg] = process.argv.slice(2);
const benchFrames = benchFlag === '--bench' ? Number(benchArg) : 0;
if (!pageUrl || !devtoolsPort || !outDir) {
  console.error('usage: page_test.mjs <page URL> <DevTools port> <folder for screenshots>');
  process.exit(2);
}
const WebSocketImpl = globalThis.WebSocket;
if (!WebSocketImpl) {
  console.error('page_test: this Node has no WebSocket: run it with --experimental-websocket (Node 20 or later)');
  process.exit(2);
}

const kScreen = { MainMenu: 0, Gameplay: 1, Win: 2, Lose: 3 };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// ---- DevTools protocol: one page, commands answered by id, console lines kept.
class Page {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.waiting = new Map();
    this.console = [];
    socket.addEventListener('message', (event) => this.onMessage(JSON.parse(event.data)));
  }
  static async open(port) {
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const target = targets.find((t) => t.type === 'page');
    if (!target) throw new Error('Chromium shows no page');
    const socket = new WebSocketImpl(target.webSocketDebuggerUrl);
    await new Promise((ok, fail) => {
      socket.addEventListener('open', ok, { once: true });
      socket.addEventListener('error', () => fail(new Error('no DevTools connection')), { once: true });
    });
    const page = new Page(socket);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }
  onMessage(message) {
    if (message.id && this.waiting.has(message.id)) {
      const { ok, fail } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) fail(new Error(`${message.error.message} ${message.error.data || ''}`));
      else ok(message.result);
    } else if (message.method === 'Runtime.consoleAPICalled') {
      this.console.push(message.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' '));
    } else if (message.method === 'Runtime.exceptionThrown') {
      this.console.push('exception: ' + (message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text));
    }
  }
  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((ok, fail) => this.waiting.set(id, { ok, fail }));
  }
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.exception?.description || result.exceptionDetails.text}`);
    return result.result.value;
  }
  // Appends the page's console so far to console.log in the output folder.
  keepConsole(next = '') {
    const lines = this.console.length > 0 ? this.console.join('\n') + '\n' : '';
    fs.appendFileSync(path.join(outDir, 'console.log'), lines + (next ? `== ${next}\n` : ''));
  }
  async load(url) {
    this.keepConsole(url);
    this.console = [];
    await this.send('Page.navigate', { url });
  }
  // Polls `expression` until it is truthy; returns its value, or throws after `seconds`.
  async until(expression, seconds, what) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      let value = null;
      try {
        value = await this.evaluate(expression);
      } catch (e) {
        // The page may be between documents; try again.
      }
      if (value) return value;
      if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
      await sleep(250);
    }
  }
  async tap(x, y) {
    const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await sleep(80);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const bytes = Buffer.from(data, 'base64');
    fs.writeFileSync(path.join(outDir, file), bytes);
    return decodePng(bytes);
  }
}

// ---- PNG: 8-bit RGB or RGBA, not interlaced (what Chromium writes) into RGBA rows.
function decodePng(bytes) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('ascii', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    raw.copy(line, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 0xff;
    }
    line.copy(prev);
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) pixels[(y * width + x) * 4 + k] = line[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
  }
  return { width, height, pixels };
}

// Pixels inside a box given in fractions of the picture (from the top left) that pass `test`.
function count(image, x0, y0, x1, y1, test) {
  let n = 0;
  for (let y = Math.floor(y0 * image.height); y < Math.floor(y1 * image.height); ++y) {
    for (let x = Math.floor(x0 * image.width); x < Math.floor(x1 * image.width); ++x) {
      const i = (y * image.width + x) * 4;
      if (test(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2])) ++n;
    }
  }
  return n;
}
const yarn = (r, g, b) => Math.max(r, g, b) - Math.min(r, g, b) > 90; // a strong colour
const white = (r, g, b) => r > 235 && g > 235 && b > 235;

// ---- The checks.
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
}
const screen = 'Module.calledRun && Module._skein_screen ? Module._skein_screen() : -2';
const savedLevel = "Module.ccall('skein_saved_int', 'number', ['string', 'number'], ['LEVEL', -1])";
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : 0;
};

async function reachMenu(page, url, what) {
  await page.load(url);
  await page.until(`(${screen}) === ${kScreen.MainMenu}`, 180, what);
  await sleep(1500); // the menu's own entrance
}

let page = null;
function printConsole() {
  if (!page) return;
  console.log('page console (last 40 lines):');
  for (const line of page.console.slice(-40)) console.log('  ' + line);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  fs.rmSync(path.join(outDir, 'console.log'), { force: true });
  page = await Page.open(devtoolsPort);
  // A phone: 270 × 480 CSS pixels at two device pixels each, touch only.
  const width = 270, height = 480, density = 2;
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: density, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  const base = pageUrl.replace(/\?.*$/, '');

  // A first visit: nothing saved yet, so the game starts afresh at level 1 on its main menu.
  const bootStart = Date.now();
  await reachMenu(page, base, 'the main menu of a first visit');
  check(true, 'a first visit reaches the main menu', `${((Date.now() - bootStart) / 1000).toFixed(1)} s from loading the page`);
  check((await page.evaluate(savedLevel)) <= 0, 'a first visit starts at level 1');
  // Drawn at the screen's own density, so nothing is scaled up and blurred.
  const canvas = await page.evaluate('[Module.canvas.width, Module.canvas.height]');
  check(canvas[0] === width * density && canvas[1] === height * density, 'the canvas has a pixel for each device pixel',
        `${canvas[0]} × ${canvas[1]} for ${width} × ${height} CSS pixels at ${density}×`);
  // A first visit shows the first-time guide over the menu, which dims all but what it points at.
  const menu = await page.screenshot('web-menu-first-visit.png');
  const lit = count(menu, 0.1, 0.1, 0.9, 0.9, (r, g, b) => r + g + b > 120);
  check(lit > 0.8 * 0.64 * menu.width * menu.height, 'the first visit draws the menu under its guide',
        `${Math.round((100 * lit) / (0.64 * menu.width * menu.height))} % of the middle lit`);
  const menuGaps = await page.evaluate('Module.skeinFrameGaps.slice(-120)');
  const menuWork = await page.evaluate('Module.skeinFrameWork.slice(-120)');

  // A tap where a thumb starts the run, in the lower half of the play area.
  await page.tap(width / 2, height * 0.69);
  let started = false;
  try {
    await page.until(`(${screen}) === ${kScreen.Gameplay}`, 10, 'the run of level 1');
    started = true;
  } catch (e) {
    // reported below
  }
  check(started, 'a tap on the main menu starts level 1');
  await sleep(2000);
  const run = await page.screenshot('web-level1.png');
  check(count(run, 0.3, 0.5, 0.7, 0.8, yarn) > 100, 'the run shows the runner', `${count(run, 0.3, 0.5, 0.7, 0.8, yarn)} yarn pixels`);
  const runGaps = await page.evaluate('Module.skeinFrameGaps.slice(-120)');
  const runWork = await page.evaluate('Module.skeinFrameWork.slice(-120)');

  // The autopilot wins level 1 (a lost run is tried again, up to three times, as the desktop's level
  // loop does: the page's frame times vary, so a run is not the same twice); the win is committed and
  // written to the browser's storage.
  const won = Date.now();
  let level = -1, tries = 0;
  while (level < 1 && tries < 3) {
    ++tries;
    await page.load(base + '?bot=1&level=1');
    try {
      // Won: the win screen shows (after the final roll) and the next level is saved.
      const outcome = await page.until(`(${screen}) === ${kScreen.Win} && (${savedLevel}) >= 1 ? 'won' : ` +
                                       `(${screen}) === ${kScreen.Lose} ? 'lost' : ''`, 300,
                                       'the autopilot finishing level 1');
      if (outcome === 'won') level = await page.evaluate(savedLevel);
    } catch (e) {
      console.log(e.message);
      break;
    }
  }
  const after = await page.evaluate(screen);
  await page.screenshot('web-level1-won.png');
  check(level === 1 && after === kScreen.Win, 'the autopilot wins level 1 (?bot=1)',
        `saved LEVEL ${level}, screen ${after}, after ${((Date.now() - won) / 1000).toFixed(0)} s, ${tries} ${tries === 1 ? 'run' : 'runs'}`);
  await sleep(2500); // the store commits within a second; the write to storage follows it
  await page.until('!Module.skeinStorage.busy && !Module.skeinStorage.again && Module.skeinStorage.writes > 0', 30,
                   'the write to the browser storage');

  // Loaded again: the game comes back where the player left it.
  await reachMenu(page, base, 'the main menu after a reload');
  const kept = await page.evaluate(savedLevel);
  check(kept === 1, 'the saved LEVEL survives a reload', `LEVEL ${kept}`);
  const back = await page.screenshot('web-menu-level2.png');
  check(count(back, 0.2, 0.08, 0.8, 0.2, white) > 50, 'the menu shows its caption ("LEVEL 2") at the top',
        `${count(back, 0.2, 0.08, 0.8, 0.2, white)} white pixels`);
  check(count(back, 0.3, 0.55, 0.7, 0.8, yarn) > 100, 'the menu shows the runner\'s yarn below the middle',
        `${count(back, 0.3, 0.55, 0.7, 0.8, yarn)} yarn pixels`);

  // A damaged save: the game moves it aside and starts afresh.
  await page.evaluate(`new Promise((done) => {
      const dir = '/libsdl/Skein/Skein/';
      FS.writeFile(dir + 'progress.db', 'this is not a database, only a few words where one was');
      FS.syncfs(false, done);
    })`);
  await reachMenu(page, base, 'the main menu after the save was damaged');
  const fresh = await page.evaluate(savedLevel);
  const notice = page.console.find((line) => line.includes('damaged'));
  check(fresh <= 0 && notice !== undefined, 'a damaged save is moved aside and the game starts afresh',
        notice ? `LEVEL ${fresh}; "${notice.slice(0, 90)}…"` : `LEVEL ${fresh}, no notice`);

  // The game's own frame times in this browser while the autopilot plays level 1 (the desktop's
  // --bench-frames, in the page: the page paces the frames to the display).
  if (benchFrames > 0) {
    await page.load(`${base}?bench=${benchFrames}&bot=1&level=1`);
    const end = Date.now() + 300 * 1000;
    let bench;
    while (!(bench = page.console.find((line) => line.startsWith('bench:'))) && Date.now() < end) await sleep(500);
    console.log(bench ? `page ${bench}` : 'page bench: no result within 300 s');
  }
  const ms = (values) => `${median(values).toFixed(1)} ms`;
  console.log(`frames (medians of the last 120): main menu ${ms(menuWork)} of work, ${ms(menuGaps)} between refreshes; ` +
              `level 1 ${ms(runWork)} of work, ${ms(runGaps)} between refreshes`);
  page.keepConsole();
  if (failed > 0) printConsole();
  console.log(`${passed} passed, ${failed} failed`);
  page.socket.close();
  process.exit(failed > 0 ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL ${e.message}`);
  printConsole();
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
