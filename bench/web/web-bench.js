// The web build beside its floors, in headless Chromium, each figure the
// median of several fresh visits (a browser context of its own each, so an
// empty cache; a page and its floor visited in turn, so both meet the same
// load), every page served by the makers' backend as a player gets it:
//   - first-load bytes: what the network carried for the first visit's
//     requests, compressed as the backend sends them (brotli or gzip);
//   - navigation to the first frame (window.pellmara.firstFrameAt), beside
//     a minimal SDL2 page built the same way (build/web-floor);
//   - a frame of 52 moving cards drawn by the engine in a page
//     (build/web-cards), beside the same frame on the desktop's software
//     renderer (engine_bench, when it is built), and the floor's frame of 52
//     copies of one card (build/web-floor/?cards); each frame is timed until
//     the browser has drawn it (a pixel read back);
//   - the wasm heap at the table (the game) or after its frame (the floor).
//
//   bash tests/web/install.sh
//   cmake --preset web && cmake --build --preset web
//   cmake --preset release && cmake --build --preset release --target engine_bench   # the desktop's figure
//   node bench/web/web-bench.js [--runs 5]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn, execFileSync} = require('child_process');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));

const root = path.join(__dirname, '../..');
const args = {
  site: path.join(root, 'build/web'), floor: path.join(root, 'build/web-floor'),
  cards: path.join(root, 'build/web-cards'), backend: path.join(root, 'build/web-cmake/host/server/pellmara-backend'),
  'engine-bench': path.join(root, 'build/release/bench/engine_bench'), runs: '5',
};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

// The makers' backend serving `site` at /play/; resolves to its address.
async function serve(site) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pellmara-web-bench-'));
  const child = spawn(args.backend, ['--listen', '127.0.0.1:0', '--database', 'sqlite:' + path.join(folder, 'b.db'),
                                     '--web-root', path.resolve(site)], {stdio: ['ignore', 'pipe', 'ignore']});
  const address = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.slice(0, text.indexOf('\n')).trim().replace(/\/$/, ''));
    });
    child.on('exit', (code) => reject(new Error('the backend stopped (' + code + ')')));
  });
  return {
    base: (address.startsWith('http') ? address : 'http://' + address) + '/play/',
    stop() {
      child.kill('SIGTERM');
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const pageValue = (page, read) => page.evaluate(read).catch(() => null);

async function waitFor(seconds, check) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const value = await check();
    if (value !== null && value !== undefined && value !== false) return value;
    await sleep(20);
  }
  throw new Error('waited ' + seconds + ' s');
}

// One fresh visit: the bytes carried and what `then` reads.
async function visit(browser, server, query, then) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 720});
  const network = await page.createCDPSession();
  await network.send('Network.enable');
  let bytes = 0;
  let files = 0;
  network.on('Network.loadingFinished', (event) => {
    bytes += event.encodedDataLength;
    files++;
  });
  const seen = [];
  page.on('console', (message) => seen.push(message.text()));
  await page.goto(server.base + query);
  const more = await then(page, seen);
  await context.close();
  return Object.assign({bytes, files}, more);
}

const firstFrameOf = (page) => waitFor(120, () => pageValue(page, () => window.pellmara && window.pellmara.firstFrameAt));
const heapOf = async (page) => ({
  heap: await pageValue(page, () => window.pellmara.heapBytes()),
  inUse: await pageValue(page, () => (window.pellmara.heapInUse ? window.pellmara.heapInUse() : 0)),
});

// Pages measured side by side: each run visits every page once, one after the
// other, so that a page and its floor meet the same load on the machine; the
// figures are each page's medians over the runs, with their ranges.
async function measureTogether(browser, pages) {
  const servers = [];
  const runs = pages.map(() => []);
  try {
    for (const page of pages) servers.push(await serve(page.site));
    for (let i = 0; i < Number(args.runs); i++) {
      for (let p = 0; p < pages.length; p++) {
        runs[p].push(await visit(browser, servers[p], pages[p].query, pages[p].then));
      }
    }
  } finally {
    for (const server of servers) server.stop();
  }
  return runs.map((visits) => {
    const out = {range: {}};
    for (const key of Object.keys(visits[0])) {
      const values = visits.map((run) => run[key]);
      out[key] = median(values);
      out.range[key] = [Math.min(...values), Math.max(...values)];
    }
    return out;
  });
}

// The desktop's frame of 52 moving cards at 1280 x 720 on its software renderer, in ms.
function desktopCardFrame() {
  if (!fs.existsSync(args['engine-bench'])) return null;
  const json = execFileSync(args['engine-bench'], ['--benchmark_filter=BM_FrameWith52MovingCards/turning:0/w:1280/h:720$',
                                                   '--benchmark_format=json'], {env: Object.assign({}, process.env,
                                                   {SDL_AUDIODRIVER: 'dummy'}), stdio: ['ignore', 'pipe', 'ignore']});
  const result = JSON.parse(json).benchmarks[0];
  return result ? result.median_ms : null;
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.PELLMARA_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  // After the first frame: what the page fetches next (the service worker's copy).
  const settle = async (page) => {
    const firstFrame = await firstFrameOf(page);
    await sleep(2000);
    return Object.assign({firstFrame}, await heapOf(page));
  };
  const [floor, game] = await measureTogether(browser, [{site: args.floor, query: '', then: settle},
                                                        {site: args.site, query: '?offline', then: settle}]);
  const [table] = await measureTogether(browser, [{site: args.site, query: '?autoplay&seed=5&offline&dev',
                                                   then: async (page, seen) => {
    await firstFrameOf(page);
    await waitFor(120, () => seen.some((line) => line.includes('Scene loaded PlayingScene')));
    await sleep(10000);  // the deal, the first turns
    return heapOf(page);
  }}]);
  const cardFrames = async (page) => {
    const frames = await waitFor(120, () => pageValue(page, () => window.pellmara && window.pellmara.cardFrames));
    return {medianMs: frames.medianMs, p99Ms: frames.p99Ms, submitMs: frames.submitMs || 0};
  };
  const [cards, floorCards] = await measureTogether(browser, [{site: args.cards, query: '', then: cardFrames},
                                                              {site: args.floor, query: '?cards', then: cardFrames}]);
  await browser.close();
  const desktop = desktopCardFrame();

  const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
  const ms = (value) => value.toFixed(value < 10 ? 2 : 0) + ' ms';
  const spread = (figures, key, format) => format(figures.range[key][0]) + '-' + format(figures.range[key][1]);
  const row = (name, value, beside, ratio, note) =>
    console.log(name.padEnd(28) + value.padEnd(13) + beside.padEnd(13) + ratio.padEnd(10) + note);
  console.log('medians of ' + args.runs + ' fresh visits each, a page and its floor visited in turn');
  row('', 'game', 'floor', 'ratio', 'budget');
  row('first-load bytes (sent)', mb(game.bytes), mb(floor.bytes), (game.bytes / floor.bytes).toFixed(1) + ' x',
      '<= 4 MB   (' + game.files + ' and ' + floor.files + ' requests)');
  row('navigation to 1st frame', ms(game.firstFrame), ms(floor.firstFrame),
      (game.firstFrame / floor.firstFrame).toFixed(2) + ' x', '<= 1.5 x the floor   (game ' +
      spread(game, 'firstFrame', ms) + ', floor ' + spread(floor, 'firstFrame', ms) + ')');
  row('frame, 52 moving cards', ms(cards.medianMs), desktop === null ? 'n/a' : ms(desktop),
      desktop === null ? '' : (cards.medianMs / desktop).toFixed(2) + ' x',
      '<= 2 x the desktop\'s software renderer (floor: engine_bench; page medians ' +
      spread(cards, 'medianMs', ms) + ', p99 ' + ms(cards.p99Ms) + ')' +
      (desktop === null ? '; build engine_bench (release) for its figure' : ''));
  row('  handed to WebGL (CPU)', ms(cards.submitMs), '', '', 'the rest is the browser drawing it');
  row('  the browser\'s floor', ms(floorCards.medianMs), '', (cards.medianMs / floorCards.medianMs).toFixed(2) + ' x',
      'one card copied 52 times in the floor page, the same way (medians ' + spread(floorCards, 'medianMs', ms) +
      ', p99 ' + ms(floorCards.p99Ms) + ')');
  row('wasm heap at the table', mb(table.heap), mb(floor.heap), '', '<= 64 MB  (floor: the minimal page after its frame)');
  row('  of it in use (malloc)', mb(table.inUse), '', '', '');
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
