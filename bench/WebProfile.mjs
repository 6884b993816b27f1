// Where the browser frame's time goes: the seeded tall-stack game of WebBench.mjs, profiled by chromium's
// own sampling profiler over a few seconds of play, with a trace of the GPU process alongside.
//
//   node bench/WebProfile.mjs SITE [SECONDS]   (default 0.5; scripts/web profile builds a site with names)
//
// Prints the main thread's time split (wasm, the WebGL calls and emscripten's glue around them, other
// JavaScript, garbage collection, idle), the functions with the most self time, the WebGL calls by
// count per frame, and the GPU process's busiest trace events. TALL_ORDER_COUNT_GL=1 also counts the
// WebGL calls, upload bytes and vertices per frame; TALL_ORDER_VIEWPORT=WIDTHxHEIGHT@RATIO sets the
// page's size (default 270x480@2, as the benchmark); TALL_ORDER_TRACE_FILE=FILE keeps the raw trace.
// TALL_ORDER_PERF=FILE also records the GPU process with `perf record -g` over the same seconds (into
// FILE) and prints its samples by library and by thread: SwiftShader's compiled routines (its shaders,
// rasteriser and blending, JIT code in memfd:swiftshader_jit), its C++ library, ANGLE, chromium itself.

import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { startServer } from "../tests/web/server.mjs";
import { launchBrowser, viewport } from "./WebBrowser.mjs";

const [site, secondsArg] = process.argv.slice(2);
if (!site) {
  console.error("usage: node bench/WebProfile.mjs SITE [SECONDS]");
  process.exit(2);
}
// Seeded game time moves a 60th of a second each frame, however long the frame takes: a long window
// runs on past the tall stack into the game's end, so the default is short.
const seconds = Number(secondsArg || 0.5);

/// Counts every WebGL 2 call the page makes, by name, until `stop` is called in the page.
function countGlCalls() {
  const proto = WebGL2RenderingContext.prototype;
  window.tallOrderGlCalls = {};
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== "function") continue;
    const original = d.value;
    proto[name] = function (...args) {
      const c = window.tallOrderGlCalls;
      c[name] = (c[name] || 0) + 1;
      if (name === "drawElements" || name === "drawArrays")
        c[name + " vertices"] = (c[name + " vertices"] || 0) + args[name === "drawElements" ? 1 : 2];
      // emscripten uploads as (target, offset, heap, start, length)
      if (name === "bufferSubData" || name === "bufferData")
        c[name + " bytes"] = (c[name + " bytes"] || 0) + (args.length >= 5 ? args[4] : args[2] && args[2].byteLength || 0);
      return original.apply(this, args);
    };
  }
}

/// Samples of a perf recording summed by one key (`dso`, `comm`), largest first: [[name, samples]].
function perfSplit(file, key) {
  const out = spawnSync("perf", ["report", "-i", file, "--no-children", "--sort", key, "-n", "--stdio", "-g", "none", "-q"],
                        { encoding: "utf8", maxBuffer: 64 << 20 });
  const sums = new Map();
  for (const line of out.stdout.split("\n")) {
    const m = /^\s*[\d.]+%\s+(\d+)\s+(.*?)\s*$/.exec(line);
    if (!m) continue;
    // SwiftShader's worker threads are Thread<00>, Thread<01>, ...: one line for all of them.
    const name = key === "comm" && /^Thread<\d+>$/.test(m[2]) ? "Thread<NN> (SwiftShader workers)" : m[2];
    sums.set(name, (sums.get(name) || 0) + Number(m[1]));
  }
  return [...sums].sort((a, b) => b[1] - a[1]);
}

const server = await startServer(site);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser(viewport(process.env.TALL_ORDER_VIEWPORT || "270x480@2"));
try {
  const page = await browser.newPage();
  let tall = false;
  page.on("console", (m) => { if (/"event":"score","score":(1[7-9]|[2-9]\d)/.test(m.text())) tall = true; });
  const counting = process.env.TALL_ORDER_COUNT_GL === "1";
  if (counting) await page.evaluateOnNewDocument(countGlCalls);
  // The attributes of the context the game draws with, as the browser granted them.
  await page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
      const context = getContext.call(this, type, attributes);
      if (this.id === "canvas" && context && type === "webgl2") window.tallOrderContext = context;
      return context;
    };
  });
  await page.goto(`${base}/?autoplay&seed=7&mute&trace`);
  const deadline = Date.now() + 600000;
  while (!tall && Date.now() < deadline) await new Promise((r) => setTimeout(r, 200));
  if (!tall) throw new Error("the seeded game never reached a stack of 17");
  const size = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return `${c.width}x${c.height} (css ${c.clientWidth}x${c.clientHeight}, dpr ${devicePixelRatio})`;
  });
  console.log(`canvas ${size}`);
  console.log(`context ${await page.evaluate(() => JSON.stringify(window.tallOrderContext?.getContextAttributes()))}`);

  const cdp = await page.createCDPSession();
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  const frames0 = await page.evaluate(() => {
    window.tallOrderFrames = 0;
    window.tallOrderGlCalls = {};
    const count = () => { ++window.tallOrderFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
    return 0;
  });
  const trace = [];
  cdp.on("Tracing.dataCollected", (e) => trace.push(...e.value));
  const traced = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.start", {
    categories: "gpu,disabled-by-default-gpu.service,disabled-by-default-gpu.decoder,viz,devtools.timeline,toplevel", transferMode: "ReportEvents",
  });
  await cdp.send("Profiler.start");
  let perf;
  if (process.env.TALL_ORDER_PERF) {
    const system = await browser.target().createCDPSession();
    const { processInfo } = await system.send("SystemInfo.getProcessInfo");
    const gpu = processInfo.find((p) => p.type === "GPU");
    if (!gpu) throw new Error("the browser has no GPU process to record");
    perf = new Promise((resolve, reject) => {
      const child = spawn("perf", ["record", "-q", "-F", "999", "-g", "-p", String(gpu.id), "-o", process.env.TALL_ORDER_PERF,
                                   "--", "sleep", String(seconds)], { stdio: "inherit" });
      child.on("error", reject);
      child.on("exit", (code) => (code === 0 ? resolve() : reject(new Error(`perf record ended with ${code}`))));
    });
  }
  await new Promise((r) => setTimeout(r, seconds * 1000));
  await perf;
  const { profile } = await cdp.send("Profiler.stop");
  await cdp.send("Tracing.end");
  await traced;
  const frames = (await page.evaluate(() => window.tallOrderFrames)) - frames0;
  const glCalls = await page.evaluate(() => window.tallOrderGlCalls);

  // Self time per node, from the samples.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const dt = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    self.set(profile.samples[i], (self.get(profile.samples[i]) || 0) + dt);
  }
  const kind = (f) => {
    if (f.functionName === "(idle)") return "idle";
    if (f.functionName === "(garbage collector)") return "garbage collection";
    if (f.functionName === "(program)") return "browser (program)";
    if (f.url.startsWith("wasm://") || /\.wasm/.test(f.url)) return "wasm";
    if (f.functionName === "" && f.url === "") return "browser (native)";
    if (/^(_?gl[A-Z]|_?emscripten_gl|_?emscripten_webgl|GL\.|webgl)/.test(f.functionName) ||
        ["drawElements", "drawArrays", "bufferSubData", "bufferData", "uniformMatrix4fv", "uniform1f",
         "uniform3fv", "uniform4fv", "bindBuffer", "useProgram", "getError", "texSubImage2D"].includes(f.functionName))
      return "WebGL calls and their glue";
    return "other JavaScript";
  };
  const byKind = new Map(), byFunction = new Map();
  let total = 0;
  for (const [id, ms] of self) {
    const f = byId.get(id).callFrame;
    total += ms;
    byKind.set(kind(f), (byKind.get(kind(f)) || 0) + ms);
    const key = `${f.functionName || "(anonymous)"} ${f.url ? path.basename(f.url.split("?")[0]) : ""}`;
    byFunction.set(key, (byFunction.get(key) || 0) + ms);
  }
  console.log(`main thread over ${(total / 1000).toFixed(2)} s, ${frames} animation frames ` +
              `(${(total / frames).toFixed(2)} ms each):`);
  for (const [k, ms] of [...byKind].sort((a, b) => b[1] - a[1]))
    console.log(`  ${k.padEnd(28)} ${(ms / frames).toFixed(3)} ms/frame  ${((100 * ms) / total).toFixed(1)} %`);
  console.log("functions by self time:");
  for (const [k, ms] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, 30))
    console.log(`  ${(ms / frames).toFixed(3)} ms/frame  ${k}`);
  if (counting) {
    console.log("WebGL calls per frame:");
    for (const [k, n] of Object.entries(glCalls).sort((a, b) => b[1] - a[1]))
      console.log(`  ${(n / frames).toFixed(1).padStart(8)}  ${k}`);
  }

  if (process.env.TALL_ORDER_TRACE_FILE) fs.writeFileSync(process.env.TALL_ORDER_TRACE_FILE, JSON.stringify(trace));
  // Complete ("X") events by name and thread, wall time summed per frame.
  const threads = new Map();
  for (const e of trace) if (e.ph === "M" && e.name === "thread_name") threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const events = new Map();
  for (const e of trace) {
    if (e.ph !== "X" || !e.dur) continue;
    const key = `${threads.get(`${e.pid}:${e.tid}`) || e.tid} ${e.name}`;
    events.set(key, (events.get(key) || 0) + e.dur / 1000);
  }
  console.log("trace events by wall time (inclusive, nested events count again):");
  for (const [k, ms] of [...events].sort((a, b) => b[1] - a[1]).slice(0, 30))
    console.log(`  ${(ms / frames).toFixed(3)} ms/frame  ${k}`);
  if (process.env.TALL_ORDER_PERF) {
    for (const key of ["dso", "comm"]) {
      const split = perfSplit(process.env.TALL_ORDER_PERF, key);
      const total = split.reduce((sum, [, n]) => sum + n, 0);
      console.log(`GPU process samples by ${key === "dso" ? "library" : "thread"} (${total} samples):`);
      for (const [name, n] of split.slice(0, 12))
        console.log(`  ${((100 * n) / total).toFixed(1).padStart(5)} %  ${name}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
