// Serves the finished site as a host should: the precompressed copy beside a file (.br, else .gz) when
// the browser accepts it, each file's own Content-Type (application/wasm, which streaming compilation
// needs), a year's caching for the files whose names carry their content's hash, and a check every
// time for the rest (index.html, sw.js, the manifest, the icons), answered 304 when nothing changed.
//
//   node web/SiteServer.mjs SITE [PORT] [HOST]      (scripts/web serve runs this)

import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
  ".json": "application/json", ".css": "text/css; charset=utf-8", ".svg": "image/svg+xml",
};
const hashed = /\.[0-9a-f]{16}\.[a-z]+$/;

/// The encodings a request accepts, from its Accept-Encoding header (q=0 refuses one).
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    if (name && !(q && Number(q[1]) === 0)) ok.add(name);
  }
  return ok;
}

function stat(file) {
  try {
    const s = fs.statSync(file);
    return s.isFile() ? s : null;
  } catch {
    return null;
  }
}

export function startSiteServer(folder, port = 0, host = "127.0.0.1") {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    const type = types[path.extname(file)];
    // Only the site's own files: nothing outside it, and not the compressed copies by their own names.
    const plain = type && (file.startsWith(root + path.sep)) ? stat(file) : null;
    if (!plain) {
      res.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
      return;
    }
    const encodings = accepted(req.headers["accept-encoding"]);
    let body = file, size = plain.size, encoding = null;
    for (const [name, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      const copy = encodings.has(name) && stat(file + suffix);
      if (copy) {
        body = file + suffix;
        size = copy.size;
        encoding = name;
        break;
      }
    }
    const tag = `"${plain.size.toString(36)}-${Math.floor(plain.mtimeMs).toString(36)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": type,
      "Cache-Control": hashed.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      ETag: tag,
      "Last-Modified": plain.mtime.toUTCString(),
      Vary: "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    if (req.headers["if-none-match"] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    if (encoding) headers["Content-Encoding"] = encoding;
    headers["Content-Length"] = size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    fs.createReadStream(body).on("error", () => res.destroy()).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, port = "8080", host = "127.0.0.1"] = process.argv.slice(2);
  if (!site || !/^\d+$/.test(port)) {
    console.error("usage: node web/SiteServer.mjs SITE [PORT] [HOST]");
    process.exit(2);
  }
  const server = await startSiteServer(site, Number(port), host);
  console.log(`web: open http://${host}:${server.address().port}/`);
}
