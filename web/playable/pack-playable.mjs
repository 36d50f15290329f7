// Makes the playable ad from a browser build (tools/web.sh playable runs it):
//   node web/playable/pack-playable.mjs WEB_OUT OUT_FILE [--url URL] [--cta NAME]
//   node web/playable/pack-playable.mjs --check [--url URL] [--cta NAME]   (the options only)
// One HTML file: web/playable/playable.html with the build's script, program and data written
// in, each gzip-compressed and base64-encoded (the page unpacks them with the browser's own
// DecompressionStream). --url is the store address the ad opens (http or https only); --cta
// names a container's own call-to-action function (window.NAME or window.A.B), which the ad
// then calls with the address instead of MRAID's open.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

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

export function checkCta(text) {
  if (text === "" || /^[A-Za-z_$][\w$]*(\.[A-Za-z_$][\w$]*)*$/.test(text)) return text;
  throw new Error(`the call-to-action function (--cta) must be a name like mraidCta or app.cta: ${text}`);
}

// The page with its options and parts written in; `parts` maps js, wasm and data to bytes.
export function buildPage(template, parts, options) {
  // JSON that cannot end the script it stands in.
  const json = JSON.stringify(options).replace(/</g, "\\u003c");
  let html = template.replace(/\/\*ballchain-options\*\/[\s\S]*?\/\*ballchain-options\*\//, () => json);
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

function parseArgs(argv) {
  const check = argv[0] === "--check";
  const [webOut, outFile, ...rest] = check ? [null, null, ...argv.slice(1)] : argv;
  if (!check && (!webOut || !outFile || webOut.startsWith("--"))) throw new Error("usage: node web/playable/pack-playable.mjs WEB_OUT OUT_FILE [--url URL] [--cta NAME]");
  const options = { url: DEFAULT_URL, cta: "" };
  for (let i = 0; i < rest.length; i += 2) {
    const [flag, value] = [rest[i], rest[i + 1]];
    if (value === undefined) throw new Error(`${flag} needs a value`);
    if (flag === "--url") options.url = value;
    else if (flag === "--cta") options.cta = value;
    else throw new Error(`unknown option ${flag}`);
  }
  options.url = checkUrl(options.url);
  options.cta = checkCta(options.cta);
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
  fs.mkdirSync(path.dirname(outFile), { recursive: true });
  fs.writeFileSync(outFile, html);
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  const total = Buffer.byteLength(html);
  for (const [name, size] of Object.entries(sizes))
    console.error(`[playable] ${name}: ${kb(size.raw)} raw, ${kb(size.gzip)} gzip`);
  console.error(`[playable] ${outFile}: ${kb(total)} (cap ${kb(SIZE_CAP)}), store address ${options.url}`);
  if (total > SIZE_CAP) {
    console.error("[playable] the file is larger than the 2 MB cap");
    process.exit(1);
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
