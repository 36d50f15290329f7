// Figures of the page itself in headless Chromium (not a test: it asserts nothing).
//   node web/test/measure-page.mjs [runs] [part]   (BALLCHAIN_WEB_DIR, CHROMIUM as for the browser
//                                                   test; part: start, throttled, offline, fps or
//                                                   context-loss, to measure that one only)
// Prints medians over `runs` (default 3) of:
// - the time from navigation to the first drawn frame and to the level's start ("level N
//   starts"), on a desktop screen (1280 x 800) and a phone (390 x 844 at pixel ratio 3, touch),
//   fresh (a new browser context) and warm (the same page loaded again);
// - the same on a throttled line (1.6 Mbit/s down, 150 ms latency), with the bytes on the wire
//   and the encoding of each file;
// - a second visit with the network off (when the page keeps its build for playing offline);
// - the frames per second the phone draws while level 1 plays (the careful autoplayer moving
//   the chain through its hint zones, in real time), over 5 s from 1.5 s after the level starts;
// - frames and GL warnings across a lost and restored graphics context.
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { startServer } from "../serve.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const webDir = path.resolve(process.env.BALLCHAIN_WEB_DIR || path.join(repo, "build", "web"));
const runs = Number(process.argv[2] || 3);
const only = process.argv[3];
const measures = (part) => !only || only === part;
const chromiumPath = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (values) => `${median(values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(", ")})`;

const screens = {
  desktop: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};
const throttle = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

const server = await startServer(webDir);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic", "--no-first-run"],
});

// Loads the page and returns the times of its first frame and of the level's start, in ms
// since navigation, with the bytes each file took on the wire.
async function load(page, cdp) {
  const wire = {};
  const names = {};
  const onResponse = ({ requestId, response }) => {
    names[requestId] = { name: new URL(response.url).pathname.slice(1), encoding: response.headers["content-encoding"] || "none" };
  };
  const onFinished = ({ requestId, encodedDataLength }) => {
    if (names[requestId]) wire[names[requestId].name] = `${(encodedDataLength / 1024).toFixed(0)} KB ${names[requestId].encoding}`;
  };
  cdp.on("Network.responseReceived", onResponse);
  cdp.on("Network.loadingFinished", onFinished);
  let levelAt = null;
  const onConsole = (message) => {
    if (levelAt === null && /^level \d+ starts/.test(message.text())) levelAt = Date.now();
  };
  page.on("console", onConsole);
  await page.goto(`${server.url}/ballchain.html`);
  await page.waitForFunction(() => window.ballchainPage && window.ballchainPage.firstFrameMs !== null, null, { timeout: 120000 });
  const deadline = Date.now() + 30000;
  while (levelAt === null && Date.now() < deadline) await page.waitForTimeout(20);
  const { firstFrame, origin } = await page.evaluate(() => ({ firstFrame: window.ballchainPage.firstFrameMs, origin: performance.timeOrigin }));
  page.off("console", onConsole);
  cdp.off("Network.responseReceived", onResponse);
  cdp.off("Network.loadingFinished", onFinished);
  return { firstFrame, level: levelAt === null ? NaN : levelAt - origin, wire };
}

async function open(screen, conditions) {
  const context = await browser.newContext(screen);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  if (conditions) await cdp.send("Network.emulateNetworkConditions", conditions);
  return { context, page, cdp };
}

for (const [name, screen] of measures("start") ? Object.entries(screens) : []) {
  const fresh = { firstFrame: [], level: [] }, warm = { firstFrame: [], level: [] };
  for (let run = 0; run < runs; ++run) {
    const { context, page, cdp } = await open(screen);
    const first = await load(page, cdp);
    const again = await load(page, cdp);
    for (const key of ["firstFrame", "level"]) {
      fresh[key].push(first[key]);
      warm[key].push(again[key]);
    }
    await context.close();
  }
  console.log(`${name} fresh: first frame ${ms(fresh.firstFrame)}, level start ${ms(fresh.level)}`);
  console.log(`${name} warm:  first frame ${ms(warm.firstFrame)}, level start ${ms(warm.level)}`);
}

if (measures("throttled")) {
  const times = { firstFrame: [], level: [] };
  let wire = {};
  for (let run = 0; run < runs; ++run) {
    const { context, page, cdp } = await open(screens.phone, throttle);
    const result = await load(page, cdp);
    times.firstFrame.push(result.firstFrame);
    times.level.push(result.level);
    wire = result.wire;
    await context.close();
  }
  console.log(`phone at 1.6 Mbit/s, 150 ms: first frame ${ms(times.firstFrame)}, level start ${ms(times.level)}`);
  console.log(`  on the wire: ${Object.entries(wire).map(([file, size]) => `${file} ${size}`).join(", ")}`);
}

if (measures("offline")) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const { context, page, cdp } = await open(screens.phone);
    await load(page, cdp);
    const complete = () => page.evaluate(async () => {
      for (const key of await caches.keys()) {
        const cache = await caches.open(key);
        if (await cache.match(new URL("ballchain-build-complete", location).href)) return true;
      }
      return false;
    });
    let kept = false;
    for (let wait = 0; wait < 80 && !(kept = await complete()); ++wait) await page.waitForTimeout(250);
    if (!kept) {
      console.log("offline second visit: the page keeps no build (no service worker)");
      await context.close();
      break;
    }
    await context.setOffline(true);
    times.push((await load(page, cdp)).firstFrame);
    await context.close();
  }
  if (times.length) console.log(`phone, second visit offline: first frame ${ms(times)}`);
}

if (measures("fps")) {
  const rates = [];
  let scale = "";
  for (let run = 0; run < runs; ++run) {
    const { context, page } = await open(screens.phone);
    const log = [];
    page.on("console", (message) => log.push(message.text()));
    await page.goto(`${server.url}/ballchain.html?level=1&seed=1&autoplay=smart`);
    const deadline = Date.now() + 120000;
    while (!log.some((line) => /^level 1 starts/.test(line)) && Date.now() < deadline) await page.waitForTimeout(50);
    await page.waitForTimeout(1500);  // past the fade into the level
    const drawn = () => page.evaluate(() => ({ frames: window.ballchainPage.drawnFrames, at: performance.now(),
                                               time: window.ballchainPage.gameTime }));
    const from = await drawn();
    await page.waitForTimeout(5000);
    const to = await drawn();
    rates.push(((to.frames - from.frames) * 1000) / (to.at - from.at));
    if (!(to.time > from.time)) console.log("  (level 1 stood still: no game time passed)");
    scale = [...log].reverse().find((line) => /^resolution:|^device tier:/.test(line)) || scale;
    await context.close();
  }
  const sorted = [...rates].sort((a, b) => a - b);
  console.log(`phone (1170 x 2532), level 1 playing: ${sorted[Math.floor(runs / 2)].toFixed(1)} frames per second ` +
              `(${rates.map((r) => r.toFixed(1)).join(", ")}); ${scale}`);
}

if (measures("context-loss")) {
  const { context, page } = await open(screens.phone);
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  await page.goto(`${server.url}/ballchain.html?level=4`);
  await page.waitForFunction(() => window.ballchainPage && window.ballchainPage.gameTime > 3, null, { timeout: 120000 });
  const clock = () => page.evaluate(() => ({ frames: window.ballchainPage.frames, drawn: window.ballchainPage.drawnFrames,
                                              time: window.ballchainPage.gameTime }));
  await page.evaluate(() => {
    window.loseContext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  const lost = await clock();
  await page.waitForTimeout(2000);
  const during = await clock();
  const from = log.length;
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForTimeout(3000);
  const back = await clock();
  const warnings = log.slice(from).filter((line) => /^WebGL:|\[\.WebGL|INVALID_|OpenGL error/.test(line)).length;
  console.log(`context loss: 2 s lost: ${during.frames - lost.frames} frames, ${during.drawn - lost.drawn} drawn, ` +
              `${(during.time - lost.time).toFixed(2)} s of game time; 3 s restored: ${back.drawn - during.drawn} drawn, ` +
              `${(back.time - during.time).toFixed(2)} s of game time, ${warnings} GL warnings`);
  await context.close();
}

await browser.close();
await server.close();
