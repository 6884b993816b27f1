// How the site reaches a phone: its size, Lighthouse's performance score and time to interactive, and
// the first drawn frame over a slow connection, each as served by scripts/web serve (web/SiteServer.mjs).
// Run by bench/WebBench.mjs.

import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { launchBrowser } from "./WebBrowser.mjs";

const kb = (bytes) => (bytes / 1024).toFixed(0) + " KB";
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = Number(process.env.TALL_ORDER_DELIVERY_RUNS || 3);

function files(folder) {
  const out = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (!/\.(gz|br)$/.test(entry.name)) out.push(file);
    }
  };
  walk(folder);
  return out;
}

/// gzip -9 of every file of the site, and of what a first visit downloads: the files the page loads
/// before its first frame and the service worker keeps (all but the manifest's large icons).
export function siteSizes(folder) {
  let all = 0, first = 0, raw = 0;
  for (const file of files(folder)) {
    const body = fs.readFileSync(file);
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    all += gz;
    if (!/icons[\\/]icon-(192|512|maskable-512)\.png$/.test(file)) first += gz;
  }
  return { all, first, raw };
}

/// The bytes a browser received for one load of `base` (headers included), cache and storage empty.
export async function transferred(browser, base) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(`${base}/?mute`);
    await page.waitForFunction(() => window.tallOrderFirstFrame !== undefined, { timeout: 120000 });
    // The service worker's own downloads are a first visit's too.
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready).catch(() => {});
    await new Promise((r) => setTimeout(r, 1000));
    return page.evaluate(() => {
      const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
      return entries.reduce((sum, e) => sum + e.transferSize, 0);
    });
  } finally {
    await context.close();
  }
}

/// Navigation to the first drawn frame over an emulated 1.6 Mbit/s, 150 ms connection, cache empty.
export async function slowFirstFrame(browser, base) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
    });
    await page.goto(`${base}/?mute`, { timeout: 120000 });
    await page.waitForFunction(() => window.tallOrderFirstFrame !== undefined, { timeout: 120000 });
    return page.evaluate(() => window.tallOrderFirstFrame);
  } finally {
    await context.close();
  }
}

/// Lighthouse's mobile defaults (simulated slow 4G, a slowed processor) on `url`, in a chromium of its own
/// that draws at the display's rate: the performance score (0 to 100) and time to interactive (ms).
export async function lighthouseRun(url) {
  const modules = process.env.TALL_ORDER_LIGHTHOUSE;
  if (!modules) throw new Error("TALL_ORDER_LIGHTHOUSE names no folder holding lighthouse (scripts/web setup installs it)");
  const { default: lighthouse } = await import(path.join(modules, "lighthouse", "core", "index.js"));
  const browser = await launchBrowser(undefined, { realTime: true, debuggingPort: true });
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(url, { port, output: "json", logLevel: "error", onlyCategories: ["performance"] });
    const lhr = result.lhr;
    if (lhr.runtimeError) throw new Error(`lighthouse: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
    return {
      score: Math.round(lhr.categories.performance.score * 100),
      interactive: lhr.audits.interactive ? lhr.audits.interactive.numericValue : NaN,
      firstPaint: lhr.audits["first-contentful-paint"].numericValue,
      version: lhr.lighthouseVersion,
    };
  } finally {
    await browser.close();
  }
}

export async function measureDelivery(browser, base, label = "game") {
  const spread = (values, digits = 0) =>
    `median ${median(values).toFixed(digits)} (${values.map((v) => v.toFixed(digits)).join(", ")})`;
  console.log(`${label}: bytes received by a first visit as served: ${kb(await transferred(browser, base))}`);
  const slow = [];
  for (let i = 0; i < runs; ++i) slow.push(await slowFirstFrame(browser, base));
  console.log(`${label}: first drawn frame over 1.6 Mbit/s, 150 ms (${runs} loads): ${spread(slow)} ms (target within 4000)`);
  const scores = [], interactive = [];
  let version = "";
  for (let i = 0; i < runs; ++i) {
    const r = await lighthouseRun(`${base}/`);
    scores.push(r.score);
    interactive.push(r.interactive);
    version = r.version;
  }
  console.log(`${label}: lighthouse ${version} performance, mobile (${runs} runs): ${spread(scores)} (target 95 in each)`);
  console.log(`${label}: lighthouse time to interactive (${runs} runs): ${spread(interactive)} ms (target within 5000)`);
}

export function printSizes(folder, label = "game") {
  const s = siteSizes(folder);
  console.log(`${label}: site gzip -9 ${kb(s.all)} in all, ${kb(s.first)} of it a first visit's (target within 700 KB); raw ${kb(s.raw)}`);
}
