// The main scene's screens in Chromium on a phone: the interface keeps its size in CSS pixels at
// every device pixel ratio, and a newcomer's first steps are played by touch alone: build the
// axe, the tower, the wood storage and the food hut from the list, wait for food, buy an upgrade.
// The page is opened with "probe=1": after each frame the game writes where its controls are
// and what they say into Module.qsProbe, and a test may let game time run faster through
// Module.qsTimeScale (the taps are the player's, the waiting is shortened).
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { launchBrowser, Phone } from "./support/browser.mjs";
import { decodePng } from "./support/png.mjs";
import { startServer } from "./support/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QS_WEB_DIR || join(here, "../../build/web"));
const PagePath = "?arg=--scene&arg=assets/scenes/main.json&probe=1";
const StartTimeoutMs = 90_000;
// Apple's and Google's smallest comfortable tap target, in CSS pixels.
const MinimumTapTarget = 44;
// Drawing-buffer pixels per CSS pixel at most, whatever the device's ratio.
const MaxBufferRatio = 2;

async function probe(page) {
  const text = await page.evaluate(() => window.Module?.qsProbe || "");
  return text ? JSON.parse(text) : null;
}

// Waits until the probe satisfies the condition (run in node on each new probe), returns it.
async function waitProbe(page, condition, what, timeout = 30_000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page);
    if (last && condition(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last probe: ${JSON.stringify(last)?.slice(0, 2000)}`);
}

// Two probes of different frames in a row that agree on where a control is: the panel has
// stopped sliding, and the screen has had a frame to show what it holds.
async function settled(page, pick, what) {
  let previous = null;
  return waitProbe(page, (p) => {
    const rect = JSON.stringify(pick(p) ?? null);
    const still = rect !== "null" && previous !== null && rect === previous.rect && p.time > previous.time;
    if (!previous || p.time > previous.time) previous = { rect, time: p.time };
    return still;
  }, what);
}

// The bottom row is lifted over the banner once the banner has loaded (a few seconds after the
// start: the ad network's load delay); a tap aimed at the row before it moves can miss it.
async function bottomRowAboveTheBanner(page, ratio) {
  const bannerRoom = Phone.height * ratio - 50 * ratio;
  await waitProbe(page, (q) => q.build && q.build[1] + q.build[3] <= bannerRoom, "the bottom row above the banner",
    30_000);
  return settled(page, (q) => q.build, "the bottom buttons");
}

function css(rect, ratio) {
  return rect.map((value) => value / ratio);
}

async function tap(page, rect, ratio) {
  const [x, y, w, h] = css(rect, ratio);
  await page.touchscreen.tap(x + w / 2, y + h / 2);
  await page.waitForTimeout(250);
}

// A finger drag through the browser's own touch events.
async function drag(page, from, to, steps = 6) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: from.x, y: from.y }] });
  for (let i = 1; i <= steps; i++) {
    const x = from.x + (to.x - from.x) * i / steps;
    const y = from.y + (to.y - from.y) * i / steps;
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y }] });
    await page.waitForTimeout(40);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
  await page.waitForTimeout(400);
}

async function openPage(device) {
  const server = await startServer(webDir);
  const browser = await launchBrowser(device);
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + PagePath);
  await waitProbe(page, (p) => p.play, "the title screen", StartTimeoutMs);
  return {
    page,
    errors,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// The rows of the screenshot's top-left corner (CSS pixels) that hold the frame-rate label's
// near-black glyphs: their span is the label's drawn height.
function labelHeight(png, ratio) {
  let top = -1;
  let bottom = -1;
  for (let y = 40 * ratio; y < 120 * ratio; y++) {
    for (let x = 5 * ratio; x < 200 * ratio; x += 1) {
      const [r, g, b] = png.at(x, y);
      if (r < 40 && g < 40 && b < 40) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  return top < 0 ? 0 : (bottom - top + 1) / ratio;
}

describe("the main scene's interface at phone pixel densities", () => {
  assert.ok(existsSync(join(webDir, "index.html")),
    `${webDir} has no index.html; build the page with 'make web' first`);
  const seen = {};

  for (const ratio of [2, 3]) {
    test(`keeps its size in CSS pixels at a device pixel ratio of ${ratio}`, async () => {
      const session = await openPage({ ...Phone, deviceScaleFactor: ratio });
      try {
        const { page } = session;
        const start = await probe(page);
        // The drawing buffer's density is capped at 2; the screenshot keeps the device's.
        const buffer = Math.min(ratio, MaxBufferRatio);
        assert.equal(start.width, Phone.width * buffer);
        assert.equal(start.pixelRatio, buffer);
        await tap(page, start.play, buffer);
        const p = await bottomRowAboveTheBanner(page, buffer);
        const controls = { build: css(p.build, buffer), upgrades: css(p.upgrades, buffer), settings: css(p.settings, buffer) };
        for (const [name, rect] of Object.entries(controls)) {
          assert.ok(rect[3] >= MinimumTapTarget, `${name} is ${rect[3]} CSS px high`);
          // Above the banner, which is 50 CSS px high at the bottom of the screen.
          assert.ok(rect[1] + rect[3] <= Phone.height - 50, `${name} is not above the banner: ${rect}`);
        }
        const label = labelHeight(decodePng(await page.screenshot()), ratio);
        assert.ok(label >= 20, `the frame-rate label is ${label} CSS px high`);
        seen[ratio] = { controls, label };
        assert.deepEqual(session.errors, []);
      } finally {
        await session.close();
      }
    });
  }

  // The same sizes and columns; how far the bottom row is lifted over the banner follows the
  // banner's height table, which is read by the screen's width in pixels.
  test("is laid out alike at both ratios", () => {
    assert.ok(seen[2] && seen[3], "a density test above failed");
    for (const name of Object.keys(seen[2].controls))
      for (const i of [0, 2, 3])
        assert.ok(Math.abs(seen[2].controls[name][i] - seen[3].controls[name][i]) <= 1,
          `${name}: ${seen[2].controls[name]} at 2x, ${seen[3].controls[name]} at 3x`);
    assert.ok(Math.abs(seen[2].label - seen[3].label) <= 2, `label ${seen[2].label} vs ${seen[3].label}`);
  });
});

describe("a newcomer's first steps by touch", () => {
  let session;
  const ratio = Phone.deviceScaleFactor;

  before(async () => {
    session = await openPage(Phone);
  });
  after(async () => {
    await session?.close();
  });

  // Opens the list, drags the building's entry into view, taps its button; returns the probe.
  async function order(page, building) {
    let p = await waitProbe(page, (q) => q.build && q.list && !q.list.blocked, "an unblocked list", 120_000);
    await tap(page, p.build, ratio);
    p = await settled(page, (q) => q.list.open && q.list.view, "the list to open");
    // What was built before shows its new level once the list is open again.
    p = await waitProbe(page, (q) => q.list.entries.every((e) => e.builtLevel === 0 || e.level === `lvl:${e.builtLevel}`),
      "the list to show the levels built", 10_000);
    for (let attempt = 0; attempt < 25; attempt++) {
      const entry = p.list.entries.find((e) => e.building === building);
      assert.ok(entry, `no entry for ${building}`);
      const view = p.list.view;
      const button = entry.button;
      if (button && button[1] >= view[1] && button[1] + button[3] <= view[1] + view[3]) {
        assert.equal(entry.blocked, false, `${building} is blocked: ${entry.caption}`);
        await tap(page, button, ratio);
        return waitProbe(page, (q) => q.list.blocked, `the list to block after ordering ${building}`);
      }
      const [vx, vy, , vh] = css(view, ratio);
      const down = !button || button[1] < view[1];
      const from = { x: vx + 60, y: vy + vh * (down ? 0.3 : 0.7) };
      await drag(page, from, { x: from.x, y: from.y + (down ? 1 : -1) * vh * 0.35 });
      p = await settled(page, (q) => q.list.entries.find((e) => e.building === building)?.button, "the list to stop");
    }
    assert.fail(`could not bring ${building} into view`);
  }

  // A worker that has just been called waits for the player's tap before it works.
  async function tapWaitingWorkers(page) {
    for (let round = 0; round < 10; round++) {
      const p = await probe(page);
      if (!p.waitingWorkers.length) return;
      const [x, y] = p.waitingWorkers[0];
      await page.touchscreen.tap(x / ratio, y / ratio);
      await page.waitForTimeout(500);
    }
  }

  test("orders buildings from the list, sees it block and unblock, and buys an upgrade with food", async () => {
    const { page } = session;
    let p = await probe(page);
    await tap(page, p.play, ratio);
    await waitProbe(page, (q) => q.build && !q.play, "the title screen to go");
    await bottomRowAboveTheBanner(page, ratio);
    // Three times as fast: much faster and the orcs' work falls behind the game's clock (long
    // steps), so a construction can take longer in game time than it does at real speed.
    await page.evaluate(() => { window.Module.qsTimeScale = 3; });
    await tapWaitingWorkers(page);
    // The tutorial's six buildings in its order: until they stand it keeps the upgrades closed.
    for (const building of ["Axe", "Tower", "Workbench", "WoodStorage", "Pickaxe", "FoodHut"]) {
      p = await order(page, building);
      assert.ok(p.list.entries.every((e) => e.blocked), "an entry stays open while a construction runs");
      p = await waitProbe(page, (q) => q.list.entries.find((e) => e.building === building).builtLevel >= 1 &&
        !q.list.blocked, `${building} to be built`, 180_000);
      await tapWaitingWorkers(page);
    }
    // Food comes in once the hut stands; the first upgrade's price is in food. The tutorial opens
    // the upgrades button once the hut holds more than 7 units (its hint asks the player to wait).
    await waitProbe(page, (q) => q.food > 7, "8 food for the tutorial's upgrade goal", 240_000);
    await page.waitForTimeout(1500);  // the hint shrinks away and the upgrades button is pointed at
    p = await settled(page, (q) => q.upgrades, "the bottom buttons");
    await tap(page, p.upgrades, ratio);
    p = await settled(page, (q) => (q.upgradesList.open && q.upgradesList.entries[0].price &&
      q.upgradesList.entries[0].button) || null, "the upgrades list with its prices");
    const first = p.upgradesList.entries[0];
    const price = Number(first.price.replace(/\s/g, ""));
    assert.ok(price > 0, `price '${first.price}'`);
    p = await waitProbe(page, (q) => q.food >= price && q.upgradesList.entries[0].caption === "Upgrade",
      `${price} food`, 240_000);
    await page.evaluate(() => { window.Module.qsTimeScale = 1; });
    await tap(page, p.upgradesList.entries[0].button, ratio);
    p = await waitProbe(page, (q) => q.upgradesList.entries[0].level === "lvl:1", "the upgrade to be bought");
    assert.notEqual(p.upgradesList.entries[0].price, first.price, "the price stayed at the first level's");
    assert.deepEqual(session.errors, []);
  });
});
