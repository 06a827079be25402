// Drives the built page (build/web, or QS_WEB_DIR) in Debian's Chromium as a phone would: it has
// to fill a portrait screen, answer a tap on its control exactly once, and keep what it stored
// and saved across a reload and a closed tab.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { Desktop, launchBrowser, Phone } from "./support/browser.mjs";
import { colourDistance, decodePng } from "./support/png.mjs";
import { startServer } from "./support/server.mjs";
import { Scenes } from "./scenes.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QS_WEB_DIR || join(here, "../../build/web"));
const FirstFrameTimeoutMs = 60_000;
// Far apart in at least one channel: anything less is compression or colour-space noise.
const ColourChanged = 60;
const ColourSame = 12;
// The game is started on its demo scene, whose button changes a panel's colour; the stand-in
// program ignores its command line and names itself.
const PagePath = "?arg=--scene&arg=assets/scenes/demo.json";
const DefaultScene = "demo";

async function frameCount(page) {
  return page.evaluate(() => (window.Module && window.Module.qsFrames) || 0);
}

async function waitFrames(page, count, timeout = 10_000) {
  const start = await frameCount(page);
  await page.waitForFunction((target) => (window.Module?.qsFrames || 0) >= target, start + count,
    { timeout, polling: 50 });
}

async function canvasBox(page) {
  const box = await page.locator("#canvas").boundingBox();
  assert.ok(box, "the page has no visible #canvas");
  return box;
}

function at(box, point) {
  return { x: box.x + point.x * box.width, y: box.y + point.y * box.height };
}

async function probeColour(page, scene) {
  const box = await canvasBox(page);
  const image = decodePng(await page.screenshot());
  const point = at(box, scene.probe);
  return image.at(point.x * Phone.deviceScaleFactor, point.y * Phone.deviceScaleFactor);
}

async function stored(page, key) {
  return page.evaluate((name) => window.localStorage.getItem(name), key);
}

describe("the page on a phone", () => {
  let server;
  let browser;
  let page;
  let scene;
  const pageErrors = [];

  async function open(load) {
    await load();
    await startFrames();
  }

  async function startFrames() {
    await page.waitForFunction(() => (window.Module?.qsFrames || 0) >= 3, null,
      { timeout: FirstFrameTimeoutMs, polling: 100 });
    const name = (await page.evaluate(() => window.Module.qsScene)) || DefaultScene;
    scene = Scenes[name];
    assert.ok(scene, `the page runs scene '${name}', which the browser test does not know`);
  }

  async function openTab() {
    page = await browser.context.newPage();
    page.on("pageerror", (error) => pageErrors.push(error.message));
    page.on("console", (message) => {
      if (message.type() === "error") pageErrors.push(message.text());
    });
    await open(() => page.goto(server.url + PagePath));
  }

  before(async () => {
    assert.ok(existsSync(join(webDir, "index.html")),
      `${webDir} has no index.html; build the page with 'make web' first`);
    server = await startServer(webDir);
    browser = await launchBrowser(Phone);
    await openTab();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("fills the portrait screen at the device pixel ratio and cannot scroll or zoom", async () => {
    const box = await canvasBox(page);
    assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, Phone.width, Phone.height]);
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      window.scrollTo(0, 200);
      return {
        buffer: [canvas.width, canvas.height],
        scrolled: window.scrollY,
        scrollHeight: document.scrollingElement.scrollHeight,
        viewport: document.querySelector("meta[name=viewport]").content,
        touchAction: getComputedStyle(canvas).touchAction,
        coverHidden: getComputedStyle(document.getElementById("loading")).display === "none",
      };
    });
    assert.deepEqual(layout.buffer,
      [Phone.width * Phone.deviceScaleFactor, Phone.height * Phone.deviceScaleFactor]);
    assert.equal(layout.scrolled, 0);
    assert.ok(layout.scrollHeight <= Phone.height, `the page is ${layout.scrollHeight}px tall`);
    assert.match(layout.viewport, /user-scalable=no/);
    assert.equal(layout.touchAction, "none");
    assert.ok(layout.coverHidden, "the loading cover is still shown after the first frames");
    assert.deepEqual(pageErrors, []);
  });

  test("a tap on the control shows its effect and counts once, by mouse and by touch", async () => {
    // Mouse first: a mouse click just after a touch may be taken for the touch's own echo.
    for (const tapWith of ["mouse", "touch"]) {
      const storedBefore = await stored(page, scene.storedKey);
      const colourBefore = await probeColour(page, scene);
      const point = at(await canvasBox(page), scene.control);
      if (tapWith === "touch") await page.touchscreen.tap(point.x, point.y);
      else await page.mouse.click(point.x, point.y);
      // Long enough for a synthetic mouse click after the touch to arrive and be dropped.
      await page.waitForTimeout(300);
      await waitFrames(page, 3);
      const colourAfter = await probeColour(page, scene);
      const storedAfter = await stored(page, scene.storedKey);
      assert.ok(colourDistance(colourBefore, colourAfter) >= ColourChanged,
        `${tapWith}: colour at the probe stayed ${colourBefore} -> ${colourAfter}`);
      assert.ok(scene.expectTapped(storedBefore, storedAfter),
        `${tapWith}: stored '${scene.storedKey}' went ${storedBefore} -> ${storedAfter}`);
    }
    assert.deepEqual(pageErrors, []);
  });

  test("what a tap stored survives a reload", async () => {
    const storedBefore = await stored(page, scene.storedKey);
    const colourBefore = await probeColour(page, scene);
    assert.notEqual(storedBefore, null, `nothing stored under '${scene.storedKey}'`);
    await open(() => page.reload());
    assert.equal(await stored(page, scene.storedKey), storedBefore);
    if (scene.colourSurvivesReload) {
      const colourAfter = await probeColour(page, scene);
      assert.ok(colourDistance(colourBefore, colourAfter) <= ColourSame,
        `colour at the probe was ${colourBefore} before the reload and ${colourAfter} after`);
    }
    assert.deepEqual(pageErrors, []);
  });

  test("a save made before the tab is closed is loaded in a new tab", async () => {
    const point = at(await canvasBox(page), scene.control);
    await page.touchscreen.tap(point.x, point.y);
    await waitFrames(page, 3);
    const saved = await page.evaluate(scene.savedValue);
    const storedBefore = await stored(page, scene.storedKey);
    // Only what reached IndexedDB survives; the program hands every finished file over at once,
    // this waits for the browser to confirm it.
    const syncs = await page.evaluate(() => window.Module.qsFlushDataFolder());
    assert.ok(syncs > 0, "the data folder was never written back to browser storage");
    await page.close();
    await openTab();
    assert.equal(await page.evaluate(scene.savedValue), saved);
    assert.equal(await stored(page, scene.storedKey), storedBefore);
    assert.deepEqual(pageErrors, []);
  });

  test("a save made in the same instant as a reload is there after the reload", async () => {
    // The page gets no time to write back in the background: what the program saved must reach
    // browser storage before the page goes. Several tries, since a lost write is a race.
    for (let attempt = 1; attempt <= 8; attempt++) {
      const before = Number(await page.evaluate(scene.savedValue));
      const point = at(await canvasBox(page), scene.control);
      await page.touchscreen.tap(point.x, point.y);
      await page.waitForFunction((count) => Number(window.Module.qsSavedTaps) === count + 1, before);
      await open(() => page.reload());
      assert.equal(Number(await page.evaluate(scene.savedValue)), before + 1, `try ${attempt}`);
    }
    assert.deepEqual(pageErrors, []);
  });
});

describe("the page in a desktop browser", () => {
  let server;
  let browser;

  before(async () => {
    server = await startServer(webDir);
    browser = await launchBrowser(Desktop);
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("shows a centred portrait canvas drawn at its displayed size", async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => (window.Module?.qsFrames || 0) >= 3, null,
      { timeout: FirstFrameTimeoutMs, polling: 100 });
    const box = await canvasBox(page);
    const width = Math.round(Desktop.height * 9 / 16);
    assert.deepEqual([Math.round(box.x), box.y, Math.round(box.width), box.height],
      [Math.round((Desktop.width - width) / 2), 0, width, Desktop.height]);
    const buffer = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return [canvas.width, canvas.height];
    });
    assert.deepEqual(buffer, [Math.round(box.width), box.height]);
    await page.close();
  });

  test("covers the canvas with a loading indicator until the program runs", async () => {
    const page = await browser.context.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route("**/quillstead.wasm", async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(server.url);
    const loading = page.locator("#loading");
    assert.ok(await loading.isVisible(), "no loading indicator while the program downloads");
    assert.match(await page.locator("#status").textContent(), /Loading|Downloading|Preparing/);
    release();
    await page.waitForFunction(() => (window.Module?.qsFrames || 0) >= 1, null,
      { timeout: FirstFrameTimeoutMs, polling: 50 });
    await page.waitForFunction(() => getComputedStyle(document.getElementById("loading")).display === "none",
      null, { timeout: 5_000 });
    await page.close();
  });

  test("says the game could not run when its program is missing", async () => {
    const page = await browser.context.newPage();
    page.on("console", () => {});
    await page.route("**/quillstead.wasm", (route) => route.fulfill({ status: 404, body: "" }));
    await page.goto(server.url);
    const status = page.locator("#status");
    await page.waitForFunction(() => document.getElementById("loading").classList.contains("failed"),
      null, { timeout: 20_000 });
    assert.match(await status.textContent(), /^The game could not run: /);
    assert.ok(await page.locator("#loading").isVisible());
    await page.close();
  });
});
