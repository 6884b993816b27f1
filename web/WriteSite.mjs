// Writes the finished site: the program's files under names that carry a hash of their content (so a
// host can let browsers keep them for a year, while index.html and sw.js are always checked), the page
// and what makes it installable, and a .gz and a .br copy beside every large file for hosts (and
// scripts/web serve) that send a precompressed file to a browser that accepts it.
//
//   node web/WriteSite.mjs SOURCE PROGRAM ICONS SITE
//
// SOURCE is this folder, PROGRAM where tall-order.js, .wasm and .data were linked, ICONS the site's
// icons. The web-site build target runs this.

import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const program = ["tall-order.js", "tall-order.wasm", "tall-order.data"];
/// What the page needs before its first frame besides the program: the rest (the manifest's large
/// icons) comes later, for the home screen.
const firstIcon = "icons/icon-48.png";
/// Smaller files gain nothing worth a second request's worth of bytes.
const compressFrom = 1024;
const compressible = new Set([".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".css", ".svg"]);

const hash = (...bodies) => {
  const h = crypto.createHash("sha256");
  for (const b of bodies) h.update(b);
  return h.digest("hex").slice(0, 16);
};

function fill(template, values) {
  return template.replace(/@([A-Z_]+)@/g, (whole, name) => {
    if (!(name in values)) throw new Error(`${whole} has no value`);
    return values[name];
  });
}

function compress(file) {
  const body = fs.readFileSync(file);
  const gz = zlib.gzipSync(body, { level: 9 });
  const br = zlib.brotliCompressSync(body, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    },
  });
  if (gz.length < body.length) fs.writeFileSync(file + ".gz", gz);
  if (br.length < body.length) fs.writeFileSync(file + ".br", br);
}

/// The page as sent: the lines that are only a comment (for whoever reads the source) left out, and
/// each line's indent.
function withoutComments(page) {
  return page.split("\n")
    .filter((line) => !/^\s*(\/\/|\/\*.*\*\/\s*$|<!--.*-->\s*$)/.test(line))
    .map((line) => line.trimStart())
    .join("\n");
}

export function writeSite({ source, programDir, icons, site }) {
  fs.rmSync(site, { recursive: true, force: true });
  fs.mkdirSync(path.join(site, "icons"), { recursive: true });

  const names = {};
  const sizes = {};
  const bodies = [];
  for (const name of program) {
    const body = fs.readFileSync(path.join(programDir, name));
    const ext = path.extname(name);
    names[name] = `${path.basename(name, ext)}.${hash(body)}${ext}`;
    sizes[name] = body.length;
    bodies.push(body);
    fs.writeFileSync(path.join(site, names[name]), body);
  }

  const iconFiles = fs.readdirSync(icons).filter((f) => f.endsWith(".png")).sort();
  for (const f of iconFiles) fs.copyFileSync(path.join(icons, f), path.join(site, "icons", f));
  if (!iconFiles.includes(path.basename(firstIcon))) throw new Error(`${firstIcon} is missing from ${icons}`);
  const manifest = fs.readFileSync(path.join(source, "manifest.webmanifest"));
  fs.writeFileSync(path.join(site, "manifest.webmanifest"), manifest);

  const pageTemplate = fs.readFileSync(path.join(source, "index.html"), "utf8");
  const workerTemplate = fs.readFileSync(path.join(source, "sw.js"), "utf8");
  const version = hash(...bodies, pageTemplate, workerTemplate, manifest,
                       ...iconFiles.map((f) => fs.readFileSync(path.join(icons, f))));
  fs.writeFileSync(path.join(site, "index.html"), withoutComments(fill(pageTemplate, {
    TALL_ORDER_VERSION: version,
    TALL_ORDER_SCRIPT: names["tall-order.js"],
    TALL_ORDER_WASM: names["tall-order.wasm"],
    TALL_ORDER_DATA: names["tall-order.data"],
    TALL_ORDER_WASM_SIZE: String(sizes["tall-order.wasm"]),
    TALL_ORDER_DATA_SIZE: String(sizes["tall-order.data"]),
  })));

  const list = (files) => files.map((f) => JSON.stringify("./" + f)).join(", ");
  const first = ["", "manifest.webmanifest", firstIcon, ...program.map((n) => names[n])];
  const later = iconFiles.map((f) => "icons/" + f).filter((f) => f !== firstIcon);
  fs.writeFileSync(path.join(site, "sw.js"), fill(workerTemplate, {
    TALL_ORDER_CACHE_VERSION: version,
    TALL_ORDER_CACHE_FILES: list(first),
    TALL_ORDER_LATER_FILES: list(later),
  }));

  for (const f of fs.readdirSync(site)) {
    const file = path.join(site, f);
    if (compressible.has(path.extname(f)) && fs.statSync(file).size >= compressFrom) compress(file);
  }
  return { version, names };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [source, programDir, icons, site] = process.argv.slice(2);
  if (!site) {
    console.error("usage: node web/WriteSite.mjs SOURCE PROGRAM ICONS SITE");
    process.exit(2);
  }
  writeSite({ source, programDir, icons, site });
}
