// Serves the built page on 127.0.0.1 with the content types the browser insists on
// (application/wasm for streaming compilation). Used by scripts/web and the browser tests.
//   node serve.mjs SITE_FOLDER [PORT]     (PORT 0: any free port; the address is printed)
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

export function serve(site, port = 8080, host = "127.0.0.1") {
  const root = resolve(site);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    let info;
    try {
      info = statSync(file);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    if (!info.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": info.size,
      // The service worker's script is never kept, so that a new build is always seen.
      "Cache-Control": file.endsWith(`${sep}sw.js`) ? "no-store" : "no-cache",
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, port = "8080"] = process.argv.slice(2);
  if (!site) {
    console.error("usage: node serve.mjs SITE_FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serve(site, Number(port));
  console.log(`Valcrest is at http://127.0.0.1:${server.address().port}/`);
}
