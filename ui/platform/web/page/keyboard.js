// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// The keys: the canvas's own, and the on-screen keyboard's. A browser opens its on-screen
// keyboard for a focused text input only, and the program has none: after a tap that leaves
// the program's focus in a field, the page focuses an input of its own instead (#keys), and
// hands every key typed there to the canvas as the canvas's own. The program tells it where
// its focus goes, within the tap's own handler.

import {set} from './layer.js';
import {EVENTS, KINDS} from './protocol.js';

// The key a keyboard event stands for. WebKitGTK names Shift+Tab "Unidentified" (its code is
// still "Tab"), and the program would not know the key: it goes over as the Tab it is.
export function named(event) {
  return event.key === 'Unidentified' && event.code === 'Tab' ? 'Tab' : event.key;
}

// The keys that make a field holding WAS hold NOW, pressed with the field's caret at its end:
// what NOW adds where the two part, after as many Backspaces as WAS loses there. An edit
// before the end (a suggestion that replaces a word, a caret moved inside the input) first
// goes to the end and back over what the two end alike, and then to the end again.
export function editKeys(was, now) {
  const before = [...was];
  const after = [...now];
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start])
    ++start;
  let end = 0;
  while (end < before.length - start && end < after.length - start &&
         before[before.length - 1 - end] === after[after.length - 1 - end])
    ++end;
  const lost = before.length - start - end;
  const added = after.slice(start, after.length - end);
  if (lost === 0 && added.length === 0) return [];
  const back = end > 0 ? ['End', ...Array(end).fill('ArrowLeft')] : [];
  return [...back, ...Array(lost).fill('Backspace'), ...added, ...(end > 0 ? ['End'] : [])];
}

// Keys a keyboard names, as opposed to characters.
const NAMED = new Set(['End', 'ArrowLeft', 'Backspace', 'Enter']);

// Bridges the keys of CANVAS (the program's), of KEYS (the page's input) and of the elements of
// LAYER (which a screen reader may put the page's focus on) on STAGE. Returns follow(field):
// the control with the program's focus, as each accessibility update has it, whose name,
// description and value the input carries while it stands for the field.
export function startKeyboard({canvas, keys, layer, stage}) {
  const document = canvas.ownerDocument;
  const {KeyboardEvent} = document.defaultView;
  let touched = false;  // the last press was a finger's, on a device that has them
  let field = null;  // the focused control, as the program last told it
  let keysValue = '';  // what the focused field holds, as the program last told it

  // Sends KEY to the program as the canvas's own, with the modifiers of the key it stands for.
  function pass(type, key, code, {location = 0, shiftKey = false, ctrlKey = false,
                                  altKey = false, metaKey = false} = {}) {
    canvas.dispatchEvent(new KeyboardEvent(type, {
      key, code, location, shiftKey, ctrlKey, altKey, metaKey, bubbles: true, cancelable: true}));
  }
  function press(key) {
    const code = NAMED.has(key) ? key : '';
    pass('keydown', key, code);
    pass('keyup', key, code);
  }
  function typeText(text) {
    for (const character of text) press(character === '\n' ? 'Enter' : character);
  }
  // The input read as the field it stands for, value too.
  function standFor() {
    if (!field || field.kind !== KINDS.field) return;
    set(keys, 'aria-label', field.name.trim());
    set(keys, 'aria-description', field.description || null);
    if (keys.value !== field.value) keys.value = field.value;
    keysValue = field.value;
  }

  stage.addEventListener('pointerdown', (event) => {
    touched = event.pointerType === 'touch';
  }, true);
  document.addEventListener(EVENTS.keyboard, (event) => {
    // A screen reader's field on the layer is the keyboard's input itself.
    if (layer.contains(document.activeElement)) return;
    if (event.detail && touched) {
      // The field may have had the focus all along, and changed since the input last stood
      // for it: it stands for it as it is now before the keyboard comes up.
      standFor();
      keys.removeAttribute('aria-hidden');
      keys.focus({preventScroll: true});
    } else if (!event.detail && document.activeElement === keys) {
      canvas.focus({preventScroll: true});  // which closes the keyboard
    }
  });
  keys.addEventListener('blur', () => keys.setAttribute('aria-hidden', 'true'));

  // Text inserted as text, not as keys, goes over key by key.
  function takeText(event) {
    if (event.inputType === 'insertText' && event.data && event.cancelable) {
      event.preventDefault();
      typeText(event.data);
    }
  }

  // A key a keyboard names (a hardware keyboard's, or a soft keyboard's Enter or Backspace)
  // goes over as it is; an on-screen keyboard's text comes as input, key by key. The layer's
  // elements pass theirs on alike: the program takes every key.
  for (const input of [keys, layer]) {
    for (const type of ['keydown', 'keyup']) {
      input.addEventListener(type, (event) => {
        const key = named(event);
        if (event.isComposing || key === 'Unidentified' || key === 'Process') return;
        event.preventDefault();
        pass(type, key, event.code, event);
      });
    }
    input.addEventListener('beforeinput', takeText);
    // Where the keyboard's text could not be stopped on its way in (a composing keyboard), the
    // edit it made to the input goes over as keys.
    input.addEventListener('input', (event) => {
      for (const key of editKeys(keysValue, event.target.value)) press(key);
      keysValue = event.target.value;  // until the program's own value comes back
    });
  }

  // Text inserted while the canvas has the focus (an emoji picker's, dictation's) is the
  // program's too: else the browser puts it where the page's selection was last, in a field of
  // the layer, which then shows what the program never got and takes the focus.
  canvas.addEventListener('beforeinput', takeText);

  // Tab and Space mean the program's own focus chain and buttons here, never the page's. The
  // program tells the browser it took a key only where a control used it: Space with the focus
  // on the window itself (after a verdict) would otherwise scroll the page, and a Tab the
  // browser acted on would take the focus, and the box's Return and Esc after it, off the
  // program.
  canvas.addEventListener('keydown', (event) => {
    if (event.key === 'Tab' || event.key === ' ') event.preventDefault();
  }, true);
  for (const type of ['keydown', 'keyup']) {
    canvas.addEventListener(type, (event) => {
      if (event.key === named(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      pass(type, named(event), event.code, event);
    }, true);
  }

  return function follow(focused) {
    field = focused;
    if (field?.kind === KINDS.field) keysValue = field.value;
    if (document.activeElement === keys) standFor();
  };
}
