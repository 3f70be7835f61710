// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
import assert from 'node:assert/strict';
import {beforeEach, describe, test} from 'node:test';

import {documentWith, pageModule} from './page.js';

const {AccessibleLayer} = await pageModule('layer.js');
const {ACCESSIBILITY_FIELDS, KINDS, NODE_FIELDS} = await pageModule('protocol.js');

// OBJECT as the program sends it: the page may read FIELDS of it and nothing else, so that
// the page and the program read the protocol alike.
function sent(object, fields) {
  return new Proxy(object, {
    get(target, key) {
      if (typeof key === 'string' && !fields.includes(key) && key !== 'toJSON')
        throw new Error(`the page read ${key}, which the program does not send`);
      return target[key];
    },
  });
}

function node(id, kind, name, {x = 0, y = 0, width = 10, height = 10, value = '',
                               focused = false, level = 0, children = []} = {}) {
  return sent({id, kind, name, description: '', value, readOnly: false, focused, level, x, y,
               width, height, children}, NODE_FIELDS);
}

// The drill's window: the prompt, the entry holding VALUE and "Pokračuj", FOCUS on one of them
// (null: on neither).
function window(value = '', focus = 'e1') {
  return node('w', KINDS.window, 'Vartik', {width: 800, height: 553, children: [
    node('l1', KINDS.text, ' Vartik celých čísel ', {x: 152, y: 8, width: 453, level: 1}),
    node('l3', KINDS.text, 'Zadej, největšího dělence: ', {x: 44, y: 140, width: 246}),
    node('e1', KINDS.field, 'Zadej, největšího dělence: ', {x: 320, y: 136, width: 61, value,
                                                            focused: focus === 'e1'}),
    node('b1', KINDS.button, 'Pokračuj', {x: 420, y: 140, width: 109, focused: focus === 'b1'}),
  ]});
}

function detail(windows, news) {
  return sent(news === undefined ? {windows} : {windows, news}, ACCESSIBILITY_FIELDS);
}

describe('the accessible layer', () => {
  let page;
  let layer;
  let calls;
  beforeEach(() => {
    page = documentWith('<canvas id="screen" tabindex="0"></canvas><div id="layer"></div>' +
                        '<div id="news"></div>');
    const element = (id) => page.document.getElementById(id);
    calls = [];
    const program = {press: (id) => calls.push(['press', id]),
                     focus: (id) => calls.push(['focus', id])};
    layer = new AccessibleLayer({layer: element('layer'), canvas: element('screen'),
                                 news: element('news'), program});
  });
  const mirrored = (id) => page.document.getElementById(`vartik-${id}`);
  // Resolves once what the layer put off for two frames has been done.
  const frames = () => new Promise((resolve) => page.window.requestAnimationFrame(
    () => page.window.requestAnimationFrame(resolve)));
  // The box the entry's check opens, its OK with the program's focus (OK: false, not yet).
  const box = (ok = true) => node('m', KINDS.dialog, 'vartik', {
    x: 280, y: 200, width: 240, height: 120, children: [
      node('t', KINDS.text, 'Zkus napsat celé, nejméně\n\ndvojciferné číslo.', {x: 300, y: 230}),
      node('ok', KINDS.button, 'OK', {x: 430, y: 290, focused: ok}),
    ]});

  test('mirrors each control where it is drawn, the focus as the active descendant', () => {
    const focused = layer.update(detail([window('5')]));
    const entry = page.document.querySelector('#layer input');
    assert.equal(entry.value, '5');
    assert.equal(entry.getAttribute('aria-label'), 'Zadej, největšího dělence:');
    assert.deepEqual([entry.style.left, entry.style.top, entry.style.width],
                     ['320px', '136px', '61px']);
    assert.equal(focused.id, 'e1');
    assert.equal(page.document.getElementById('screen').getAttribute('aria-activedescendant'),
                 entry.id);
    assert.equal(page.document.querySelector('#layer button').textContent, 'Pokračuj');
  });

  test('owns its windows, so that the active descendant is the canvas\'s own', () => {
    layer.update(detail([window('5')]));
    assert.equal(page.document.getElementById('screen').getAttribute('aria-owns'), 'vartik-w');
  });

  test('heads the window with a level-one heading', () => {
    layer.update(detail([window('5')]));
    const heading = mirrored('l1');
    assert.deepEqual([heading.getAttribute('role'), heading.getAttribute('aria-level')],
                     ['heading', '1']);
    assert.equal(mirrored('l3').getAttribute('role'), null);
  });

  test('a click on a button, from a screen reader, presses the program\'s', () => {
    layer.update(detail([window('5')]));
    const click = new page.window.MouseEvent('click', {bubbles: true, cancelable: true});
    mirrored('b1').dispatchEvent(click);
    assert.deepEqual(calls, [['press', 'b1']]);
    assert.ok(click.defaultPrevented);
    mirrored('l3').click();  // a label is pressed by no click
    assert.deepEqual(calls, [['press', 'b1']]);
  });

  test('a screen reader\'s focus on an element moves the program\'s there, once', () => {
    layer.update(detail([window('5')]));
    mirrored('b1').focus();
    assert.deepEqual(calls, [['focus', 'b1']]);
    layer.update(detail([window('5', 'b1')]));
    assert.equal(page.document.activeElement, mirrored('b1'));
    assert.deepEqual(calls, [['focus', 'b1']]);
  });

  test('while the page\'s focus is on the layer it follows the program\'s', () => {
    layer.update(detail([window('5')]));
    mirrored('e1').focus();
    // The program's focus went to the button (a Tab), then to the window itself.
    layer.update(detail([window('5', 'b1')]));
    assert.equal(page.document.activeElement, mirrored('b1'));
    layer.update(detail([window('5', null)]));
    assert.equal(page.document.activeElement, page.document.getElementById('screen'));
    // Back on the canvas, the layer leaves the page's focus alone.
    layer.update(detail([window('5', 'b1')]));
    assert.equal(page.document.activeElement, page.document.getElementById('screen'));
  });

  test('keeps the same element objects while their controls live', () => {
    layer.update(detail([window('5')]));
    const before = [...page.document.querySelectorAll('#layer *')];
    layer.update(detail([window('50', 'b1')]));
    const after = [...page.document.querySelectorAll('#layer *')];
    assert.equal(after.length, before.length);
    after.forEach((element, index) => assert.equal(element, before[index]));
    assert.equal(after.find((element) => element.tagName === 'INPUT').value, '50');
  });

  test('changes nothing a reader would hear of when nothing changed', async () => {
    layer.update(detail([window('5')]));
    const changes = [];
    const observer = new page.window.MutationObserver((records) => changes.push(...records));
    observer.observe(page.document.body, {subtree: true, childList: true, attributes: true,
                                          characterData: true});
    layer.update(detail([window('5')]));
    await new Promise((resolve) => setTimeout(resolve, 0));
    observer.disconnect();
    assert.deepEqual(changes.map((record) => `${record.type} ${record.attributeName}`), []);
  });

  test('a box opened is a dialog described by its text; closed, it is gone', async () => {
    const focused = layer.update(detail([window('5', null), box()]));
    const dialog = page.document.querySelector('#layer [role=dialog]');
    assert.equal(dialog.getAttribute('aria-label'), 'vartik');
    assert.equal(page.document.getElementById(dialog.getAttribute('aria-describedby'))
      .textContent, 'Zkus napsat celé, nejméně\n\ndvojciferné číslo.');
    assert.equal(focused.id, 'ok');
    // Within the box, placed from the box's corner.
    assert.deepEqual([dialog.lastElementChild.style.left, dialog.lastElementChild.style.top],
                     ['150px', '90px']);
    layer.update(detail([window('5')]));
    await frames();
    assert.equal(page.document.querySelector('#layer [role=dialog]'), null);
  });

  test('a box opened under a reader\'s focus takes it itself while it is open', () => {
    layer.update(detail([window('5')]));
    mirrored('b1').focus();  // a reader's own key to "Pokračuj": the entry's check runs
    // The program tells of the box before its OK has the focus, with the entry's still
    // standing: not followed.
    layer.update(detail([window('5', 'e1'), box(false)]));
    assert.equal(page.document.activeElement, mirrored('b1'));
    layer.update(detail([window('5', null), box()]));
    assert.equal(page.document.activeElement, mirrored('m'));
    layer.update(detail([window('5', null), box()]));
    assert.equal(page.document.activeElement, mirrored('m'));
    // Read by what it holds, the text once: not described by it too.
    assert.equal(mirrored('m').getAttribute('aria-describedby'), null);
    // Only the reader's own move went to the program.
    assert.deepEqual(calls, [['focus', 'b1']]);
    // Closed, the focus goes where the program's is.
    layer.update(detail([window('5')]));
    assert.equal(page.document.activeElement, mirrored('e1'));
  });

  test('an open box keeps the page\'s focus wherever a reader moves it', () => {
    layer.update(detail([window('5')]));
    mirrored('e1').focus();
    // Its OK with the program's focus, or the box itself (a click on its text): a reader's
    // move out of it cannot reach the program, and the page's focus goes back to the box.
    for (const ok of [true, false]) {
      mirrored('b1').focus();
      layer.update(detail([window('5', null), box(ok)]));
      assert.equal(page.document.activeElement, mirrored('m'), `OK focused: ${ok}`);
    }
  });

  test('a control taken away stays until the page\'s focus has moved on', async () => {
    layer.update(detail([window('5')]));
    mirrored('b1').focus();
    layer.update(detail([window('5', 'b1')]));
    const pokracuj = mirrored('b1');
    // "Pokračuj" gone, the focus in the entry.
    const without = window('5');
    without.children.pop();
    layer.update(detail([without]));
    assert.equal(page.document.activeElement, mirrored('e1'));
    assert.ok(pokracuj.isConnected);
    await frames();
    assert.ok(!pokracuj.isConnected);
  });

  test('news is spoken each time it is told, alike or not', () => {
    layer.update(detail([window()], 'Chyba.'));
    const first = page.document.querySelector('#news p');
    layer.update(detail([window()], 'Chyba.'));
    const second = page.document.querySelector('#news p');
    assert.equal(second.textContent, 'Chyba.');
    assert.notEqual(second, first);
  });
});
