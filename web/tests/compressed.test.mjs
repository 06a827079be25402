// `make web`'s packaging (web/package-page) and `make serve-web` (web/serve): precompressed
// copies sent by the browser's Accept-Encoding, an ETag that turns a repeated request into a
// 304 without a body, and a service worker named after the build's contents.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { startWebServe } from "./support/server.mjs";

const web = join(dirname(fileURLToPath(import.meta.url)), "..");

// The raw response: node's own fetch would undo the encoding this test looks at.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject).end();
  });
}

function packagePage(folder) {
  const result = spawnSync(join(web, "package-page"), [folder], { encoding: "utf8" });
  assert.equal(result.status, 0, result.stderr);
}

async function buildId(folder) {
  const match = (await readFile(join(folder, "sw.js"), "utf8")).match(/const BuildId = "([0-9a-f]{16})";/);
  assert.ok(match, "sw.js names no build id");
  return match[1];
}

describe("the packaged page as web/serve sends it", () => {
  let folder;
  let server;
  let base;
  const script = "// the game\n" + "function frame() { return 'a line the compressor can shorten'; }\n".repeat(400);

  before(async () => {
    folder = await mkdtemp(join(tmpdir(), "quillstead-compressed-"));
    await writeFile(join(folder, "index.html"), "<!doctype html><title>page</title>");
    await writeFile(join(folder, "quillstead.js"), script);
    packagePage(folder);
    server = await startWebServe(folder);
    base = server.url;
  });
  after(async () => {
    await server?.stop();
    await rm(folder, { recursive: true, force: true });
  });

  test("chooses brotli, gzip or the file itself by Accept-Encoding, the same text each way", async () => {
    const cases = [
      { accept: "gzip, deflate, br", encoding: "br", decode: brotliDecompressSync },
      { accept: "br;q=0, gzip", encoding: "gzip", decode: gunzipSync },
      { accept: "gzip;q=0.5", encoding: "gzip", decode: gunzipSync },
      { accept: "*", encoding: "br", decode: brotliDecompressSync },
      { accept: "identity", encoding: undefined, decode: (body) => body },
      { accept: undefined, encoding: undefined, decode: (body) => body },
    ];
    const tags = new Set();
    for (const c of cases) {
      const response = await get(base + "quillstead.js", c.accept ? { "Accept-Encoding": c.accept } : {});
      assert.equal(response.status, 200, c.accept);
      assert.equal(response.headers["content-encoding"], c.encoding, c.accept);
      assert.equal(response.headers["content-type"], "text/javascript; charset=utf-8");
      assert.equal(response.headers["vary"], "Accept-Encoding");
      assert.equal(response.headers["cache-control"], "no-cache");
      assert.equal(Number(response.headers["content-length"]), response.body.length);
      if (c.encoding) assert.ok(response.body.length < script.length / 4, `${c.encoding}: ${response.body.length} bytes`);
      assert.equal(c.decode(response.body).toString(), script, c.accept);
      tags.add(`${c.encoding}:${response.headers.etag}`);
    }
    // One tag per form sent: a cache never takes one encoding's body for another's.
    assert.equal(new Set([...tags].map((t) => t.split(":")[1])).size, 3);
  });

  test("answers a request with the current ETag by 304 and no body, a changed file by 200", async () => {
    const first = await get(base + "quillstead.js", { "Accept-Encoding": "br" });
    const again = await get(base + "quillstead.js", { "Accept-Encoding": "br", "If-None-Match": first.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    assert.equal(again.headers.etag, first.headers.etag);
    const page = await get(base, { "Accept-Encoding": "br" });
    assert.equal(page.status, 200);
    assert.equal(page.headers["content-type"], "text/html; charset=utf-8");

    const idBefore = await buildId(folder);
    await writeFile(join(folder, "quillstead.js"), script + "// a new build\n");
    packagePage(folder);
    const changed = await get(base + "quillstead.js", { "Accept-Encoding": "br", "If-None-Match": first.headers.etag });
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.etag, first.headers.etag);
    assert.match(brotliDecompressSync(changed.body).toString(), /a new build/);
    assert.notEqual(await buildId(folder), idBefore, "a changed build kept its service worker's id");
    assert.equal((await get(base + "missing.js")).status, 404);
  });

  test("lists the build's files in its service worker, and repackaging the same build keeps its id", async () => {
    const id = await buildId(folder);
    packagePage(folder);
    assert.equal(await buildId(folder), id);
    const worker = await readFile(join(folder, "sw.js"), "utf8");
    assert.match(worker, /const Files = \["\.\/", "quillstead\.js"\];/);
  });
});
