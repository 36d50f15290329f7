// A static file server on loopback for the built page (build/web). It sends the types browsers
// insist on (application/wasm for streaming compilation) and, where the browser takes them,
// the compressed copies the build made beside each file (NAME.br, NAME.gz) with their
// Content-Encoding; a browser that asks for neither gets the file as it is. Every answer is to
// be checked again (no-cache), and one the browser holds already is a 304 (by its ETag).
//   node web/serve.mjs DIR [PORT]     serve DIR on http://127.0.0.1:PORT/ (8080 by default)
// The tests import startServer, whose root can change while it runs (a new build).
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// The encodings the request takes, best first, that have a copy on disk.
function encodingsFor(request) {
  const accepted = String(request.headers["accept-encoding"] || "")
    .split(",")
    .map((part) => part.trim().split(";"))
    .filter(([, q]) => !q || Number(q.split("=")[1]) > 0)
    .map(([name]) => name.toLowerCase());
  return [["br", ".br"], ["gzip", ".gz"]].filter(([name]) => accepted.includes(name));
}

export async function startServer(root, { port = 0, log = null } = {}) {
  const state = { root: path.resolve(root) };
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "ballchain.html";
    const file = path.join(state.root, path.normalize(name));
    if (!file.startsWith(state.root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const headers = {
      "content-type": types[path.extname(file)] || "application/octet-stream",
      "cache-control": "no-cache",
      vary: "Accept-Encoding",
    };
    let body = null;
    for (const [encoding, suffix] of encodingsFor(request)) {
      try {
        body = fs.readFileSync(file + suffix);
        headers["content-encoding"] = encoding;
        break;
      } catch {}
    }
    if (!body) {
      try {
        if (!fs.statSync(file).isFile()) throw new Error("not a file");
        body = fs.readFileSync(file);
      } catch {
        response.writeHead(404).end();
        return;
      }
    }
    headers.etag = `"${crypto.createHash("sha1").update(body).digest("base64url")}"`;
    if (String(request.headers["if-none-match"] || "").split(/\s*,\s*/).includes(headers.etag)) {
      delete headers["content-length"];
      response.writeHead(304, headers).end();
      return;
    }
    headers["content-length"] = body.length;
    if (log) log(request, name, headers, body.length);
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    setRoot: (dir) => {
      state.root = path.resolve(dir);
    },
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port = "8080"] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node web/serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const served = await startServer(dir, { port: Number(port) });
  console.error(`[web] serving ${path.resolve(dir)} on ${served.url}/ballchain.html (Ctrl-C stops)`);
}
