// The playable ad in headless Chromium (playwright-core), as a phone shows it (390×844, touch,
// pixel ratio 3), inside a stand-in MRAID 2.0 container of ours that sets its state, fires
// ready, viewableChange and sizeChange, and records open calls. The page is served from a
// routed address of its own; any other http, https or ws request fails the test.
// Run: BALLCHAIN_PLAYABLE=build/playable/ballchain-playable.html node --test web/playable/
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { DEFAULT_URL, SIZE_CAP, buildPage, checkUrl } from "./pack-playable.mjs";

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

// The container: state "loading" until the test says otherwise; every call is recorded.
function standInMraid() {
  const listeners = {};
  const container = {
    state: "loading",
    viewable: false,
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

async function openAd(t, { mraid = true, query = "" } = {}) {
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  const url = pageUrl + query;
  await context.route("**/*", (route) => {
    const request = route.request();
    if (request.url() === url) return route.fulfill({ body: fs.readFileSync(file), contentType: "text/html" });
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
  if (mraid) await page.addInitScript(standInMraid);
  await page.goto(url);
  return { page, log };
}

const ad = (page) => page.evaluate(() => ({ ...window.ballchainAd, options: undefined }));
const container = (page, state, viewable) =>
  page.evaluate(([s, v]) => Object.assign(window.mraidStandIn, { state: s, viewable: v }), [state, viewable]);
const fire = (page, event, ...args) => page.evaluate(([e, a]) => window.mraidStandIn.fire(e, ...a), [event, args]);
const calls = (page) => page.evaluate(() => window.mraidStandIn.calls);

describe("the playable ad", () => {
  test("is one file within the strictest cap", () => {
    const size = fs.statSync(file).size;
    assert.ok(size <= SIZE_CAP, `${size} bytes`);
  });

  test("refuses a store address that is empty or not http(s)", () => {
    for (const bad of ["", "  ", "store", "ftp://example.com/", "javascript:alert(1)", "data:text/html,x"])
      assert.throws(() => checkUrl(bad), /store address/, JSON.stringify(bad));
    assert.equal(checkUrl("https://example.com/app?id=1&x=2"), "https://example.com/app?id=1&x=2");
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
    assert.equal((await ad(page)).starts, 0, "nothing runs while the container is loading");

    // Ready but not shown: still waiting. Then shown: it starts.
    await container(page, "default", false);
    await fire(page, "ready");
    await page.waitForTimeout(500);
    assert.equal((await ad(page)).starts, 0, "nothing runs until the ad can be seen");
    await container(page, "default", true);
    await fire(page, "viewableChange", true);
    await fire(page, "ready");  // a second ready starts nothing more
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

    // The level ends on the end card; its button opens the store once per tap, Retry does not.
    await page.waitForSelector("#end:not([hidden])", { timeout: 120000 });
    await page.waitForTimeout(400);
    fs.writeFileSync(path.join(shotDir, "playable-end-card.png"), await page.screenshot());
    const ended = await ad(page);
    await page.waitForTimeout(1000);
    assert.equal((await ad(page)).gameTime, ended.gameTime, "the game stands under the card (no next level)");
    const frames = [...ended.levelFrameMs].sort((a, b) => a - b);
    const p = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))]?.toFixed(1);
    t.diagnostic(`level 1: ${ended.result}, ${frames.length} frames, median ${p(0.5)} ms, 95th percentile ${p(0.95)} ms`);
    await page.tap("#play", { force: true });
    assert.deepEqual((await calls(page)).filter((c) => c[0] === "open"), [["open", DEFAULT_URL]]);
    await page.tap(".logo");  // anywhere on the card counts as the button
    assert.equal((await calls(page)).filter((c) => c[0] === "open").length, 2);
    await page.tap("#retry");
    assert.equal((await calls(page)).filter((c) => c[0] === "open").length, 2, "Retry opens nothing");
    assert.ok(await page.isHidden("#end"));
    await page.waitForFunction(() => window.ballchainAd.levelStartedAt !== null, null, { timeout: 20000 });
    t.diagnostic(`container calls: ${JSON.stringify(await calls(page))}`);
    assert.deepEqual((await page.evaluate(() => window.openedWindows)), [], "with MRAID no window is opened");
    assert.deepEqual(log.filter((line) => /rror/.test(line)), []);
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
});
