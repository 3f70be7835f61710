// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {documentWith, pageModule} from './page.js';

const {editKeys, named, startKeyboard} = await pageModule('keyboard.js');
const {EVENTS, KINDS} = await pageModule('protocol.js');

describe('an edit of the keyboard\'s input, as keys at the field\'s end', () => {
  const rows = [
    ['typed at the end', '1', '12', ['2']],
    ['a suggestion added at once', '', '1000', ['1', '0', '0', '0']],
    ['erased at the end', '123', '1', ['Backspace', 'Backspace']],
    ['emptied', '50', '', ['Backspace', 'Backspace']],
    ['the last replaced', '12', '13', ['Backspace', '3']],
    ['a word replaced whole', '12a', '125', ['Backspace', '5']],
    ['typed before the end', '123', '1x23', ['End', 'ArrowLeft', 'ArrowLeft', 'x', 'End']],
    ['erased before the end', '123', '13', ['End', 'ArrowLeft', 'Backspace', 'End']],
    ['replaced at the start', '50', '60', ['End', 'ArrowLeft', 'Backspace', '6', 'End']],
    ['a Czech letter', 'č', 'čá', ['á']],
    ['unchanged', '7', '7', []],
  ];
  for (const [name, was, now, keys] of rows) {
    test(name, () => assert.deepEqual(editKeys(was, now), keys));
  }
});

test('WebKitGTK\'s Shift+Tab is a Tab', () => {
  assert.equal(named({key: 'Unidentified', code: 'Tab'}), 'Tab');
  assert.equal(named({key: 'Unidentified', code: 'KeyA'}), 'Unidentified');
  assert.equal(named({key: '5', code: 'Digit5'}), '5');
});

// The page's stage with the canvas and the keyboard's input, bridged; what reaches the
// program is what the canvas gets.
function bridged() {
  const {window, document} = documentWith(
    '<div id="stage"><canvas id="screen" tabindex="0"></canvas><div id="layer"></div>' +
    '<input id="keys"></div>');
  const canvas = document.getElementById('screen');
  const keys = document.getElementById('keys');
  const follow = startKeyboard({canvas, keys, layer: document.getElementById('layer'),
                                stage: document.getElementById('stage')});
  const received = [];
  canvas.addEventListener('keydown', (event) => received.push(event.key));
  const tellKeyboard = (open) => {
    document.dispatchEvent(new window.CustomEvent(EVENTS.keyboard, {detail: open}));
  };
  const tap = () => {
    const press = new window.Event('pointerdown', {bubbles: true});
    press.pointerType = 'touch';
    document.getElementById('stage').dispatchEvent(press);
  };
  const field = (value) => ({kind: KINDS.field, name: 'Výsledek příkladu', description: '8 : 4 =',
                             value, focused: true});
  return {window, document, canvas, keys, follow, received, tellKeyboard, tap, field};
}

describe('the keyboard\'s input stands for the focused field', () => {
  test('a tap on a field that had the focus all along brings up the field as it is now', () => {
    const page = bridged();
    page.follow(page.field('12'));
    page.tap();
    page.tellKeyboard(true);
    assert.equal(page.document.activeElement, page.keys);
    assert.equal(page.keys.value, '12');
    // The keyboard closed; the program emptied the field meanwhile ("Další příklad").
    page.canvas.focus();
    page.follow(page.field(''));
    page.tap();
    page.tellKeyboard(true);
    assert.equal(page.keys.value, '');
    assert.equal(page.keys.getAttribute('aria-label'), 'Výsledek příkladu');
    assert.equal(page.keys.getAttribute('aria-description'), '8 : 4 =');
  });

  test('a composing keyboard\'s edit before the end goes over whole', () => {
    const page = bridged();
    page.follow(page.field('123'));
    page.tap();
    page.tellKeyboard(true);
    page.keys.value = '1x23';
    page.keys.dispatchEvent(new page.window.Event('input', {bubbles: true}));
    assert.deepEqual(page.received, ['End', 'ArrowLeft', 'ArrowLeft', 'x', 'End']);
  });

  test('the focus leaving the fields takes the keyboard down', () => {
    const page = bridged();
    page.follow(page.field(''));
    page.tap();
    page.tellKeyboard(true);
    page.tellKeyboard(false);
    assert.equal(page.document.activeElement, page.canvas);
    assert.equal(page.keys.getAttribute('aria-hidden'), 'true');
  });

  test('a screen reader\'s field on the layer is the keyboard\'s input, its keys the program\'s',
       () => {
    const page = bridged();
    const mirrored = page.document.createElement('input');
    page.document.getElementById('layer').append(mirrored);
    mirrored.focus();
    page.follow(page.field('1'));
    page.tap();
    page.tellKeyboard(true);
    assert.equal(page.document.activeElement, mirrored);
    const key = new page.window.KeyboardEvent('keydown', {key: 'Tab', code: 'Tab',
                                                          bubbles: true, cancelable: true});
    mirrored.dispatchEvent(key);
    assert.ok(key.defaultPrevented);
    mirrored.value = '12';
    mirrored.dispatchEvent(new page.window.Event('input', {bubbles: true}));
    assert.deepEqual(page.received, ['Tab', '2']);
  });

  test('a mouse\'s click brings up no keyboard', () => {
    const page = bridged();
    page.follow(page.field(''));
    page.tellKeyboard(true);
    assert.notEqual(page.document.activeElement, page.keys);
  });
});
