// Figures of the browser build in headless Chromium (not a test: it asserts nothing).
//   node web/test/measure.mjs [runs]      (BALLCHAIN_WEB_DIR, CHROMIUM as for the browser test)
// For each of 5 runs (default) on a fresh page: the time from navigation to the first drawn
// frame, then, on the rig level grown to 50 balls (as bench_desktop_frame does) at 540 x 960
// with a finger held, the wasm work per frame (Engine::Step with the renderer's calls) and the
// frames per second the page reaches. Prints the medians and the download size of the page.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { startServer } from "../serve.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const webDir = path.resolve(process.env.BALLCHAIN_WEB_DIR || path.join(repo, "build", "web"));
const runs = Number(process.argv[2] || 5);
const chromiumPath = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const files = ["ballchain.html", "ballchain.js", "ballchain.wasm", "ballchain.data"];
let raw = 0, gzip = 0, brotli = 0;
for (const file of files) {
  const body = fs.readFileSync(path.join(webDir, file));
  raw += body.length;
  gzip += zlib.gzipSync(body, { level: 9 }).length;
  brotli += zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
console.log(`download: ${(raw / 1024).toFixed(0)} KB raw, ${(gzip / 1024).toFixed(0)} KB gzip, ${(brotli / 1024).toFixed(0)} KB brotli`);

const server = await startServer(webDir);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic", "--no-first-run"],
});
const firstFrame = [], work = [], fps = [];
for (let run = 0; run < runs; ++run) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true });
  // The rig level with 50 balls: the scene file is changed in the page's file system before main.
  await context.addInitScript(() => {
    window.ballchainBeforeStart = (FS) => {
      const file = "/assets/scenes/RigLevel.json";
      const scene = JSON.parse(new TextDecoder().decode(FS.readFile(file)));
      for (const object of scene.objects)
        for (const component of object.components || [])
          if (component.type === "GameController") component._startingBallCount = 49;
      FS.writeFile(file, JSON.stringify(scene));
    };
  });
  const page = await context.newPage();
  await page.goto(`${server.url}/ballchain.html?seed=1`);
  await page.waitForFunction(() => window.ballchainPage.firstFrameMs !== null, null, { timeout: 120000 });
  firstFrame.push(await page.evaluate(() => window.ballchainPage.firstFrameMs));
  // Past the logo and loading scenes, and the chain grown to its 50 balls.
  await page.waitForTimeout(4000);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 270, y: 600, id: 1 }] });
  const before = await page.evaluate(() => ({ frames: window.ballchainPage.frames, at: performance.now() }));
  await page.waitForTimeout(6000);
  const after = await page.evaluate((from) => ({
    frames: window.ballchainPage.frames,
    at: performance.now(),
    steps: window.ballchainPage.stepMs.slice(-(window.ballchainPage.frames - from)),
  }), before.frames);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  work.push(median(after.steps));
  fps.push(((after.frames - before.frames) * 1000) / (after.at - before.at));
  await context.close();
}
await browser.close();
await server.close();
console.log(`first frame after navigation: median ${median(firstFrame).toFixed(0)} ms (${firstFrame.map((v) => v.toFixed(0)).join(", ")})`);
console.log(`rig level, 50 balls, 540 x 960: wasm work per frame median ${median(work).toFixed(2)} ms ` +
            `(${work.map((v) => v.toFixed(2)).join(", ")}); ${median(fps).toFixed(1)} frames per second`);
