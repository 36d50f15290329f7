// The playable ad in headless Chromium (playwright-core), as a phone shows it (390×844, touch,
// pixel ratio 3), inside a stand-in MRAID 2.0 container of ours that sets its state, fires
// ready, viewableChange and sizeChange, and records open calls. The page is served from a
// routed address of its own; any other http, https or ws request fails the test.
// Run: BALLCHAIN_PLAYABLE=build/playable/ballchain-playable.html node --test web/playable/
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { DEFAULT_URL, SIZE_CAP, buildPage, parseArgs, writeOptions, zipPath } from "./pack-playable.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const file = path.resolve(process.env.BALLCHAIN_PLAYABLE || path.join(repo, "build", "playable", "ballchain-playable.html"));
const shotDir = path.join(path.dirname(file), "screenshots");
const pageUrl = "http://ad.invalid/ballchain-playable.html";

const launchOptions = {
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", "--no-first-run"],
};
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The container: state "loading" until the test says otherwise (or as `at` says when the page
// loads); every call is recorded.
function standInMraid(at) {
  const listeners = {};
  const container = {
    state: "loading",
    viewable: false,
    ...at,
    calls: [],
    fire(event, ...args) {
      container.calls.push(["fire", event, ...args]);
      for (const listener of listeners[event] || []) listener(...args);
    },
  };
  window.mraidStandIn = container;
  window.mraid = {
    getVersion: () => "2.0",
    getState: () => container.state,
    isViewable: () => container.viewable,
    addEventListener: (event, listener) => (listeners[event] ||= []).push(listener),
    removeEventListener: (event, listener) => (listeners[event] = (listeners[event] || []).filter((l) => l !== listener)),
    open: (url) => container.calls.push(["open", url]),
    close: () => container.calls.push(["close"]),
  };
}

let browser;
const stray = [];  // requests other than the page itself

before(async () => {
  assert.ok(fs.existsSync(file), `${file} is not built (bash tools/web.sh playable)`);
  fs.mkdirSync(shotDir, { recursive: true });
  browser = await chromium.launch(launchOptions);
});

after(async () => {
  await browser?.close();
  assert.deepEqual(stray, [], "the ad made no request but for its own page");
});

// `html`: the page to serve instead of the built file (the same file with other options).
async function openAd(t, { mraid = true, mraidAt = {}, query = "", html = null, viewport = phone.viewport } = {}) {
  const context = await browser.newContext({ ...phone, viewport });
  t.after(() => context.close());
  const url = pageUrl + query;
  await context.route("**/*", (route) => {
    const request = route.request();
    if (request.url() === url) return route.fulfill({ body: html ?? fs.readFileSync(file), contentType: "text/html" });
    stray.push(request.url());
    return route.abort();
  });
  const page = await context.newPage();
  page.on("websocket", (socket) => stray.push(socket.url()));
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push(String(error)));
  await page.addInitScript(() => {
    window.openedWindows = [];
    window.open = (url) => { window.openedWindows.push(url); return null; };
  });
  if (mraid) await page.addInitScript(standInMraid, mraidAt);
  await page.goto(url);
  return { page, log };
}

const ad = (page) => page.evaluate(() => ({ ...window.ballchainAd, options: undefined }));
const container = (page, state, viewable) =>
  page.evaluate(([s, v]) => Object.assign(window.mraidStandIn, { state: s, viewable: v }), [state, viewable]);
const fire = (page, event, ...args) => page.evaluate(([e, a]) => window.mraidStandIn.fire(e, ...a), [event, args]);
const calls = (page) => page.evaluate(() => window.mraidStandIn.calls);

// Ready and shown at once, as most containers are by the time the ad has unpacked.
async function startShown(page) {
  await container(page, "default", true);
  await fire(page, "ready");
  await page.waitForFunction(() => window.ballchainAd.firstFrameAt !== null, null, { timeout: 30000 });
}
const opens = async (page) => (await calls(page)).filter((c) => c[0] === "open");
// The sound as the page has it: the context's state and the frames the mixer has made.
const sound = (page) => page.evaluate(() => ({ state: Module.ballchainAudio.state, frames: Module.ballchainAudioFrames }));
const soundIs = (page, state) =>
  page.waitForFunction((s) => Module.ballchainAudio && Module.ballchainAudio.state === s, state, { timeout: 5000 });
const box = (page, selector) => page.evaluate((s) => {
  const { left, top, right, bottom, width, height } = document.querySelector(s).getBoundingClientRect();
  return { left, top, right, bottom, width, height };
}, selector);
const within = (inner, outer) => inner.left >= outer.left - 0.5 && inner.top >= outer.top - 0.5 &&
  inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5;

describe("the playable ad", () => {
  test("is one file, and one index.html in its zip, within the strictest cap", () => {
    const page = fs.readFileSync(file);
    assert.ok(page.length <= SIZE_CAP, `${page.length} bytes`);
    const zip = zipPath(file);
    assert.ok(fs.statSync(zip).size <= SIZE_CAP, `${fs.statSync(zip).size} bytes`);
    // Read by another zip reader than ours, which checks the CRC too.
    const listing = execFileSync("/usr/bin/python3", ["-c", `
import sys, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    print([i.filename for i in z.infolist()], hashlib.sha256(z.read("index.html")).hexdigest())`, zip], { encoding: "utf8" });
    assert.equal(listing.trim(), `['index.html'] ${createHash("sha256").update(page).digest("hex")}`);
  });

  test("refuses a store address or call-to-action name that is empty or odd", () => {
    const refused = [
      [["--url", ""], /store address.*empty/], [["--url", "  "], /empty/], [["--url", "store"], /not an address/],
      [["--url", "ftp://example.com/"], /http/], [["--url", "javascript:alert(1)"], /http/],
      [["--url", "data:text/html,x"], /http/], [["--url"], /needs a value/],
      [["--cta", ""], /call-to-action.*empty/], [["--cta", " "], /empty/], [["--cta", "1cta"], /a name like/],
      [["--cta", "ad..cta"], /a name like/], [["--cta", "ad.cta()"], /a name like/], [["--cta", "ad cta"], /a name like/],
      [["--cta", "constructor"], /a name like/], [["--cta", "ad.__proto__"], /a name like/], [["--cta"], /needs a value/],
      [["--zap", "x"], /unknown option/],
    ];
    for (const [argv, reason] of refused)
      assert.throws(() => parseArgs(["--check", ...argv]), reason, JSON.stringify(argv));
    assert.deepEqual(parseArgs(["--check", "--url", "https://example.com/app?id=1&x=2", "--cta", "$ad.cta_1"]).options,
      { url: "https://example.com/app?id=1&x=2", cta: "$ad.cta_1" });
    assert.deepEqual(parseArgs(["--check"]).options, { url: DEFAULT_URL, cta: "" });
    // The build script stops on it before building anything.
    const run = spawnSync(process.execPath, [path.join(repo, "web", "playable", "pack-playable.mjs"), "--check", "--cta", ""], { encoding: "utf8" });
    assert.equal(run.status, 2);
    assert.match(run.stderr, /\(--cta\) is empty/);
  });

  test("writes an address into the page that cannot end its script", () => {
    const template = '<script>var options = /*ballchain-options*/{}/*ballchain-options*/;</script>/*ballchain-js*//*ballchain-wasm*//*ballchain-data*/';
    const parts = { js: Buffer.from("js"), wasm: Buffer.from("wasm"), data: Buffer.from("data") };
    const { html } = buildPage(template, parts, { url: "https://example.com/</script><script>alert(1)//", cta: "" });
    assert.equal(html.match(/<\/script>/g).length, 1);
  });

  test("waits for ready and a view, starts once, pauses while hidden, and its card opens the store", async (t) => {
    // The autoplayer plays level 1 through the game's input, a fixed step per frame.
    const { page, log } = await openAd(t, { query: "?autoplay=smart&seed=1&dt=0.05" });
    await page.waitForFunction(() => window.ballchainAd.unpackedAt !== null, null, { timeout: 20000 });
    await page.waitForTimeout(1000);
    // A container that never gets ready: the first, still page, and no error.
    const waiting = await ad(page);
    assert.equal(waiting.starts, 0, "nothing runs while the container is loading");
    assert.equal(waiting.firstFrameAt, null);
    assert.deepEqual([...waiting.errors, ...log.filter((line) => /rror/.test(line))], []);

    // Ready but not shown: still waiting. Then shown: it starts, once for two readies and views.
    await container(page, "default", false);
    await fire(page, "ready");
    await fire(page, "ready");
    await page.waitForTimeout(500);
    assert.equal((await ad(page)).starts, 0, "nothing runs until the ad can be seen");
    await container(page, "default", true);
    await fire(page, "viewableChange", true);
    await fire(page, "viewableChange", true);
    await fire(page, "ready");
    await page.waitForFunction(() => window.ballchainAd.firstFrameAt !== null, null, { timeout: 20000 });
    const started = await ad(page);
    assert.equal(started.starts, 1);
    t.diagnostic(`first frame ${(started.firstFrameAt - started.readyAt).toFixed(0)} ms after ready`);

    // Hidden: no game time passes; shown again: it goes on.
    await page.waitForFunction(() => window.ballchainAd.levelStartedAt !== null, null, { timeout: 20000 });
    await container(page, "default", false);
    await fire(page, "viewableChange", false);
    await page.waitForTimeout(200);
    const hiddenFrom = (await ad(page)).gameTime;
    await page.waitForTimeout(1000);
    assert.equal((await ad(page)).gameTime, hiddenFrom, "game time stands while the ad is hidden");
    await container(page, "default", true);
    await fire(page, "viewableChange", true);
    await fire(page, "sizeChange", 390, 844);
    await page.waitForFunction((from) => window.ballchainAd.gameTime > from + 0.2, hiddenFrom, { timeout: 5000 });

    // The level ends on the end card; a tap anywhere on it opens the store, once per tap, but
    // Retry, which plays level 1 again (after a win the stored level is 2).
    await page.waitForSelector("#end:not([hidden])", { timeout: 120000 });
    await page.waitForTimeout(400);
    fs.writeFileSync(path.join(shotDir, "playable-end-card.png"), await page.screenshot());
    const ended = await ad(page);
    await page.waitForTimeout(1000);
    assert.equal((await ad(page)).gameTime, ended.gameTime, "the game stands under the card (no next level)");
    const frames = [...ended.levelFrameMs].sort((a, b) => a - b);
    const p = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))]?.toFixed(1);
    t.diagnostic(`level 1: ${ended.result}, ${frames.length} frames, median ${p(0.5)} ms, 95th percentile ${p(0.95)} ms`);
    const card = await box(page, "#end");
    const taps = [["#play", null], [".logo", null], ["#result-line", null], ["#end", { x: 8, y: 8 }],
      ["#end", { x: card.width - 8, y: card.height - 8 }]];
    for (const [index, [selector, position]] of taps.entries()) {
      await page.tap(selector, { force: true, ...(position && { position }) });
      assert.deepEqual(await opens(page), Array(index + 1).fill(["open", DEFAULT_URL]), `tap ${index + 1} on ${selector}`);
    }
    // No next level under the card: the autoplayer, like a player, cannot reach the level's
    // panel through it.
    const levelStarts = () => log.filter((line) => /^level \d+ starts$/.test(line));
    assert.deepEqual(levelStarts(), ["level 1 starts"]);
    await page.tap("#retry");
    assert.equal((await opens(page)).length, taps.length, "Retry opens nothing");
    assert.ok(await page.isHidden("#end"));
    await page.waitForFunction(() => window.ballchainAd.levelStartedAt !== null, null, { timeout: 20000 });
    assert.deepEqual(levelStarts(), ["level 1 starts", "level 1 starts"]);
    const retried = (await ad(page)).gameTime;
    await page.waitForFunction((from) => window.ballchainAd.gameTime > from + 0.2, retried, { timeout: 5000 });
    t.diagnostic(`container calls: ${JSON.stringify(await calls(page))}`);
    assert.deepEqual((await page.evaluate(() => window.openedWindows)), [], "with MRAID no window is opened");
    assert.deepEqual(log.filter((line) => /rror/.test(line)), []);
  });

  test("keeps its sound off until the first touch, and while hidden", async (t) => {
    const { page } = await openAd(t);
    await startShown(page);
    await page.waitForTimeout(500);
    // Headless Chromium would let the page play at once; the ad waits for the touch.
    assert.deepEqual(await sound(page), { state: "suspended", frames: 0 });
    await page.tap("#canvas");
    await soundIs(page, "running");
    await page.waitForFunction(() => Module.ballchainAudioFrames > 0, null, { timeout: 5000 });

    await container(page, "default", false);
    await fire(page, "viewableChange", false);
    await soundIs(page, "suspended");
    await page.waitForTimeout(200);  // a block asked for before the context stopped
    const hidden = await sound(page);
    await page.tap("#canvas");  // a touch while hidden wakes nothing
    await page.waitForTimeout(500);
    assert.deepEqual(await sound(page), hidden, "no samples are mixed while hidden");

    await container(page, "default", true);
    await fire(page, "viewableChange", true);
    await soundIs(page, "running");
    await page.waitForFunction((from) => Module.ballchainAudioFrames > from, hidden.frames, { timeout: 5000 });
  });

  test("in a container ready before it loads, opens the store with the function the build names", async (t) => {
    const withCta = writeOptions(fs.readFileSync(file, "utf8"), { url: DEFAULT_URL, cta: "adNetwork.cta" });
    const cases = [
      // [the container's function is there, what a tap on the card calls]
      [true, [["adNetwork.cta", DEFAULT_URL, true]]],
      [false, [["open", DEFAULT_URL]]],  // missing: MRAID's open, with a warning
    ];
    for (const [present, expected] of cases) {
      // A container ready and showing the ad before it loads: it fires no ready the ad hears.
      const { page, log } = await openAd(t, { html: withCta, mraidAt: { state: "default", viewable: true } });
      if (present)
        await page.evaluate(() => {
          window.adNetwork = { cta(url) { window.mraidStandIn.calls.push(["adNetwork.cta", url, this === window.adNetwork]); } };
        });
      await page.waitForFunction(() => window.ballchainAd.firstFrameAt !== null, null, { timeout: 30000 });
      await page.evaluate(() => Module.ballchainEvent("OnLose"));
      await page.tap("#play", { force: true });
      assert.deepEqual(await calls(page), expected, `function there: ${present}`);
      assert.deepEqual(await page.evaluate(() => window.openedWindows), []);
      assert.equal(log.some((line) => /has no adNetwork\.cta/.test(line)), !present);
    }
  });

  test("without a container it starts at once and opens a window", async (t) => {
    const { page } = await openAd(t, { mraid: false });
    await page.waitForFunction(() => window.ballchainAd.firstFrameAt !== null, null, { timeout: 30000 });
    await page.evaluate(() => Module.ballchainEvent("OnLose"));
    await page.waitForSelector("#end:not([hidden])", { timeout: 5000 });
    assert.equal(await page.textContent("#result"), "LEVEL FAILED");
    await page.tap("#play", { force: true });
    assert.deepEqual(await page.evaluate(() => window.openedWindows), [DEFAULT_URL]);
  });

  test("follows the container's size, portrait to landscape and back", async (t) => {
    const { page } = await openAd(t);
    await startShown(page);
    await page.evaluate(() => Module.ballchainEvent("OnLose"));
    await page.waitForTimeout(700);  // the card fades in
    // [the view, the size the container reports, the ad's box]: null for a view that turns
    // with no sizeChange, which leaves the size of the other orientation out of date.
    const sizes = [[[844, 390], [844, 390]], [[390, 844], [390, 844]], [[568, 320], [568, 320]],
      [[390, 844], [320, 480]], [[844, 390], null, [844, 390]], [[390, 844], [390, 844]]];
    for (const [[viewWidth, viewHeight], reported, [width, height] = reported] of sizes) {
      const what = `${width}×${height} in ${viewWidth}×${viewHeight}`;
      await page.setViewportSize({ width: viewWidth, height: viewHeight });
      if (reported) await fire(page, "sizeChange", ...reported);
      // The drawing buffer follows the canvas's box on the next frame.
      await page.waitForFunction(() => {
        const canvas = document.getElementById("canvas");
        const { width, height } = canvas.getBoundingClientRect();
        return canvas.width === Math.round(width * devicePixelRatio) && canvas.height === Math.round(height * devicePixelRatio);
      }, null, { timeout: 5000 });
      const stage = await box(page, "#stage");
      assert.deepEqual([stage.width, stage.height], [width, height], what);
      const canvas = await box(page, "#canvas");
      assert.ok(within(canvas, stage), `the canvas fits ${what}: ${JSON.stringify(canvas)}`);
      assert.equal(canvas.height, height, what);
      assert.ok(canvas.width <= Math.ceil(height * 9 / 16) && canvas.width >= Math.min(width, height * 9 / 16) - 1, what);
      for (const part of ["#end", ".logo", "#result", "#play", "#retry"])
        assert.ok(within(await box(page, part), stage), `${part} fits ${what}`);
      if (reported && viewWidth > viewHeight && width === viewWidth)
        fs.writeFileSync(path.join(shotDir, `playable-end-card-${width}x${height}.png`), await page.screenshot());
    }
  });
});
