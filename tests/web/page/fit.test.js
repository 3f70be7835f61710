// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {pageModule} from './page.js';

const {drawingRatio, fitting} = await pageModule('fit.js');
const layout = {width: 800, height: 553};

describe('the window fitted to the viewport', () => {
  // viewport, what the stage comes to (width x height), and the note asking for a bigger screen
  const rows = [
    ['roomy', 1000, 700, 800, 553, false],
    ['a split Chromebook screen', 683, 640, 667, 462, false],
    ['a short laptop window', 1000, 557, 759, 525, false],
    ['an iPad held upright', 768, 1024, 752, 520, false],
    ['the narrowest that fits', 600, 960, 584, 404, false],
    ['a phone: the small tablet\'s size, and the note', 400, 800, 584, 404, true],
    ['a wide, short window', 1366, 600, 800, 553, false],
  ];
  for (const [name, width, height, across, down, small] of rows) {
    test(name, () => {
      const fitted = fitting({width, height}, layout);
      assert.deepEqual([fitted.width, fitted.height, fitted.small], [across, down, small]);
      assert.equal(fitted.scale, across / layout.width);
      // The program takes the lesser of the two ratios: the height is never the lesser.
      assert.ok(fitted.height / layout.height >= fitted.scale);
    });
  }
});

describe('the device pixels a CSS pixel reported to Qt', () => {
  test('the screen\'s own where it has a device pixel for each of the window\'s', () => {
    assert.equal(drawingRatio(2, 752, 800), 2);
    assert.equal(drawingRatio(1.25, 734, 800), 1.25);
    assert.equal(drawingRatio(1, 800, 800), 1);
  });
  test('the window\'s own where the screen has fewer, never short of it', () => {
    // Qt sizes the canvas to width times ratio and takes its own ratio as that times the
    // scale, both cut to whole pixels: each must come to the window's at every width.
    for (let width = 400; width <= 800; ++width) {
      const ratio = drawingRatio(1, width, 800);
      assert.equal(Math.floor(width * ratio), 800, `canvas ${width} across`);
      const drawn = (width / 800) * ratio;
      assert.ok(drawn >= 1 && drawn < 1 + 1e-12, `drawn at ${drawn} at ${width} across`);
    }
  });
});
