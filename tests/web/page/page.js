// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// What the unit tests share: the page's modules as the build put them together (VARTIK_PAGE,
// its folder, where protocol.js is written beside them), and a document to run them in.
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {JSDOM} from 'jsdom';

const folder = process.env.VARTIK_PAGE;
if (!folder) throw new Error('VARTIK_PAGE names no folder of the built page');

// The page's module NAME (fit.js, ...).
export function pageModule(name) {
  return import(pathToFileURL(path.join(folder, name)).href);
}

// A document holding MARKUP in its body, and its window.
export function documentWith(markup) {
  const {window} = new JSDOM(`<!doctype html><body>${markup}</body>`, {pretendToBeVisual: true});
  return {window, document: window.document};
}
