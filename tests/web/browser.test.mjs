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
import http from "node:http";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { startServer } from "./server.mjs";
import { startSiteServer } from "../../web/SiteServer.mjs";
import { writeSite } from "../../web/WriteSite.mjs";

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

/// What the desktop build scores in seed 7's first game, from fresh storage: a page seeded alike scores it too.
function firstSeededScore() {
  const dir = tempDir();
  try {
    const line = gameLines(runNative(["--headless", "--autoplay", "--games", "1", "--seed", "7"], path.join(dir, "data")))[0];
    check(line, "the desktop build printed no game line");
    return Number(line.split(" ")[3]);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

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
    // The sound device opens with the first press, not with the page: its audio context costs start-up.
    const early = await page.evaluate(() => Boolean(Module.SDL2 && Module.SDL2.audioContext));
    check(!early, "the page made its audio context before any tap");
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

// Runs the program under node as linked (the site's copies carry hashed names, which only its page knows).
function runUnderNode(args) {
  const program = process.env.TALL_ORDER_WEB_PROGRAM;
  check(program && fs.existsSync(path.join(program, "tall-order.js")), "TALL_ORDER_WEB_PROGRAM names no folder with tall-order.js");
  return spawnSync(process.execPath, ["--no-experimental-fetch", path.resolve(program, "tall-order.js"), ...args], { encoding: "utf8", cwd: program });
}

const dailyLines = (text) => text.split("\n").filter((l) => /^game \d+ score \d+ daily \d{4}-\d\d-\d\d .*streak \d+$/.test(l));

test("a daily page and the game under node play the desktop's daily burger of the same day", async ({ browser, base }) => {
  // The day alone chooses the game: the same pieces, so with the same taps the same scores, on every build.
  const dir = tempDir();
  const day = (date) => dailyLines(runNative(["--headless", "--autoplay", "--games", "2", "--daily", date], path.join(dir, date)));
  const expected = day("2026-12-01");
  const other = day("2026-12-02");
  fs.rmSync(dir, { recursive: true, force: true });
  check(expected.length === 2 && other.length === 2, "the desktop build printed no two daily lines");
  check(JSON.stringify(expected) !== JSON.stringify(other), `two days played alike:\n${expected.join("\n")}`);

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = listen(page);
  await page.goto(`${base}/?daily=2026-12-01&autoplay&games=2&mute`);
  await log.until((l) => dailyLines(l.join("\n")).length >= 2, 400000, "two daily lines");
  const inPage = dailyLines(log.lines.join("\n"));
  await context.close();
  check(JSON.stringify(inPage) === JSON.stringify(expected), `the page's daily games differ from the desktop's:\n${inPage.join("\n")}\n-- desktop:\n${expected.join("\n")}`);

  const r = runUnderNode(["--headless", "--autoplay", "--games", "2", "--daily", "2026-12-01"]);
  check(r.status === 0, `node run exited with ${r.status}: ${r.stderr.slice(-400)}`);
  check(JSON.stringify(dailyLines(r.stdout)) === JSON.stringify(expected), `node: ${dailyLines(r.stdout)}; desktop: ${expected}`);
  console.log("    " + inPage.join(" | "));
});

test("the start screen's daily offer starts today's burger, and its end shares the text and the card", async ({ context, base }) => {
  const page = await context.newPage();
  // A share sheet that takes files, as a phone's does: what it is handed is kept for the test.
  await page.evaluateOnNewDocument(() => {
    window.shared = [];
    navigator.canShare = () => true;
    navigator.share = (data) => {
      window.shared.push({ text: data.text || null, files: (data.files || []).map((f) => ({ name: f.name, type: f.type, size: f.size })) });
      return Promise.resolve();
    };
  });
  const log = listen(page);
  await page.goto(`${base}/?trace&mute`);
  await firstFrame(page, log);
  const today = new Date().toISOString().slice(0, 10);
  await new Promise((r) => setTimeout(r, 1300));
  await page.mouse.click(135, 141);  // "Daily burger" above the title's "0"
  await log.until((l) => l.some((x) => x.includes('"event":"start"')), 10000, "the game to start");
  // The tutorial's piece dropped, the next left to ride off its path: a game of one point.
  const has = (event) => log.lines.some((x) => x.includes(`"event":"${event}"`));
  for (let i = 0; i < 20 && !has("drop"); ++i) {
    await new Promise((r) => setTimeout(r, 500));
    await page.mouse.click(135, 260);
  }
  await log.until(() => has("end"), 20000, "the game to end");
  // Pressed where the game draws them, found through the page's mirror of its buttons (which takes no
  // taps itself): the panel, and Play again with Save picture, show a moment after the end.
  const press = async (label) => {
    const at = await page.waitForFunction((label) => {
      const b = [...document.querySelectorAll("#mirror button")].find((e) => e.textContent === label);
      if (!b) return null;
      const r = b.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, { timeout: 10000 }, label).catch(async () => {
      throw new Error(`no "${label}" among the mirrored buttons: ` + await page.$$eval("#mirror button", (all) => all.map((b) => b.textContent)));
    });
    const { x, y } = await at.jsonValue();
    await page.mouse.click(x, y);
  };
  await press("Share");
  await page.waitForFunction(() => window.shared.length >= 1, { timeout: 5000 });
  await press("Save picture");
  await page.waitForFunction(() => window.shared.length >= 2, { timeout: 5000 });
  const [text, card] = await page.evaluate(() => window.shared);
  check(text.text && text.text.startsWith(`Tall Order \u00b7 Daily burger ${today}\nScore 1 \u00b7 1 day in a row\n`), "shared text: " + JSON.stringify(text));
  // Its last line is the link that plays this game: the page's own address with the game's code, which
  // the desktop build reads as today's burger and plays to the same score.
  const link = /\n(http:\/\/127\.0\.0\.1:\d+\/\?trace&mute#replay=([A-Za-z0-9_-]+))$/.exec(text.text);
  check(link, "no replay link at the end of the shared text: " + JSON.stringify(text.text));
  const replayed = spawnSync(native, ["--headless", "--verbose", "--replay", link[2]], { encoding: "utf8" });
  check(replayed.status === 0 && replayed.stdout.trim() === "score 1", `the link's code does not replay to 1: ${replayed.status} ${replayed.stdout} ${replayed.stderr.slice(-300)}`);
  check(replayed.stderr.includes(`replaying the daily burger of ${today} of `), "the link's code is not today's burger: " + replayed.stderr.slice(-300));
  check(card.files.length === 1 && card.files[0].name === `tall-order-daily-${today}.png` && card.files[0].type === "image/png" && card.files[0].size > 20000,
        "shared card: " + JSON.stringify(card));
});

test("a daily page refuses a day to come with its one line", async ({ context, base }) => {
  const page = await context.newPage();
  await page.goto(`${base}/?daily=9999-12-31`);
  await page.waitForSelector("#message:not([hidden])", { timeout: 30000 });
  const text = await page.$eval("#message", (e) => e.textContent);
  check(/option --daily: 9999-12-31 is in the future \(today is \d{4}-\d\d-\d\d UTC\)/.test(text), "message: " + text);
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

// A tab can be closed, reloaded or killed at any moment after a game: nothing waits for a quit. Seed
// 7's first autoplay game scores 9, its last point 1.2 s before its end, and the run goes on, so no quit
// saves it. Its browsers draw at the display's 60 Hz, so that game time is a player's time; the four
// cases run side by side.
test("a new best is in IndexedDB at once: the browser killed 50, 150 or 300 ms after the game, or the page reloaded", async ({ base }) => {
  const first = firstSeededScore();
  const firstGame = (lines) => lines.some((l) => l === `game 1 score ${first} best ${first}`);
  const storedBest = async (page) => {
    const stored = await storedPreferenceFile(page, "prefs.json");
    const best = stored && JSON.parse(stored).values.HighScoreSaveDataKey;
    return best ? best.int : stored;
  };
  const play = async (profile) => {
    const browser = await launchChromium(profile, { realTime: true });
    const page = await browser.newPage();
    const log = listen(page);
    await page.goto(`${base}/?autoplay&games=3&seed=7&mute`);
    await log.until(firstGame, 400000, "the first game line");
    return { browser, page };
  };
  const killed = async (after) => {
    const profile = tempDir();
    try {
      const { browser } = await play(profile);
      await new Promise((r) => setTimeout(r, after));
      const exited = new Promise((r) => browser.process().once("exit", r));
      browser.process().kill("SIGKILL");
      await exited;
      const revived = await launchChromium(profile);
      try {
        const page = await revived.newPage();
        await page.goto(`${base}/no-such-page`);
        return `killed ${after} ms after: best ${await storedBest(page)}`;
      } finally {
        await revived.close();
      }
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
  const reloaded = async (after) => {
    const { browser, page } = await play();
    try {
      await new Promise((r) => setTimeout(r, after));
      await page.goto(`${base}/no-such-page`);
      return `reloaded ${after} ms after: best ${await storedBest(page)}`;
    } finally {
      await browser.close();
    }
  };
  const results = await Promise.all([killed(50), killed(150), killed(300), reloaded(100)]);
  check(results.every((r) => r.endsWith(`best ${first}`)), results.join("; "));
});

test("a failed store in IndexedDB is tried again", async ({ context, base }) => {
  // Every IndexedDB write fails while the page says so, as a full disk or a private window's refusal does.
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    window.storageBroken = true;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.storageBroken) throw new DOMException("the disk is full", "QuotaExceededError");
      return put.apply(this, args);
    };
  });
  const log = listen(page);
  await page.goto(`${base}/?autoplay&games=1&seed=7&mute`);
  await log.until((l) => gameLines(l.join("\n")).length >= 1, 400000, "the game line");
  await page.waitForFunction(() => window.tallOrderExitStatus === 0, { timeout: 10000 });
  check(await storedPreferenceFile(page, "prefs.json") === null, "stored while every write failed");
  await page.evaluate(() => { window.storageBroken = false; });
  // Nothing changes any more: only a retry can store it.
  await page.waitForFunction(async (folder) => {
    const db = await new Promise((resolve) => { const r = indexedDB.open(folder); r.onsuccess = () => resolve(r.result); });
    const entry = await new Promise((resolve) => {
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get(folder + "/prefs.json");
      get.onsuccess = () => resolve(get.result);
    });
    db.close();
    return entry !== undefined;
  }, { timeout: 15000, polling: 500 }, preferenceFolder).catch(() => {});
  const stored = await storedPreferenceFile(page, "prefs.json");
  const first = firstSeededScore();
  check(stored && JSON.parse(stored).values.HighScoreSaveDataKey.int === first, "not stored once writes work again: " + stored);
  const warnings = log.lines.filter((l) => l.includes("cannot store preferences in the browser"));
  check(warnings.length === 1, `${warnings.length} warnings of the failed stores`);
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

test("scripts/web serve's server sends each file precompressed when accepted, with its type and caching", async () => {
  const host = await startSiteServer(site);
  const here = `http://127.0.0.1:${host.address().port}`;
  const get = (file, headers = {}) => new Promise((resolve, reject) => {
    http.get(`${here}/${file}`, { headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
  try {
    const wasm = fs.readdirSync(site).find((f) => /^tall-order\.[0-9a-f]{16}\.wasm$/.test(f));
    check(wasm, "no wasm with a hashed name in the site: " + fs.readdirSync(site));
    const raw = fs.readFileSync(path.join(site, wasm));
    const cases = [
      ["gzip, deflate, br", "br", (b) => zlib.brotliDecompressSync(b)],
      ["gzip", "gzip", (b) => zlib.gunzipSync(b)],
      ["br;q=0, gzip", "gzip", (b) => zlib.gunzipSync(b)],
      ["", undefined, (b) => b],
    ];
    for (const [accept, encoding, decode] of cases) {
      const r = await get(wasm, accept ? { "Accept-Encoding": accept } : {});
      const what = `the wasm asked for with "${accept}"`;
      check(r.status === 200 && r.headers["content-type"] === "application/wasm", `${what}: ${r.status} ${r.headers["content-type"]}`);
      check(r.headers["content-encoding"] === encoding, `${what} came as ${r.headers["content-encoding"]}`);
      check(Number(r.headers["content-length"]) === r.body.length && decode(r.body).equals(raw), `${what}: not the file`);
      check(/max-age=31536000/.test(r.headers["cache-control"]) && /immutable/.test(r.headers["cache-control"]), `${what}: ${r.headers["cache-control"]}`);
      check(/Accept-Encoding/i.test(r.headers.vary || ""), `${what}: no Vary`);
      if (encoding) check(r.body.length < raw.length * 0.5, `${what}: ${r.body.length} of ${raw.length} bytes`);
    }
    // The page and the worker are checked every time, and answered 304 when they have not changed.
    for (const file of ["", "sw.js"]) {
      const r = await get(file, { "Accept-Encoding": "gzip" });
      check(r.status === 200 && r.headers["cache-control"] === "no-cache" && r.headers.etag, `${file || "/"}: ${r.status} ${r.headers["cache-control"]}`);
      const again = await get(file, { "Accept-Encoding": "gzip", "If-None-Match": r.headers.etag });
      check(again.status === 304 && again.body.length === 0, `${file || "/"} again: ${again.status}`);
    }
    check((await get("")).headers["content-type"] === "text/html; charset=utf-8", "the page's type");
    // Only the site's own files by their own names.
    for (const file of ["..%2F..%2Fetc%2Fpasswd", wasm + ".gz", "no-such-file.js"])
      check((await get(file)).status === 404, `${file} was served`);
  } finally {
    host.close();
  }
});

test("a reload after a new version lands gets the new version whole", async ({ context }) => {
  // The new version: the same program with a changed loader, written by the build's own site writer.
  const program = process.env.TALL_ORDER_WEB_PROGRAM;
  check(program && fs.existsSync(path.join(program, "tall-order.js")), "TALL_ORDER_WEB_PROGRAM names no folder with tall-order.js");
  const dir = tempDir();
  const changed = path.join(dir, "program");
  fs.mkdirSync(changed);
  for (const f of ["tall-order.js", "tall-order.wasm", "tall-order.data"]) fs.copyFileSync(path.join(program, f), path.join(changed, f));
  fs.appendFileSync(path.join(changed, "tall-order.js"), "\n// the next version\n");
  const next = writeSite({ source: fileURLToPath(new URL("../../web/", import.meta.url)), programDir: changed, icons: path.join(site, "icons"), site: path.join(dir, "next") });
  const current = path.join(dir, "current");
  fs.symlinkSync(path.resolve(site), current);
  const host = await startSiteServer(current);
  const here = `http://127.0.0.1:${host.address().port}`;
  // What a load fetched of the program, and whether all of it is the named version's.
  const load = async (page) => {
    const log = listen(page);
    await page.goto(`${here}/?mute`);
    await firstFrame(page, log);
    return page.evaluate(() => ({
      version: window.tallOrderVersion,
      files: performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1)).filter((n) => n.startsWith("tall-order.")),
    }));
  };
  const whole = (loaded, folder) => loaded.files.length >= 3 && loaded.files.every((f) => fs.existsSync(path.join(folder, f)));
  try {
    const page = await context.newPage();
    const first = await load(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    check(first.version !== next.version && whole(first, site), "the first load: " + JSON.stringify(first));
    fs.unlinkSync(current);
    fs.symlinkSync(path.join(dir, "next"), current);
    // The load that finds the new version is still the old one, whole, from the worker's copy; the
    // new worker takes over once all of its files are in.
    const during = await load(page);
    check(during.version === first.version && whole(during, site), "the load that found the new version: " + JSON.stringify(during));
    await page.waitForFunction((name) => caches.keys().then((k) => k.length === 1 && k[0] === name), { timeout: 60000 }, `tall-order-${next.version}`)
      .catch(async () => {
        const state = await page.evaluate(async () => {
          const r = await navigator.serviceWorker.getRegistration();
          const w = (x) => x && `${x.scriptURL} ${x.state}`;
          return { caches: await caches.keys(), active: w(r && r.active), waiting: w(r && r.waiting), installing: w(r && r.installing) };
        });
        throw new Error(`the new version's worker did not take over: ${JSON.stringify(state)}`);
      });
    const after = await load(page);
    check(after.version === next.version && whole(after, path.join(dir, "next")), "the reload after it: " + JSON.stringify(after));
  } finally {
    host.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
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

test("a screen reader finds the score, the best and the buttons, and a button it presses works the game's", async ({ context, base }) => {
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const log = listen(page);
  await page.goto(`${base}/?mute&trace`);
  await firstFrame(page, log);
  await new Promise((r) => setTimeout(r, 1000));
  const names = async () => {
    const flat = [];
    const walk = (node) => {
      if (node.name) flat.push(`${node.role}: ${node.name}`);
      (node.children || []).forEach(walk);
    };
    walk(await page.accessibility.snapshot());
    return flat;
  };
  const before = await names();
  for (const wanted of ["button: Sound on", "StaticText: Score 0", "StaticText: BEST 0", "StaticText: Tap to start"])
    check(before.includes(wanted), `no "${wanted}" in the accessibility tree: ${before.join(", ")}`);
  // The score is read out as it changes.
  const live = await page.$$eval("[aria-live]", (all) => all.map((e) => e.textContent));
  check(live.includes("Score 0"), "the score is no live region: " + live);
  // Laid where the canvas draws them, taking no taps: a tap there is the canvas's.
  const sound = await page.$eval("#mirror button", (b) => {
    const r = b.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, pointer: getComputedStyle(b).pointerEvents };
  });
  check(sound.pointer === "none" && sound.y > 480, `the mirrored button: ${JSON.stringify(sound)}`);
  check(await page.evaluate((x, y) => document.elementFromPoint(x, y).id, sound.x, sound.y) === "canvas", "the canvas is not under the button's place");
  // Pressed as a screen reader presses it: the game's own button answers, the game does not start.
  await page.$eval("#mirror button", (b) => b.click());
  await page.waitForFunction(() => [...document.querySelectorAll("#mirror button")].some((b) => b.textContent === "Sound off"), { timeout: 5000 });
  await new Promise((r) => setTimeout(r, 500));
  check(!log.lines.some((l) => l.includes('"event":"start"')), "the button's press started the game");
});

test("the mirrored score follows the game as it is played", async ({ context, base }) => {
  const page = await context.newPage();
  const log = listen(page);
  await page.goto(`${base}/?autoplay&seed=7&mute&trace`);
  await log.until((l) => l.some((x) => /"event":"score","score":3,/.test(x)), 400000, "a score of 3");
  await page.waitForFunction(() => [...document.querySelectorAll("[aria-live]")].some((e) => e.textContent === "Score 3"), { timeout: 5000 })
    .catch(async () => { throw new Error("live regions: " + await page.$$eval("[aria-live]", (all) => all.map((e) => e.textContent))); });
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
  // A browser with WebGL switched off, asked in a worker; and one whose workers cannot draw, asked on
  // the page itself.
  const off = await launchChromium(undefined, { extraArgs: ["--disable-webgl"] });
  try {
    const page = await off.newPage();
    await page.goto(`${base}/`);
    await page.waitForSelector("#message:not([hidden])", { timeout: 30000 });
    check((await page.$eval("#message", (e) => e.textContent)).includes("WebGL 2"), "no WebGL 2 message with WebGL off");
  } finally {
    await off.close();
  }
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    delete window.OffscreenCanvas;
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

// Replays. A person's game in the page, its link shared through the clipboard and opened in a fresh
// profile, plays back to the same score; codes made by either build play to the same score in the other
// and under node.
function runReplayNatively(code) {
  const r = spawnSync(native, ["--headless", "--replay", code], { encoding: "utf8" });
  return { status: r.status, out: r.stdout.trim(), err: r.stderr };
}

test("a game tapped through in the page, shared and opened in a fresh profile replays to its score", async ({ browser, context, base }) => {
  const page = await context.newPage();
  // The clipboard as the page sees it, kept where the test reads it; a desktop-sized pointer, so Share copies.
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, "clipboard", { value: { writeText: (t) => { window.copied = t; return Promise.resolve(); } } });
  });
  const log = listen(page);
  await page.goto(`${base}/?mute`);
  await firstFrame(page, log);
  await new Promise((r) => setTimeout(r, 1300));  // the first game takes taps a second after launch
  const shareShown = () => page.$eval("#share", (e) => !e.hidden);
  // Tap now and then, as a player would, until the game ends and Share shows.
  for (let i = 0; i < 120 && !(await shareShown()); ++i) {
    await page.mouse.click(135, 260);
    await new Promise((r) => setTimeout(r, 700 + (i % 3) * 250));
  }
  check(await shareShown(), "no Share control after the game");
  await page.click("#share");
  await page.waitForFunction(() => window.copied !== undefined, { timeout: 5000 });
  const link = await page.evaluate(() => window.copied);
  const said = await page.$eval("#replay-status", (e) => e.textContent);
  check(said.includes("copied"), `the page did not say the link was copied: "${said}"`);
  const m = /^http:\/\/127\.0\.0\.1:\d+\/\?mute#replay=([A-Za-z0-9_-]+)$/.exec(link);
  check(m, `the link is not the page's with the code in its fragment: ${link}`);
  const native = runReplayNatively(m[1]);
  check(native.status === 0, `the desktop build does not replay the browser's code to its score: ${native.err}`);
  const score = Number(/^score (\d+)$/.exec(native.out)[1]);

  // A fresh profile: nothing stored, the first game of its launch.
  const fresh = await browser.createBrowserContext();
  try {
    const viewer = await fresh.newPage();
    const viewerLog = listen(viewer);
    await viewer.goto(link);
    await firstFrame(viewer, viewerLog);
    check(await viewer.$eval("#skip", (e) => !e.hidden), "no way to skip the replay");
    // Drawn at normal speed: no result a moment after it starts.
    await new Promise((r) => setTimeout(r, 1500));
    check(await viewer.evaluate(() => window.tallOrderReplayScore === undefined), "the replay ended at once");
    await viewer.waitForFunction(() => window.tallOrderReplayScore !== undefined, { timeout: 240000 });
    const replayed = await viewer.evaluate(() => window.tallOrderReplayScore);
    check(replayed === score, `the replay ended on ${replayed}, the game on ${score}`);
    check(await viewer.$eval("#play", (e) => !e.hidden), "no Play control after the replay");
    check((await viewer.$eval("#replay-status", (e) => e.textContent)).includes(String(score)), "the replay's score is not shown");
  } finally {
    await fresh.close();
  }
});

test("a code made on the desktop replays to its score in the page, skipped to its end, and under node", async ({ context, base }) => {
  const dir = tempDir();
  const codes = path.join(dir, "codes.txt");
  const lines = gameLines(runNative(["--headless", "--autoplay", "--games", "1", "--seed", "11", "--record", codes], path.join(dir, "data")));
  const code = fs.readFileSync(codes, "utf8").trim();
  fs.rmSync(dir, { recursive: true, force: true });
  const score = Number(/score (\d+)/.exec(lines[0])[1]);
  const page = await context.newPage();
  const log = listen(page);
  await page.goto(`${base}/?mute#replay=${code}`);
  await firstFrame(page, log);
  await page.click("#skip");
  await page.waitForFunction(() => window.tallOrderReplayScore !== undefined, { timeout: 30000 });
  const replayed = await page.evaluate(() => window.tallOrderReplayScore);
  check(replayed === score, `the page replayed to ${replayed}, the desktop played ${score}`);

  const r = runUnderNode(["--headless", "--replay", code]);
  check(r.status === 0 && r.stdout.trim().split("\n").pop() === `score ${score}`, `node: ${r.status} ${r.stdout} ${r.stderr.slice(-300)}`);

  // A damaged link: one line on the page, and the ordinary start screen.
  const damaged = await context.newPage();
  const damagedLog = listen(damaged);
  await damaged.goto(`${base}/?mute#replay=${code.slice(0, -2)}`);
  await firstFrame(damaged, damagedLog);
  const said = await damaged.$eval("#replay-status", (e) => e.textContent);
  check(said.includes("damaged or incomplete"), `no message for a damaged link: "${said}"`);
  check(await damaged.$eval("#skip", (e) => e.hidden), "a damaged link still offers to skip");
  check(await damaged.$eval("#message", (e) => e.hidden), "a damaged link stops the game");
});

test("the headless game under node plays the desktop's seeded games", async () => {
  const dir = tempDir();
  const expected = runNative(["--headless", "--autoplay", "--games", "3", "--seed", "7"], path.join(dir, "data"));
  fs.rmSync(dir, { recursive: true, force: true });
  const r = runUnderNode(["--headless", "--autoplay", "--games", "3", "--seed", "7"]);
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
/// A chromium of its own; with `profile`, its storage lives in that folder and outlives it. With
/// `realTime`, frames come at the display's rate.
function launchChromium(profile, { realTime = false, extraArgs = [] } = {}) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [...(realTime ? args.filter((a) => !/frame-rate-limit|gpu-vsync/.test(a)) : args), ...extraArgs],
    userDataDir: profile,
    defaultViewport: { width: 270, height: 480, deviceScaleFactor: 2 },
  });
}
const browser = await launchChromium();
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
