// The web build in a real browser: Debian's Chromium, headless, driven through
// the DevTools protocol (puppeteer-core), against the makers' backend serving
// the site. Each check runs in a browser context of its own (its own storage)
// with a backend of its own, writes its screenshots to --out, and fails on
// anything the page writes to the console as an error.
//
//   node browser-test.js --backend build/web-cmake/host/server/pellmara-backend \
//       --site build/web --out DIR [--only NAME,...]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn} = require('child_process');
const puppeteer = require('puppeteer-core');
const png = require('./png');

const CHROMIUM = process.env.PELLMARA_CHROMIUM || '/usr/bin/chromium';
const DESKTOP = {width: 1280, height: 720};
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                    'Chrome/156.0.0.0 Mobile Safari/537.36';

function options(argv) {
  const out = {only: null};
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i].replace(/^--/, '');
    out[name] = argv[++i];
  }
  if (out.only) out.only = out.only.split(',');
  for (const needed of ['backend', 'site', 'out']) {
    if (!out[needed]) throw new Error('--' + needed + ' is needed');
  }
  return out;
}

// ----------------------------------------------------------- the backend
// Each check gets a makers' backend of its own, as a player meets the game:
// the real program on a free loopback port, a fresh database, the site at
// /play/, the game's requests same-origin.
async function startBackend(program, site) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pellmara-web-test-'));
  const token = crypto.randomBytes(18).toString('hex');
  fs.writeFileSync(path.join(folder, 'admin-token'), token, {mode: 0o600});
  const child = spawn(program, ['--listen', '127.0.0.1:0', '--database', 'sqlite:' + path.join(folder, 'backend.db'),
                                '--admin-token-file', path.join(folder, 'admin-token'), '--web-root', path.resolve(site)],
                      {stdio: ['ignore', 'pipe', 'pipe']});
  let told = '';
  child.stderr.on('data', (chunk) => { told += chunk; });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  // Its first line is the address it listens on.
  const address = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.slice(0, text.indexOf('\n')).trim().replace(/\/$/, ''));
    });
    exited.then((code) => reject(new Error('the backend stopped (' + code + '): ' + told)));
    setTimeout(() => reject(new Error('the backend said no address in 30 s: ' + told)), 30000);
  });
  const origin = address.startsWith('http') ? address : 'http://' + address;
  const figures = async (route) => {
    const reply = await fetch(origin + route, {headers: {Authorization: 'Bearer ' + token}});
    if (!reply.ok) throw new Error(route + ' answered ' + reply.status + ': ' + (await reply.text()));
    return reply.json();
  };
  return {
    base: origin + '/play/',
    stats: () => figures('/api/stats'),
    metrics: () => figures('/api/metrics?range=24h&test_devices=1'),
    async stop() {
      child.kill('SIGTERM');
      await exited;
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

// -------------------------------------------------------------- the page
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page in a fresh context that remembers what it said.
async function openPage(browser, viewport, agent) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (agent) await page.setUserAgent(agent);
  await page.setViewport(viewport);
  const said = {lines: [], errors: []};
  page.on('console', (message) => {
    said.lines.push(message.text());
    if (message.type() === 'error') said.errors.push(message.text());
  });
  page.on('pageerror', (error) => said.errors.push('page error: ' + error.message));
  page.on('requestfailed', (request) => {
    const failure = request.failure();
    if (failure && failure.errorText !== 'net::ERR_ABORTED') {
      said.errors.push('request failed: ' + request.url() + ' ' + failure.errorText);
    }
  });
  return {context, page, said};
}

async function waitFor(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error('waited ' + seconds + ' s for ' + what);
    await sleep(250);
  }
}

const gameState = (page) => page.evaluate(() => (window.pellmara ? window.pellmara.state : null));
const saidLine = (said, text) => said.lines.some((line) => line.includes(text));

// A file of the game's data folder as the page keeps it in IndexedDB (IDBFS:
// the database is named after the mount point, one record per path).
function readStored(page, file) {
  return page.evaluate((name) => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/' + name);
      get.onsuccess = () => {
        const record = get.result;
        resolve(record && record.contents ? new TextDecoder().decode(record.contents) : null);
      };
      get.onerror = () => resolve(null);
    };
  }), file);
}

async function storedGamesPlayed(page) {
  const text = await readStored(page, 'preferences.json');
  if (!text) return 0;
  try {
    // {"version": 1, "values": {"GamesPlayed": {"int": 3}, ...}}
    const entry = (JSON.parse(text).values || {}).GamesPlayed;
    return entry ? Number(entry.int) || 0 : 0;
  } catch (error) {
    return 0;
  }
}

// The screenshot, saved and judged: a frame of one colour is no picture.
async function screenshot(page, out, name) {
  const file = path.join(out, name + '.png');
  const buffer = await page.screenshot({path: file});
  const spread = png.colourSpread(png.decode(Buffer.from(buffer)));
  if (spread.colours < 30 || spread.commonest > 0.9) {
    throw new Error(name + ' looks blank: ' + spread.colours + ' colours, the commonest on ' +
                    Math.round(spread.commonest * 100) + ' % of it (' + file + ')');
  }
  console.log('  screenshot ' + file + ' (' + spread.colours + ' colours)');
  return file;
}

async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {width: canvas.width, height: canvas.height, cssWidth: canvas.clientWidth,
            cssHeight: canvas.clientHeight, ratio: window.devicePixelRatio};
  });
}

// On a phone, by touch only: the login, the name dialog and home's start,
// until the player's turn at the table (`shots`: a screenshot of each screen).
async function toThePlayersTurnByTouch(page, said, base, out, shots) {
  const tapElement = async (name) => {
    const at = await waitFor('the element ' + name, 30, () => page.evaluate((n) => window.pellmara.find(n), name));
    await page.touchscreen.tap(at.x, at.y);
  };
  await page.goto(base + '?seed=5&dev');
  await waitFor('the login screen', 60, () => saidLine(said, 'Open LoginScreen'));
  await sleep(1500);
  if (shots) await screenshot(page, out, 'phone-login-390x844');
  await tapElement('LoginButton');
  // Browsers let sound start at a touch; SDL's audio context runs from then on.
  await waitFor('the sound to run after the first touch', 10, () => page.evaluate(() =>
    window.Module.SDL2 && window.Module.SDL2.audioContext && window.Module.SDL2.audioContext.state === 'running'));
  await waitFor('the name dialog', 30, () => saidLine(said, 'Open UserNameEntryDialog'));
  await sleep(1500);  // the dialog's opening animation
  if (shots) await screenshot(page, out, 'phone-name-dialog-390x844');
  await tapElement('UserNameEntryDialog/ButtonOK');
  await waitFor('home without the dialog', 30, () => saidLine(said, 'Close UserNameEntryDialog'));
  await sleep(1000);
  if (shots) await screenshot(page, out, 'phone-home-390x844');
  await tapElement('ButtonStartGame');
  await waitFor('the table', 60, () => saidLine(said, 'Scene loaded PlayingScene'));
  await waitFor('the player\'s turn', 120, () => saidLine(said, 'HANDLE_USER_TURN,OBJ=>BottomSeatIndex'));
}

// Whether a card was laid (the turn flow took it and the round went on) since line `before`.
function laidSince(said, before) {
  const since = said.lines.slice(before);
  const taken = since.findIndex((line) => line.includes('UserThrowCard'));
  return taken >= 0 && since.slice(taken).some((line) => line.includes('CheckWinner'));
}

// ---------------------------------------------------------------- checks
const CHECKS = {
  // The login screen draws at 1280 x 720.
  async login_screen_draws({browser, base, out}) {
    const {context, page, said} = await openPage(browser, DESKTOP);
    await page.goto(base + '?dev');
    await waitFor('the login screen', 60, () => saidLine(said, 'Open LoginScreen'));
    await sleep(1500);
    await screenshot(page, out, 'login-1280x720');
    const canvas = await canvasPixels(page);
    if (canvas.width !== 1280 || canvas.height !== 720) {
      throw new Error('the canvas is ' + canvas.width + ' x ' + canvas.height + ', not the page\'s 1280 x 720');
    }
    // The page turned to portrait on a denser screen: the canvas follows, and the game redraws.
    await page.setViewport({width: 720, height: 1280, deviceScaleFactor: 2});
    await waitFor('the canvas to follow the page', 10, async () => {
      const turned = await canvasPixels(page);
      return turned.width === 1440 && turned.height === 2560;
    });
    await sleep(1500);
    await screenshot(page, out, 'login-turned-720x1280');
    await context.close();
    return said;
  },

  // The first scene's pictures come decoded by the browser, and the game takes
  // every one of them for its first frame (none is decoded twice).
  async first_pictures_come_decoded_by_the_page({browser, base, out}) {
    const {context, page, said} = await openPage(browser, DESKTOP);
    await page.goto(base + '?dev');
    await waitFor('the login screen', 60, () => saidLine(said, 'Open LoginScreen'));
    const pictures = await page.evaluate(async () => {
      const asked = Object.keys(window.pellmaraPictures || {});
      const decoded = await Promise.all(asked.map((path) => window.pellmaraPictures[path]));
      return {asked, decoded: decoded.filter((picture) => picture && picture.width > 0).length,
              left: Object.keys(window.Module.pellmaraPictures || {})};
    });
    if (!pictures.asked.some((path) => /Backgrounds\/green\.webp$/.test(path))) {
      throw new Error('the page has the browser decode no felt for the first scene: ' + pictures.asked.join(', '));
    }
    if (pictures.decoded !== pictures.asked.length) {
      throw new Error('the browser decoded ' + pictures.decoded + ' of ' + pictures.asked.length + ' pictures');
    }
    if (pictures.left.length) throw new Error('the game did not take ' + pictures.left.join(', '));
    console.log('  ' + pictures.asked.length + ' pictures decoded by the browser and taken: ' + pictures.asked.join(', '));
    await sleep(1000);
    await screenshot(page, out, 'login-from-page-pictures-1280x720');
    await context.close();
    return said;
  },

  // Sound plays after the first click, and the browser itself has nothing to
  // say of the page (a deprecated call, a blocked feature): what it reports on
  // its own, not what the game logs.
  async the_browser_says_nothing_while_sound_plays({browser, base}) {
    const {context, page, said} = await openPage(browser, DESKTOP);
    const cdp = await page.createCDPSession();
    const reported = [];
    cdp.on('Log.entryAdded', ({entry}) => {
      if (entry.level === 'warning' || entry.level === 'error') reported.push(entry.source + ': ' + entry.text);
    });
    await cdp.send('Log.enable');
    await page.goto(base + '?dev');
    await waitFor('the login screen', 60, () => saidLine(said, 'Open LoginScreen'));
    const at = await waitFor('the login button', 30, () => page.evaluate(() => window.pellmara.find('LoginButton')));
    await page.mouse.click(at.x, at.y);
    const filled = () => page.evaluate(() => {
      const audio = window.Module.SDL2 && window.Module.SDL2.audio;
      return audio && audio.scriptProcessorNode ? audio.scriptProcessorNode.buffersFilled || 0 : -1;
    });
    await waitFor('the sound to run after the click', 10, () => page.evaluate(() =>
      window.Module.SDL2 && window.Module.SDL2.audioContext && window.Module.SDL2.audioContext.state === 'running'));
    await sleep(500);
    if (reported.length) throw new Error('the browser reported:\n    ' + reported.join('\n    '));
    const before = await filled();
    await sleep(1000);
    const after = await filled();
    // 44.1 kHz in buffers of 512 frames: some 86 a second.
    if (!(after - before > 20)) throw new Error('sound does not flow: ' + before + ' then ' + after + ' buffers filled');
    console.log('  ' + (after - before) + ' sound buffers filled in a second');
    if (reported.length) throw new Error('the browser reported:\n    ' + reported.join('\n    '));
    await context.close();
    return said;
  },

  // ?autoplay&games=1&seed=5 plays a whole game, the program ends, and the
  // backend that served the page counts its device and the finished game. The
  // table runs at the fast game speed, the robots' moves in half the time: the
  // game still plays in real time, frame by frame, through the page and the backend.
  async autoplay_plays_a_game_to_the_end({browser, backend, out}) {
    const {context, page, said} = await openPage(browser, DESKTOP);
    await page.goto(backend.base + '?autoplay&games=1&seed=5&speed=fast&dev');
    await waitFor('the table', 60, () => saidLine(said, 'Scene loaded PlayingScene'));
    await waitFor('the hands dealt', 60, () => saidLine(said, 'MakeFirstCardTurn'));
    await sleep(4000);
    await screenshot(page, out, 'table-1280x720');
    await waitFor('the end of the game', 1500, async () => (await gameState(page)) === 'ended');
    const exitCode = await page.evaluate(() => window.pellmara.exitCode);
    if (exitCode !== 0) throw new Error('the game ended with exit code ' + exitCode);
    if (!saidLine(said, 'Games finished: 1')) throw new Error('the page never said "Games finished: 1"');
    if (saidLine(said, 'no option of the game')) throw new Error('the page ignored a part of its address');
    await screenshot(page, out, 'game-over-1280x720');
    const stats = await waitFor('the backend to count the game', 60, async () => {
      const figures = await backend.stats();
      return figures.games.total >= 1 ? figures : null;
    });
    if (stats.devices !== 1 || stats.games.total !== 1) {
      throw new Error('the backend counts ' + stats.devices + ' devices and ' + stats.games.total +
                      ' games, not the one device and its one game');
    }
    console.log('  the backend counts 1 device and 1 game (' + stats.games.won + ' won)');
    await context.close();
    return said;
  },

  // A reload keeps the device id and the statistics: the second visit counts
  // its game on top of the first one's, and the backend, which has heard from
  // both launches, still knows one device.
  async reload_keeps_device_and_statistics({browser, backend}) {
    const {context, page, said} = await openPage(browser, DESKTOP);
    const launches = async () => (await backend.metrics()).sessions.total;
    await page.goto(backend.base + '?autoplay');
    await waitFor('the first game to be counted', 90, async () => (await storedGamesPlayed(page)) >= 1);
    const id = await waitFor('a stored device id', 30, () => readStored(page, 'device-id'));
    await waitFor('the backend to hear from the first launch', 60, async () => (await launches()) >= 1);
    await page.reload();
    await waitFor('the page to run again', 60, async () => (await gameState(page)) === 'running');
    await waitFor('the second game to be counted on top', 90, async () => (await storedGamesPlayed(page)) >= 2);
    const again = await readStored(page, 'device-id');
    if (again !== id) throw new Error('the device id changed on reload: ' + id + ' then ' + again);
    await waitFor('the backend to hear from the second launch', 60, async () => (await launches()) >= 2);
    const stats = await backend.stats();
    const metrics = await backend.metrics();
    if (stats.devices !== 1 || metrics.totals.active_devices !== 1) {
      throw new Error('after a reload the backend counts ' + stats.devices + ' devices (' +
                      metrics.totals.active_devices + ' active), not one');
    }
    console.log('  device id ' + id.trim() + ' kept; games played 2 after the reload; the backend: one device, ' +
                metrics.sessions.total + ' launches');
    await context.close();
    return said;
  },

  // A phone held upright (390 x 844 at 3 device pixels a point, touch) gets
  // the portrait table, drawn at the screen's own pixels.
  async phone_gets_the_portrait_table({browser, base, out}) {
    const {context, page, said} = await openPage(browser, PHONE, PHONE_AGENT);
    await page.goto(base + '?autoplay&seed=5&dev');
    await waitFor('the table', 60, () => saidLine(said, 'Scene loaded PlayingScene'));
    await waitFor('the hands dealt', 60, () => saidLine(said, 'MakeFirstCardTurn'));
    await sleep(4000);
    await screenshot(page, out, 'phone-table-390x844');
    const canvas = await canvasPixels(page);
    if (canvas.width !== 1170 || canvas.height !== 2532) {
      throw new Error('the canvas has ' + canvas.width + ' x ' + canvas.height +
                      ' pixels, not the phone\'s 1170 x 2532');
    }
    await context.close();
    return said;
  },

  // On a phone, by touch only: the login, the name dialog, home's start, and a
  // double tap on a card the hint shows as playable lays it.
  async phone_plays_by_touch({browser, base, out}) {
    const {context, page, said} = await openPage(browser, PHONE, PHONE_AGENT);
    await toThePlayersTurnByTouch(page, said, base, out, true);
    // The hand is laid out and the hint shown a moment after the turn begins, and
    // the hand may still slide (more so in a busy browser): a double tap that
    // met no card is tried again on a fresh look, a few times.
    const ratio = PHONE.deviceScaleFactor;
    let before = said.lines.length;
    let laid = false;
    for (let attempt = 1; attempt <= 4 && !laid; attempt++) {
      await sleep(2000);
      const file = await screenshot(page, out, 'phone-your-turn-390x844');
      const picture = png.decode(fs.readFileSync(file));
      const card = png.findHintYellow(picture, Math.floor(picture.height * 0.7), Math.floor(picture.height * 0.97));
      if (!card) throw new Error('no card is shown as playable at the player\'s turn (' + file + ')');
      before = said.lines.length;
      // The game times a tap by the frame that handles it: in a browser that
      // draws a phone's screen in software on a busy machine, frames can be
      // 0.3 s apart, which no double tap spans. Two taps at once land in one
      // frame there, as a quick finger's do on a phone.
      await page.touchscreen.tap(card.x / ratio, card.y / ratio);
      await page.touchscreen.tap(card.x / ratio, card.y / ratio);
      laid = await waitFor('the card to be laid', 5, () => laidSince(said, before)).catch(() => false);
    }
    if (!laid) throw new Error('four double taps on a playable card laid none');
    const refused = said.lines.slice(before).filter((line) => /Not Your|Wrong Card|You must/.test(line));
    if (refused.length) throw new Error('the double tap was refused: ' + refused.join('; '));
    await sleep(1500);
    await screenshot(page, out, 'phone-card-laid-390x844');
    await context.close();
    return said;
  },

  // On a phone a finger drags a card the hint shows as playable from the hand
  // onto the piles, and it is laid there.
  async phone_lays_a_card_by_dragging_it({browser, base, out}) {
    const {context, page, said} = await openPage(browser, PHONE, PHONE_AGENT);
    await toThePlayersTurnByTouch(page, said, base, out, false);
    const ratio = PHONE.deviceScaleFactor;
    let before = said.lines.length;
    let laid = false;
    // As with the double tap: a drag that met no card (the hand still sliding) is tried again.
    for (let attempt = 1; attempt <= 4 && !laid; attempt++) {
      await sleep(2000);
      const file = await screenshot(page, out, 'phone-drag-your-turn-390x844');
      const picture = png.decode(fs.readFileSync(file));
      const card = png.findHintYellow(picture, Math.floor(picture.height * 0.7), Math.floor(picture.height * 0.97));
      if (!card) throw new Error('no card is shown as playable at the player\'s turn (' + file + ')');
      before = said.lines.length;
      const from = {x: card.x / ratio, y: card.y / ratio};
      const to = {x: PHONE.width / 2, y: PHONE.height * 0.45};  // the middle of the table, among the piles
      await page.touchscreen.touchStart(from.x, from.y);
      for (let step = 1; step <= 8; step++) {
        await page.touchscreen.touchMove(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
        await sleep(50);
      }
      await sleep(500);
      await screenshot(page, out, 'phone-dragging-390x844');
      await page.touchscreen.touchEnd();
      laid = await waitFor('the dragged card to be laid', 5, () => laidSince(said, before)).catch(() => false);
    }
    if (!laid) throw new Error('four drags of a playable card onto the piles laid none');
    if (!said.lines.slice(before).some((line) => line.includes('OnEndDrag'))) {
      throw new Error('the card was laid, but not by a drag');
    }
    const refused = said.lines.slice(before).filter((line) => /Not Your|Wrong Card|You must/.test(line));
    if (refused.length) throw new Error('the dragged card was refused: ' + refused.join('; '));
    await sleep(1500);
    await screenshot(page, out, 'phone-card-dragged-390x844');
    await context.close();
    return said;
  },

  // A name typed into the name dialog is the name kept: on a phone through the
  // page's own field (its keyboard), on a desktop through SDL's keys; once each.
  async a_typed_name_is_kept({browser, base, out}) {
    for (const [viewport, agent, name] of [[PHONE, PHONE_AGENT, 'Ana Phone'], [DESKTOP, null, 'Ben Desk']]) {
      const {context, page, said} = await openPage(browser, viewport, agent);
      const at = async (element) => waitFor('the element ' + element, 30, () =>
        page.evaluate((n) => window.pellmara.find(n), element));
      const tap = async (element) => {
        const where = await at(element);
        if (viewport.hasTouch) await page.touchscreen.tap(where.x, where.y);
        else await page.mouse.click(where.x, where.y);
      };
      await page.goto(base + '?dev');
      await waitFor('the login screen', 60, () => saidLine(said, 'Open LoginScreen'));
      await tap('LoginButton');
      await waitFor('the name dialog', 30, () => saidLine(said, 'Open UserNameEntryDialog'));
      await sleep(1500);
      await tap('UserNameEntryDialog/etName');
      await sleep(300);
      for (let i = 0; i < 'Guest'.length; i++) await page.keyboard.press('Backspace');
      if (viewport.hasTouch) {
        // A phone shows its keyboard for a focused text field only, and its
        // keyboard inserts text without key presses.
        const focused = await page.evaluate(() => document.activeElement && document.activeElement.tagName);
        if (focused !== 'INPUT') throw new Error('on a phone no text field has the focus: no keyboard would show');
        for (const character of name) await page.keyboard.sendCharacter(character);
      } else {
        await page.keyboard.type(name, {delay: 30});
      }
      await sleep(500);
      await tap('UserNameEntryDialog/ButtonOK');
      const stored = await waitFor('the name to be stored', 30, async () => {
        const text = await readStored(page, 'preferences.json');
        const entry = text ? (JSON.parse(text).values || {}).UserName : null;
        return entry ? entry.string : null;
      });
      if (stored !== name) throw new Error((agent ? 'on a phone' : 'on a desktop') + ' "' + name + '" was typed and "' +
                                           stored + '" kept');
      await sleep(1000);
      await screenshot(page, out, 'home-' + viewport.width + 'x' + viewport.height);
      await context.close();
      if (said.errors.length) return said;
    }
    return {errors: []};
  },

  // Played once, the game starts again without a network: the service worker
  // has every file.
  async starts_offline_from_its_cache({browser, base}) {
    const {context, page, said} = await openPage(browser, DESKTOP);
    await page.goto(base + '?offline');
    await waitFor('the service worker', 60, () => page.evaluate(async () => {
      if (!('serviceWorker' in navigator)) return 'none';
      const registration = await navigator.serviceWorker.ready;
      return registration.active ? 'active' : null;
    }));
    await page.setOfflineMode(true);
    await page.reload();
    await waitFor('the game offline', 60, async () => (await gameState(page)) === 'running');
    await waitFor('the login screen offline', 60, async () => (await page.evaluate(() =>
      document.getElementById('canvas').width > 0)));
    await page.setOfflineMode(false);
    await context.close();
    return said;
  },
};

async function main() {
  const args = options(process.argv.slice(2));
  fs.mkdirSync(args.out, {recursive: true});
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  let failed = 0;
  try {
    for (const [name, check] of Object.entries(CHECKS)) {
      if (args.only && !args.only.includes(name)) continue;
      const started = Date.now();
      const backend = await startBackend(args.backend, args.site);
      try {
        const said = await check({browser, backend, base: backend.base, out: args.out});
        if (said.errors.length) throw new Error('the page wrote errors:\n    ' + said.errors.join('\n    '));
        console.log('PASS ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
      } catch (error) {
        failed++;
        console.log('FAIL ' + name + ': ' + error.message);
      } finally {
        await backend.stop();
      }
    }
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
