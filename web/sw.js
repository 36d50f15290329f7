// The page's service worker: keeps one build of the game in the browser's cache storage, so that
// the game plays without a network once it has been played with one. A build is one set of
// files (the cache "ballchain-build-<id>"), listed with their sizes in the build's manifest,
// ballchain-build.json. The manifest is asked of the network first on every visit: a new build
// is then played from the network and kept as it downloads, and the old set is deleted only
// once the new one holds every file. Without a network the newest complete set plays. A file a
// set lacks, or holds at another size than its manifest says, comes from the network. Cache
// storage only: the player's saves (IndexedDB) are never touched here.
const SET = "ballchain-build-";
const MANIFEST = "ballchain-build.json";
const COMPLETE = "ballchain-build-complete";  // a set's mark that it holds every file
const PAGE = "ballchain.html";
const FILES = [PAGE, "ballchain.js", "ballchain.wasm", "ballchain.data", "ballchain.webmanifest", "icons/icon-192.png",
               "icons/icon-512.png"];
const MANIFEST_WAIT_MS = 4000;  // a line this slow plays what is kept
const SIZE = "X-Ballchain-Size";  // a kept file's size, counted when it was kept

const scope = new URL(self.registration.scope);
const url = (name) => new URL(name, scope).href;
const match = (cache, name) => cache.match(url(name), { ignoreSearch: true, ignoreVary: true });

// The build manifest from the network, or null (offline, slow, refused or not a manifest).
async function networkManifest() {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), MANIFEST_WAIT_MS);
  try {
    const response = await fetch(url(MANIFEST), { cache: "no-store", signal: controller.signal });
    if (!response.ok) return null;
    const manifest = await response.json();
    return manifest && typeof manifest.id === "string" && manifest.id && manifest.files ? manifest : null;
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

async function openSet(id) {
  return (await caches.has(SET + id)) ? caches.open(SET + id) : null;
}

async function manifestOf(cache) {
  const response = cache && (await match(cache, MANIFEST));
  try {
    return response ? await response.json() : null;
  } catch {
    return null;
  }
}

// A file of the set as its manifest lists it, or null (missing, of another size, not listed).
// A put into the cache stores all of a body or nothing, so the size counted when the file was
// kept holds for what is there.
async function kept(cache, manifest, name) {
  if (!cache || !manifest || !(name in manifest.files)) return null;
  const response = await match(cache, name);
  return response && Number(response.headers.get(SIZE)) === manifest.files[name] ? response : null;
}

// Keeps a file of `manifest`'s build; once the set holds every file it is marked complete and
// every other set is deleted.
async function keep(manifest, name, response) {
  const id = SET + manifest.id;
  const cache = await caches.open(id);
  const body = await response.blob();
  const headers = new Headers(response.headers);
  headers.set(SIZE, String(body.size));
  headers.delete("Content-Encoding");  // the body kept is the decoded one
  headers.delete("Content-Length");
  await cache.put(url(name), new Response(body, { status: response.status, headers }));
  if (!(await match(cache, MANIFEST)))
    await cache.put(url(MANIFEST), new Response(JSON.stringify(manifest), { headers: { "Content-Type": "application/json" } }));
  if (await match(cache, COMPLETE)) return;
  for (const file of Object.keys(manifest.files)) if (!(await kept(cache, manifest, file))) return;
  await cache.put(url(COMPLETE), new Response(String(Date.now())));
  for (const key of await caches.keys()) if (key.startsWith(SET) && key !== id) await caches.delete(key);
}

// The newest set marked complete, with its manifest, or null.
async function newestComplete() {
  let newest = null;
  for (const key of await caches.keys()) {
    if (!key.startsWith(SET)) continue;
    const cache = await caches.open(key);
    const mark = await match(cache, COMPLETE);
    const manifest = mark && (await manifestOf(cache));
    if (!manifest) continue;
    const at = Number(await mark.text());
    if (!newest || at > newest.at) newest = { cache, manifest, at };
  }
  return newest;
}

// Every file of the network's build that its set lacks, fetched and kept (a first visit, whose
// own downloads ran before this worker did; the files a page does not ask for).
async function fillSet() {
  const manifest = await networkManifest();
  if (!manifest) return;
  const cache = await openSet(manifest.id);
  for (const name of Object.keys(manifest.files)) {
    if (await kept(cache, manifest, name)) continue;
    try {
      const response = await fetch(url(name), { cache: "no-cache" });
      if (response.ok) await keep(manifest, name, response);
    } catch {
      return;  // offline again: the next visit goes on
    }
  }
}

const offlinePage = () =>
  new Response(
    "<!doctype html><meta charset=utf-8><meta name=viewport content='width=device-width, initial-scale=1'>" +
      "<title>Ballchain</title><body style='margin:0;background:#101820;color:#fff;font:16px/1.4 system-ui," +
      "sans-serif;display:flex;align-items:center;justify-content:center;height:100vh;text-align:center'>" +
      "<p style='max-width:80%'>The game cannot start: this device is offline and keeps no complete copy of " +
      "the game. Connect to the network and reload the page.</p>",
    { status: 503, headers: { "Content-Type": "text/html; charset=utf-8" } });

// The page: the network's build when the network answers (from its set when that is complete),
// else the newest complete set, else the network as it is, else a page that says why.
async function page(event) {
  const manifest = await networkManifest();
  if (manifest) {
    const cache = await openSet(manifest.id);
    const hit = cache && (await match(cache, COMPLETE)) && (await kept(cache, manifest, PAGE));
    if (hit) return hit;
    try {
      const response = await fetch(event.request);
      if (response.ok) event.waitUntil(keep(manifest, PAGE, response.clone()).catch(() => {}));
      return response;
    } catch {}
  }
  const newest = await newestComplete();
  const hit = newest && (await kept(newest.cache, newest.manifest, PAGE));
  if (hit) return hit;
  try {
    return await fetch(event.request);
  } catch {
    return offlinePage();
  }
}

// A file of build `id` (the page asks with ?build=ID): from its set, else from the network,
// and then kept in the set.
async function file(event, name, id) {
  const cache = id ? await openSet(id) : null;
  const manifest = await manifestOf(cache);
  const hit = await kept(cache, manifest, name);
  if (hit) return hit;
  const response = await fetch(event.request);
  if (id && response.ok) {
    const listing = manifest || (await networkManifest());
    if (listing && listing.id === id) event.waitUntil(keep(listing, name, response.clone()).catch(() => {}));
  }
  return response;
}

self.addEventListener("install", (event) => {
  self.skipWaiting();
  event.waitUntil(fillSet().catch(() => {}));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

// The page asks once the game runs: its own downloads are over by then.
self.addEventListener("message", (event) => {
  if (event.data === "keep-build") event.waitUntil(fillSet().catch(() => {}));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const address = new URL(request.url);
  if (request.method !== "GET" || address.origin !== scope.origin || !address.pathname.startsWith(scope.pathname)) return;
  const name = address.pathname.slice(scope.pathname.length) || PAGE;
  if (request.mode === "navigate" && name === PAGE) event.respondWith(page(event));
  else if (FILES.includes(name) && name !== PAGE) event.respondWith(file(event, name, address.searchParams.get("build")));
});
