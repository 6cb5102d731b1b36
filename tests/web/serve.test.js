// The local web server (tools/web/serve.js) as a hostile page or a slow network would meet
// it: paths that do not decode or hold a NUL, paths and symbolic links that lead out of the
// folder, a pipe in the folder, requests that are not HTTP; the encodings a browser may
// accept (and the tags and lengths that go with them); and a hundred slow downloads of a big
// file at once, which must not grow the server's memory with them.  The server runs in a
// process of its own, as ./web.sh starts it, so that a request that ends it is seen.
//
//   node tests/web/serve.test.js
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const http = require("http");
const net = require("net");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const SERVE = path.resolve(__dirname, "..", "..", "tools", "web", "serve.js");
const BIG = 16 * 1024 * 1024;  // the "data file" of the slow downloads
const SLOW_DOWNLOADS = 100;

let dir, site, server, port;

// A text that compresses well, as the game's script does.
function text(lines) {
  let out = "";
  for (let i = 0; i < lines; ++i) out += `function step${i}(x) { return x * ${i} + ${i % 7}; }\n`;
  return out;
}

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "veldran-serve-"));
  site = path.join(dir, "site");
  fs.mkdirSync(path.join(site, "sub"), { recursive: true });
  fs.mkdirSync(path.join(dir, "private"));
  fs.writeFileSync(path.join(site, "index.html"), "<!doctype html><title>VELDRAN</title>\n");
  fs.writeFileSync(path.join(site, "veldran.js"), text(20000));
  fs.writeFileSync(path.join(site, "veldran.data"), crypto.randomBytes(BIG));
  fs.writeFileSync(path.join(site, "picture.png"), text(100));  // compressible, but a picture: never compressed
  fs.writeFileSync(path.join(dir, "secret.txt"), "the player's own file\n");
  fs.writeFileSync(path.join(dir, "private", "key.txt"), "another one\n");
  fs.symlinkSync("veldran.js", path.join(site, "same.js"));                   // a link inside: served
  fs.symlinkSync(path.join(dir, "secret.txt"), path.join(site, "secret.txt"));  // a link out: not
  fs.symlinkSync(path.join(dir, "private"), path.join(site, "private"));
  execFileSync("mkfifo", [path.join(site, "pipe.js")]);

  server = spawn(process.execPath, [SERVE, "--port", "0", site], { stdio: ["ignore", "pipe", "inherit"] });
  port = await new Promise((resolve, reject) => {
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /127\.0\.0\.1:(\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    server.once("exit", (code) => reject(new Error(`serve.js ended at once (${code})`)));
  });
});

after(() => {
  if (server) server.kill();
  fs.rmSync(dir, { recursive: true, force: true });
});

// One request with the path as written (no client-side clean-up); the whole answer.
function get(rawPath, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: "127.0.0.1", port, path: rawPath, method, headers, agent: false }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on("error", reject);
    request.end();
  });
}

function alive() {
  assert.equal(server.exitCode, null, "the server is still running");
  assert.equal(server.signalCode, null, "the server is still running");
}

function rssOfServer() {
  const status = fs.readFileSync(`/proc/${server.pid}/status`, "utf8");
  return Number(/VmRSS:\s+(\d+) kB/.exec(status)[1]) * 1024;
}

test("paths that do not decode, hold a NUL or lead out of the folder are refused, and the server goes on", async () => {
  const cases = [
    ["/%00", 400], ["/index.html%00.png", 400], ["/%", 400], ["/%E3%81", 400], ["/%C0%AE%C0%AE/secret.txt", 400],
    ["/../secret.txt", 404], ["/..%2fsecret.txt", 404], ["/..%2F..%2F..%2Fetc%2Fpasswd", 404], ["/%2e%2e/secret.txt", 404],
    ["/secret.txt", 404], ["/private/key.txt", 404], ["/pipe.js", 404], ["/sub", 404], ["/sub/", 404], ["/nothing", 404],
  ];
  for (const [p, status] of cases) {
    const answer = await get(p);
    assert.equal(answer.status, status, p);
    assert.ok(!answer.body.includes("the player's own file") && !answer.body.includes("another one"), p);
    alive();
  }
  const post = await get("/index.html", {}, "POST");
  assert.equal(post.status, 405);
  assert.equal(post.headers["allow"], "GET, HEAD");

  // Not HTTP at all.
  const raw = await new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1", () => socket.write("GET /\0 HTTP/1.1\r\nHost: x\r\n\r\n"));
    let got = "";
    socket.on("data", (c) => (got += c));
    socket.on("close", () => resolve(got));
    socket.on("error", () => resolve(got));
  });
  assert.match(raw, /^HTTP\/1\.1 400/);
  alive();

  const page = await get("/");
  assert.equal(page.status, 200);
  assert.match(page.body.toString(), /VELDRAN/);
  assert.equal((await get("/same.js")).body.toString(), fs.readFileSync(path.join(site, "veldran.js"), "utf8"),
               "a link to a file inside is served");
});

test("files go compressed as the browser accepts them, with their own tag and length", async () => {
  const original = fs.readFileSync(path.join(site, "veldran.js"));
  const cases = [
    ["gzip, deflate, br", "br"], ["br", "br"], ["gzip", "gzip"], ["br;q=0, gzip", "gzip"], ["gzip;q=0.5, br;q=0", "gzip"],
    ["*", "br"], ["gzip;q=0", undefined], ["identity", undefined], ["*;q=0", undefined], ["", undefined],
  ];
  const tags = new Map();
  for (const [accept, encoding] of cases) {
    const answer = await get("/veldran.js", accept ? { "Accept-Encoding": accept } : {});
    assert.equal(answer.status, 200, accept);
    assert.equal(answer.headers["content-encoding"], encoding, accept);
    assert.equal(answer.headers["vary"], "Accept-Encoding", accept);
    assert.equal(Number(answer.headers["content-length"]), answer.body.length, accept);
    const body = encoding === "br" ? zlib.brotliDecompressSync(answer.body)
               : encoding === "gzip" ? zlib.gunzipSync(answer.body) : answer.body;
    assert.ok(body.equals(original), accept);
    if (encoding) assert.ok(answer.body.length < original.length / 4, `${accept}: compressed`);
    if (tags.has(encoding)) assert.equal(answer.headers["etag"], tags.get(encoding), "one tag a representation");
    tags.set(encoding, answer.headers["etag"]);
  }
  assert.equal(new Set(tags.values()).size, 3, "br, gzip and the file itself each have their own tag");

  // A tag the browser has: 304 without a body; HEAD: the same headers without a body.
  const again = await get("/veldran.js", { "Accept-Encoding": "br", "If-None-Match": tags.get("br") });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const head = await get("/veldran.js", { "Accept-Encoding": "gzip" }, "HEAD");
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal(head.headers["etag"], tags.get("gzip"));

  // Small files and pictures go as they are.
  for (const p of ["/index.html", "/picture.png"])
    assert.equal((await get(p, { "Accept-Encoding": "br, gzip" })).headers["content-encoding"], undefined, p);

  // A rebuilt file is compressed afresh: a new tag and the new content.
  const rebuilt = Buffer.from(text(21000));
  fs.writeFileSync(path.join(site, "veldran.js"), rebuilt);
  fs.utimesSync(path.join(site, "veldran.js"), new Date(), new Date(Date.now() + 5000));
  const fresh = await get("/veldran.js", { "Accept-Encoding": "br", "If-None-Match": tags.get("br") });
  assert.equal(fresh.status, 200);
  assert.notEqual(fresh.headers["etag"], tags.get("br"));
  assert.ok(zlib.brotliDecompressSync(fresh.body).equals(rebuilt));
});

test("a hundred slow downloads of a big file at once keep the server's memory flat", async () => {
  await get("/veldran.data");  // the server's own start-up is past
  const before = rssOfServer();
  const responses = [];
  const sockets = [];
  await Promise.all(Array.from({ length: SLOW_DOWNLOADS }, (_, i) => new Promise((resolve, reject) => {
    const accept = i % 2 ? "br, gzip" : "identity";  // random bytes do not compress: both stream the file
    const request = http.get({ host: "127.0.0.1", port, path: "/veldran.data", agent: false,
                               headers: { "Accept-Encoding": accept } }, (response) => {
      responses.push(response);
      response.once("data", () => {
        response.pause();  // a slow reader: it takes one piece and waits
        resolve();
      });
    });
    request.on("socket", (s) => sockets.push(s));
    request.on("error", reject);
  })));
  await new Promise((resolve) => setTimeout(resolve, 1500));  // the server sends what it can meanwhile
  const grown = rssOfServer() - before;
  assert.ok(grown < 200 * 1024 * 1024,
            `${SLOW_DOWNLOADS} downloads of ${BIG >> 20} MB grew the server by ${(grown / 1048576).toFixed(0)} MB`);
  for (const r of responses) assert.equal(Number(r.headers["content-length"]), BIG);

  for (const s of sockets) s.destroy();  // they give up
  const whole = await get("/veldran.data", { "Accept-Encoding": "br, gzip" });
  assert.equal(whole.headers["content-encoding"], undefined, "random bytes gain nothing compressed");
  assert.ok(whole.body.equals(fs.readFileSync(path.join(site, "veldran.data"))), "a whole download is the file");
  alive();
  assert.equal((await get("/index.html")).status, 200);
});
