// The browser build in a real browser: headless chromium (software WebGL 2) driven by puppeteer-core,
// against the finished site served by a plain static file server, with the desktop build as the
// yardstick for what must come out the same.
//
//   node tests/web/browser.test.mjs SITE NATIVE_EXECUTABLE [TEST_NAME_SUBSTRING]
//
// puppeteer-core is found in the folder named by TALL_ORDER_NODE_MODULES (scripts/web keeps it in its
// cache), else as usual.
// Exits non-zero when any test fails.

import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { startServer } from "./server.mjs";

const [site, native, only] = process.argv.slice(2);
if (!site || !native) {
  console.error("usage: node tests/web/browser.test.mjs SITE NATIVE_EXECUTABLE [TEST_NAME_SUBSTRING]");
  process.exit(2);
}

const require = createRequire(path.join(process.env.TALL_ORDER_NODE_MODULES || process.cwd(), "index.js"));
const puppeteer = require("puppeteer-core");

const tests = [];
const test = (name, run) => tests.push({ name, run });

function check(condition, message) {
  if (!condition) throw new Error(message);
}

function runNative(args, dataDir) {
  const r = spawnSync(native, [...args, "--data-dir", dataDir], { encoding: "utf8", env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" } });
  check(r.status === 0, `native ${args.join(" ")} exited with ${r.status}: ${r.stderr}`);
  return r.stdout;
}

const gameLines = (text) => text.split("\n").filter((l) => /^game \d+ score \d+ best \d+$/.test(l));
const tempDir = () => fs.mkdtempSync(path.join(os.tmpdir(), "tall-order-web-"));

/// Console lines of a page, and a way to wait for one.
function listen(page) {
  const lines = [];
  const waiters = [];
  page.on("console", (m) => {
    lines.push(m.text());
    for (const w of [...waiters]) w();
  });
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  return {
    lines,
    until(predicate, timeoutMs, what) {
      return new Promise((resolve, reject) => {
        const done = () => {
          const hit = predicate(lines);
          if (hit) {
            clearTimeout(timer);
            waiters.splice(waiters.indexOf(done), 1);
            resolve(hit);
          }
        };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(done), 1);
          reject(new Error(`timed out waiting for ${what}; last console lines:\n  ${lines.slice(-8).join("\n  ")}`));
        }, timeoutMs);
        waiters.push(done);
        done();
      });
    },
  };
}

async function firstFrame(page, log) {
  try {
    await page.waitForFunction(() => window.tallOrderFirstFrame !== undefined, { timeout: 60000 });
  } catch (e) {
    throw new Error(`no frame drawn; console:\n  ${log ? log.lines.slice(-8).join("\n  ") : "(not listened)"}`);
  }
}

/// RGBA pixels (0..1) of a PNG, decoded by the browser itself.
async function decodePng(page, png) {
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + b64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const bytes = context.getImageData(0, 0, image.width, image.height).data;
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { width: image.width, height: image.height, data: btoa(binary) };
  }, Buffer.from(png).toString("base64")).then((img) => ({ ...img, data: Buffer.from(img.data, "base64") }));
}

/// The canvas's pixels as the game drew them this frame: read in an animation-frame callback queued
/// after the game's own, before the browser presents (and clears) the drawing buffer. (A page
/// screenshot waits on the compositor, which takes many seconds on the software renderer.)
async function grabCanvas(page) {
  const img = await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => {
      const canvas = document.getElementById("canvas");
      const copy = new OffscreenCanvas(canvas.width, canvas.height);
      const context = copy.getContext("2d");
      context.drawImage(canvas, 0, 0);
      const bytes = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let binary = "";
      for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      resolve({ width: canvas.width, height: canvas.height, data: btoa(binary) });
    });
  }));
  return { ...img, data: Buffer.from(img.data, "base64") };
}

function pixel(img, x, y) {
  const i = (Math.round(y) * img.width + Math.round(x)) * 4;
  return { r: img.data[i] / 255, g: img.data[i + 1] / 255, b: img.data[i + 2] / 255 };
}
const isSky = (c) => c.b > c.r + 0.15;

/// Loads `query` and waits for its one seeded game to end and the page to store what it saved.
async function playOneGame(page, base, query, what) {
  const log = listen(page);
  await page.goto(`${base}/${query}`);
  await log.until((l) => gameLines(l.join("\n")).length >= 1, 400000, what);
  await page.waitForFunction(() => window.tallOrderExitStatus === 0, { timeout: 10000 });
  // The page writes back to IndexedDB soon after the save; the next load reads what is there.
  await new Promise((r) => setTimeout(r, 500));
  return log;
}

const preferenceFolder = "/home/web_user/.local/share/tall-order";

/// A file of the preference folder as the page keeps it in IndexedDB (one record a path, in the
/// database named after the folder mounted on it): its text, or null. With `text`, the record's
/// contents are replaced by it instead, and true returned when there was one.
function storedPreferenceFile(page, file, text) {
  return page.evaluate((folder, file, text) => new Promise((resolve, reject) => {
    const open = indexedDB.open(folder);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction("FILE_DATA", text === null ? "readonly" : "readwrite").objectStore("FILE_DATA");
      const key = `${folder}/${file}`;
      const get = store.get(key);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        const entry = get.result;
        if (text === null) return resolve(entry ? new TextDecoder().decode(entry.contents) : null);
        if (!entry) return resolve(false);
        entry.contents = new TextEncoder().encode(text);
        entry.timestamp = new Date();
        const put = store.put(entry, key);
        put.onerror = () => reject(put.error);
        put.onsuccess = () => resolve(true);
      };
    };
  }), preferenceFolder, file, text === undefined ? null : text);
}

// ---------------------------------------------------------------------------------------------------

test("the page draws the tap-to-start screen as the desktop build does, and the bun once started", async ({ context, base }) => {
  const page = await context.newPage();
  // As large as the desktop's window at its nominal 96 dpi, so that neither grows its tap targets to a
  // thumb's width (on the default phone-sized page, 160 CSS pixels to the inch, the Sound button does).
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const log = listen(page);
  await page.goto(`${base}/?mute&seed=5`);
  await firstFrame(page, log);
  // Let the camera settle on the plate; the first game waits for a tap.
  await new Promise((r) => setTimeout(r, 2500));
  const shot = await grabCanvas(page);
  check(shot.width === 540 && shot.height === 960, `the canvas is ${shot.width}x${shot.height}, not 540x960`);

  // The sky at the top corners, as the native drawing test checks.
  check(isSky(pixel(shot, 5, 5)) && isSky(pixel(shot, 534, 260)), "no sky in the top corners");
  // The score: white digits in the middle.
  let ink = 0;
  for (let y = 280; y < 460; y += 1) for (let x = 180; x < 360; x += 1) {
    const c = pixel(shot, x, y);
    ink += c.r > 0.9 && c.g > 0.9 && c.b > 0.9;
  }
  check(ink > 160, `the score text is not drawn (${ink} white pixels)`);
  // Up the plate's left side from just above the start prompt's panel (whose words are white too): its
  // white rim, in the light's shade.
  const plateRim = (img) => {
    for (let y = Math.round(img.height * 0.74); y > img.height / 2; --y) {
      const c = pixel(img, 200, y);
      if (c.r > 0.6 && c.g > 0.6 && Math.abs(c.r - c.b) < 0.08) return y;
    }
    return -1;
  };
  const plate = plateRim(shot);
  check(plate > 0, "no plate drawn on the table");

  // The same frame from the desktop build (offscreen, same size): the same picture, up to the two
  // software rasterisers' rounding.
  const dir = tempDir();
  runNative(["--mute", "--seed", "5", "--screenshot", path.join(dir, "start.png"), "--frames", "150"], path.join(dir, "data"));
  const reference = await decodePng(page, fs.readFileSync(path.join(dir, "start.png")));
  fs.rmSync(dir, { recursive: true, force: true });
  check(reference.width === shot.width && reference.height === shot.height, "native frame has another size");
  let total = 0, far = 0;
  for (let i = 0; i < shot.data.length; i += 4) {
    const d = Math.max(...[0, 1, 2].map((k) => Math.abs(shot.data[i + k] - reference.data[i + k])));
    total += d;
    far += d > 48;
  }
  const mean = total / (shot.data.length / 4) / 255;
  check(mean < 0.02 && far < shot.data.length / 4 / 100, `the page's frame differs from the desktop's (mean ${mean.toFixed(4)}, ${far} pixels far off)`);

  // A tap starts the game: the bottom bun (warm: r > g > b) lies on the plate, with sky above it.
  await page.mouse.click(270, 520);
  await new Promise((r) => setTimeout(r, 1500));
  const started = await grabCanvas(page);
  let bun = -1;
  for (let y = plate; y > plate - 200 && bun < 0; --y) {
    const c = pixel(started, 270, y);
    if (c.r > 0.45 && c.r > c.g && c.g > c.b && !isSky(c)) bun = y;
  }
  check(bun > 0, "no bun drawn on the plate after the start");
  check(isSky(pixel(started, 270, bun - 250)), "something is drawn high above the bun");
});

// A phone's finger as well as a desktop's mouse.
for (const pointer of ["mouse", "touch"]) {
  test(`a real ${pointer} tap starts the game, a second drops the carried piece, and sound starts with the first`, async ({ context, base }) => {
    const page = await context.newPage();
    if (pointer === "touch") await page.setViewport({ width: 270, height: 480, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const tap = () => (pointer === "touch" ? page.touchscreen.tap(135, 260) : page.mouse.click(135, 260));
    const log = listen(page);
    await page.goto(`${base}/?trace`);
    await firstFrame(page, log);
    // A browser follows a touch nobody took with mouse events of its own: a tap would then count twice.
    await page.evaluate(() => {
      window.mouseDowns = 0;
      addEventListener("mousedown", () => ++window.mouseDowns, true);
    });
    await new Promise((r) => setTimeout(r, 1300));  // the first game takes taps a second after launch
    await tap();
    await log.until((l) => l.some((x) => x.includes('"event":"start"')), 10000, "the game to start");
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(audio === "running", `the sound is not running after the first tap (${audio})`);
    check(!log.lines.some((x) => x.includes('"event":"drop"')), "a piece dropped before the second tap");
    await log.until((l) => l.some((x) => x.includes('"event":"spawn"')), 10000, "a piece on the mover");
    // The first game's tutorial takes its tap once the piece is held in the middle: tap until it drops.
    const dropped = () => log.lines.some((x) => x.includes('"event":"drop"'));
    for (let i = 0; i < 20 && !dropped(); ++i) {
      await new Promise((r) => setTimeout(r, 500));
      await tap();
    }
    await log.until(dropped, 5000, "the drop");
    // The mouse's own presses show that the count sees them.
    const presses = await page.evaluate(() => window.mouseDowns);
    if (pointer === "touch") check(presses === 0, `touches came as ${presses} mouse presses too`);
    else check(presses >= 2, `${presses} mouse presses counted for the clicks`);
  });
}

test("a seeded autoplay page plays the desktop's games, the same on every load", async ({ browser, base }) => {
  const dir = tempDir();
  const expected = gameLines(runNative(["--headless", "--autoplay", "--games", "3", "--seed", "7"], path.join(dir, "data")));
  fs.rmSync(dir, { recursive: true, force: true });
  check(expected.length === 3, "the desktop build printed no three game lines");
  // One after the other (a page behind another tab gets no animation frames), each with storage of its
  // own (a second load in the same storage would start with the first one's best score and tutorial).
  const loads = [];
  for (let i = 0; i < 2; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const log = listen(page);
    await page.goto(`${base}/?autoplay&games=3&seed=7&mute`);
    await log.until((l) => gameLines(l.join("\n")).length >= 3, 400000, "three game lines");
    await page.waitForFunction(() => window.tallOrderExitStatus !== undefined, { timeout: 10000 });
    check((await page.evaluate(() => window.tallOrderExitStatus)) === 0, "the page's run did not end with status 0");
    loads.push(gameLines(log.lines.join("\n")));
    await context.close();
  }
  check(JSON.stringify(loads[0]) === JSON.stringify(loads[1]), `two loads differ:\n${loads[0].join("\n")}\n--\n${loads[1].join("\n")}`);
  check(JSON.stringify(loads[0]) === JSON.stringify(expected), `the page's games differ from the desktop's:\n${loads[0].join("\n")}\n-- desktop:\n${expected.join("\n")}`);
  console.log("    " + loads[0].join(" | "));
});

test("the best score and the tutorial flag survive a reload", async ({ browser, base }) => {
  // The desktop build, twice on one data folder, says what the second game must be once the first
  // game's best score and completed tutorial are read back: its whole trace depends on both (seed 2's
  // game scores 8, below seed 7's 9, so its line shows the best score carried over).
  const dir = tempDir();
  const data = path.join(dir, "data");
  runNative(["--headless", "--autoplay", "--games", "1", "--seed", "7"], data);
  const expected = runNative(["--headless", "--autoplay", "--games", "1", "--seed", "2", "--trace", path.join(dir, "t.jsonl")], data);
  const expectedTrace = fs.readFileSync(path.join(dir, "t.jsonl"), "utf8").trim().split("\n");
  fs.rmSync(dir, { recursive: true, force: true });

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await playOneGame(page, base, "?autoplay&games=1&seed=7&mute", "the first game");
  const log = await playOneGame(page, base, "?autoplay&games=1&seed=2&mute&trace", "the game after the reload");
  const text = log.lines.join("\n");
  check(JSON.stringify(gameLines(text)) === JSON.stringify(gameLines(expected)),
        `after the reload: ${gameLines(text)}; the desktop: ${gameLines(expected)}`);
  const trace = log.lines.filter((l) => l.startsWith('{"frame"'));
  check(JSON.stringify(trace) === JSON.stringify(expectedTrace), "the game after the reload is not the desktop's (tutorial flag or best score lost)");
  // And the stored file itself holds both.
  const stored = await storedPreferenceFile(page, "prefs.json");
  check(stored, "no preference file in IndexedDB");
  const values = JSON.parse(stored).values;
  check(values.CompletedTutorialSaveDataKey && values.CompletedTutorialSaveDataKey.int === 1, "tutorial flag not stored: " + stored);
  check(values.HighScoreSaveDataKey && values.HighScoreSaveDataKey.int > 0, "best score not stored: " + stored);
  await context.close();
});

test("a damaged stored preference file is kept aside and play starts from defaults, as on the desktop", async ({ context, base }) => {
  const page = await context.newPage();
  await playOneGame(page, base, "?autoplay&games=1&seed=7&mute", "the first game");
  // The stored file cut short, as a write torn by a crash leaves it.
  const damaged = '{"values": {"HighScoreSaveDataKey": {"int": 9';
  check(await storedPreferenceFile(page, "prefs.json", damaged), "no preference file to damage");
  const log = await playOneGame(page, base, "?autoplay&games=1&seed=2&mute", "the game after the damage");
  const text = log.lines.join("\n");
  check(/Preference file .*prefs\.json is damaged \(.*\); it was kept aside as prefs\.json\.damaged-1 and defaults are used/.test(text),
        "no warning of the damaged file:\n  " + log.lines.filter((l) => /prefer/i.test(l)).join("\n  "));
  // Seed 2's game scores 8: the best of 9 read from the damaged file would show instead.
  check(JSON.stringify(gameLines(text)) === JSON.stringify(["game 1 score 8 best 8"]), "after the damage: " + gameLines(text));
  // Nothing lost: the damaged file is kept, and the new one stored beside it.
  check(await storedPreferenceFile(page, "prefs.json.damaged-1") === damaged, "the damaged file was not kept aside in the browser's storage");
  const stored = await storedPreferenceFile(page, "prefs.json");
  check(stored && JSON.parse(stored).values.HighScoreSaveDataKey.int === 8, "the new preference file: " + stored);
  await page.close();
});

test("once visited, the page plays with its host gone, from its service worker's copy", async ({ context }) => {
  // A host of its own, to take away.
  const host = await startServer(site);
  const here = `http://127.0.0.1:${host.address().port}`;
  const page = await context.newPage();
  const log = listen(page);
  await page.goto(`${here}/?mute`);
  await firstFrame(page, log);
  // The worker has stored every file and controls the page.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  const closed = new Promise((resolve) => host.close(resolve));
  host.closeAllConnections();  // the browser's kept-alive connections too
  await closed;
  const gone = await page.evaluate((url) => fetch(url + "/no-such-file", { cache: "no-store" }).then(() => false, () => true), here);
  check(gone, "the host still answers");
  const again = listen(page);
  await page.goto(`${here}/?mute&seed=3`);
  await firstFrame(page, again);
  const img = await grabCanvas(page);
  check(isSky(pixel(img, 20, 20)) && isSky(pixel(img, img.width - 20, 20)), "the page loaded with its host gone draws no sky");
  check(!again.lines.some((l) => /pageerror|could not start|stopped/i.test(l)), "errors offline:\n  " + again.lines.join("\n  "));
  // And what a phone needs to put it on the home screen comes with it.
  const manifest = await page.evaluate(() => fetch(document.querySelector('link[rel="manifest"]').href).then((r) => r.json()));
  check(manifest.display === "fullscreen" && manifest.orientation === "portrait" && manifest.icons.length >= 2,
        "manifest: " + JSON.stringify(manifest));
  for (const icon of manifest.icons) {
    const size = await page.evaluate((src) => fetch(src).then((r) => r.blob()).then(createImageBitmap).then((b) => `${b.width}x${b.height}`), icon.src);
    check(size === icon.sizes, `icon ${icon.src} is ${size}, not ${icon.sizes}`);
  }
  await page.close();
});

test("hiding the page pauses the game and showing it resumes", async ({ context, base }) => {
  const page = await context.newPage();
  // The page keeps the focus throughout, so only its visibility changes.
  await (await page.createCDPSession()).send("Emulation.setFocusEmulationEnabled", { enabled: true });
  const log = listen(page);
  // With the bot playing, hiding opens no pause menu (which would hold the pause until its Resume is
  // tapped, as on the desktop): showing the page again resumes at once.
  await page.goto(`${base}/?mute&verbose&autoplay`);
  await firstFrame(page, log);
  await new Promise((r) => setTimeout(r, 500));
  check(!log.lines.some((x) => x.includes("application paused")), "paused before the page was hidden");
  // Headless chromium does not hide a tab behind another, so the page is told it is hidden the way a
  // phone's home button tells it: document.hidden and a visibilitychange event.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await log.until((l) => l.some((x) => x.includes("application paused")), 10000, "the pause notice");
  await setHidden(false);
  await log.until((l) => l.some((x) => x.includes("application resumed")), 10000, "the resume notice");
});

test("a page measures its display in CSS pixels, 160 to the inch at the device's pixel ratio, at most 2", async ({ context, base }) => {
  // A phone's pixel ratio of 3 draws at 2, as the default viewport's 2 does: the canvas's buffer has
  // that many pixels to a CSS pixel.
  for (const [ratio, drawn] of [[3, 2], [2, 2], [1, 1]]) {
    const page = await context.newPage();
    await page.setViewport({ width: 270, height: 480, deviceScaleFactor: ratio });
    const log = listen(page);
    await page.goto(`${base}/?mute&verbose`);
    const line = await log.until((l) => l.find((x) => x.includes("drawable pixels per inch")), 60000, "the density line");
    check(line.includes(`display: ${160 * drawn} drawable pixels per inch`), `at a pixel ratio of ${ratio}: ${line}`);
    await page.close();
  }
});

test("a page on a touch device counts its primary input as touch, a page on a desktop does not", async ({ context, base }) => {
  // A phone's browser reports a coarse primary pointer; the game then speaks of taps, not of Space.
  for (const touch of [true, false]) {
    const page = await context.newPage();
    await page.setViewport({ width: 270, height: 480, deviceScaleFactor: 2, hasTouch: touch, isMobile: touch });
    const log = listen(page);
    await page.goto(`${base}/?mute&verbose`);
    const line = await log.until((l) => l.find((x) => x.includes("primary input:")), 60000, "the input line");
    const expected = touch ? "primary input: touch screen" : "primary input: pointer and keys";
    check(line.includes(expected), `${touch ? "with" : "without"} touch: ${line}`);
    await page.close();
  }
});

test("a page whose pixel ratio alone changes draws at the new ratio, at most 2", async ({ context, base }) => {
  // Moving the window to another screen, or zooming, changes the ratio; the CSS size may stay, so no
  // resize event comes.
  const page = await context.newPage();
  await page.setViewport({ width: 270, height: 480, deviceScaleFactor: 1 });
  const log = listen(page);
  await page.goto(`${base}/?mute`);
  await firstFrame(page, log);
  const size = () => page.$eval("#canvas", (c) => [c.width, c.height, window.devicePixelRatio]);
  check(String(await size()) === "270,480,1", `at a ratio of 1: ${await size()}`);
  const before = await grabCanvas(page);
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setDeviceMetricsOverride", { width: 270, height: 480, deviceScaleFactor: 2, mobile: false });
  try {
    await page.waitForFunction(() => {
      const c = document.getElementById("canvas");
      return window.devicePixelRatio === 2 && c.width === 540 && c.height === 960;
    }, { timeout: 10000 });
  } catch (e) {
    throw new Error(`the canvas stayed ${await size()} (width, height, ratio)`);
  }
  // The frame drawn at that size is the same picture, filling the canvas: compared on a grid of
  // points across it, corners included.
  const after = await grabCanvas(page);
  let differ = 0;
  for (let gy = 0.02; gy < 1; gy += 0.08) {
    for (let gx = 0.02; gx < 1; gx += 0.08) {
      const a = pixel(before, gx * 269, gy * 479), b = pixel(after, gx * 539, gy * 959);
      if (Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b) > 0.15) ++differ;
    }
  }
  check(after.width === 540 && differ <= 8, `${differ} of 169 points differ from the picture at a ratio of 1`);
  // A ratio above 2 draws at 2: the canvas keeps its size.
  await cdp.send("Emulation.setDeviceMetricsOverride", { width: 270, height: 480, deviceScaleFactor: 3, mobile: false });
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
  check(String(await size()) === "540,960,2", `at a ratio of 3: ${await size()}`);
  await page.close();
});

test("a bad value in the query string shows its one-line error on the page", async ({ context, base }) => {
  const page = await context.newPage();
  await page.goto(`${base}/?seed=seven`);
  await page.waitForSelector("#message:not([hidden])", { timeout: 30000 });
  const text = await page.$eval("#message", (e) => e.textContent);
  check(text.includes("option --seed needs a whole number from 0 to 4294967295, not 'seven'"), "message: " + text);
});

test("a shared link's own parameters are ignored with one warning, and a bad value beside them is not", async ({ context, base }) => {
  const page = await context.newPage();
  const log = listen(page);
  await page.goto(`${base}/?utm_source=newsletter&fbclid=IwAR2x_9&mute&gclid=Cj0KCQ&ref=home`);
  await firstFrame(page, log);
  const warnings = log.lines.filter((l) => l.includes("ignored"));
  check(warnings.length === 1 && warnings[0].includes("utm_source, fbclid, gclid, ref"), "warnings: " + JSON.stringify(warnings));
  check(await page.$eval("#message", (e) => e.hidden), "a message covers the game: " + (await page.$eval("#message", (e) => e.textContent)));

  const bad = await context.newPage();
  await bad.goto(`${base}/?utm_source=newsletter&seed=seven`);
  await bad.waitForSelector("#message:not([hidden])", { timeout: 30000 });
  const text = await bad.$eval("#message", (e) => e.textContent);
  check(text.includes("option --seed needs a whole number from 0 to 4294967295, not 'seven'"), "message: " + text);
});

test("without WebGL 2, or when a file fails to load, the page says so", async ({ context, base }) => {
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(`${base}/`);
  await page.waitForSelector("#message:not([hidden])", { timeout: 10000 });
  check((await page.$eval("#message", (e) => e.textContent)).includes("WebGL 2"), "no WebGL 2 message");

  const broken = await context.newPage();
  await broken.setRequestInterception(true);
  broken.on("request", (r) => (r.url().endsWith(".wasm") ? r.abort() : r.continue()));
  await broken.goto(`${base}/`);
  await broken.waitForSelector("#message:not([hidden])", { timeout: 30000 });
  check((await broken.$eval("#message", (e) => e.textContent)).includes("could not start"), "no message for a missing file");
});

test("the headless game under node plays the desktop's seeded games", async () => {
  const dir = tempDir();
  const expected = runNative(["--headless", "--autoplay", "--games", "3", "--seed", "7"], path.join(dir, "data"));
  fs.rmSync(dir, { recursive: true, force: true });
  const r = spawnSync(process.execPath, ["--no-experimental-fetch", path.resolve(site, "tall-order.js"), "--headless", "--autoplay", "--games", "3", "--seed", "7"], { encoding: "utf8", cwd: site });
  check(r.status === 0, `node run exited with ${r.status}: ${r.stderr.slice(-400)}`);
  check(gameLines(r.stdout).length === 3 && JSON.stringify(gameLines(r.stdout)) === JSON.stringify(gameLines(expected)),
        `node: ${gameLines(r.stdout)}; desktop: ${gameLines(expected)}`);
});

// ---------------------------------------------------------------------------------------------------

const server = await startServer(site);
const base = `http://127.0.0.1:${server.address().port}`;
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              // Animation frames as fast as the page takes them: seeded games step whole 60 Hz frames
              // whatever the display's rate, and do not take minutes.
              "--disable-frame-rate-limit", "--disable-gpu-vsync",
              "--autoplay-policy=user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args,
  defaultViewport: { width: 270, height: 480, deviceScaleFactor: 2 },
});
let failed = 0;
try {
  for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const started = Date.now();
    const context = await browser.createBrowserContext();
    try {
      await t.run({ browser, context, base });
      console.log(`ok   ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${t.name}\n     ${e.message.split("\n").join("\n     ")}`);
    } finally {
      await context.close().catch(() => {});
    }
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
