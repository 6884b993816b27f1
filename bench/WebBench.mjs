// Browser benchmarks: the game's site against the clear-and-swap page of bench/reference/web, both
// built with the same toolchain and measured in the same headless chromium run (software WebGL 2).
//
//   node bench/WebBench.mjs SITE REFERENCE_SITE     (scripts/web bench builds both and runs this)
//
// Prints: the gzip transfer size of each site; the time from navigation to the first drawn frame
// (median of 5 loads, each with empty storage and cache); the frame time of the game with a tall stack
// (seeded autoplay, once the score reaches 15) and of the reference page: the main thread's work per
// frame, and the interval between animation frames with the display's frame limit off.

import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import zlib from "node:zlib";
import { startServer } from "../tests/web/server.mjs";

const require = createRequire(path.join(process.env.TALL_ORDER_NODE_MODULES || process.cwd(), "index.js"));
const puppeteer = require("puppeteer-core");
const [site, reference] = process.argv.slice(2);
if (!site || !reference) {
  console.error("usage: node bench/WebBench.mjs SITE REFERENCE_SITE");
  process.exit(2);
}

function gzipSize(folder) {
  let total = 0, raw = 0;
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else {
        const body = fs.readFileSync(file);
        raw += body.length;
        total += zlib.gzipSync(body, { level: 9 }).length;
      }
    }
  };
  walk(folder);
  return { gzip: total, raw };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(0) + " KB";

async function firstFrame(browser, base) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${base}/?mute`);
    await page.waitForFunction(() => window.tallOrderFirstFrame !== undefined, { timeout: 60000 });
    times.push(await page.evaluate(() => window.tallOrderFirstFrame));
    await context.close();
  }
  return median(times);
}

/// Main-thread work per frame (emscripten's main loop hooks) and the interval between frames, over
/// `count` frames from now.
function measureFrames(page, count) {
  return page.evaluate((count) => new Promise((resolve) => {
    let work = 0, frames = 0, started = 0, first = 0;
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => {
      const now = performance.now();
      if (frames === 0) first = now;
      else work += now - started;
      if (++frames > count) {
        Module.preMainLoop = Module.postMainLoop = undefined;
        const canvas = document.getElementById("canvas");
        resolve({ work: work / count, interval: (now - first) / count, size: `${canvas.width}x${canvas.height}` });
      }
    };
  }), count);
}

const game = await startServer(site);
const yardstick = await startServer(reference);
const gameBase = `http://127.0.0.1:${game.address().port}`;
const referenceBase = `http://127.0.0.1:${yardstick.address().port}`;
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              "--disable-frame-rate-limit", "--disable-gpu-vsync"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args,
  defaultViewport: { width: 270, height: 480, deviceScaleFactor: 2 },
});
try {
  const sizes = { game: gzipSize(site), reference: gzipSize(reference) };
  console.log(`site transfer (gzip -9): game ${kb(sizes.game.gzip)} (raw ${kb(sizes.game.raw)}), ` +
              `reference ${kb(sizes.reference.gzip)} (raw ${kb(sizes.reference.raw)}); target: game within 1536 KB`);

  const first = { game: await firstFrame(browser, gameBase), reference: await firstFrame(browser, referenceBase) };
  console.log(`navigation to first drawn frame (median of 5): game ${first.game.toFixed(0)} ms, reference ` +
              `${first.reference.toFixed(0)} ms, ratio ${(first.game / first.reference).toFixed(2)} (target within 3)`);

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  let tall = false;
  page.on("console", (m) => { if (/"event":"score","score":(1[5-9]|[2-9]\d)/.test(m.text())) tall = true; });
  await page.goto(`${gameBase}/?autoplay&seed=7&mute&trace`);
  const deadline = Date.now() + 600000;
  while (!tall && Date.now() < deadline) await new Promise((r) => setTimeout(r, 200));
  if (!tall) throw new Error("the seeded game never reached a stack of 15");
  const gameFrame = await measureFrames(page, 300);
  await context.close();
  const refContext = await browser.createBrowserContext();
  const refPage = await refContext.newPage();
  await refPage.goto(`${referenceBase}/`);
  await refPage.waitForFunction(() => window.tallOrderFirstFrame !== undefined, { timeout: 60000 });
  await new Promise((r) => setTimeout(r, 1000));
  const referenceFrame = await measureFrames(refPage, 300);
  await refContext.close();
  console.log(`frame with a stack of 15+ (300 frames): game work ${gameFrame.work.toFixed(2)} ms, interval ` +
              `${gameFrame.interval.toFixed(2)} ms; reference work ${referenceFrame.work.toFixed(2)} ms, interval ` +
              `${referenceFrame.interval.toFixed(2)} ms; canvas ${gameFrame.size} and ${referenceFrame.size}; interval ratio ${(gameFrame.interval / referenceFrame.interval).toFixed(2)} (target within 3)`);
} finally {
  await browser.close();
  game.close();
  yardstick.close();
}
