// The web build beside its floor (a minimal SDL2 page built the same way,
// build/web-floor), in headless Chromium, each figure the median of several
// fresh visits:
//   - first-load bytes: every file the first visit fetches, each as gzip -9
//     would send it (what a server that compresses transfers);
//   - navigation to the first frame (window.pellmara.firstFrameAt);
//   - the wasm heap at the table (the game) or after its frame (the floor).
//
//   bash tests/web/install.sh
//   node bench/web/web-bench.js [--site build/web] [--floor build/web-floor] [--runs 5]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));

const args = {site: 'build/web', floor: 'build/web-floor', runs: '5'};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

function serve(root) {
  const server = http.createServer((request, response) => {
    let file = path.join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) return response.writeHead(404).end();
      response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function visit(browser, root, query, atTable) {
  const server = await serve(root);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 720});
  const files = new Set();
  page.on('requestfinished', (request) => {
    const url = new URL(request.url());
    if (url.origin + '/' === base || url.href.startsWith(base)) files.add(url.pathname === '/' ? '/index.html' : url.pathname);
  });
  let seen = [];
  page.on('console', (message) => seen.push(message.text()));
  await page.goto(base + query);
  const deadline = Date.now() + 120000;
  let firstFrame = null;
  while (Date.now() < deadline) {
    firstFrame = await page.evaluate(() => (window.pellmara && window.pellmara.firstFrameAt) || null);
    if (firstFrame !== null) break;
    await sleep(20);
  }
  if (atTable) {
    while (Date.now() < deadline && !seen.some((line) => line.includes('Scene loaded PlayingScene'))) await sleep(100);
    await sleep(10000);  // the deal, the first turns
  } else {
    await sleep(2000);  // what the page fetches after its first frame (the service worker's copy)
  }
  const heap = await page.evaluate(() => (window.pellmara && window.pellmara.heapBytes ? window.pellmara.heapBytes() : 0));
  const inUse = await page.evaluate(() => (window.pellmara && window.pellmara.heapInUse ? window.pellmara.heapInUse() : 0));
  await context.close();
  server.close();
  let bytes = 0;
  for (const file of files) {
    const local = path.join(root, file);
    if (fs.existsSync(local)) bytes += zlib.gzipSync(fs.readFileSync(local), {level: 9}).length;
  }
  return {firstFrame, heap, inUse, bytes, files: files.size};
}

async function measure(browser, root, query, atTable) {
  const runs = [];
  for (let i = 0; i < Number(args.runs); i++) runs.push(await visit(browser, root, query, atTable));
  return {
    firstFrame: median(runs.map((r) => r.firstFrame)),
    heap: median(runs.map((r) => r.heap)),
    inUse: median(runs.map((r) => r.inUse)),
    bytes: median(runs.map((r) => r.bytes)),
    files: median(runs.map((r) => r.files)),
  };
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.PELLMARA_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  const floor = await measure(browser, path.resolve(args.floor), '', false);
  const game = await measure(browser, path.resolve(args.site), '?offline', false);
  const table = await measure(browser, path.resolve(args.site), '?autoplay&seed=5&offline&dev', true);
  await browser.close();
  const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
  const ms = (value) => value.toFixed(0) + ' ms';
  console.log('                         game         floor        ratio');
  console.log('first-load bytes (gzip)  ' + mb(game.bytes).padEnd(13) + mb(floor.bytes).padEnd(13) +
              (game.bytes / floor.bytes).toFixed(1) + ' x   (' + game.files + ' and ' + floor.files + ' files)');
  console.log('navigation to 1st frame  ' + ms(game.firstFrame).padEnd(13) + ms(floor.firstFrame).padEnd(13) +
              (game.firstFrame / floor.firstFrame).toFixed(1) + ' x');
  console.log('wasm heap                ' + mb(table.heap).padEnd(13) + mb(floor.heap).padEnd(13) +
              '      (the game at the table, the floor after its frame)');
  console.log('  of it in use (malloc)  ' + mb(table.inUse));
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
