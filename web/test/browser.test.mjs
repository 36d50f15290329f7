// The browser build in a real browser: headless Chromium (the system's, driven by
// playwright-core) opens the page from a loopback server, as a phone would (touch, pixel ratio
// 2), and plays. Run: node --test web/test/  (BALLCHAIN_WEB_DIR: the built page, default
// build/web; CHROMIUM: the browser, default the chromium on PATH; BALLCHAIN_SAVE_TOOL: the
// desktop ballchain-save for the save exchange, found in build/ when not set).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { startServer } from "../serve.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const webDir = path.resolve(process.env.BALLCHAIN_WEB_DIR || path.join(repo, "build", "web"));
const shotDir = path.join(webDir, "screenshots");

function findOnPath(names) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

function findSaveTool() {
  if (process.env.BALLCHAIN_SAVE_TOOL) return process.env.BALLCHAIN_SAVE_TOOL;
  for (const preset of ["release", "ci", "asan"]) {
    const candidate = path.join(repo, "build", preset, "tools", "ballchain-save", "ballchain-save");
    if (fs.existsSync(candidate)) return candidate;
  }
  return null;
}

const chromiumPath = process.env.CHROMIUM || findOnPath(["chromium", "chromium-browser"]);

// Chromium without a GPU draws WebGL through its software rasteriser (SwiftShader); the other
// flags keep it off the network, which this machine does not have.
const launchOptions = {
  executablePath: chromiumPath,
  args: [
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--no-first-run",
  ],
};
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let browser;
let server;

before(async () => {
  assert.ok(chromiumPath, "no chromium on PATH (set CHROMIUM)");
  for (const file of ["ballchain.html", "ballchain.js", "ballchain.wasm", "ballchain.data"])
    assert.ok(fs.existsSync(path.join(webDir, file)), `${file} is not built in ${webDir} (bash tools/web.sh build)`);
  fs.mkdirSync(shotDir, { recursive: true });
  server = await startServer(webDir);
  browser = await chromium.launch(launchOptions);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A page of the game with its log collected; `query` is the page address's query.
async function openGame(context, query = "") {
  const page = await context.newPage();
  const log = [];
  log.typed = [];  // { type, text }: the console's level of each line
  page.on("console", (message) => {
    log.push(message.text());
    log.typed.push({ type: message.type(), text: message.text() });
  });
  page.on("pageerror", (error) => log.push("page error: " + error.message));
  await page.goto(`${server.url}/ballchain.html${query}`);
  return { page, log };
}

async function waitForFirstFrame(page, log) {
  try {
    await page.waitForFunction(() => window.ballchainPage && window.ballchainPage.firstFrameMs !== null, null, {
      timeout: 120000,
    });
  } catch (error) {
    throw new Error(`no frame was drawn; the page said:\n${log.join("\n")}`);
  }
  return page.evaluate(() => window.ballchainPage.firstFrameMs);
}

// Where the time to the first frame went: the downloads' ends and the program's own marks
// (main, WebGL context, renderer, game started), in ms since navigation.
async function startMarks(page) {
  return page.evaluate(() => {
    const parts = performance.getEntriesByType("resource")
      .filter((e) => /ballchain\./.test(e.name))
      .map((e) => `${e.name.split("/").pop().split("?")[0]} ${e.responseEnd.toFixed(0)}`);
    for (const mark of performance.getEntriesByType("mark")) parts.push(`${mark.name} ${mark.startTime.toFixed(0)}`);
    return parts.join(", ");
  });
}

// The stored level number of the page's player, as the game reads it (absent: level 1).
async function storedLevel(page) {
  return page.evaluate(() => {
    try {
      return JSON.parse(new TextDecoder().decode(Module.FS.readFile("/data/prefs.json"))).CurrentLevel ?? 1;
    } catch {
      return 1;
    }
  });
}

// The preference store as the browser's storage holds it (null: none stored), read from any
// page of the context.
async function storedPrefs(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) {
        db.close();
        return resolve(null);
      }
      const get = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get("/data/prefs.json");
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
      };
    };
  }));
}

// The first level scene a page's trace names (after the logo and loading scenes).
async function levelScene(page, what) {
  const { found } = await waitForTrace(page, (r) => r.type === "scene" && r.index >= 2, what);
  return found.name;
}

// Hides or shows the page as the browser does when its tab goes to the background or comes
// back: document.hidden and visibilityState change, then visibilitychange is raised.
function setPageHidden(hidden) {
  for (const [name, value] of [["hidden", hidden], ["visibilityState", hidden ? "hidden" : "visible"]])
    Object.defineProperty(document, name, { configurable: true, get: () => value });
  document.dispatchEvent(new Event("visibilitychange"));
}

// The lines of the game's trace file (written with ?trace=1) as records.
async function trace(page) {
  const text = await page.evaluate(() => {
    try {
      return new TextDecoder().decode(Module.FS.readFile("/tmp/trace.jsonl"));
    } catch {
      return "";
    }
  });
  return text
    .split("\n")
    .filter((line) => line.trim())
    .map((line) => JSON.parse(line));
}

async function waitForTrace(page, predicate, what, timeout = 60000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const records = await trace(page);
    const found = records.find(predicate);
    if (found) return { found, records };
    if (Date.now() > deadline) {
      const tail = records.filter((r) => r.type !== "event" || !/Speed|Travel/.test(r.name)).slice(-10);
      throw new Error(`${what} did not happen within ${timeout / 1000} s; last records: ${JSON.stringify(tail)}`);
    }
    await page.waitForTimeout(250);
  }
}

// How many distinct colours a screenshot has (a blank or single-colour canvas has one or two).
async function colourCount(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return colours.size;
  }, png.toString("base64"));
}

// The chain's travel along the track per second of game time, over two seconds from half a
// second after now.
async function travelRate(page, what) {
  const now = await trace(page);
  const from = (now.length ? now[now.length - 1].time : 0) + 0.5;
  const { records } = await waitForTrace(page, (r) => r.time >= from + 2 || r.name === "OnLose", `two seconds ${what}`);
  assert.ok(!records.some((r) => r.time >= from && r.name === "OnLose"), `the chain was lost ${what}`);
  const window = records.filter((r) => r.time >= from && r.time <= from + 2);
  const travel = window.filter((r) => r.name === "OnPlayerTravel");
  assert.ok(travel.length >= 2, `the chain reports its travel ${what}`);
  const [first, last] = [travel[0], travel[travel.length - 1]];
  return (last.fraction - first.fraction) / (last.time - first.time);
}

// Whether an autoplayer held: the chain's springs stiffen only while the screen is held.
function springsRose(records) {
  const springs = records.filter((r) => r.name === "OnSpeedChanges").map((r) => r.normalizedInput);
  return springs.some((value, i) => i > 0 && value > springs[i - 1]);
}

// The builds the service worker keeps: [{ id, complete }] by the names of their sets.
async function keptBuilds(page) {
  return page.evaluate(async () => {
    const builds = [];
    for (const key of await caches.keys()) {
      if (!key.startsWith("ballchain-build-")) continue;
      const cache = await caches.open(key);
      const complete = !!(await cache.match(new URL("ballchain-build-complete", location).href));
      builds.push({ id: key.slice("ballchain-build-".length), complete });
    }
    return builds;
  });
}

async function waitForKeptBuild(page, id) {
  const deadline = Date.now() + 60000;
  for (;;) {
    const builds = await keptBuilds(page);
    if (builds.length === 1 && builds[0].id === id && builds[0].complete) return;
    if (Date.now() > deadline) throw new Error(`build ${id} was not kept alone: ${JSON.stringify(builds)}`);
    await page.waitForTimeout(250);
  }
}

// A copy of the built page under another build id, as the next build would be.
function copyAsNewBuild(dir, id) {
  fs.cpSync(webDir, dir, { recursive: true, filter: (from) => !/screenshots|cmake|include|fonts/.test(path.relative(webDir, from)) });
  const old = JSON.parse(fs.readFileSync(path.join(webDir, "ballchain-build.json"))).id;
  for (const name of ["ballchain.html", "ballchain-build.json"]) {
    const text = fs.readFileSync(path.join(webDir, name), "utf8").replaceAll(old, id);
    fs.writeFileSync(path.join(dir, name), text);
    fs.rmSync(path.join(dir, name + ".gz"));
    fs.rmSync(path.join(dir, name + ".br"));
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

describe("the game in headless Chromium", () => {
  test("headless Chromium offers WebGL 2 through its software rasteriser", async (t) => {
    const page = await browser.newPage();
    const info = await page.evaluate(() => {
      const gl = document.createElement("canvas").getContext("webgl2");
      if (!gl) return null;
      const debug = gl.getExtension("WEBGL_debug_renderer_info");
      return { version: gl.getParameter(gl.VERSION), renderer: debug ? gl.getParameter(debug.UNMASKED_RENDERER_WEBGL) : "" };
    });
    await page.close();
    assert.ok(info, "no WebGL 2 context in headless Chromium");
    assert.match(info.version, /WebGL 2/);
    t.diagnostic(`${info.version} on ${info.renderer}`);
  });

  test("the page fills a phone screen, draws sharp at its pixel ratio and a held finger drives the chain", async (t) => {
    const context = await browser.newContext(phone);
    // Level 4: the first level without hint zones, which would stand the game still under a
    // finger held throughout.
    const { page, log } = await openGame(context, "?trace=1&seed=1&level=4");
    const firstFrameMs = await waitForFirstFrame(page, log);
    t.diagnostic(`first frame ${firstFrameMs.toFixed(0)} ms after navigation (${await startMarks(page)})`);
    // The page's renderer reads "WebKit WebGL"; the game asks for the device behind it, and a
    // software rasteriser draws without multisampling.
    const choice = log.find((line) => line.startsWith("multisampling:"));
    assert.match(choice ?? "", /^multisampling: off \(software renderer\) on '.*SwiftShader/i, log.join("\n"));

    const layout = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const box = canvas.getBoundingClientRect();
      return {
        canvas: [canvas.width, canvas.height],
        css: [box.width, box.height],
        ratio: devicePixelRatio,
        scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
        viewport: document.querySelector('meta[name="viewport"]').content,
      };
    });
    assert.deepEqual(layout.css, [360, 640], "the canvas fills the portrait screen");
    assert.deepEqual(layout.canvas, [720, 1280], "the drawing buffer has one pixel per device pixel");
    assert.equal(layout.scrolls, false);
    assert.match(layout.viewport, /user-scalable=no/);

    await waitForTrace(page, (r) => r.type === "event" && r.name === "OnSceneStart", "the level start");
    const start = await page.screenshot();
    fs.writeFileSync(path.join(shotDir, "web-level-start.png"), start);
    assert.ok((await colourCount(page, start)) > 50, "the level is drawn (the screenshot is not blank)");

    // The chain's travel per second of game time, released and then under a finger held on the
    // screen through the browser's own touch events (the autoplayer's test below plays a level
    // to its end).
    const cdp = await context.newCDPSession(page);
    const released = await travelRate(page, "released");
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 180, y: 400, id: 1 }] });
    const stepsBefore = await page.evaluate(() => window.ballchainPage.stepMs.length);
    const held = await travelRate(page, "held");
    const stepMs = await page.evaluate((from) => window.ballchainPage.stepMs.slice(from), stepsBefore);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    t.diagnostic(`travel per second: ${released.toFixed(4)} released, ${held.toFixed(4)} held; ` +
                 `frame work while holding: median ${median(stepMs).toFixed(2)} ms over ${stepMs.length} frames`);
    assert.ok(held >= 3 * released, `the held chain goes at least 3 times as fast (${held} vs ${released})`);

    assert.deepEqual(log.filter((line) => /page error|OpenGL error/.test(line)), []);
    await context.close();
  });

  test("the autoplayer wins the first level through the game's input, and the next level survives a reload", async (t) => {
    // A small screen at one drawing-buffer pixel per CSS pixel keeps the software rasteriser
    // quick, and a fixed step of game time per frame (20 per game second) makes the run the same
    // however fast it draws.
    const context = await browser.newContext({ ...phone, viewport: { width: 270, height: 480 }, deviceScaleFactor: 1 });
    // The phone's vibration call, recorded: every ball the chain loses on the way buzzes.
    await context.addInitScript(() => {
      window.vibrations = [];
      Object.defineProperty(navigator, "vibrate", { value: (ms) => (window.vibrations.push(ms), true) });
    });
    const { page, log } = await openGame(context, "?trace=1&seed=1&autoplay=smart&dt=0.05");
    await waitForFirstFrame(page, log);
    const level = await storedLevel(page);
    const { found: start } = await waitForTrace(page, (r) => r.type === "scene" && r.index >= 2, "loading the first level");
    const wallStart = Date.now();
    const framesStart = await page.evaluate(() => window.ballchainPage.frames);

    const ends = ["OnWin", "OnLose"];
    const { found: end, records } = await waitForTrace(
      page,
      (r) => r.type === "event" && ends.includes(r.name),
      "the end of the level",
      900000,
    );
    const shot = await page.screenshot();
    const seconds = (Date.now() - wallStart) / 1000;
    const frames = (await page.evaluate(() => window.ballchainPage.frames)) - framesStart;
    t.diagnostic(`level ${level} (${start.name}) ended with ${end.name} after ${end.time.toFixed(1)} s of game time, ` +
                 `${seconds.toFixed(0)} s of wall time: ${(frames / seconds).toFixed(1)} frames per second`);
    assert.equal(end.name, "OnWin", `the autoplayer lost level ${level}; the page said:\n${log.filter((l) => /autoplay|rror/.test(l)).join("\n")}`);
    assert.ok(springsRose(records), "the autoplayer's holds reached the chain");
    const traced = records.filter((r) => r.type === "vibrate");
    const buzzed = await page.evaluate(() => window.vibrations);
    assert.ok(traced.length > 0, "the chain lost balls on the way, and each loss asks for a vibration");
    assert.deepEqual(buzzed, traced.map((r) => Math.round(r.seconds * 1000)), "the page's vibration call made each one");
    fs.writeFileSync(path.join(shotDir, "web-level-win.png"), shot);
    assert.ok((await colourCount(page, shot)) > 50, "the win is drawn");

    // The win panel's button, tapped by the autoplayer, stores the next level and loads it.
    const { found: next } = await waitForTrace(
      page,
      (r) => r.type === "scene" && r.index >= 2 && r.frame > end.frame,
      "loading the next level",
    );
    assert.equal(await storedLevel(page), level + 1);
    await page.waitForFunction(() => !Module.ballchainStorage.pending && !Module.ballchainStorage.syncing);

    await page.goto(`${server.url}/ballchain.html?trace=1`);
    const { found: reloaded } = await waitForTrace(page, (r) => r.type === "scene" && r.index >= 2, "loading a level");
    assert.equal(await storedLevel(page), level + 1, "the browser's storage kept the level number");
    assert.equal(reloaded.name, next.name, "the reloaded page opens the level after the won one");
    assert.deepEqual(log.filter((line) => /page error|OpenGL error/.test(line)), []);
    await context.close();
  });

  test("a hidden page pauses the game, and showing it again resumes the game", async () => {
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
    // Hidden right after the first frame, while the logo scene waits its second of game time.
    await context.addInitScript((hide) => {
      window.setPageHidden = new Function(`return (${hide})`)();
      const hideAfterFirstFrame = () => {
        if (window.ballchainPage && window.ballchainPage.frames >= 1) window.setPageHidden(true);
        else requestAnimationFrame(hideAfterFirstFrame);
      };
      requestAnimationFrame(hideAfterFirstFrame);
    }, setPageHidden.toString());
    const { page, log } = await openGame(context, "?trace=1&seed=1");
    const pageClock = () => page.evaluate(() => {
      const { frames, drawnFrames, gameTime, timeScale } = window.ballchainPage;
      return { frames, drawnFrames, gameTime, timeScale };
    });
    await page.waitForFunction(() => document.hidden && window.ballchainPage.frames >= 1, null, { timeout: 120000 });
    const hidden = await pageClock();
    await page.waitForFunction((from) => window.ballchainPage.frames >= from + 90, hidden.frames, { timeout: 120000 });
    const later = await pageClock();
    assert.equal(later.timeScale, 0, "the game is paused while hidden");
    assert.equal(later.gameTime, hidden.gameTime, "no game time passes while hidden, though frames go on");
    assert.equal(later.drawnFrames, hidden.drawnFrames, "nothing is drawn while hidden");
    assert.deepEqual((await trace(page)).filter((r) => r.type === "scene").map((r) => r.name), ["Logo"],
                     "the logo scene waits while the game is paused");

    await page.evaluate(() => window.setPageHidden(false));
    await waitForTrace(page, (r) => r.type === "scene" && r.index >= 2, "the level after the logo and loading scenes");
    const shown = await pageClock();
    assert.equal(shown.timeScale, 1, "the game runs again once shown");
    assert.ok(shown.gameTime > later.gameTime && shown.drawnFrames > later.drawnFrames, "time passes and frames are drawn");
    assert.deepEqual(log.filter((line) => /page error/.test(line)), []);
    await context.close();
  });

  test("two tabs keep one storage: one writes, the other says so and writes nothing", async () => {
    const context = await browser.newContext({ ...phone, viewport: { width: 270, height: 480 }, deviceScaleFactor: 1 });
    await context.addInitScript((hide) => {
      window.setPageHidden = new Function(`return (${hide})`)();
    }, setPageHidden.toString());
    const storageOf = (page) => page.evaluate(() => {
      const { writer, release, syncing, pending } = Module.ballchainStorage;
      return { writer, holdsLock: !!release, busy: syncing || pending };
    });

    // A tab opened first and never played, then hidden at its logo: it lets go of the lock and
    // deletes nothing later on.
    const first = await openGame(context, "?trace=1");
    await waitForFirstFrame(first.page, first.log);
    assert.equal((await storageOf(first.page)).writer, true, "the only tab writes");
    await first.page.evaluate(() => window.setPageHidden(true));
    await first.page.waitForFunction(() => !Module.ballchainStorage.release);

    // A second tab takes the lock and stores level 3.
    const second = await openGame(context, "?trace=1&level=3");
    assert.equal(await levelScene(second.page, "the second tab's level"), "Level03");
    await second.page.waitForFunction(() => Module.ballchainStorage.writer);
    await second.page.waitForFunction(() => !Module.ballchainStorage.syncing && !Module.ballchainStorage.pending);
    assert.equal((await storedPrefs(second.page))?.CurrentLevel, 3);

    // A third tab, opened while the second writes, plays but keeps nothing, and says so.
    const third = await openGame(context, "?trace=1&level=5");
    assert.equal(await levelScene(third.page, "the third tab's level"), "Level05");
    assert.equal((await storageOf(third.page)).writer, false);
    assert.ok(third.log.some((line) => /another tab.*progress is not kept/.test(line)), third.log.join("\n"));
    await third.page.evaluate(() => window.setPageHidden(true));
    await third.page.waitForTimeout(500);
    assert.equal((await storedPrefs(third.page))?.CurrentLevel, 3, "the third tab wrote nothing");

    // The second tab hidden, the first shown: it takes the lock, reads the stored level 3 and
    // opens that level rather than the level 1 it started with.
    await second.page.evaluate(() => window.setPageHidden(true));
    await second.page.waitForFunction(() => !Module.ballchainStorage.release);
    await first.page.evaluate(() => window.setPageHidden(false));
    await first.page.waitForFunction(() => Module.ballchainStorage.writer);
    assert.equal(await levelScene(first.page, "the first tab's level"), "Level03");
    await first.page.waitForFunction(() => !Module.ballchainStorage.syncing && !Module.ballchainStorage.pending);
    assert.equal((await storedPrefs(first.page))?.CurrentLevel, 3, "the stored level survived every tab");
    for (const tab of [first, second, third]) assert.deepEqual(tab.log.filter((line) => /page error/.test(line)), []);
    await context.close();
  });

  test("the level number survives a reload through the browser's storage", async () => {
    const context = await browser.newContext(phone);
    const { page, log } = await openGame(context, "?trace=1&level=2");
    await waitForTrace(page, (r) => r.type === "scene" && r.name === "Level02", "loading level 2");
    await page.waitForFunction(() => !Module.ballchainStorage.pending && !Module.ballchainStorage.syncing);

    await page.goto(`${server.url}/ballchain.html?trace=1`);
    const { records } = await waitForTrace(page, (r) => r.type === "scene" && r.index >= 2, "loading a level");
    const level = records.find((r) => r.type === "scene" && r.index >= 2);
    assert.equal(level.name, "Level02", `the stored level 2 was loaded after the reload; the page said:\n${log.join("\n")}`);
    // The page before the reload let go of the storage's lock: the reloaded one writes.
    await page.waitForFunction(() => Module.ballchainStorage.writer, null, { timeout: 10000 });
    await context.close();
  });

  test("sound starts on a touch, comes back after the browser suspends it, and rests while hidden", async () => {
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
    await context.addInitScript((hide) => {
      window.setPageHidden = new Function(`return (${hide})`)();
    }, setPageHidden.toString());
    const { page, log } = await openGame(context);
    await waitForFirstFrame(page, log);
    const audio = () => page.evaluate(() => ({ state: Module.ballchainAudio?.state, frames: Module.ballchainAudioFrames }));
    // The mixer renders again: the context runs and asks for more frames.
    const playing = async (what) => {
      const before = await audio();
      try {
        await page.waitForFunction((from) => Module.ballchainAudio.state === "running" && Module.ballchainAudioFrames > from + 8192,
                                   before.frames, { timeout: 15000 });
      } catch {
        throw new Error(`no sound ${what}: ${JSON.stringify(await audio())}`);
      }
    };
    await page.touchscreen.tap(135, 500);
    await playing("after the first touch");

    // A call or a locked screen: the browser suspends the context; the next touch resumes it.
    await page.evaluate(() => Module.ballchainAudio.suspend());
    assert.equal((await audio()).state, "suspended");
    await page.touchscreen.tap(135, 500);
    await playing("after a touch once the browser had suspended it");

    // Silent while hidden; sound again once shown, without a touch.
    await page.evaluate(() => window.setPageHidden(true));
    await page.waitForFunction(() => Module.ballchainAudio.state === "suspended", null, { timeout: 5000 });
    await page.evaluate(() => window.setPageHidden(false));
    await playing("once the page was shown again");
    assert.deepEqual(log.filter((line) => /page error/.test(line)), []);
    await context.close();
  });

  test("page options are read as the command line reads them; refused ones are named and left out", async () => {
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
    const { page, log } = await openGame(context, "?level=2147483648&seed=99999999999999999999&trace=0&levle=3");
    await waitForFirstFrame(page, log);
    await page.waitForTimeout(1500);  // the logo scene and the loading one: a stored level would be written by now
    const warnings = log.typed.filter((line) => line.type === "warning").map((line) => line.text);
    for (const expected of [
      "ignoring the page option level=2147483648: --level: '2147483648' is not a level number (1 or more)",
      "ignoring the page option seed=99999999999999999999: --seed: '99999999999999999999' is not a non-negative integer",
      "ignoring the page option levle=3",
    ])
      assert.ok(warnings.some((line) => line.includes(expected)), `${expected}\nin:\n${warnings.join("\n")}`);
    assert.equal(await storedLevel(page), 1, "no level was stored");
    assert.deepEqual(await trace(page), [], "trace=0 writes no trace");
    await context.close();
  });

  test("the console gets each log line at its level", async () => {
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
    const { page, log } = await openGame(context, "?trace=1&dt=oops");
    await waitForFirstFrame(page, log);
    await waitForTrace(page, (r) => r.type === "event" && r.name === "OnSceneStart", "the level start");
    await page.evaluate(() => Module.ccall("ballchain_decrypt_file", "number", ["string", "string"], ["/tmp/none", "/tmp/out"]));
    const typeOf = (pattern) => log.typed.find((line) => pattern.test(line.text))?.type;
    assert.equal(typeOf(/^multisampling:/), "info");
    assert.equal(typeOf(/^sound: Web Audio/), "info");
    assert.equal(typeOf(/page option dt=oops/), "warning");
    assert.equal(typeOf(/cannot decrypt \/tmp\/none/), "error");
    // (The browser's own warnings, such as a deprecation notice for the audio node, aside.)
    const warnings = log.typed.filter((line) => line.type === "warning" && !/ is deprecated/.test(line.text));
    assert.deepEqual(warnings.map((line) => line.text),
                     [log.typed.find((line) => /dt=oops/.test(line.text)).text], "a clean start warns of nothing else");
    await context.close();
  });

  test("a lost graphics context pauses the game, and once it is back play goes on where it stopped", async (t) => {
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
    await context.addInitScript((hide) => {
      window.setPageHidden = new Function(`return (${hide})`)();
    }, setPageHidden.toString());
    const { page, log } = await openGame(context, "?trace=1&seed=1&level=4");
    await waitForTrace(page, (r) => r.type === "event" && r.name === "OnSceneStart", "the level start");
    await page.waitForFunction(() => window.ballchainPage.gameTime > 1.5);
    const clock = () => page.evaluate(() => {
      const { frames, drawnFrames, gameTime } = window.ballchainPage;
      return { frames, drawnFrames, gameTime };
    });
    const framesOn = (from, count) => page.waitForFunction((n) => window.ballchainPage.frames >= n, from.frames + count);
    const scenes = async () => (await trace(page)).filter((r) => r.type === "scene").length;
    const scenesBefore = await scenes();
    const logBefore = log.length;
    // The extension is asked for first: a lost context offers none.
    await page.evaluate(() => {
      window.loseContext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
      window.loseContext.loseContext();
    });
    await page.waitForFunction(() => /graphics away/.test(document.getElementById("message").textContent));
    const lost = await clock();
    await framesOn(lost, 30);
    // Hidden and shown again meanwhile: the lost context still holds the game.
    await page.evaluate(() => window.setPageHidden(true));
    await framesOn(await clock(), 10);
    await page.evaluate(() => window.setPageHidden(false));
    await framesOn(await clock(), 30);
    const stillLost = await clock();
    assert.equal(stillLost.gameTime, lost.gameTime, "no game time passes while the context is lost, shown or not");
    assert.equal(stillLost.drawnFrames, lost.drawnFrames, "nothing is drawn without a context");
    assert.equal(await page.isVisible("#message"), true);

    await page.evaluate(() => window.loseContext.restoreContext());
    await page.waitForFunction((n) => window.ballchainPage.drawnFrames >= n, stillLost.drawnFrames + 60, { timeout: 60000 });
    const back = await clock();
    assert.ok(back.gameTime > lost.gameTime, "the game runs again");
    assert.equal(await page.isVisible("#message"), false);
    assert.equal(await scenes(), scenesBefore, "play goes on in the same level, not a reloaded one");
    const shot = await page.screenshot();
    fs.writeFileSync(path.join(shotDir, "web-context-restored.png"), shot);
    assert.ok((await colourCount(page, shot)) > 50, "the level is drawn again");
    const glWarnings = log.slice(logBefore).filter((line) => /^WebGL:|\[\.WebGL|INVALID_|OpenGL error|page error/.test(line));
    t.diagnostic(`across the loss: ${back.frames - lost.frames} frames, ${back.drawnFrames - stillLost.drawnFrames} drawn ` +
                 `after the restore, ${glWarnings.length} GL warnings`);
    assert.deepEqual(glWarnings, []);
    await context.close();
  });

  test("on a slow line one progress bar follows every byte, and the files come compressed", async (t) => {
    // The build keeps each file as it is, for hosts that send no compressed copies, beside its
    // gzip and brotli copies.
    for (const name of ["ballchain.html", "ballchain.js", "ballchain.wasm", "ballchain.data"]) {
      const file = fs.readFileSync(path.join(webDir, name));
      assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(webDir, name + ".gz"))), file, `${name}.gz`);
      assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(webDir, name + ".br"))), file, `${name}.br`);
    }
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
    // Every text of the message and every width of the bar while the page loads.
    await context.addInitScript(() => {
      window.loadingSeen = [];
      document.addEventListener("DOMContentLoaded", () => {
        const message = document.getElementById("message"), bar = document.getElementById("progress-bar");
        const note = () => window.loadingSeen.push({ text: message.textContent, progress: window.ballchainPage.progress });
        new MutationObserver(note).observe(message, { childList: true, characterData: true, subtree: true });
        new MutationObserver(note).observe(bar, { attributes: true });
      });
    });
    const page = await context.newPage();
    const log = [];
    page.on("console", (message) => log.push(message.text()));
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
    const wire = {};
    const names = {};
    cdp.on("Network.responseReceived", ({ requestId, response }) => {
      names[requestId] = { name: new URL(response.url).pathname.slice(1), encoding: response.headers["content-encoding"] ?? "none" };
    });
    cdp.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
      if (names[requestId]) wire[names[requestId].name] = { bytes: encodedDataLength, encoding: names[requestId].encoding };
    });
    await page.goto(`${server.url}/ballchain.html`);
    const firstFrameMs = await waitForFirstFrame(page, log);
    t.diagnostic(`first frame at 1.6 Mbit/s and 150 ms: ${firstFrameMs.toFixed(0)} ms; on the wire: ` +
                 Object.entries(wire).map(([name, { bytes, encoding }]) => `${name} ${(bytes / 1024).toFixed(0)} KB ${encoding}`).join(", "));
    for (const name of ["ballchain.html", "ballchain.js", "ballchain.wasm", "ballchain.data"])
      assert.equal(wire[name]?.encoding, "br", `${name} came compressed: ${JSON.stringify(wire)}`);

    const seen = await page.evaluate(() => window.loadingSeen);
    const texts = seen.map((s) => s.text);
    assert.deepEqual(texts.filter((text) => !/^(Loading… \d+%|Starting…)$/.test(text)), [], "only the share loaded is shown");
    assert.ok(texts.filter((text) => /^Loading… \d+%$/.test(text)).length >= 5, `the bar moves: ${texts.join(" | ")}`);
    const progress = seen.map((s) => s.progress);
    assert.ok(progress.every((p, i) => i === 0 || p >= progress[i - 1]), "the bar never goes back");
    assert.equal(progress[progress.length - 1], 1, "the bar ends full");
    assert.equal(await page.isVisible("#progress"), false, "the bar is gone once the game draws");
    await context.close();
  });

  test("a second visit plays offline, and a new build replaces the kept one on the next visit", async () => {
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
    const { page, log } = await openGame(context, "?trace=1&level=2");
    await waitForFirstFrame(page, log);
    const firstBuild = await page.evaluate(() => window.ballchainPage.build.id);
    await waitForKeptBuild(page, firstBuild);
    await waitForTrace(page, (r) => r.type === "scene" && r.name === "Level02", "loading level 2");
    await page.waitForFunction(() => !Module.ballchainStorage.syncing && !Module.ballchainStorage.pending);

    await context.setOffline(true);
    await page.goto(`${server.url}/ballchain.html?trace=1`);
    assert.equal(await levelScene(page, "the level played offline"), "Level02");

    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "ballchain-web-build-"));
    try {
      copyAsNewBuild(dir, "0123456789abcdef");
      server.setRoot(dir);
      await context.setOffline(false);
      await page.goto(`${server.url}/ballchain.html?trace=1`);
      await waitForFirstFrame(page, log);
      assert.equal(await page.evaluate(() => window.ballchainPage.build.id), "0123456789abcdef", "the new build plays");
      await waitForKeptBuild(page, "0123456789abcdef");

      await context.setOffline(true);
      await page.goto(`${server.url}/ballchain.html?trace=1`);
      await waitForFirstFrame(page, log);
      assert.equal(await page.evaluate(() => window.ballchainPage.build.id), "0123456789abcdef", "the new build plays offline");
      assert.equal(await levelScene(page, "the level after the update"), "Level02", "the saves were left alone");
    } finally {
      server.setRoot(webDir);
      fs.rmSync(dir, { recursive: true, force: true });
      await context.close();
    }
  });

  test("a damaged kept build falls back to the network, and offline the page says so", async () => {
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
    const { page, log } = await openGame(context);
    await waitForFirstFrame(page, log);
    const id = await page.evaluate(() => window.ballchainPage.build.id);
    await waitForKeptBuild(page, id);
    // The kept program cut short, as an interrupted write would leave it.
    const damage = () => page.evaluate(async (key) => {
      const cache = await caches.open(key);
      await cache.put(new URL("ballchain.wasm", location).href, new Response(new Uint8Array(4096), { headers: { "Content-Type": "application/wasm" } }));
    }, `ballchain-build-${id}`);
    await damage();
    await page.reload();
    await waitForFirstFrame(page, log);

    // Offline first: online, the worker would mend the set again at once.
    await context.setOffline(true);
    await damage();
    await page.reload();
    await page.waitForFunction(() => /cannot start/.test(document.getElementById("message").textContent), null, { timeout: 30000 });
    assert.match(await page.textContent("#message"), /offline and keeps no complete copy/);
    assert.equal(await page.isVisible("#message"), true);
    await context.close();
  });

  test("the page is sharp at pixel ratio 3", async () => {
    const context = await browser.newContext({ ...phone, deviceScaleFactor: 3 });
    const { page, log } = await openGame(context);
    await waitForFirstFrame(page, log);
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepEqual(size, [1080, 1920]);
    await context.close();
  });

  test("without WebGL 2 the page says so instead of staying blank", async () => {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    });
    const { page } = await openGame(context);
    await page.waitForFunction(() => /WebGL 2/.test(document.getElementById("message").textContent));
    assert.equal(await page.isVisible("#message"), true);
    await context.close();
  });

  test("without browser storage the game plays on and warns once", async () => {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { value: undefined });
    });
    const { page, log } = await openGame(context, "?trace=1");
    await waitForFirstFrame(page, log);
    await waitForTrace(page, (r) => r.type === "event" && r.name === "OnSceneStart", "the level start");
    assert.equal((await page.evaluate(() => window.ballchainPage.warnings)).length, 1, "one warning on the page");
    assert.equal(log.filter((line) => /progress/.test(line)).length, 1, log.join("\n"));
    await context.close();
  });

  test("a save made in the browser decrypts on the desktop, and the reverse", async (t) => {
    const tool = findSaveTool();
    if (!tool) {
      t.skip("the desktop ballchain-save is not built (cmake --build --preset release)");
      return;
    }
    const context = await browser.newContext(phone);
    const { page, log } = await openGame(context);
    await waitForFirstFrame(page, log);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "ballchain-web-save-"));
    try {
      const payload = [1, 2, 3, 4, 200, 0, 255, 7];
      const fromBrowser = await page.evaluate((bytes) => {
        Module.FS.writeFile("/tmp/plain", new Uint8Array(bytes));
        if (Module.ccall("ballchain_encrypt_file", "number", ["string", "string"], ["/tmp/plain", "/tmp/saved"]) !== 0)
          return null;
        return Array.from(Module.FS.readFile("/tmp/saved"));
      }, payload);
      assert.ok(fromBrowser, log.join("\n"));
      assert.equal(fromBrowser.length, 96);
      fs.writeFileSync(path.join(dir, "browser.save"), Buffer.from(fromBrowser));
      execFileSync(tool, ["decrypt", path.join(dir, "browser.save"), path.join(dir, "browser.plain")]);
      assert.deepEqual([...fs.readFileSync(path.join(dir, "browser.plain"))], payload);

      fs.writeFileSync(path.join(dir, "desktop.plain"), Buffer.from(payload.reverse()));
      execFileSync(tool, ["encrypt", path.join(dir, "desktop.plain"), path.join(dir, "desktop.save")]);
      const back = await page.evaluate((bytes) => {
        Module.FS.writeFile("/tmp/desktop", new Uint8Array(bytes));
        if (Module.ccall("ballchain_decrypt_file", "number", ["string", "string"], ["/tmp/desktop", "/tmp/back"]) !== 0)
          return null;
        return Array.from(Module.FS.readFile("/tmp/back"));
      }, [...fs.readFileSync(path.join(dir, "desktop.save"))]);
      assert.deepEqual(back, payload);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
      await context.close();
    }
  });
});
