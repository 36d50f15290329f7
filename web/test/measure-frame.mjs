// Where a frame of the page goes, in headless Chromium's software WebGL (not a test: it
// asserts nothing).
//   node web/test/measure-frame.mjs [level] [seconds]   (BALLCHAIN_WEB_DIR, CHROMIUM as for the
//                                                        browser test; default level 1, 6 s)
// Opens the page as a phone (390 x 844 CSS pixels at pixel ratio 3: a 1170 x 2532 drawing
// buffer) on `level`, played by the careful autoplayer in real time, and prints:
// - the frames per second it draws over `seconds` of play, and the scene's resolution share;
// - the split of a frame: each frame's GL work is timed whole (the browser's graphics side is
//   drained before the frame and after it by reading a pixel back: gl.finish() does not wait in
//   Chromium), with one pass left out in turn (its draws, clears or blits skipped), frame by
//   frame, so that the machine's load falls on every row alike; a pass's cost is the median
//   frame with it less the median frame without it;
// - the browser's side: a bare page whose 1170 x 2532 WebGL canvas is only cleared every frame,
//   its frames per second and the graphics thread's time per frame in the compositor's swap
//   (headless Chromium draws the page and reads it back), from a trace.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { startServer } from "../serve.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const webDir = path.resolve(process.env.BALLCHAIN_WEB_DIR || path.join(repo, "build", "web"));
const level = Number(process.argv[2] || 1);
const seconds = Number(process.argv[3] || 6);
const chromiumPath = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

// The passes, by the program that draws (named by its fragment shader) or the call.
const passes = ["shadow map", "lit meshes", "sky", "particles and speed lines", "labels in the world", "upscale",
                "interface", "scene fade", "clears"];

// Runs in the page before its scripts. Wraps the WebGL 2 calls that fill pixels, so that the
// pass named by window.frameSplit.skip is left out, and the animation frame callbacks, so that
// while window.frameSplit.on is set each frame's GL work is timed whole.
function splitFrames() {
  const split = { on: false, skip: null, frames: [] };  // frames: [pass skipped, ms]
  window.frameSplit = split;
  const proto = WebGL2RenderingContext.prototype;
  const sources = new WeakMap(), names = new WeakMap(), shadowTargets = new WeakSet();
  let program = null, framebuffer = null, readFramebuffer = null;
  const nameOf = (source) =>
    /sampler2DShadow/.test(source) ? "lit meshes" : /uHorizon/.test(source) ? "sky"
    : /vStreak/.test(source) ? "particles and speed lines" : /uAtlas/.test(source) ? "flat"
    : /uFrame/.test(source) ? "scene fade" : /uSamples|uColor/.test(source) ? "upscale"
    : /void main\(\) \{\}/.test(source) ? "shadow map" : "other";
  const after = (name, then) => {
    const original = proto[name];
    proto[name] = function (...args) {
      const result = original.apply(this, args);
      then(args);
      return result;
    };
  };
  after("shaderSource", ([shader, source]) => sources.set(shader, source));
  after("attachShader", ([p, shader]) => {
    const source = sources.get(shader) || "";
    if (!/gl_Position/.test(source)) names.set(p, nameOf(source));
  });
  after("useProgram", ([p]) => { program = p; });
  after("bindFramebuffer", ([target, fb]) => {
    if (target !== 0x8ca8 /* READ_FRAMEBUFFER */) framebuffer = fb;
    if (target !== 0x8ca9 /* DRAW_FRAMEBUFFER */) readFramebuffer = fb;
  });
  const passOfDraw = () => {
    const name = names.get(program) || "other";
    if (name === "shadow map" && framebuffer) shadowTargets.add(framebuffer);
    if (name === "flat") return framebuffer ? "labels in the world" : "interface";
    return name;
  };
  const skippable = (name, pass) => {
    const original = proto[name];
    proto[name] = function (...args) {
      if (split.skip !== null && split.skip === pass()) return undefined;
      return original.apply(this, args);
    };
  };
  for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"]) skippable(name, passOfDraw);
  skippable("clear", () => (framebuffer && shadowTargets.has(framebuffer) ? "shadow map" : "clears"));
  skippable("blitFramebuffer", () => "upscale");

  // Reading one pixel of a framebuffer of our own back waits until the graphics side has run
  // every call before it; the bindings are put back.
  const own = new WeakMap(), pixel = new Uint8Array(4);
  const bindFramebuffer = proto.bindFramebuffer, readPixels = proto.readPixels;
  const drain = (gl) => {
    let fb = own.get(gl);
    if (!fb) {
      fb = gl.createFramebuffer();
      const texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      gl.bindTexture(gl.TEXTURE_2D, null);
      bindFramebuffer.call(gl, gl.READ_FRAMEBUFFER, fb);
      gl.framebufferTexture2D(gl.READ_FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
      own.set(gl, fb);
    }
    bindFramebuffer.call(gl, gl.READ_FRAMEBUFFER, fb);
    readPixels.call(gl, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    bindFramebuffer.call(gl, gl.READ_FRAMEBUFFER, readFramebuffer);
  };
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((now) => {
    const gl = window.Module && Module.canvas && Module.canvas.getContext("webgl2");
    if (!split.on || !gl) return callback(now);
    drain(gl);
    const t0 = performance.now();
    callback(now);
    drain(gl);
    split.frames.push([split.skip, performance.now() - t0]);
  });
}

// The browser's own cost of showing a canvas: a bare page with one of the phone's drawing
// buffer, cleared every frame, traced for 3 s.
async function browserSide(browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.setContent("<body style='margin:0'></body>");
  await page.evaluate(() => {
    const canvas = document.createElement("canvas");
    canvas.style.cssText = "position:absolute;left:0;top:0;width:390px;height:844px";
    canvas.width = 1170;
    canvas.height = 2532;
    document.body.appendChild(canvas);
    const gl = canvas.getContext("webgl2", { alpha: false, depth: false, antialias: false });
    window.frameCount = 0;
    const frame = () => {
      gl.clearColor((window.frameCount % 60) / 60, 0.5, 0.5, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      window.frameCount++;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await page.waitForTimeout(1000);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "ballchain-trace-")), "trace.json");
  await browser.startTracing(page, { path: file, categories: ["gpu", "viz", "disabled-by-default-gpu.service"] });
  const before = await page.evaluate(() => ({ frames: window.frameCount, at: performance.now() }));
  await page.waitForTimeout(3000);
  const after = await page.evaluate(() => ({ frames: window.frameCount, at: performance.now() }));
  await browser.stopTracing();
  await context.close();
  const events = JSON.parse(fs.readFileSync(file, "utf8")).traceEvents;
  fs.rmSync(path.dirname(file), { recursive: true });
  const swaps = events.filter((e) => e.ph === "X" && e.name === "SkiaOutputSurfaceImplOnGpu::SwapBuffers");
  const swapMs = swaps.reduce((sum, e) => sum + e.dur, 0) / 1000;
  const frames = after.frames - before.frames;
  return { fps: (frames * 1000) / (after.at - before.at), swapMs: swaps.length ? swapMs / swaps.length : NaN };
}

const server = await startServer(webDir);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic", "--no-first-run"],
});

const context = await browser.newContext(phone);
await context.addInitScript(splitFrames);
const page = await context.newPage();
const log = [];
page.on("console", (message) => log.push(message.text()));
await page.goto(`${server.url}/ballchain.html?level=${level}&seed=1&autoplay=smart`);
await page.waitForFunction(() => window.ballchainPage && window.ballchainPage.firstFrameMs !== null, null, { timeout: 120000 });
const levelStart = Date.now() + 60000;
while (!log.some((line) => /^level \d+ starts/.test(line)) && Date.now() < levelStart) await page.waitForTimeout(50);
await page.waitForTimeout(1500);  // past the fade into the level
const clock = () => page.evaluate(() => ({ drawn: window.ballchainPage.drawnFrames, at: performance.now(),
                                           time: window.ballchainPage.gameTime }));
const from = await clock();
await page.waitForTimeout(seconds * 1000);
const to = await clock();
const steps = await page.evaluate((n) => window.ballchainPage.stepMs.slice(-n), to.drawn - from.drawn);
const fps = ((to.drawn - from.drawn) * 1000) / (to.at - from.at);
const tier = log.find((line) => /^device tier:/.test(line)) || "";
const scales = log.filter((line) => /^resolution:/.test(line));
console.log(`level ${level}, 1170 x 2532: ${fps.toFixed(1)} frames per second over ${seconds} s ` +
            `(${(to.time - from.time).toFixed(1)} s of game time), wasm work per frame median ${median(steps).toFixed(2)} ms`);
console.log(`  ${tier}${tier ? "; " : ""}${scales.length ? scales[scales.length - 1] : "no change of the scene's resolution"}`);

// The split: whole frames, each with one pass (or none) left out, in turn.
const rounds = 48;
const frames = await page.evaluate(async ([names, count]) => {
  const s = window.frameSplit;
  const order = [null, ...names];
  const nextFrame = () => new Promise((done) => requestAnimationFrame(done));
  s.on = true;
  for (let round = 0; round < count; ++round)
    for (const skip of order) {
      s.skip = skip;
      const had = s.frames.length;
      while (s.frames.length === had) await nextFrame();
    }
  s.on = false;
  s.skip = null;
  return s.frames;
}, [passes, rounds]);
const whole = median(frames.filter(([skip]) => skip === null).map(([, ms]) => ms));
console.log(`a frame's GL work, drained: median ${whole.toFixed(2)} ms over ${rounds} frames; without each pass in turn:`);
for (const pass of passes) {
  const without = median(frames.filter(([skip]) => skip === pass).map(([, ms]) => ms));
  console.log(`  ${(whole - without).toFixed(2).padStart(6)} ms  ${pass}`);
}
await context.close();

const side = await browserSide(browser);
console.log(`the browser's side: a bare 1170 x 2532 WebGL canvas, cleared every frame, draws ${side.fps.toFixed(1)} ` +
            `frames per second; the compositor's swap (drawing the page and reading it back) takes ${side.swapMs.toFixed(2)} ms a frame`);
await browser.close();
await server.close();
