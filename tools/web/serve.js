#!/usr/bin/env node
// Serves a built page folder (build-web/site) on 127.0.0.1 only, as any static web host would:
// the files as they are, with their types, compressed (brotli or gzip) where the browser
// accepts it; nothing outside the folder.
//
//   node tools/web/serve.js [--port N] [FOLDER]      (port 8353, folder build-web/site)
//
// The browser tests start it in their own process (start(folder, port) below; port 0 picks
// a free one).
//
// Any page the player has open can send requests to 127.0.0.1, so no request may end the
// server: a path that does not decode, holds a NUL or leads out of the folder (also through a
// symbolic link) is answered 400 or 404, and every failure of a file is answered, not thrown.
// Files are streamed, never read whole per request; a compressed copy is made once per file
// version (its size and time) and shared by every download of it.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { pipeline } = require("stream");
const zlib = require("zlib");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".svd": "application/octet-stream",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
  ".ico": "image/x-icon", ".ogg": "audio/ogg", ".txt": "text/plain; charset=utf-8",
};
// What is worth compressing: text and the game's program and data; pictures and sounds are
// compressed already.
const COMPRESSIBLE = new Set([".html", ".js", ".css", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".txt"]);
const SMALLEST_COMPRESSED = 1024;  // smaller files go as they are, as static hosts do
// The encodings in the order they are preferred.  Brotli's quality 5 compresses the 7 MB data
// file in half a second (quality 11 takes half a minute for 2 % less).
const ENCODINGS = [
  { name: "br", make: (size) => zlib.createBrotliCompress({ params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 5, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: size } }) },
  { name: "gzip", make: () => zlib.createGzip({ level: 9 }) },
];

// The encodings an Accept-Encoding header allows, by name ("gzip;q=0" refuses gzip; "*" stands
// for every encoding not named).
function acceptedEncodings(header) {
  const q = new Map();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    let weight = 1;
    for (const p of params) {
      const m = /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(p);
      if (m) weight = Number(m[1]);
    }
    q.set(name, weight);
  }
  const allowed = (name) => (q.has(name) ? q.get(name) > 0 : q.has("*") && q.get("*") > 0);
  return ENCODINGS.filter((e) => allowed(e.name));
}

// The compressed copies, by real path: one version (size and time) each, every encoding made
// once by whichever request asked first (the others wait for the same work).
const compressedCopies = new Map();

function compressedCopy(file, stat, encoding) {
  const version = `${stat.size}-${stat.mtimeMs}-${stat.ino}`;
  let entry = compressedCopies.get(file);
  if (!entry || entry.version !== version) {
    entry = { version, byEncoding: new Map() };
    compressedCopies.set(file, entry);  // the copies of an older version go with it
  }
  if (!entry.byEncoding.has(encoding.name)) {
    const work = new Promise((resolve, reject) => {
      const chunks = [];
      const compress = encoding.make(stat.size);
      compress.on("data", (chunk) => chunks.push(chunk));
      // The last compressed bytes come after the input ends.  A copy no smaller than the file
      // is not kept: the file goes as it is.
      compress.on("end", () => {
        const copy = Buffer.concat(chunks);
        resolve(copy.length < stat.size ? copy : null);
      });
      pipeline(fs.createReadStream(file), compress, (error) => error && reject(error));
    });
    work.catch(() => entry.byEncoding.delete(encoding.name));  // a failed copy is tried again next time
    entry.byEncoding.set(encoding.name, work);
  }
  return entry.byEncoding.get(encoding.name);
}

// The file a request path names inside the folder, or null (the reason in `status`).
async function resolve(root, urlPath) {
  let name;
  try {
    name = decodeURIComponent(new URL(urlPath, "http://127.0.0.1").pathname);
  } catch (e) {
    return { status: 400 };
  }
  if (name.includes("\0")) return { status: 400 };
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  if (!inside(root, file)) return { status: 400 };
  let real;
  try {
    real = await fs.promises.realpath(file);  // a symbolic link is followed to where it leads
  } catch (e) {
    return { status: 404 };
  }
  if (!inside(root, real)) return { status: 404 };
  const stat = await fs.promises.stat(real).catch(() => null);
  if (!stat || !stat.isFile()) return { status: 404 };  // folders, pipes and devices are no pages
  return { status: 200, file: real, stat };
}

function inside(root, file) {
  return file === root || file.startsWith(root + path.sep);
}

function plain(response, status, text) {
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", "Content-Length": Buffer.byteLength(text) });
  response.end(text);
}

async function answer(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.setHeader("Allow", "GET, HEAD");
    return plain(response, 405, "only GET and HEAD\n");
  }
  const found = await resolve(root, request.url);
  if (found.status === 400) return plain(response, 400, "bad path\n");
  if (found.status !== 200) return plain(response, 404, "not found\n");
  const { file, stat } = found;
  const extension = path.extname(file);
  const compressible = COMPRESSIBLE.has(extension) && stat.size >= SMALLEST_COMPRESSED;
  const headers = {
    "Content-Type": TYPES[extension] || "application/octet-stream",
    "Cache-Control": "no-cache",  // a rebuilt page is seen at the next load (the tag says if it changed)
  };
  if (compressible) headers["Vary"] = "Accept-Encoding";
  const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}`;

  let body = null;  // a compressed copy, or null for the file as it is
  for (const encoding of compressible ? acceptedEncodings(request.headers["accept-encoding"]) : []) {
    const copy = await compressedCopy(file, stat, encoding).catch(() => null);
    if (!copy) continue;  // not smaller, or it failed: the next encoding, else the file itself
    body = copy;
    headers["Content-Encoding"] = encoding.name;
    headers["ETag"] = `${tag}-${encoding.name}"`;
    break;
  }
  if (!body) headers["ETag"] = `${tag}"`;
  const known = String(request.headers["if-none-match"] || "").split(",").map((t) => t.trim().replace(/^W\//, ""));
  if (known.includes(headers["ETag"]) || known.includes("*")) {
    delete headers["Content-Type"];
    delete headers["Content-Encoding"];
    response.writeHead(304, headers);
    return response.end();
  }
  headers["Content-Length"] = body ? body.length : stat.size;
  if (request.method === "HEAD") {
    response.writeHead(200, headers);
    return response.end();
  }
  if (body) {
    response.writeHead(200, headers);
    return response.end(body);  // the one shared copy: nothing is copied per download
  }
  const stream = fs.createReadStream(file);
  stream.once("open", () => {
    response.writeHead(200, headers);
    pipeline(stream, response, () => {});  // a download given up stops the reading
  });
  stream.once("error", () => {
    if (!response.headersSent) plain(response, 404, "not found\n");
    else response.destroy();
  });
}

function start(folder, port) {
  const root = fs.realpathSync(path.resolve(folder));
  const server = http.createServer((request, response) => {
    answer(root, request, response).catch(() => {
      if (!response.headersSent) plain(response, 500, "the file could not be served\n");
      else response.destroy();
    });
  });
  // A request line or header that is not HTTP at all.
  server.on("clientError", (error, socket) => {
    if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
    else socket.destroy();
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolvePromise(server));
  });
}

module.exports = { start, acceptedEncodings };

if (require.main === module) {
  const args = process.argv.slice(2);
  let port = 8353;
  let folder = path.join(__dirname, "..", "..", "build-web", "site");
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port" && i + 1 < args.length) port = Number(args[++i]);
    else folder = args[i];
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("serve.js: --port needs a port number from 0 to 65535");
    process.exit(2);
  }
  if (!fs.existsSync(path.join(folder, "index.html"))) {
    console.error(`serve.js: ${folder} holds no page (build it with ./web.sh --build-only)`);
    process.exit(1);
  }
  start(folder, port).then((server) => {
    console.log(`VELDRAN in the browser: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops it)`);
  }, (error) => {
    console.error(`serve.js: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
}
