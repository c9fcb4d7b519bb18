// The playground's service worker: it keeps the whole site for use without a network, and
// makes the page cross-origin isolated, which shared memory between the page and a run's
// worker needs (key_ring.js).
//
// Isolation takes two response headers that a static host cannot be asked to send, so the
// service worker adds them to every response it gives: Cross-Origin-Opener-Policy:
// same-origin and Cross-Origin-Embedder-Policy: require-corp. The first page a visitor
// opens is not yet served by it; the page reloads itself once when it first comes under its
// control (service_worker_client.js).
//
// web/build.mjs writes SITE_VERSION (a hash of every file of the site) and SITE_FILES (their
// addresses) in front of this file. A build that changes any file is a new version: it
// installs beside the old one with a cache of its own, takes over at once, and deletes every
// older cache when it does.
/* global SITE_VERSION, SITE_FILES */

const CACHE_PREFIX = "vortan-site-";
const CACHE = CACHE_PREFIX + SITE_VERSION;

const ISOLATION_HEADERS = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
};

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // Past the browser's HTTP cache: the new version's files, not a stale copy of the old.
      .then((cache) => cache.addAll(SITE_FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE))
      .then((old) => Promise.all(old.map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

function isolated(response) {
  // An opaque response (none comes from this site) cannot be rebuilt; it is passed on.
  if (response.type === "opaque" || response.status === 0) return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(ISOLATION_HEADERS)) headers.set(name, value);
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

// The site's own files come from the cache; anything else of the site from the network.
async function respond(request) {
  const cache = await caches.open(CACHE);
  // The page's address may carry a query (the share link's part after # is never sent).
  const cached = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
  return isolated(cached ?? (await fetch(request)));
}

self.addEventListener("fetch", (event) => {
  const { request } = event;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(respond(request));
});
