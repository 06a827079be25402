// The phone page's first visit, measured in Debian's Chromium through web/serve as
// `make serve-web` serves it (`make web` first; `make bench-web` runs this):
//   - bytes sent on a cold first visit with Accept-Encoding: br, everything until the first frame
//     (response headers and bodies as they crossed the wire, from the DevTools protocol);
//   - the first frame, from the start of navigation, on localhost;
//   - how long the title screen's Play takes to answer a tap (until the title screen is gone);
//   - the main thread's long tasks (over 50 ms) in the ten seconds after the first frame.
// Each figure is the median of RUNS fresh browsers (default 5); QS_WEB_DIR points at another build.
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { launchBrowser, Phone } from "../../web/tests/support/browser.mjs";
import { startWebServe } from "../../web/tests/support/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QS_WEB_DIR || join(here, "../../build/web"));
const runs = Number(process.env.RUNS || 5);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function visit(url) {
  const browser = await launchBrowser(Phone);
  try {
    const page = await browser.context.newPage();
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await cdp.send("Network.setExtraHTTPHeaders", { headers: { "Accept-Encoding": "br" } });
    let bytes = 0;
    let counting = true;
    const encodings = {};
    cdp.on("Network.responseReceived", (event) => {
      const coding = event.response.headers["Content-Encoding"] || event.response.headers["content-encoding"] || "none";
      encodings[new URL(event.response.url).pathname] = coding;
    });
    cdp.on("Network.loadingFinished", (event) => { if (counting) bytes += event.encodedDataLength; });
    await page.addInitScript(() => {
      window.qsLongTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.qsLongTasks.push({ start: entry.startTime, duration: entry.duration });
      }).observe({ type: "longtask", buffered: true });
    });
    await page.goto(url + "?arg=--scene&arg=assets/scenes/main.json&probe=1");
    await page.waitForFunction(() => (window.Module?.qsFrames || 0) >= 1, null, { timeout: 60_000, polling: "raf" });
    const firstFrame = await page.evaluate(() => performance.now());
    counting = false;
    const probe = async () => JSON.parse((await page.evaluate(() => window.Module?.qsProbe || "null")) || "null");
    let title = await probe();
    for (let i = 0; i < 600 && !title?.play; i++) {
      await page.waitForTimeout(50);
      title = await probe();
    }
    const [x, y, w, h] = title.play.map((v) => v / Phone.deviceScaleFactor);
    const tapped = await page.evaluate(() => performance.now());
    await page.touchscreen.tap(x + w / 2, y + h / 2);
    let answered = null;
    for (let i = 0; i < 400; i++) {
      const now = await probe();
      if (now && !now.play) { answered = (await page.evaluate(() => performance.now())) - tapped; break; }
      await page.waitForTimeout(10);
    }
    const settleUntil = firstFrame + 10_000;
    await page.waitForFunction((t) => performance.now() >= t, settleUntil, { timeout: 20_000, polling: 200 });
    const longTasks = (await page.evaluate(() => window.qsLongTasks)).filter((task) => task.start >= firstFrame && task.start < settleUntil);
    return { bytes, firstFrame, answered, longTasks, encodings };
  } finally {
    await browser.close();
  }
}

const server = await startWebServe(webDir);
const url = server.url;
try {
  const results = [];
  for (let i = 0; i < runs; i++) results.push(await visit(url));
  const longest = results.map((r) => Math.max(0, ...r.longTasks.map((t) => t.duration)));
  console.log(`encodings: ${JSON.stringify(results[0].encodings)}`);
  console.log(`bytes until the first frame (cold, br): median ${median(results.map((r) => r.bytes))} (${results.map((r) => r.bytes).join(", ")})`);
  console.log(`first frame: median ${median(results.map((r) => r.firstFrame)).toFixed(0)} ms (${results.map((r) => r.firstFrame.toFixed(0)).join(", ")})`);
  console.log(`Play answers a tap: median ${median(results.map((r) => r.answered ?? Infinity)).toFixed(0)} ms (${results.map((r) => r.answered?.toFixed(0) ?? "never").join(", ")})`);
  console.log(`long tasks in the 10 s after the first frame: ${results.map((r) => r.longTasks.length).join(", ")}; longest ${longest.map((d) => d.toFixed(0)).join(", ")} ms`);
} finally {
  await server.stop();
}
