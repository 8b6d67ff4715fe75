// The service worker: keeps every file of one build of the page, so the game plays offline,
// and moves to a new build all at once. Each build's files live in a cache named after the
// build's content hash; the page asks for each file with that hash (?v=), so a page of one
// build is never served a file of another.
"use strict";

const BUILD = "@BUILD@";
const FILES = {} /* @FILES@ */;
const PREFIX = "valcrest-";
const CACHE = PREFIX + BUILD;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");

self.addEventListener("install", (event) => {
  // Take over as soon as this build is kept whole: pages already running have all they need.
  self.skipWaiting();
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      for (const [name, hash] of Object.entries(FILES)) {
        const response = await fetch(new Request(name, { cache: "reload" }));
        if (!response.ok) throw new Error(`${name}: ${response.status}`);
        // A deploy still being copied: try again at the next visit rather than keep a mix.
        const digest = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
        if (digest !== hash) throw new Error(`${name} is not of build ${BUILD}`);
        await cache.put(name, response);
      }
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      // Pages already running have all they need; older builds' files go.
      for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

function fileName(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  return name === "" ? "index.html" : name;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const name = request.mode === "navigate" ? "index.html" : fileName(url);
  if (!name || !(name in FILES)) return;
  const build = request.mode === "navigate" ? BUILD : url.searchParams.get("v") || BUILD;
  event.respondWith(
    (async () => {
      // has() first: open() would make an empty cache for a build that is gone.
      const kept = (await caches.has(PREFIX + build)) && (await (await caches.open(PREFIX + build)).match(name));
      if (kept) return kept;
      if (build !== BUILD) {
        // A page of a build that is gone: it must reload, not take this build's files.
        return new Response("This version of the game was replaced: reload the page.", { status: 410 });
      }
      return fetch(request);
    })(),
  );
});
