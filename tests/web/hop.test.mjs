// Hop, the small game on Keld, in headless chromium: its page plays three seeded games with its bot and
// prints the same lines as the desktop build headless, loading its picture and its two sounds on the way.
//
//   node tests/web/hop.test.mjs SITE NATIVE_HOP
//
// SITE is the folder of the browser build (index.html, hop.js, hop.wasm, hop.data). puppeteer-core is
// found in the folder named by TALL_ORDER_NODE_MODULES, else as usual. Exits non-zero on a failure.

import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { startServer } from "./server.mjs";

const [site, native] = process.argv.slice(2);
if (!site || !native) {
  console.error("usage: node tests/web/hop.test.mjs SITE NATIVE_HOP");
  process.exit(2);
}
const require = createRequire(path.join(process.env.TALL_ORDER_NODE_MODULES || process.cwd(), "index.js"));
const puppeteer = require("puppeteer-core");
const gameLines = (lines) => lines.filter((l) => /^game \d+ score \d+ best \d+$/.test(l));

const data = fs.mkdtempSync(path.join(os.tmpdir(), "hop-web-"));
const desktop = spawnSync(native, ["--headless", "--bot", "--games", "3", "--seed", "5", "--data-dir", data],
                          { encoding: "utf8" });
fs.rmSync(data, { recursive: true, force: true });
const expected = gameLines(desktop.stdout.split("\n"));
if (desktop.status !== 0 || expected.length !== 3) {
  console.log(`FAIL the desktop build: status ${desktop.status}, ${desktop.stdout}${desktop.stderr}`);
  process.exit(1);
}

const server = await startServer(site);
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              "--disable-frame-rate-limit", "--disable-gpu-vsync"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
                                         args, defaultViewport: { width: 480, height: 270, deviceScaleFactor: 2 } });
let failure = "";
try {
  const page = await browser.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/?bot&mute&games=3&seed=5`);
  await page.waitForFunction(() => window.hopExit !== undefined, { timeout: 120000 }).catch(() => {});
  const exit = await page.evaluate(() => window.hopExit);
  const played = gameLines(lines);
  const drawn = await page.evaluate(() => window.hopFirstFrame === true);
  const faults = lines.filter((l) => /not loaded|pageerror|error/i.test(l));
  if (exit !== 0) failure = `the page did not end its run (exit ${exit}); console:\n  ${lines.slice(-10).join("\n  ")}`;
  else if (!drawn) failure = "the page drew no frame";
  else if (JSON.stringify(played) !== JSON.stringify(expected)) failure = `page: ${played}; desktop: ${expected}`;
  else if (faults.length) failure = `the page reported: ${faults.join("; ")}`;
  else console.log(`ok   hop plays in the browser as on the desktop: ${played.join(", ")}`);
} finally {
  await browser.close();
  server.close();
}
if (failure) console.log(`FAIL hop in the browser\n     ${failure}`);
process.exit(failure ? 1 : 0);
