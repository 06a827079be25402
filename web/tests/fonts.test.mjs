// The interface fonts as the page ships them (cut to the game's characters at build time, packed
// into quillstead.data): every character of every text the game can draw must have a glyph in
// both faces, read from the scene and data files and from the string literals of the sources
// (on-screen strings, and the log lines the debug overlay shows, Russian ones among them).
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const webDir = resolve(process.env.QS_WEB_DIR || join(root, "build/web"));
const Faces = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"];

function filesUnder(folder, suffixes) {
  const found = [];
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) found.push(...filesUnder(path, suffixes));
    else if (suffixes.some((suffix) => name.endsWith(suffix))) found.push(path);
  }
  return found;
}

function jsonStrings(value, out) {
  if (typeof value === "string") out.push(value);
  else if (Array.isArray(value)) value.forEach((item) => jsonStrings(item, out));
  else if (value && typeof value === "object")
    for (const [key, item] of Object.entries(value)) { out.push(key); jsonStrings(item, out); }
  return out;
}

// The texts, each with where it comes from, so a failure names the file.
function texts() {
  const found = [];
  for (const file of filesUnder(join(root, "assets"), [".json"]))
    for (const text of jsonStrings(JSON.parse(readFileSync(file, "utf8")), [])) found.push({ file, text });
  for (const folder of ["game", "app", "platform"])
    for (const file of filesUnder(join(root, folder), [".cpp", ".hpp"]))
      for (const line of readFileSync(file, "utf8").split("\n")) {
        if (/^\s*#\s*include/.test(line)) continue;
        for (const literal of line.matchAll(/"((?:[^"\\]|\\.)*)"/g)) found.push({ file, text: literal[1] });
      }
  return found;
}

// The characters a TrueType font maps to glyphs, from its cmap's Windows Unicode subtables
// (format 4 for the basic plane, 12 for all of Unicode).
function mappedCharacters(font) {
  const view = new DataView(font.buffer, font.byteOffset, font.byteLength);
  let cmap = -1;
  for (let i = 0, count = view.getUint16(4); i < count; i++) {
    const entry = 12 + i * 16;
    if (String.fromCharCode(...font.subarray(entry, entry + 4)) === "cmap") cmap = view.getUint32(entry + 8);
  }
  assert.ok(cmap >= 0, "the font has no cmap table");
  const mapped = new Set();
  for (let i = 0, count = view.getUint16(cmap + 2); i < count; i++) {
    const record = cmap + 4 + i * 8;
    const [platform, encoding] = [view.getUint16(record), view.getUint16(record + 2)];
    if (platform !== 3 || (encoding !== 1 && encoding !== 10)) continue;
    const table = cmap + view.getUint32(record + 4);
    const format = view.getUint16(table);
    if (format === 4) {
      const segments = view.getUint16(table + 6) / 2;
      const ends = table + 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2, offsets = deltas + segments * 2;
      for (let s = 0; s < segments; s++) {
        const end = view.getUint16(ends + s * 2), start = view.getUint16(starts + s * 2);
        const delta = view.getUint16(deltas + s * 2), rangeOffset = view.getUint16(offsets + s * 2);
        for (let c = start; c <= end && c !== 0xffff; c++) {
          let glyph;
          if (rangeOffset === 0) glyph = (c + delta) & 0xffff;
          else {
            glyph = view.getUint16(offsets + s * 2 + rangeOffset + (c - start) * 2);
            if (glyph !== 0) glyph = (glyph + delta) & 0xffff;
          }
          if (glyph !== 0) mapped.add(c);
        }
      }
    } else if (format === 12) {
      for (let g = 0, groups = view.getUint32(table + 12); g < groups; g++) {
        const group = table + 16 + g * 12;
        for (let c = view.getUint32(group); c <= view.getUint32(group + 4); c++) mapped.add(c);
      }
    }
  }
  return mapped;
}

// The fonts inside quillstead.data, where the package's loader in quillstead.js says they are.
function shippedFaces() {
  const loader = readFileSync(join(webDir, "quillstead.js"), "utf8");
  const data = readFileSync(join(webDir, "quillstead.data"));
  return Faces.map((path) => {
    // The minifier may write an offset as a number in exponent form (1147e3).
    const number = "(\\d+(?:e\\d+)?)";
    const entry = loader.match(new RegExp(`"filename":\\s*"${path}",\\s*"start":\\s*${number},\\s*"end":\\s*${number}`));
    assert.ok(entry, `quillstead.data holds no ${path}`);
    return { path, font: data.subarray(Number(entry[1]), Number(entry[2])) };
  });
}

test("every character the game's texts hold has a glyph in both shipped faces, and nothing more is shipped", () => {
  assert.ok(existsSync(join(webDir, "quillstead.data")), `${webDir} has no quillstead.data; run 'make web' first`);
  const wanted = new Map();
  for (const { file, text } of texts())
    for (const c of text) {
      const code = c.codePointAt(0);
      if (code >= 0x20 && !(code >= 0x7f && code < 0xa0) && !wanted.has(code)) wanted.set(code, file);
    }
  assert.ok(wanted.has("Б".codePointAt(0)), "no Russian text was found: the texts were not read");
  for (const { path, font } of shippedFaces()) {
    const mapped = mappedCharacters(font);
    const missing = [...wanted].filter(([code]) => !mapped.has(code))
      .map(([code, file]) => `U+${code.toString(16).toUpperCase().padStart(4, "0")} '${String.fromCodePoint(code)}' (${file.slice(root.length + 1)})`);
    assert.deepEqual(missing, [], `${path} lacks glyphs`);
    // The replacement character the text code draws for anything else.
    assert.ok(mapped.has(0xfffd), `${path} has no replacement character`);
    // Cut, not the whole face: a character no text holds is not there.
    assert.ok(!mapped.has("中".codePointAt(0)) && !mapped.has(0x0100), `${path} was shipped whole`);
    assert.ok(font.length < 64 * 1024, `${path} is ${font.length} bytes`);
  }
});
