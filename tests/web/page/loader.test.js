// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
import assert from 'node:assert/strict';
import {describe, mock, test} from 'node:test';

import {documentWith, pageModule} from './page.js';

const {FAILURES, loaderConfig, startProgram} = await pageModule('loader.js');

function page() {
  const {window, document} = documentWith(
    '<canvas id="screen"></canvas><p id="status">Vartik se načítá…</p>');
  return {window, canvas: document.getElementById('screen'),
          status: document.getElementById('status')};
}

describe('the program\'s end, as Qt\'s loader reports it', () => {
  const rows = [
    ['a crash is told as one', true, FAILURES.crash],
    ['any other end as a failure to run', false, FAILURES.other],
  ];
  for (const [name, crashed, told] of rows) {
    test(name, (t) => {
      const {canvas, status} = page();
      const error = t.mock.method(console, 'error', () => {});
      status.hidden = true;
      loaderConfig({canvas, status, exitText: () => 'RuntimeError: unreachable'})
        .showExit(crashed, crashed ? undefined : 3);
      assert.equal(status.textContent, told);
      assert.equal(status.hidden, false);
      // The loader's own words go to the console only.
      assert.deepEqual(error.mock.calls[0].arguments, ['Vartik:', 'RuntimeError: unreachable']);
    });
  }
});

test('a browser without WebAssembly is told so, and nothing is loaded', () => {
  const {window, canvas, status} = page();
  window.QtLoader = mock.fn();
  delete window.WebAssembly;
  startProgram(window, 'vartik', {canvas, status});
  assert.equal(status.textContent, FAILURES.webassembly);
  assert.equal(window.QtLoader.mock.callCount(), 0);
});
