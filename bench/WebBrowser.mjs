// What the browser benchmarks share: chromium on its software renderer with the display's frame limit
// off, and the page sizes they measure at.

import { createRequire } from "node:module";
import path from "node:path";

const require = createRequire(path.join(process.env.TALL_ORDER_NODE_MODULES || process.cwd(), "index.js"));
const puppeteer = require("puppeteer-core");

/// A page size as WIDTHxHEIGHT@RATIO (CSS pixels and the device pixel ratio): "270x480@2".
export function viewport(text) {
  const m = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/.exec(text);
  if (!m) throw new Error(`a page size must read WIDTHxHEIGHT@RATIO, not ${text}`);
  return { width: Number(m[1]), height: Number(m[2]), deviceScaleFactor: Number(m[3]), text };
}

/// Headless chromium drawing WebGL 2 with SwiftShader, frames as fast as they come; with `realTime`, at
/// the display's rate, as a player's browser (a page drawing flat out keeps the main thread busy, which
/// Lighthouse counts against it); with `debuggingPort`, reachable by another tool (Lighthouse).
export function launchBrowser(defaultViewport, { realTime = false, debuggingPort = false } = {}) {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  if (!realTime) args.push("--disable-frame-rate-limit", "--disable-gpu-vsync");
  if (debuggingPort) args.push("--remote-debugging-port=0");
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args, defaultViewport,
  });
}
