// Starts Debian's Chromium through Playwright with a fresh profile. Playwright adds --headless,
// and --no-sandbox unless the sandbox is asked for: it is asked for except as root, where
// Chromium's sandbox cannot start.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const ChromiumFlags = [
  "--disable-gpu",
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

// A phone in portrait: the page has to fill it and draw at its pixel ratio.
export const Phone = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true };
// A landscape desktop window: the page shows a portrait strip in the middle.
export const Desktop = { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false };

// The page's service worker is blocked unless asked for: with it a test's second page would be
// served from its cache, out of reach of the routes and servers the test sets up.
export async function launchBrowser(device, { serviceWorkers = "block" } = {}) {
  const executablePath = process.env.QS_CHROMIUM || "/usr/bin/chromium";
  const profile = await mkdtemp(join(tmpdir(), "quillstead-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ChromiumFlags,
    viewport: { width: device.width, height: device.height },
    deviceScaleFactor: device.deviceScaleFactor,
    isMobile: device.mobile,
    hasTouch: device.mobile,
    serviceWorkers,
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
