// Browser benchmarks: the game's site against the reference page of bench/reference/web, both built
// with the same toolchain and measured in the same headless chromium run (software WebGL 2). Frames are
// compared with the page's clear and swap, and with its full-screen pass (`?pass`).
//
//   node bench/WebBench.mjs SITE REFERENCE_SITE [BASELINE_SITE]
//                                                   (scripts/web bench builds the first two and runs this)
//
// Prints: how the site arrives (bench/WebDelivery.mjs: its size, the bytes a first visit receives,
// the first drawn frame over a slow connection, Lighthouse's score and time to interactive, three runs
// each, as served by scripts/web serve); the gzip transfer size of each site; the time from navigation to the first drawn frame
// (median of 5 loads, each with empty storage and cache); the frame time of the game with a tall stack
// (seeded autoplay, once the score reaches 17, in the third game, which goes on to 25) and of the reference page: the main thread's work per
// frame, and the interval between animation frames with the display's frame limit off, each the median
// of TALL_ORDER_WINDOWS (default 3) windows in a row that share 300 frames.
//
// Both pages' frames are measured at the same sizes (the reference page's one after the other in one page,
// the game's each in a page loaded at that size, on the same frames of its game): a 270x480
// page at devicePixelRatio 2 (a 540x960 canvas, the game's own portrait frame) and a 412x915 page at
// 2.625 (the whole 1081x2401 drawing buffer of a current phone, which the game fills at its full
// devicePixelRatio). TALL_ORDER_VIEWPORTS=WIDTHxHEIGHT@RATIO,... sets others.
//
// BASELINE_SITE, another build of the game (yesterday's, or one with a change left out), is measured in
// the same browser in turn with SITE, TALL_ORDER_ROUNDS times each (default 3), and the frame
// intervals are compared pair by pair: on a loaded machine a before/after pair from one run says more
// than two runs' figures against the reference page.

import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { startServer } from "../tests/web/server.mjs";
import { startSiteServer } from "../web/SiteServer.mjs";
import { measureDelivery, printSizes } from "./WebDelivery.mjs";
import { launchBrowser, viewport } from "./WebBrowser.mjs";

const [site, reference, baseline] = process.argv.slice(2);
if (!site || !reference) {
  console.error("usage: node bench/WebBench.mjs SITE REFERENCE_SITE [BASELINE_SITE]");
  process.exit(2);
}

function gzipSize(folder) {
  let total = 0, raw = 0;
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (!/\.(gz|br)$/.test(entry.name)) {  // a host's precompressed copies are not sent besides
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
/// `count` frames from now. The page hands its frames to the GPU process and goes on: with the frame
/// limit off, software WebGL's work queues up behind a page that seems quick, until a call waits a
/// second or two for the queue to drain. So the window starts and ends with the drawing drained (a
/// one-pixel read waits for it) and its interval is what the frames cost, whether or not a wait fell
/// inside it.
function measureFrames(page, count) {
  return page.evaluate((count) => new Promise((resolve) => {
    const gl = document.getElementById("canvas").getContext("webgl2");
    const pixel = new Uint8Array(4);
    const drained = () => {
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      return performance.now();
    };
    let work = 0, frames = 0, started = 0, first = 0;
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => {
      let now = performance.now();
      if (frames === 0) first = drained();
      else work += now - started;
      if (frames === count) now = drained();
      if (++frames > count) {
        Module.preMainLoop = Module.postMainLoop = undefined;
        const canvas = document.getElementById("canvas");
        resolve({ work: work / count, interval: (now - first) / count, size: `${canvas.width}x${canvas.height}` });
      }
    };
  }), count);
}

// The first size is also the one the sizes and first frames are measured at.
const views = (process.env.TALL_ORDER_VIEWPORTS || "270x480@2,412x915@2.625").split(",").map(viewport);

// Software WebGL's frame is the renderer's worker threads' throughput, which anything else on the
// machine takes a share of: one window of frames at a size moved by a third and more from the next one in
// the same page. Each size is measured in a few windows in a row and the median window counts. The
// windows share the 300 frames one window had: from a score of 17 the seeded game has about 1060 frames
// left for both sizes, and a wait in wall time after each resize (500 ms was 100 to 500 frames, as fast
// as they came) is a wait of a few frames instead.
const windows = Number(process.env.TALL_ORDER_WINDOWS || 3);

/// The frames of `page` at each of `sizes`, in turn: the window of median interval of `windows` windows
/// of 300 / `windows` frames, with the spread of their intervals.
async function measureSizes(page, sizes = views) {
  const frames = [];
  for (const v of sizes) {
    await page.setViewport(v);
    await measureFrames(page, 20);  // the canvas takes its new size
    const measured = [];
    for (let i = 0; i < windows; ++i) measured.push(await measureFrames(page, Math.round(300 / windows)));
    measured.sort((a, b) => a.interval - b.interval);
    frames.push({ ...measured[Math.floor(measured.length / 2)], spread: [measured[0].interval, measured.at(-1).interval] });
  }
  return frames;
}
const spread = (f) => `${f.spread[0].toFixed(2)} to ${f.spread[1].toFixed(2)}`;

/// The frames of the reference page at `address` at each size, in one page.
async function referencePageFrames(browser, address) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForFunction(() => window.tallOrderFirstFrame !== undefined, { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 1000));
    return await measureSizes(page);
  } finally {
    await context.close();
  }
}

/// The frames at each size of the seeded game of the site at `base` once its stack is 17 tall. Each size
/// has a page of its own, loaded at that size, so that every size is measured on the same frames of the
/// game: in one page the frames soon after 17 took 3 to 6 ms and those some 600 frames later about 1.1 ms
/// at either size, so a size measured second was measured on the cheaper frames.
async function tallStackFrames(browser, base) {
  const frames = [];
  for (const v of views) frames.push(...(await tallStackFramesAt(browser, base, v)));
  return frames;
}

async function tallStackFramesAt(browser, base, size) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(size);
  // Seed 7's games score 9, 20 and 25: the second passes 17 only a few pieces before its end, so the
  // frames are those of the third game from 17 on, a tall stack still growing, not a topple or a
  // game-over screen. An end while measuring is reported.
  let tall = false, ended = 0, before = 0;
  page.on("console", (m) => {
    if (/"event":"end"/.test(m.text())) tall ? ++ended : ++before;
    if (before >= 2 && /"event":"score","score":(1[7-9]|[2-9]\d)/.test(m.text())) tall = true;
  });
  await page.goto(`${base}/?autoplay&seed=7&mute&trace`);
  const deadline = Date.now() + 600000;
  // Looked for often: the frames measured start within a few game frames of the same one in every run.
  while (!tall && Date.now() < deadline) await new Promise((r) => setTimeout(r, 10));
  if (!tall) throw new Error("the seeded game never reached a stack of 17");
  const frames = await measureSizes(page, [size]);
  if (ended) console.log("warning: the game ended while its frames were measured");
  await context.close();
  return frames;
}

// TALL_ORDER_WEB_BENCH=delivery measures only how the site arrives, =frames only its frames.
const only = process.env.TALL_ORDER_WEB_BENCH || "all";
if (only === "delivery" || only === "all") {
  const served = await startSiteServer(site);
  const plain = await launchBrowser(undefined);
  try {
    printSizes(site);
    if (baseline) printSizes(baseline, "baseline");
    await measureDelivery(plain, `http://127.0.0.1:${served.address().port}`);
  } finally {
    await plain.close();
    served.close();
  }
  if (baseline) {
    // The baseline as a plain host serves it (it may have no precompressed copies to send).
    const before = await startServer(baseline);
    const plainBrowser = await launchBrowser(undefined);
    try {
      await measureDelivery(plainBrowser, `http://127.0.0.1:${before.address().port}`, "baseline, plain host");
    } finally {
      await plainBrowser.close();
      before.close();
    }
  }
  if (only === "delivery") process.exit(0);
}

const game = await startServer(site);
const yardstick = await startServer(reference);
const gameBase = `http://127.0.0.1:${game.address().port}`;
const referenceBase = `http://127.0.0.1:${yardstick.address().port}`;
const browser = await launchBrowser(views[0]);
try {
  const sizes = { game: gzipSize(site), reference: gzipSize(reference) };
  console.log(`site transfer (gzip -9): game ${kb(sizes.game.gzip)} (raw ${kb(sizes.game.raw)}), ` +
              `reference ${kb(sizes.reference.gzip)} (raw ${kb(sizes.reference.raw)}); target: game within 1536 KB`);

  const first = { game: await firstFrame(browser, gameBase), reference: await firstFrame(browser, referenceBase) };
  console.log(`navigation to first drawn frame (median of 5): game ${first.game.toFixed(0)} ms, reference ` +
              `${first.reference.toFixed(0)} ms, ratio ${(first.game / first.reference).toFixed(2)} (target within 3)`);

  const gameFrames = await tallStackFrames(browser, gameBase);
  const referenceFrames = await referencePageFrames(browser, `${referenceBase}/`);
  const passFrames = await referencePageFrames(browser, `${referenceBase}/?pass`);
  for (let i = 0; i < views.length; ++i) {
    const g = gameFrames[i], r = referenceFrames[i], p = passFrames[i];
    console.log(`frame with a stack of 17+ (median of ${windows} windows of ${Math.round(300 / windows)} frames) on a ${views[i].text} page: ` +
                `game work ${g.work.toFixed(2)} ms, interval ${g.interval.toFixed(2)} ms (${spread(g)}); reference work ` +
                `${r.work.toFixed(2)} ms, interval ${r.interval.toFixed(2)} ms (${spread(r)}); canvas ${g.size} and ` +
                `${r.size}; interval ratio ${(g.interval / r.interval).toFixed(2)} (target within 3)`);
    console.log(`  against the full-screen pass page: interval ${p.interval.toFixed(2)} ms (${spread(p)}), canvas ` +
                `${p.size}; interval ratio ${(g.interval / p.interval).toFixed(2)}`);
  }

  if (baseline) {
    const before = await startServer(baseline);
    const beforeBase = `http://127.0.0.1:${before.address().port}`;
    const rounds = Number(process.env.TALL_ORDER_ROUNDS || 3);
    const ratios = views.map(() => []);
    try {
      for (let round = 1; round <= rounds; ++round) {
        const now = await tallStackFrames(browser, gameBase);
        const then = await tallStackFrames(browser, beforeBase);
        for (let i = 0; i < views.length; ++i) {
          ratios[i].push(now[i].interval / then[i].interval);
          console.log(`round ${round} on a ${views[i].text} page: game interval ${now[i].interval.toFixed(2)} ms ` +
                      `(work ${now[i].work.toFixed(2)}), baseline ${then[i].interval.toFixed(2)} ms ` +
                      `(work ${then[i].work.toFixed(2)}), ratio ${(now[i].interval / then[i].interval).toFixed(2)}`);
        }
      }
    } finally {
      before.close();
    }
    for (let i = 0; i < views.length; ++i)
      console.log(`game / baseline frame interval on a ${views[i].text} page, median of ${rounds} pairs: ` +
                  `${median(ratios[i]).toFixed(2)} (from ${Math.min(...ratios[i]).toFixed(2)} to ` +
                  `${Math.max(...ratios[i]).toFixed(2)})`);
  }
} finally {
  await browser.close();
  game.close();
  yardstick.close();
}
