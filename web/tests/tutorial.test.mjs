// A new player on a phone: the main scene from an empty browser profile, played by touch only.
// The title screen's Play, the developer menu's hidden button and its speed slider (so that the
// tribe's work takes less of the test's time), then the tutorial's first three goals by tapping
// where its hand's fingertip is, which must lie on the control it frames; a reload resumes at the
// fourth goal.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { launchBrowser, Phone } from "./support/browser.mjs";
import { startServer } from "./support/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QS_WEB_DIR || join(here, "../../build/web"));
const FirstFrameTimeoutMs = 60_000;
const GoalsTimeoutMs = 240_000;

// Fractions of the phone's canvas (0,0 top left) where the interface puts these controls; it is
// laid out for 1080 units across, scaled to the width here (assets/scenes/interface.json).
const Controls = {
  play: { x: 0.5, y: 0.65 },
  hiddenButton: { x: 0.5, y: 0.034 },
  speedSliderEnd: { x: 0.845, y: 0.605 },
  menuClose: { x: 0.843, y: 0.329 },
};

async function canvasBox(page) {
  const box = await page.locator("#canvas").boundingBox();
  assert.ok(box, "the page has no visible #canvas");
  return box;
}

async function touch(page, point) {
  const box = await canvasBox(page);
  await page.touchscreen.tap(box.x + point.x * box.width, box.y + point.y * box.height);
  await page.waitForTimeout(300);
}

async function tutorial(page) {
  return page.evaluate(() => window.Module?.qsTutorial || null);
}

async function waitForGame(page) {
  await page.waitForFunction(() => (window.Module?.qsFrames || 0) >= 3 && window.Module.qsTutorial, null,
    { timeout: FirstFrameTimeoutMs, polling: 100 });
  assert.equal(await page.evaluate(() => window.Module.qsScene), "main");
}

describe("the tutorial on a phone", () => {
  let server;
  let browser;
  let page;
  const pageErrors = [];

  before(async () => {
    assert.ok(existsSync(join(webDir, "index.html")),
      `${webDir} has no index.html; build the page with 'make web' first`);
    server = await startServer(webDir);
    browser = await launchBrowser(Phone);
    page = await browser.context.newPage();
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await page.goto(server.url);
    await waitForGame(page);
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("leads a new player through the first three goals by touch", { timeout: GoalsTimeoutMs + 60_000 },
    async () => {
      assert.equal((await tutorial(page)).progress, 0);
      await touch(page, Controls.play);
      // Five touches on the hidden spot do nothing; the sixth opens the developer menu.
      for (let i = 0; i < 6; i++) await touch(page, Controls.hiddenButton);
      await touch(page, Controls.speedSliderEnd);
      await touch(page, Controls.menuClose);

      // Touch where the hand's fingertip is once the framed control has stopped moving; the
      // fingertip must lie on that control.
      const deadline = Date.now() + GoalsTimeoutMs;
      const seen = [0];
      const missed = [];
      let last = null;
      while (Date.now() < deadline) {
        const state = await tutorial(page);
        if (state.progress !== seen[seen.length - 1]) seen.push(state.progress);
        if (state.progress >= 3) break;
        if (state.x >= 0 && last && Math.abs(last.left - state.left) < 1e-4 && Math.abs(last.top - state.top) < 1e-4) {
          if (state.x < state.left || state.x > state.right || state.y < state.top || state.y > state.bottom)
            missed.push(`goal ${state.progress}: fingertip ${state.x}, ${state.y} outside ` +
              `${state.left}..${state.right} x ${state.top}..${state.bottom}`);
          await touch(page, state);
          last = null;
          continue;
        }
        last = state.x >= 0 ? state : null;
        await page.waitForTimeout(250);
      }
      assert.deepEqual(missed, []);
      assert.deepEqual(seen, [0, 1, 2, 3], `the tutorial went through ${seen.join(", ")}`);
      assert.equal(await page.evaluate(() => window.localStorage.getItem("quillstead.prefs/TutorialProgress")),
        "i:3");
      assert.deepEqual(pageErrors, []);
    });

  test("a reload resumes at the goal that was not finished", async () => {
    await page.evaluate(() => window.Module.qsFlushDataFolder());
    await page.reload();
    await waitForGame(page);
    await touch(page, Controls.play);
    await page.waitForFunction(() => window.Module.qsTutorial.x >= 0, null, { timeout: 10_000, polling: 100 });
    const state = await tutorial(page);
    assert.equal(state.progress, 3);
    // It points at the Build button again, at the bottom left.
    assert.ok(state.x < 0.5 && state.y > 0.6, `points at ${state.x}, ${state.y}`);
    assert.deepEqual(pageErrors, []);
  });
});
