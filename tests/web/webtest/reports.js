// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// What the program last reported of its windows (its accessibility event), kept where every
// browser's driver can read it (webtest/program.py). A test checks the program's own state
// there: the layer's inputs are the page's copy, which the browser itself edits when text is
// inserted into them. The test server puts this module in every page's <head>, so it runs
// before the page's modules and hears the first report; the event's name comes from the page's
// own protocol.js, beside the page at the server's root.
import {EVENTS} from '/protocol.js';

const kept = (window.vartikTestReports = {count: 0, windows: [], news: []});

document.addEventListener(EVENTS.accessibility, (event) => {
  kept.count += 1;
  kept.windows = event.detail.windows;
  if (event.detail.news) kept.news.push(event.detail.news);
});
