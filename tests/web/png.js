// Just enough of PNG to look at a browser's screenshot: 8-bit RGB or RGBA,
// not interlaced (what Chromium writes).
'use strict';
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// {width, height, channels, pixels (Uint8Array, rows top first)}
function decode(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8];
      const colour = body[9];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0) {
        throw new Error('a PNG of a kind this reader does not take');
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? pixels[out + x - channels] : 0;
      const up = y > 0 ? pixels[out - stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[out - stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) value += paeth(left, up, upLeft);
      pixels[out + x] = value & 0xff;
    }
  }
  return {width, height, channels, pixels};
}

// How many distinct colours (to 4 bits a channel) a picture has, and the
// share of its most common one: a blank or one-colour frame has one colour.
function colourSpread(image) {
  const counts = new Map();
  const {pixels, channels} = image;
  for (let i = 0; i < pixels.length; i += channels) {
    const key = ((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let most = 0;
  for (const count of counts.values()) most = Math.max(most, count);
  return {colours: counts.size, commonest: most / (pixels.length / channels)};
}

// Where a card shown as playable is (the hint tints it yellow): the middle of
// the leftmost run of columns with hint-yellow pixels between rows `top` and
// `bottom`, in the picture's pixels; null when there is none.
function findHintYellow(image, top, bottom) {
  const {width, pixels, channels} = image;
  const rowsOf = new Array(width).fill(null).map(() => []);
  for (let y = top; y < bottom; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * channels;
      if (pixels[i] > 220 && pixels[i + 1] > 210 && pixels[i + 2] < 140) rowsOf[x].push(y);
    }
  }
  const enough = (x) => rowsOf[x].length > (bottom - top) / 20;
  let start = 0;
  while (start < width && !enough(start)) start++;
  if (start === width) return null;
  let end = start;
  while (end < width && enough(end)) end++;
  const rows = rowsOf[Math.floor((start + end) / 2)].slice().sort((a, b) => a - b);
  return {x: (start + end) / 2, y: rows[Math.floor(rows.length / 2)]};
}

module.exports = {decode, colourSpread, findHintYellow};
