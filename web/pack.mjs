// Makes the page's files of one build in OUT, after the link (tools/web.sh build runs it):
//   node web/pack.mjs OUT
// - ballchain.html from web/ballchain.html, with this build's id and the size of each file it
//   downloads written in (its progress bar counts against them: a compressed transfer tells
//   no reliable total of its own);
// - the service worker (sw.js), the web app manifest and its icons, from web/;
// - ballchain-build.json: the build's id and its files with their sizes, which the service
//   worker keeps as one set for playing offline;
// - beside each file a gzip (.gz) and a brotli (.br) copy, for servers that send the copy a
//   browser asks for; the files themselves stay for servers that do not.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const source = path.dirname(fileURLToPath(import.meta.url));
const out = path.resolve(process.argv[2] || "");
if (!process.argv[2] || !fs.statSync(out, { throwIfNoEntry: false })?.isDirectory()) {
  console.error("usage: node web/pack.mjs OUT (the folder with ballchain.js, .wasm and .data)");
  process.exit(2);
}

// What the page downloads itself, and what the app around it is made of.
const program = ["ballchain.js", "ballchain.wasm", "ballchain.data"];
const app = ["ballchain.webmanifest", "icons/icon-192.png", "icons/icon-512.png"];

const hash = crypto.createHash("sha256");
const sizes = {};
for (const name of program) {
  const bytes = fs.readFileSync(path.join(out, name));
  sizes[name] = bytes.length;
  hash.update(name).update(bytes);
}
fs.mkdirSync(path.join(out, "icons"), { recursive: true });
for (const name of [...app, "sw.js"]) {
  const bytes = fs.readFileSync(path.join(source, name));
  fs.writeFileSync(path.join(out, name), bytes);
  hash.update(name).update(bytes);
}
const template = fs.readFileSync(path.join(source, "ballchain.html"), "utf8");
hash.update(template);
const id = hash.digest("hex").slice(0, 16);

const marker = /\/\*ballchain-build\*\/[\s\S]*?\/\*ballchain-build\*\//;
if (!marker.test(template)) throw new Error("web/ballchain.html has no /*ballchain-build*/ ... /*ballchain-build*/ to fill in");
const html = template.replace(marker, () => `/*ballchain-build*/${JSON.stringify({ id, files: sizes })}/*ballchain-build*/`);
fs.writeFileSync(path.join(out, "ballchain.html"), html);

const files = {};
for (const name of ["ballchain.html", ...program, ...app]) files[name] = fs.statSync(path.join(out, name)).size;
fs.writeFileSync(path.join(out, "ballchain-build.json"), JSON.stringify({ id, files }, null, 1) + "\n");

// PNGs are compressed already; everything else gets its two copies.
let raw = 0, gzip = 0, brotli = 0;
for (const name of ["ballchain.html", ...program, "ballchain.webmanifest", "sw.js", "ballchain-build.json"]) {
  const bytes = fs.readFileSync(path.join(out, name));
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  fs.writeFileSync(path.join(out, name + ".gz"), gz);
  fs.writeFileSync(path.join(out, name + ".br"), br);
  raw += bytes.length;
  gzip += gz.length;
  brotli += br.length;
}
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.error(`[web] build ${id}: ${kb(raw)}, ${kb(gzip)} gzip, ${kb(brotli)} brotli`);
