// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {documentWith, pageModule} from './page.js';

const {FAILURES, moduleConfig, startProgram} = await pageModule('loader.js');

function page() {
  const {window, document} = documentWith(
    '<canvas id="screen" tabindex="0"></canvas><p id="status">Vartik se načítá…</p>');
  return {window, document, canvas: document.getElementById('screen'),
          status: document.getElementById('status')};
}

describe('the program\'s end, as its runtime reports it', () => {
  const exit = (status) => Object.assign(new Error(`exit(${status})`), {name: 'ExitStatus'});
  const rows = [
    ['an abort is a crash', (config) => config.onAbort('Aborted(unreachable)'), FAILURES.crash],
    ['an exception no one caught is a crash',
     (config) => config.quit(1, new TypeError('x is undefined')), FAILURES.crash],
    ['a non-zero exit is a failure to run', (config) => config.quit(3, exit(3)), FAILURES.other],
  ];
  for (const [name, end, told] of rows) {
    test(name, (t) => {
      const {canvas, status} = page();
      const error = t.mock.method(console, 'error', () => {});
      status.hidden = true;
      end(moduleConfig({canvas, status, wasm: Promise.resolve()}));
      assert.equal(status.textContent, told);
      assert.equal(status.hidden, false);
      // The runtime's own words go to the console only.
      assert.equal(error.mock.calls[0].arguments[0], 'Vartik:');
    });
  }

  test('main() returning is no end: the program runs on', () => {
    const {canvas, status} = page();
    moduleConfig({canvas, status, wasm: Promise.resolve()}).quit(0, exit(0));
    assert.equal(status.textContent, 'Vartik se načítá…');
  });
});

test('once the program runs, the loading line gives way to the canvas, which has the keys', () => {
  const {document, canvas, status} = page();
  const config = moduleConfig({canvas, status, wasm: Promise.resolve()});
  config.setStatus('');
  assert.equal(status.hidden, false);
  config.setStatus('Running...');
  assert.equal(status.hidden, true);
  assert.equal(document.activeElement, canvas);
});

test('the program is instantiated from the .wasm compiled as it came', async () => {
  const {canvas, status} = page();
  const compiled = new WebAssembly.Module(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));
  const instantiated = await new Promise((resolve) => {
    moduleConfig({canvas, status, wasm: Promise.resolve(compiled)})
      .instantiateWasm({}, (instance, module) => resolve({instance, module}));
  });
  assert.equal(instantiated.module, compiled);
  assert.ok(instantiated.instance instanceof WebAssembly.Instance);
});

test('a browser without WebAssembly is told so, and nothing is loaded', () => {
  const {window, document, canvas, status} = page();
  window.fetch = () => assert.fail('the program was fetched');
  delete window.WebAssembly;
  startProgram(window, 'vartik', {canvas, status});
  assert.equal(status.textContent, FAILURES.webassembly);
  assert.equal(document.querySelector('script'), null);
});
