// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// The page's console kept where every browser's driver can read it (Driver.console()), as only
// Chromium's protocol hands a console out. The test server puts this file first in every
// page's <head>, so it runs before any of the page's code, and serves it from the page's own
// origin, which a policy of script-src 'self' lets run (an inline script it would refuse).
// Each entry is one line: the milliseconds since the page began, what kind it is, its text.
(() => {
  const kept = (window.vartikTestConsole = []);
  const most = 1000;  // the newest ones; a failure prints the last few

  function note(kind, text) {
    if (kept.length === most) kept.shift();
    kept.push(`${Math.round(performance.now())} ms ${kind}: ${text}`);
  }

  function text(value) {
    if (typeof value === 'string') return value;
    if (value instanceof Error) {
      // Where it was thrown: the stack's first frame (Chromium's stack starts with the message).
      const frame = (value.stack || '').split('\n').map((line) => line.trim())
          .find((line) => line && !line.startsWith(String(value)));
      return frame ? `${value} (${frame})` : String(value);
    }
    try {
      return JSON.stringify(value) ?? String(value);
    } catch {
      return String(value);  // a cycle, or an object that will not be written out
    }
  }

  for (const kind of ['error', 'warn', 'log', 'info']) {
    const own = console[kind];
    console[kind] = function (...args) {
      note(kind, args.map(text).join(' '));
      return own.apply(this, args);
    };
  }

  // Captured: a file that fails to load sends its error to its element only, not up to window.
  addEventListener('error', (event) => {
    if (event instanceof ErrorEvent) {
      note('uncaught', `${event.message} (${event.filename}:${event.lineno}:${event.colno})`);
    } else if (event.target !== window) {
      note('not loaded', event.target.src || event.target.href || event.target.tagName);
    }
  }, true);
  addEventListener('unhandledrejection',
      (event) => note('unhandled rejection', text(event.reason)));
  addEventListener('securitypolicyviolation', (event) => note(
      'refused', `${event.effectiveDirective} ${event.blockedURI || 'inline'}`
      + ` (${event.sourceFile || 'the page'}:${event.lineNumber})`));
})();
