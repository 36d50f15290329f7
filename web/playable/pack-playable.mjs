// Makes the playable ad from a browser build (tools/web.sh playable runs it):
//   node web/playable/pack-playable.mjs WEB_OUT OUT_FILE [--url URL] [--cta NAME]
//   node web/playable/pack-playable.mjs --check [--url URL] [--cta NAME]   (the options only)
// One HTML file: web/playable/playable.html with the build's script, program and data written
// in, each gzip-compressed and base64-encoded (the page unpacks them with the browser's own
// DecompressionStream), and next to it (OUT_FILE with .zip for .html) a zip holding the same
// page as its one index.html. --url is the store address the ad opens (http or https only);
// --cta names a container's own call-to-action function (window.NAME or window.A.B), which
// the ad then calls with the address instead of MRAID's open.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

import { zipOne } from "./zip.mjs";

export const DEFAULT_URL = "https://example.com/ballchain";
export const SIZE_CAP = 2 * 1024 * 1024;  // the strictest common cap of ad networks

// The store address as the ad will use it, or an error saying why it cannot be one.
export function checkUrl(text) {
  if (typeof text !== "string" || text.trim() === "") throw new Error("the store address (--url) is empty");
  let url;
  try {
    url = new URL(text);
  } catch {
    throw new Error(`the store address (--url) is not an address: ${text}`);
  }
  if (url.protocol !== "http:" && url.protocol !== "https:")
    throw new Error(`the store address (--url) must start with http:// or https://, not ${url.protocol}`);
  return url.href;
}

// The container's call-to-action function as the ad will look it up on window: a name, or
// names joined by dots, of letters, digits, _ and $ (not starting with a digit), and none of
// the names every object has (constructor, __proto__, prototype), which name no container's.
export function checkCta(text) {
  if (typeof text !== "string" || text.trim() === "") throw new Error("the call-to-action function (--cta) is empty");
  const names = text.split(".");
  const wellFormed = text.length <= 200 && names.every((name) => /^[A-Za-z_$][\w$]*$/.test(name));
  if (!wellFormed || names.some((name) => ["constructor", "__proto__", "prototype"].includes(name)))
    throw new Error(`the call-to-action function (--cta) must be a name like adCta or app.cta: ${JSON.stringify(text)}`);
  return text;
}

// The page with these options written in. The options stay between their markers, so that
// the same page can be made again with others (its test does).
const optionsMarkers = /(\/\*ballchain-options\*\/)[\s\S]*?(\/\*ballchain-options\*\/)/;
export function writeOptions(html, options) {
  if (!optionsMarkers.test(html)) throw new Error("the page has no /*ballchain-options*/");
  // JSON that cannot end the script it stands in.
  const json = JSON.stringify(options).replace(/</g, "\\u003c");
  return html.replace(optionsMarkers, (_, open, close) => open + json + close);
}

// The page with its options and parts written in; `parts` maps js, wasm and data to bytes.
export function buildPage(template, parts, options) {
  let html = writeOptions(template, options);
  const sizes = {};
  for (const name of ["js", "wasm", "data"]) {
    const marker = `/*ballchain-${name}*/`;
    if (!html.includes(marker)) throw new Error(`the page template has no ${marker}`);
    const packed = zlib.gzipSync(parts[name], { level: 9 });
    sizes[name] = { raw: parts[name].length, gzip: packed.length };
    html = html.replace(marker, () => packed.toString("base64"));
  }
  return { html, sizes };
}

export function parseArgs(argv) {
  const check = argv[0] === "--check";
  const [webOut, outFile, ...rest] = check ? [null, null, ...argv.slice(1)] : argv;
  if (!check && (!webOut || !outFile || webOut.startsWith("--"))) throw new Error("usage: node web/playable/pack-playable.mjs WEB_OUT OUT_FILE [--url URL] [--cta NAME]");
  const options = { url: DEFAULT_URL, cta: "" };
  for (let i = 0; i < rest.length; i += 2) {
    const [flag, value] = [rest[i], rest[i + 1]];
    if (value === undefined) throw new Error(`${flag} needs a value`);
    if (flag === "--url") options.url = checkUrl(value);
    else if (flag === "--cta") options.cta = checkCta(value);
    else throw new Error(`unknown option ${flag}`);
  }
  return { check, webOut, outFile, options };
}

function main() {
  let args;
  try {
    args = parseArgs(process.argv.slice(2));
  } catch (error) {
    console.error(`[playable] ${error.message}`);
    process.exit(2);
  }
  const { check, webOut, outFile, options } = args;
  if (check) return;
  const source = path.dirname(fileURLToPath(import.meta.url));
  const template = fs.readFileSync(path.join(source, "playable.html"), "utf8");
  const parts = {};
  for (const name of ["js", "wasm", "data"]) parts[name] = fs.readFileSync(path.join(webOut, `ballchain.${name}`));
  const { html, sizes } = buildPage(template, parts, options);
  const page = Buffer.from(html, "utf8");
  const zip = zipOne("index.html", page);
  const zipFile = zipPath(outFile);
  fs.mkdirSync(path.dirname(outFile), { recursive: true });
  fs.writeFileSync(outFile, page);
  fs.writeFileSync(zipFile, zip);
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  for (const [name, size] of Object.entries(sizes))
    console.error(`[playable] ${name}: ${kb(size.raw)} raw, ${kb(size.gzip)} gzip`);
  console.error(`[playable] ${outFile}: ${kb(page.length)} (cap ${kb(SIZE_CAP)}), store address ${options.url}` +
    (options.cta ? `, call to action ${options.cta}()` : ""));
  console.error(`[playable] ${zipFile}: ${kb(zip.length)}, index.html`);
  for (const [file, size] of [[outFile, page.length], [zipFile, zip.length]]) {
    if (size <= SIZE_CAP) continue;
    console.error(`[playable] ${file} is larger than the 2 MB cap`);
    process.exit(1);
  }
}

// The zip next to the page: ballchain-playable.html -> ballchain-playable.zip.
export function zipPath(htmlFile) {
  return htmlFile.replace(/(\.html?)?$/, ".zip");
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
