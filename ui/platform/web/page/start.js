// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// The page's start: the window fitted to the viewport, the keys and the accessible layer
// bridged, the program started, and the page kept on the device for the next start (sw.js).

import {layoutOf, startFitting} from './fit.js';
import {startKeyboard} from './keyboard.js';
import {startLayer} from './layer.js';
import {startProgram} from './loader.js';
import {EVENTS} from './protocol.js';

const element = (id) => document.getElementById(id);
const stage = element('stage');
const canvas = element('screen');
// The page's focus on the canvas from the start, as the program puts it there once it runs: a
// page that has loaded with its focus in no control is read through by a screen reader (see
// vartik.html.in).
canvas.focus({preventScroll: true});

startFitting({stage, layer: element('layer'), small: element('small'),
              layout: layoutOf(document), window});
const program = startProgram(window, document.querySelector('main').dataset.program,
                             {canvas, status: element('status')});
const follow = startKeyboard({canvas, keys: element('keys'), layer: element('layer'), stage});
const layer = startLayer({layer: element('layer'), canvas, news: element('news'), program,
                          follow});
// Once the program's window has closed, the toolkit takes no more of the pointer: the canvas
// hidden under the pointer gets its leave events, whose handling then calls into what the
// closing took down (an uncaught "null function"). Registered before the program's own.
let ended = false;
for (const type of ['mouseenter', 'mouseleave', 'mouseover', 'mouseout', 'mousemove',
                    'mousedown', 'mouseup', 'pointerenter', 'pointerleave', 'pointerover',
                    'pointerout', 'pointermove', 'pointerdown', 'pointerup', 'wheel']) {
  canvas.addEventListener(type, (event) => {
    if (ended) event.stopImmediatePropagation();
  }, true);
}
// The program's last window closed ("Konec", Esc): the page says so and offers a new start.
document.addEventListener(EVENTS.ended, () => {
  ended = true;
  layer.say('Procvičování skončilo.');
  stage.hidden = true;
  element('ended').hidden = false;
  element('again').focus();
});
// Where the browser keeps pages at all (a secure context: https, or this computer).
navigator.serviceWorker?.register('sw.js')
  .catch((error) => console.warn('Vartik: the page is not kept for use offline:', error));
