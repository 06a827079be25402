// The drawing buffer's density is capped at 2 pixels per CSS pixel: a phone of ratio 3 draws
// the canvas at twice its CSS size (what a software renderer keeps at 30 frames a second), one
// of ratio 1.5 at its own ratio, and the interface is sized by the same ratio either way.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { launchBrowser, Phone } from "./support/browser.mjs";
import { startServer } from "./support/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QS_WEB_DIR || join(here, "../../build/web"));

test("the drawing buffer follows the device pixel ratio up to 2", async () => {
  assert.ok(existsSync(join(webDir, "index.html")), `${webDir} has no index.html; run 'make web' first`);
  const server = await startServer(webDir);
  try {
    for (const [device, expected] of [[3, 2], [1.5, 1.5]]) {
      const browser = await launchBrowser({ ...Phone, deviceScaleFactor: device });
      try {
        const page = await browser.context.newPage();
        await page.goto(server.url + "?arg=--scene&arg=assets/scenes/demo.json&probe=1");
        await page.waitForFunction(() => (window.Module?.qsFrames || 0) >= 3 && window.Module.qsProbe, null,
          { timeout: 60_000, polling: 100 });
        const seen = await page.evaluate(() => {
          const canvas = document.getElementById("canvas");
          const box = canvas.getBoundingClientRect();
          return { buffer: [canvas.width, canvas.height], css: [box.width, box.height],
                   probe: JSON.parse(window.Module.qsProbe) };
        });
        assert.deepEqual(seen.buffer, seen.css.map((size) => Math.round(size * expected)), `ratio ${device}`);
        assert.equal(seen.probe.pixelRatio, expected, `ratio ${device}: the interface's scale`);
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.close();
  }
});
