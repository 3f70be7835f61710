// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// The accessible layer: one native element per control on show, in the windows' order, as the
// program reports them (its accessibility event). The keys stay with the canvas; the control
// with the program's focus is the canvas's active descendant, which a screen reader reads as
// the focus. The program's news is spoken through the live region.

import {EVENTS, KINDS} from './protocol.js';

// The element each kind of control is mirrored by; a group's children go into its parent's.
const TAGS = {
  [KINDS.window]: 'div', [KINDS.dialog]: 'div', [KINDS.text]: 'div', [KINDS.field]: 'input',
  [KINDS.button]: 'button',
};

// Sets an attribute (null: removes it) only when it changes: a reader hears of every change.
export function set(element, name, value) {
  if (value === null) element.removeAttribute(name);
  else if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}

// Sets a style property only when it changes.
function setStyle(element, name, value) {
  if (element.style[name] !== value) element.style[name] = value;
}

// Places ELEMENT at AT ({x, y, width, height}) less ORIGIN's corner, in the window's pixels.
function place(element, at, origin = {x: 0, y: 0}) {
  setStyle(element, 'left', `${at.x - origin.x}px`);
  setStyle(element, 'top', `${at.y - origin.y}px`);
  setStyle(element, 'width', `${at.width}px`);
  setStyle(element, 'height', `${at.height}px`);
}

// Puts CHILDREN into PARENT in their order, moving only what moved: an element taken out and
// put back is a new object to a reader. What PARENT holds beyond CHILDREN stays where it is, and
// goes to LEFT, to be removed once the page's focus has moved on: a reader whose focus is
// taken out from under it, or moved, looks for a place of its own and does not hear the focus
// come to the next control (Orca did not hear the problem a press on "Další příklad" dealt,
// which takes "Další příklad" away).
function arrange(parent, children, left) {
  const wanted = new Set(children);
  left.push(...[...parent.children].filter((child) => !wanted.has(child)));
  let next = parent.firstElementChild;
  for (const child of children) {
    while (next && !wanted.has(next)) next = next.nextElementSibling;
    if (next === child) next = next.nextElementSibling;
    else parent.insertBefore(child, next);
  }
}

// Calls DONE once the frame after the next has begun in WINDOW: by then the browser has told
// screen readers what changed before the call.
function afterFrames(window, done) {
  window.requestAnimationFrame(() => window.requestAnimationFrame(done));
}

// The node of the control with the focus within NODE, or null.
export function focusedIn(node) {
  if (node.focused && (node.kind === KINDS.field || node.kind === KINDS.button)) return node;
  for (const child of node.children) {
    const found = focusedIn(child);
    if (found) return found;
  }
  return null;
}

// The layer in LAYER over CANVAS, its news spoken in NEWS. Each update of the program's goes
// through update(detail), which returns the focused node (or null). The layer also takes what
// a screen reader does to its elements to PROGRAM ({press(id), focus(id)}): a touch screen
// reader's double tap, or a desktop one's Enter in browse mode, clicks an element itself, with
// no pointer; a reader may move the page's focus onto an element. The program's focus follows,
// and while the page's focus is on the layer it stays on the element of the program's focus,
// or goes back to the canvas, so that no key is typed where the program does not hear it.
export class AccessibleLayer {
  constructor({layer, canvas, news, program}) {
    this.layer = layer;
    this.canvas = canvas;
    this.news = news;
    this.program = program;
    this.mirrored = new Map();  // the program's id of a control -> its element
    this.ids = new WeakMap();  // an element -> the program's id of its control
    this.focused = null;  // the node of the program's focus
    this.onLayer = false;  // the page's focus is on one of the layer's elements
    const document = layer.ownerDocument;
    document.addEventListener('focusin', (event) => {
      this.onLayer = layer.contains(event.target);
      const id = this.ids.get(event.target);
      // A box's own element takes the page's focus for the reader's sake alone.
      const control = [KINDS.field, KINDS.button].includes(event.target.dataset?.kind);
      if (control && id !== this.focused?.id) this.program.focus(id);
    });
    // On the document, not the layer: browsers tell screen readers of every element under a
    // click listener as clickable, and Orca says so of each text it reads there.
    document.addEventListener('click', (event) => {
      const id = this.ids.get(event.target);
      if (id === undefined || event.target.dataset.kind !== KINDS.button) return;
      event.preventDefault();
      this.program.press(id);
    });
  }

  update({windows, news}) {
    const seen = new Set();
    const left = [];
    const shown = windows.map((window) => this.mirror(window, seen, left));
    shown.forEach((element, index) => place(element, windows[index]));
    arrange(this.layer, shown, left);
    for (const id of this.mirrored.keys())
      if (!seen.has(id)) this.mirrored.delete(id);
    const focused = windows.map(focusedIn).find((node) => node) || null;
    this.focused = focused;
    // The canvas holds the keys; its active descendant is read as the focus. It owns the
    // windows for a browser that takes that from an editable element: Chromium and Firefox do
    // not (docs/accessibility.md), and read the active descendant all the same.
    set(this.canvas, 'aria-owns', shown.map((element) => element.id).join(' ') || null);
    set(this.canvas, 'aria-activedescendant', focused ? this.elementId(focused) : null);
    if (this.onLayer) this.follow(focused, shown);
    // Gone, but for an element that has moved to another parent, once the browser has told
    // screen readers where the focus went, which it does with the next frame drawn: Chromium
    // tells first of what a frame removed, and then of the focus it moved.
    const gone = left.filter((element) => this.mirrored.get(this.ids.get(element)) !== element);
    if (gone.length) {
      afterFrames(this.layer.ownerDocument.defaultView, () => {
        for (const element of gone) element.remove();
      });
    }
    if (news) this.say(news);
    return focused;
  }

  // The page's focus, on the layer, put where the program's is (FOCUSED, among the windows
  // SHOWN). A box takes the focus as it opens: a control's focus the program reports outside
  // it meanwhile is not followed, and the box itself takes the page's focus, and keeps it while
  // it is open, its control (or the box itself) having the program's and the keys, wherever a
  // reader moves the page's. A screen reader that has just moved the focus by its own keys
  // ignores the focus moving on until the next key (Orca does), but for a dialog's, which it
  // reads out.
  follow(focused, shown) {
    const target = focused && this.mirrored.get(focused.id);
    const box = shown.findLast((element) => element.dataset.kind === KINDS.dialog);
    if (box && target && !box.contains(target)) return;
    const wanted = box || target || this.canvas;
    if (this.layer.ownerDocument.activeElement === wanted) return;
    if (box) box.removeAttribute('aria-describedby');
    wanted.focus({preventScroll: true});
  }

  say(text) {
    // A new node each time, so that news told twice alike is spoken twice.
    const said = this.layer.ownerDocument.createElement('p');
    said.textContent = text;
    this.news.replaceChildren(said);
  }

  elementId(node) {
    return `vartik-${node.id}`;
  }

  // NODE's element, made anew only where its kind changed, with its children placed within it.
  mirror(node, seen, left) {
    const kind = node.kind || 'group';
    let element = this.mirrored.get(node.id);
    if (!element || element.dataset.kind !== kind) {
      element = this.layer.ownerDocument.createElement(TAGS[kind] || 'div');
      element.id = this.elementId(node);
      element.dataset.kind = kind;
      if (kind === KINDS.field) element.type = 'text';
      if (kind === KINDS.field || kind === KINDS.button || kind === KINDS.dialog)
        element.tabIndex = -1;
      // A dialog, read out with its description as the focus enters it. Not an alertdialog:
      // Chromium reports an alert's insertion twice, and Orca read the box three times. Not
      // aria-modal: that would hide the canvas, which holds the focus, from the tree.
      if (kind === KINDS.dialog) element.setAttribute('role', 'dialog');
      this.mirrored.set(node.id, element);
      this.ids.set(element, node.id);
    }
    seen.add(node.id);
    const children = node.children.map((child) => this.mirror(child, seen, left));
    // Placed within the parent, which is placed from the window's corner too.
    children.forEach((child, index) => place(child, node.children[index], node));
    if (kind === KINDS.text || kind === KINDS.button) {
      if (element.textContent !== node.name) element.textContent = node.name;
      set(element, 'role', node.level > 0 ? 'heading' : null);
      set(element, 'aria-level', node.level > 0 ? String(node.level) : null);
    } else {
      arrange(element, children, left);
    }
    if (kind === KINDS.field) {
      set(element, 'aria-label', node.name.trim());
      set(element, 'aria-description', node.description || null);
      set(element, 'readonly', node.readOnly ? '' : null);
      if (element.value !== node.value) element.value = node.value;
    } else if (kind === KINDS.dialog) {
      set(element, 'aria-label', node.name);
      // Described by its text for a reader whose focus is within it; one whose focus is on the
      // box itself reads all it holds, and would read the text twice.
      const text = children.find((child) => child.dataset.kind === KINDS.text);
      const itself = element.ownerDocument.activeElement === element;
      set(element, 'aria-describedby', text && !itself ? text.id : null);
    }
    return element;
  }
}

// Follows the program's accessibility events: the layer kept, and each update's focused node
// handed to FOLLOW.
export function startLayer({layer, canvas, news, program, follow}) {
  const accessible = new AccessibleLayer({layer, canvas, news, program});
  canvas.ownerDocument.addEventListener(EVENTS.accessibility, (event) => {
    follow(accessible.update(event.detail));
  });
  return accessible;
}
