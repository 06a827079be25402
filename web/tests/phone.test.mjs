// The game on small phones, by touch: upright at 360 × 640 and 360 × 800 (device pixel ratio 3)
// the title's Play starts it, the tutorial's first line shows and its hand's fingertip lies on
// the control it frames, and every button of the main screen and of the building list is at
// least 44 CSS px each way; sound starts with the first tap. Turned sideways, the page asks for
// the phone upright and the game takes no tap until it is.
// The page is opened with "probe=1": the game writes what its screens show into Module.qsProbe
// and the tutorial's pointer into Module.qsTutorial after each frame.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { launchBrowser } from "./support/browser.mjs";
import { startServer } from "./support/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QS_WEB_DIR || join(here, "../../build/web"));
const PagePath = "?arg=--scene&arg=assets/scenes/main.json&probe=1";
const StartTimeoutMs = 90_000;
// Apple's and Google's smallest comfortable tap target, in CSS pixels.
const MinimumTapTarget = 44;
// A phone's browser lets sound start only from the handler of an activating gesture (a touch's
// end, not its start) or after one; the headless browser lets it start at once, and counts a
// dispatched touch's start as activating. Here an audio context starts suspended, and resume()
// does nothing until the page has seen a touch's end, a key, or a mouse press.
function phoneAudioPolicy() {
  const Real = window.AudioContext;
  if (!Real) return;
  let activated = false;
  const activate = (event) => {
    if (event.type === "pointerup" && event.pointerType === "mouse") return;
    if (event.type === "pointerdown" && event.pointerType !== "mouse") return;
    activated = true;
  };
  // Registered before the page's own listeners, so a resume() in the same event's handler works.
  for (const type of ["touchend", "pointerup", "pointerdown", "mousedown", "keydown"])
    window.addEventListener(type, activate, { capture: true, passive: true });
  class PhoneAudioContext extends Real {
    constructor(...args) {
      super(...args);
      Real.prototype.suspend.call(this);
    }

    resume() {
      // Chromium on a phone leaves such a call's promise pending; the context stays suspended.
      if (!activated) return new Promise(() => {});
      return super.resume();
    }
  }
  window.AudioContext = PhoneAudioContext;
  window.webkitAudioContext = PhoneAudioContext;
}

function phone(width, height) {
  return { width, height, deviceScaleFactor: 3, mobile: true };
}

async function probe(page) {
  const text = await page.evaluate(() => window.Module?.qsProbe || "");
  return text ? JSON.parse(text) : null;
}

async function tutorial(page) {
  return page.evaluate(() => window.Module?.qsTutorial || null);
}

// Waits until read() gives a value the condition accepts (checked in node), returns it.
async function waitFor(page, read, condition, what, timeout = 30_000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await read(page);
    if (last && condition(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last seen: ${JSON.stringify(last)?.slice(0, 2000)}`);
}

// The probe once two frames in a row agree on what pick() reads: panels have stopped sliding.
async function settled(page, pick, what) {
  let previous = null;
  return waitFor(page, probe, (p) => {
    const seen = JSON.stringify(pick(p) ?? null);
    const still = seen !== "null" && previous !== null && seen === previous.seen && p.time > previous.time;
    if (!previous || p.time > previous.time) previous = { seen, time: p.time };
    return still;
  }, what);
}

// The tutorial's pointer once its framed control has stopped moving (two reads agree).
async function settledPointer(page, what) {
  let previous = null;
  return waitFor(page, tutorial, (t) => {
    const key = JSON.stringify([t.left, t.top, t.right, t.bottom, t.line]);
    const still = t.x >= 0 && previous === key;
    previous = t.x >= 0 ? key : null;
    return still;
  }, what);
}

// Canvas pixels per CSS pixel, and where the canvas lies on the page.
async function canvasGeometry(page, p) {
  const box = await page.locator("#canvas").boundingBox();
  assert.ok(box, "the page has no visible #canvas");
  return { box, ratio: p.width / box.width };
}

async function tapRect(page, rect, geometry) {
  const [x, y, w, h] = rect;
  await page.touchscreen.tap(geometry.box.x + (x + w / 2) / geometry.ratio,
    geometry.box.y + (y + h / 2) / geometry.ratio);
}

async function tapFingertip(page, pointer) {
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + pointer.x * box.width, box.y + pointer.y * box.height);
}

function assertFingertipOnControl(pointer) {
  assert.ok(pointer.x >= pointer.left && pointer.x <= pointer.right && pointer.y >= pointer.top &&
    pointer.y <= pointer.bottom,
  `"${pointer.line}": the fingertip ${pointer.x}, ${pointer.y} is outside the framed control ` +
    `${pointer.left}..${pointer.right} x ${pointer.top}..${pointer.bottom}`);
}

// The shown buttons smaller than the minimum either way, as "path: w × h CSS px".
function smallButtons(p, geometry) {
  return p.buttons
    .map((b) => ({ path: b.path, w: b.rect[2] / geometry.ratio, h: b.rect[3] / geometry.ratio }))
    .filter((b) => b.w < MinimumTapTarget - 0.01 || b.h < MinimumTapTarget - 0.01)
    .map((b) => `${b.path}: ${b.w.toFixed(1)} × ${b.h.toFixed(1)} CSS px`);
}

async function audioStates(page) {
  return page.evaluate(() => (typeof AL === "undefined" || !AL.contexts ? [] :
    Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state)));
}

async function openPage(device) {
  const server = await startServer(webDir);
  const browser = await launchBrowser(device);
  const page = await browser.context.newPage();
  await page.addInitScript(phoneAudioPolicy);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + PagePath);
  const title = await settled(page, (p) => p.play, "the title screen");
  return {
    page,
    errors,
    title,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

describe("the game on a small phone", () => {
  assert.ok(existsSync(join(webDir, "index.html")),
    `${webDir} has no index.html; build the page with 'make web' first`);

  for (const [width, height] of [[360, 640], [360, 800]]) {
    test(`upright at ${width} × ${height}: Play, the first steps, tap targets and sound`,
      { timeout: StartTimeoutMs + 90_000 }, async () => {
        const session = await openPage(phone(width, height));
        const { page } = session;
        try {
          let p = session.title;
          let geometry = await canvasGeometry(page, p);
          // A phone of ratio 3 draws at the page's cap of 2 pixels per CSS px.
          assert.ok(Math.abs(geometry.ratio - 2) < 0.02, `the canvas draws ${geometry.ratio} pixels per CSS px`);
          assert.equal(await page.locator("#upright").isVisible(), false, "the upright cover shows in portrait");
          assert.ok(p.buttons.some((b) => b.path === "StartScreen/Play"));
          assert.deepEqual(smallButtons(p, geometry), []);

          // The audio is held until a gesture; the release of the first tap starts it.
          const before = await audioStates(page);
          assert.ok(before.length > 0, "the game has made no audio context");
          assert.ok(before.every((state) => state === "suspended"), `audio before any tap: ${before}`);
          await tapRect(page, p.play, geometry);
          // resume() settles a moment later.
          await waitFor(page, audioStates, (states) => states.length > 0 && states.every((s) => s === "running"),
            "the audio to run after the first tap", 2_000);

          // The first step points at Build, says so, and the fingertip lies on the button.
          await waitFor(page, probe, (q) => q.play === null, "the title screen to go");
          let pointer = await settledPointer(page, "the tutorial's first step");
          assert.equal(pointer.line, "Tap Build");
          assertFingertipOnControl(pointer);
          p = await settled(page, (q) => q.build, "the main screen");
          geometry = await canvasGeometry(page, p);
          const [bx, by, bw, bh] = p.build;
          assert.ok(Math.abs(pointer.left * p.width - bx) < 2 && Math.abs(pointer.bottom * p.height - (by + bh)) < 2,
            `the pointer frames ${JSON.stringify(pointer)}, not the Build button ${p.build}`);
          assert.ok(p.buttons.some((b) => b.path === "Canvas/BaseContent/BottomBar/BuildButton"));
          assert.deepEqual(smallButtons(p, geometry), []);

          // Its tap opens the building list, where the hand touches the first entry's button.
          await tapFingertip(page, pointer);
          p = await settled(page, (q) => q.list?.open && q.list.close, "the open building list");
          pointer = await settledPointer(page, "the tutorial's pointer into the list");
          assert.equal(pointer.line, "Build the Axe");
          assertFingertipOnControl(pointer);
          const listButtons = p.buttons.filter((b) => b.path.startsWith("Canvas/BuildingList/"));
          assert.ok(listButtons.some((b) => b.path.endsWith("/Close")), "the list's close button is not shown");
          assert.ok(listButtons.some((b) => b.path.includes("/Content/")), "no entry's button is shown");
          assert.deepEqual(smallButtons(p, geometry), []);
          assert.deepEqual(session.errors, []);
        } finally {
          await session.close();
        }
      });
  }

  test("sideways: the page asks for the phone upright, takes no tap, and plays once upright",
    { timeout: StartTimeoutMs + 90_000 }, async () => {
      const session = await openPage(phone(640, 360));
      const { page } = session;
      try {
        const cover = page.locator("#upright");
        assert.equal(await cover.isVisible(), true, "no upright cover in landscape");
        assert.match(await cover.innerText(), /Turn your phone upright/);
        // A tap where Play is drawn lands on the cover: the title screen stays.
        const geometry = await canvasGeometry(page, session.title);
        const [px, py, pw, ph] = session.title.play;
        const at = { x: geometry.box.x + (px + pw / 2) / geometry.ratio, y: geometry.box.y + (py + ph / 2) / geometry.ratio };
        assert.equal(await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.closest("#upright") !== null, at),
          true, "the cover does not lie over Play");
        await tapRect(page, session.title.play, geometry);
        await page.waitForTimeout(1500);
        assert.ok((await probe(page)).play, "the title screen went after a tap on the cover");

        // Upright again, the cover goes and Play starts the game.
        await page.setViewportSize({ width: 360, height: 640 });
        await waitFor(page, async () => !(await cover.isVisible()), (hidden) => hidden, "the cover to go");
        const upright = await settled(page, (q) => [q.width, q.height, q.play], "the title screen upright");
        await tapRect(page, upright.play, await canvasGeometry(page, upright));
        await waitFor(page, probe, (q) => q.play === null, "the title screen to go");
        const pointer = await settledPointer(page, "the tutorial's first step");
        assert.equal(pointer.line, "Tap Build");
        assertFingertipOnControl(pointer);
        assert.deepEqual(session.errors, []);
      } finally {
        await session.close();
      }
    });
});
