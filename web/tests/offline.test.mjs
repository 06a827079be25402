// The built page (build/web, or QS_WEB_DIR) served by web/serve, as `make serve-web` serves it:
// after one visit a second starts with the server gone, from the service worker's cache, and a
// new build's cache takes the place of the old one.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { launchBrowser, Phone } from "./support/browser.mjs";
import { freePort, startWebServe } from "./support/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QS_WEB_DIR || join(here, "../../build/web"));
const FirstFrameTimeoutMs = 60_000;

async function play(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => (window.Module?.qsFrames || 0) >= 3, null,
    { timeout: FirstFrameTimeoutMs, polling: 100 });
}

// Asks the page until `check` (run in it, awaited there) holds.
async function until(page, check, arg, what, timeout = 30_000) {
  const end = Date.now() + timeout;
  while (!(await page.evaluate(check, arg))) {
    assert.ok(Date.now() < end, `gave up waiting for ${what}: ${JSON.stringify(await page.evaluate(async () => ({ keys: await caches.keys(), controller: navigator.serviceWorker.controller?.scriptURL })))}`);
    await new Promise((done) => setTimeout(done, 200));
  }
}

// Waits until the page's service worker is active and has kept the build, then names its caches.
async function kept(page, buildId) {
  await until(page, async (id) => {
    if (!(await caches.keys()).includes("quillstead-" + id)) return false;
    const cache = await caches.open("quillstead-" + id);
    return (await cache.keys()).length >= 4 && !!navigator.serviceWorker.controller;
  }, buildId, `the cache of build ${buildId}`);
  return page.evaluate(() => caches.keys());
}

async function buildId(folder) {
  return (await readFile(join(folder, "sw.js"), "utf8")).match(/const BuildId = "([0-9a-f]+)";/)[1];
}

describe("the page with the network off", () => {
  let folder;
  let browser;
  let port;

  before(async () => {
    assert.ok(existsSync(join(webDir, "sw.js")), `${webDir} has no sw.js; build the page with 'make web' first`);
    // A copy, as the test makes a new build of it.
    folder = await mkdtemp(join(tmpdir(), "quillstead-offline-"));
    await cp(webDir, folder, { recursive: true, preserveTimestamps: true });
    port = await freePort();
    browser = await launchBrowser(Phone, { serviceWorkers: "allow" });
  });
  after(async () => {
    await browser?.close();
    await rm(folder, { recursive: true, force: true });
  });

  test("a new build's cache replaces the old one, and a second visit starts without the server", async () => {
    const errors = [];
    const open = async () => {
      const page = await browser.context.newPage();
      page.on("pageerror", (error) => errors.push(error.message));
      return page;
    };
    let server = await startWebServe(folder, port);
    try {
      const first = await open();
      await play(first, server.url);
      const oldId = await buildId(folder);
      assert.deepEqual(await kept(first, oldId), ["quillstead-" + oldId]);
      await first.close();

      // A new build: another page, packaged again, so its service worker has another id.
      const html = await readFile(join(folder, "index.html"), "utf8");
      await writeFile(join(folder, "index.html"), html + "<!-- a new build -->\n");
      const packaged = spawnSync(join(here, "../package-page"), [folder], { encoding: "utf8" });
      assert.equal(packaged.status, 0, packaged.stderr);
      const newId = await buildId(folder);
      assert.notEqual(newId, oldId);
      // The page need not play for this: the browser looks for a new sw.js on its own when it
      // sees fit (not always on a visit right after the last look), so the test asks for the
      // look as the page does once it plays.
      const next = await open();
      await next.goto(server.url);
      await next.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await until(next, async (id) => !(await caches.keys()).includes("quillstead-" + id), oldId,
        "the old build's cache to go");
      assert.deepEqual(await kept(next, newId), ["quillstead-" + newId]);
      await next.close();
    } finally {
      await server.stop();
    }

    // The server is gone: the page, its program and its data come from the cache, whatever the
    // page's query.
    const offline = await open();
    await play(offline, `http://127.0.0.1:${port}/?arg=--seed&arg=3`);
    assert.match(await offline.evaluate(async () => (await fetch("./")).text()), /a new build/);
    assert.equal(await offline.evaluate(() => document.getElementById("loading").classList.contains("failed")), false);
    await offline.close();
    assert.deepEqual(errors, []);
  });
});
