// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// The service worker: the page kept on the device, one version whole at a time, so that it
// plays without a network after one visit and is never half one version and half another.
// The build writes this version's files in below, each with the SHA-256 of its content
// (cmake/web/page_folder.py). A version is taken in only once every one of its files has come
// and proved to be the file the build made; it serves the page only from the next start of
// the page once no page of the old one is open (the browser's own rule, kept: no version is
// forced on a drill under way); then the old versions' files are deleted.

const VERSION = 'unbuilt';  // the build writes this version's name here
const FILES = [];  // the build writes [name, SHA-256 in hex] of each file here
const PAGE = FILES.length > 0 ? FILES[0][0] : '';  // the page itself comes first
const CACHE = `vartik-${VERSION}`;

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Every file from the server, checked against its hash; all of them kept, or none. The
// browser's cache may serve what the server says is still the same (the page has just loaded
// most of it), so that a first visit downloads nothing twice.
async function keepVersion() {
  const fetched = await Promise.all(FILES.map(async ([name, hash]) => {
    const response = await fetch(name, {cache: 'no-cache'});
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const content = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', content)) !== hash)
      throw new Error(`${name} is not the file of version ${VERSION}`);
    return [name, response];
  }));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(fetched.map(([name, response]) => cache.put(name, response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener('install', (event) => event.waitUntil(keepVersion()));

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('vartik-') && name !== CACHE)
      .map((name) => caches.delete(name)))));
});

// From the kept version first; a page opened by another name of its folder (index.html, the
// folder itself) is the page; anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(async (cache) =>
    (await cache.match(request, {ignoreSearch: true})) ||
    (request.mode === 'navigate' && await cache.match(PAGE)) ||
    fetch(request)));
});
