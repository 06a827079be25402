// The page's saves under the ways a browser lets a player down: a second tab of the game, storage
// too small or cleared under the running game, no IndexedDB at all, and a download that arrives
// damaged. Each case runs in a fresh browser profile of its own.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { launchBrowser, Phone } from "./support/browser.mjs";
import { startServer } from "./support/server.mjs";
import { Scenes } from "./scenes.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QS_WEB_DIR || join(here, "../../build/web"));
const FirstFrameTimeoutMs = 60_000;
const DemoPath = "?arg=--scene&arg=assets/scenes/demo.json";
const SecondTabOpenMs = 60_000;

async function startFrames(page) {
  await page.waitForFunction(() => (window.Module?.qsFrames || 0) >= 3, null,
    { timeout: FirstFrameTimeoutMs, polling: 100 });
}

async function tapDemoControl(page) {
  const box = await page.locator("#canvas").boundingBox();
  const control = Scenes.demo.control;
  await page.touchscreen.tap(box.x + control.x * box.width, box.y + control.y * box.height);
}

// Every entry of the data folder's database and every localStorage value of the origin, in a
// form that compares byte for byte.
async function storedState(page) {
  return page.evaluate(async () => {
    const db = await new Promise((done, fail) => {
      const request = indexedDB.open("/data");
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
    const files = {};
    if (db.objectStoreNames.contains("FILE_DATA")) {
      const transaction = db.transaction(["FILE_DATA"], "readonly");
      const request = transaction.objectStore("FILE_DATA").openCursor();
      await new Promise((done, fail) => {
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) return done();
          const { timestamp, mode, contents } = cursor.value;
          files[cursor.primaryKey] = {
            timestamp: timestamp instanceof Date ? timestamp.getTime() : timestamp,
            mode,
            // Bytes, whichever typed array the folder handed over.
            contents: contents ? Array.from(new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength)).join(",") : null,
          };
          cursor.continue();
        };
        request.onerror = () => fail(request.error);
      });
    }
    db.close();
    const prefs = {};
    for (let i = 0; i < localStorage.length; i++) prefs[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
    return { files, prefs };
  });
}

// The files the running game holds in its data folder, as storedState lists them.
async function folderFiles(page) {
  return page.evaluate(() => {
    const files = {};
    (function walk(folder) {
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = folder + "/" + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path);
        else files[path] = Array.from(FS.readFile(path)).join(",");
      }
    })(window.Module.qsDataRoot);
    return files;
  });
}

function storedFileContents(state) {
  return Object.fromEntries(Object.entries(state.files)
    .filter(([, entry]) => entry.contents !== null).map(([path, entry]) => [path, entry.contents]));
}

async function notice(page) {
  return page.evaluate(() => {
    const element = document.getElementById("notice");
    return element && !element.hidden && getComputedStyle(element).display !== "none" ? element.textContent : "";
  });
}

describe("the page's saves", () => {
  let server;

  before(async () => {
    assert.ok(existsSync(join(webDir, "index.html")),
      `${webDir} has no index.html; build the page with 'make web' first`);
    server = await startServer(webDir);
  });

  after(async () => {
    await server?.close();
  });

  test("a second tab waits without writing, then starts once the first is gone", async () => {
    const browser = await launchBrowser(Phone);
    try {
      const first = await browser.context.newPage();
      await first.goto(server.url + DemoPath);
      await startFrames(first);
      await tapDemoControl(first);
      await first.waitForFunction(() => Number(window.Module.qsSavedTaps) === 1);
      await first.evaluate(() => window.Module.qsFlushDataFolder());
      // The first tab stays open, its game stopped so that it writes nothing either: every change
      // from here on would be the second tab's.
      await first.evaluate(() => window.Module.pauseMainLoop());
      const before = await storedState(first);
      assert.ok(Object.keys(before.files).length > 0, "the first tab stored no files");

      // The main scene writes its first save and settings as soon as it starts, and a tap would
      // start the game from its title screen.
      const second = await browser.context.newPage();
      await second.goto(server.url);
      await second.waitForFunction(() => window.Module?.qsStorageState === "waiting", null, { timeout: 20_000 });
      const status = second.locator("#status");
      assert.match(await status.textContent(), /already open in another tab/);
      assert.ok(await second.locator("#loading").isVisible(), "the waiting tab shows the game under it");
      await second.touchscreen.tap(Phone.width / 2, Phone.height * 0.65);
      await second.waitForTimeout(SecondTabOpenMs);
      assert.equal(await second.evaluate(() => window.Module.qsFrames), 0, "the second tab ran the game");
      assert.match(await status.textContent(), /already open in another tab/);
      assert.deepEqual(await storedState(first), before);

      // With the first tab gone, killed without a chance to say so, the second loads what the
      // first saved and plays.
      const firstDevtools = await browser.context.newCDPSession(first);
      const crashed = new Promise((done) => first.once("crash", done));
      // The crashed renderer never answers the command itself.
      firstDevtools.send("Page.crash").catch(() => {});
      await crashed;
      await second.waitForFunction(() => (window.Module?.qsFrames || 0) >= 3, null, { timeout: FirstFrameTimeoutMs });
      assert.equal(await second.evaluate(() => window.Module.qsScene), "main");
      assert.equal(await notice(second), "");
      const loaded = await folderFiles(second);
      for (const [path, contents] of Object.entries(storedFileContents(before)))
        if (path.includes("Demo")) assert.equal(loaded[path], contents, `${path} was not loaded as saved`);
    } finally {
      await browser.close();
    }
  });

  test("without Web Locks the tabs ask each other which one plays", async () => {
    const browser = await launchBrowser(Phone);
    try {
      // As on a page served over plain http to a phone's address, outside a secure context.
      await browser.context.addInitScript(() => {
        Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined, configurable: true });
      });
      const first = await browser.context.newPage();
      await first.goto(server.url + DemoPath);
      await startFrames(first);
      const second = await browser.context.newPage();
      await second.goto(server.url + DemoPath);
      await second.waitForFunction(() => window.Module?.qsStorageState === "waiting", null, { timeout: 20_000 });
      await second.waitForTimeout(3_000);
      assert.equal(await second.evaluate(() => window.Module.qsFrames), 0, "the second tab ran the game");
      await first.close();
      await startFrames(second);
    } finally {
      await browser.close();
    }
  });

  test("saves refused by a full storage are told and retried until they succeed", async () => {
    const browser = await launchBrowser(Phone);
    try {
      const page = await browser.context.newPage();
      const origin = new URL(server.url).origin;
      const devtools = await browser.context.newCDPSession(page);
      // Chromium holds an origin to its quota from the origin's first use.
      await devtools.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
      await page.goto(server.url + DemoPath);
      await startFrames(page);
      for (let tap = 1; tap <= 2; tap++) {
        await tapDemoControl(page);
        await page.waitForFunction((count) => Number(window.Module.qsSavedTaps) === count, tap);
      }
      await page.waitForFunction(() => window.Module.qsStorageState === "failing", null, { timeout: 20_000 });
      assert.match(await notice(page), /^Your progress could not be saved: the browser's storage for this page is full\. /);
      const refused = await page.evaluate(() => window.Module.qsDataFailures);
      assert.ok(refused > 0);
      // Still refused after a while: it keeps trying, and keeps saying so.
      await page.waitForFunction((count) => window.Module.qsDataFailures > count, refused, { timeout: 20_000 });
      assert.equal(await page.evaluate(() => window.Module.qsStorageState), "failing");
      assert.notEqual(await notice(page), "");

      // Room again: the next try writes everything and the notice goes.
      await devtools.send("Storage.overrideQuotaForOrigin", { origin });
      await page.waitForFunction(() => window.Module.qsStorageState === "kept", null, { timeout: 40_000 });
      assert.equal(await notice(page), "");
      await page.evaluate(() => window.Module.qsFlushDataFolder());
      assert.deepEqual(storedFileContents(await storedState(page)), await folderFiles(page));
    } finally {
      await browser.close();
    }
  });

  test("settings refused by a full localStorage are told until they are stored", async () => {
    const browser = await launchBrowser(Phone);
    try {
      const page = await browser.context.newPage();
      await page.goto(server.url + DemoPath);
      await startFrames(page);
      await page.evaluate(() => {
        for (let size = 1 << 20, i = 0; size >= 16; size >>= 1) {
          try {
            for (;;) localStorage.setItem("filler-" + i++, "x".repeat(size));
          } catch {
            // Full at this size: the next, smaller one fills what is left.
          }
        }
      });
      await tapDemoControl(page);
      await page.waitForFunction(() => Number(window.Module.qsSavedTaps) === 1);
      await page.waitForFunction(() => window.Module.qsStorageState === "failing", null, { timeout: 10_000 });
      assert.match(await notice(page), /^Your progress could not be saved: the browser's storage for the game's settings is full\. /);
      await page.evaluate(() => {
        for (const key of Object.keys(localStorage)) if (key.startsWith("filler-")) localStorage.removeItem(key);
      });
      await page.waitForFunction(() => window.Module.qsStorageState === "kept", null, { timeout: 10_000 });
      assert.equal(await notice(page), "");
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), Scenes.demo.storedKey), "i:1");
    } finally {
      await browser.close();
    }
  });

  test("site data cleared under the running game is written again", async () => {
    const browser = await launchBrowser(Phone);
    try {
      const page = await browser.context.newPage();
      const devtools = await browser.context.newCDPSession(page);
      await page.goto(server.url + DemoPath);
      await startFrames(page);
      await tapDemoControl(page);
      await page.waitForFunction(() => Number(window.Module.qsSavedTaps) === 1);
      await page.evaluate(() => window.Module.qsFlushDataFolder());
      await devtools.send("Storage.clearDataForOrigin",
        { origin: new URL(server.url).origin, storageTypes: "indexeddb" });
      await tapDemoControl(page);
      await page.waitForFunction(() => Number(window.Module.qsSavedTaps) === 2);
      await page.waitForFunction(() => window.Module.qsStorageState === "kept" && window.Module.qsDataFailures > 0,
        null, { timeout: 40_000 });
      await page.evaluate(() => window.Module.qsFlushDataFolder());
      assert.deepEqual(storedFileContents(await storedState(page)), await folderFiles(page));
    } finally {
      await browser.close();
    }
  });

  test("without IndexedDB the game plays and says progress will not be kept", async () => {
    const browser = await launchBrowser(Phone);
    try {
      const page = await browser.context.newPage();
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.addInitScript(() => {
        delete window.indexedDB;
        Object.defineProperty(window, "indexedDB", { get: () => undefined, configurable: true });
      });
      await page.goto(server.url + DemoPath);
      await startFrames(page);
      assert.match(await notice(page), /progress will not be kept/);
      await tapDemoControl(page);
      await page.waitForFunction(() => Number(window.Module.qsSavedTaps) === 1);
      assert.equal(await page.evaluate(() => window.Module.qsStorageState), "not-kept");
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });

  test("a damaged download is one plain sentence, not the runtime's text", async () => {
    const browser = await launchBrowser(Phone);
    try {
      const data = await readFile(join(webDir, "quillstead.data"));
      // The main scene's bytes garbled in place (where the loader's table puts them), the rest
      // as built.
      const loader = await readFile(join(webDir, "quillstead.js"), "utf8");
      // The minifier may write an offset in exponent form (1147e3).
      const scene = loader.match(/"filename":"\/assets\/scenes\/main\.json","start":(\d+(?:e\d+)?),"end":(\d+(?:e\d+)?)/);
      assert.ok(scene, "quillstead.js lists no main scene in its package");
      const garbled = Buffer.from(data);
      garbled.fill(7, Number(scene[1]) + 100, Number(scene[1]) + 300);
      const cases = [
        { file: "quillstead.data", body: data.subarray(0, 100_000), says: /its files did not load/ },
        { file: "quillstead.data", body: garbled, says: /its files did not load/ },
        { file: "quillstead.wasm", body: Buffer.from("<html>not found</html>"), says: /its program did not load/ },
      ];
      for (const { file, body, says } of cases) {
        const page = await browser.context.newPage();
        page.on("console", () => {});
        await page.route(`**/${file}`, (route) => route.fulfill({ status: 200, body }));
        await page.goto(server.url);
        await page.waitForFunction(() => document.getElementById("loading").classList.contains("failed"),
          null, { timeout: 30_000 });
        const text = await page.locator("#status").textContent();
        assert.match(text, says, `${file}: ${text}`);
        assert.match(text, /^The game could not run: [^()]*\([^()]*\)\. Reload the page to try again\.$/, `${file}: ${text}`);
        await page.close();
      }
    } finally {
      await browser.close();
    }
  });
});
