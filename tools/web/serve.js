#!/usr/bin/env node
// Serves a built page folder (build-web/site) on 127.0.0.1 only, as any static web host would:
// the files as they are, with their types; nothing outside the folder.
//
//   node tools/web/serve.js [--port N] [FOLDER]      (port 8353, folder build-web/site)
//
// The browser tests start it in their own process (start(folder, port) below; port 0 picks
// a free one).
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".svd": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".ogg": "audio/ogg",
};

function start(folder, port) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      // A rebuilt page is seen at the next load.
      response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-cache" });
      response.end(request.method === "HEAD" ? undefined : bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

module.exports = { start };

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
