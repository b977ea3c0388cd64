// Quindelo's service worker. It keeps one version of the page, the files the
// build lists below, as one set in the browser's Cache Storage and answers
// the page's requests for them from it, so that the page starts without the
// network once it has been visited. A new version (a new sw.js, which the
// browser looks for at each start) is fetched whole, each file checked
// against its hash, before it takes over; the old set is let go only then.
// Until the new set is complete the old one keeps starting.
"use strict";

// Written by the build (web/versioned.py): the version, a hash of all the
// files, and each file with the start of its SHA-256.
const VERSION = "";
const FILES = {};

const here = (name) => new URL(name, self.location.href).href;
const SCOPE = self.registration.scope;
// Named by their folder too: two copies of the page under one origin share
// the origin's Cache Storage, not their sets.
const PREFIX = `quindelo ${SCOPE} `;
const SET = PREFIX + VERSION;
const INDEX = here("index.html");
const WANTED = new Map(Object.entries(FILES).map(([name, hash]) => [here(name), hash]));
// A name with a hash in it is that content for good, so what the HTTP cache
// holds of it (the page's own first fetch, stale or not) is taken before the
// server is asked; the other files are asked for again.
const NAMED = /\.[0-9a-f]{16}\.[a-z]+$/;

const hex = (bytes) => [...new Uint8Array(bytes)].map((b) => b.toString(16).padStart(2, "0")).join("");

// The file, refused unless it is this version's: a cut connection, a
// half-updated host or a stale cache between must not put another version's
// file, or part of one, into the set.
const fetchChecked = async (url, hash) => {
  for (const mode of NAMED.test(url) ? ["force-cache", "no-cache"] : ["no-cache"]) {
    const response = await fetch(url, { cache: mode });
    if (!response.ok) {
      throw new Error(`${url}: HTTP ${response.status}`);
    }
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", body)).startsWith(hash)) {
      return new Response(body, { status: response.status, statusText: response.statusText,
                                  headers: response.headers });
    }
  }
  throw new Error(`${url}: not the file of version ${VERSION}`);
};

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const set = await caches.open(SET);
    // What an earlier, interrupted try has kept was checked then: on a line
    // that drops, each try fetches only what is still missing.
    await Promise.all([...WANTED].map(async ([url, hash]) => {
      if (!(await set.match(url))) {
        await set.put(url, await fetchChecked(url, hash));
      }
    }));
    // Complete: this version serves the page's next start.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== SET) {
        await caches.delete(name);
      }
    }
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") {
    return;
  }
  let url = request.url;
  if (request.mode === "navigate") {
    // The page itself, by its folder or its name, whatever the query.
    url = url.split("?")[0];
    if (url === SCOPE) {
      url = INDEX;
    }
  }
  // Anything else goes to the network as if there were no worker.
  if (!WANTED.has(url)) {
    return;
  }
  event.respondWith((async () => {
    const kept = await (await caches.open(SET)).match(url);
    return kept || fetch(request);
  })());
});
