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

// Moves only what moved: an element taken out and put back is a new object to a reader.
function arrange(parent, children) {
  children.forEach((child, index) => {
    if (parent.children[index] !== child)
      parent.insertBefore(child, parent.children[index] || null);
  });
  while (parent.children.length > children.length) parent.lastElementChild.remove();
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
// through update(detail), which returns the focused node (or null).
export class AccessibleLayer {
  constructor({layer, canvas, news}) {
    this.layer = layer;
    this.canvas = canvas;
    this.news = news;
    this.mirrored = new Map();  // the program's id of a control -> its element
  }

  update({windows, news}) {
    const seen = new Set();
    const shown = windows.map((window) => this.mirror(window, seen));
    shown.forEach((element, index) => place(element, windows[index]));
    arrange(this.layer, shown);
    for (const id of this.mirrored.keys())
      if (!seen.has(id)) this.mirrored.delete(id);
    const focused = windows.map(focusedIn).find((node) => node) || null;
    set(this.canvas, 'aria-activedescendant', focused ? this.elementId(focused) : null);
    if (news) this.say(news);
    return focused;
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
  mirror(node, seen) {
    const kind = node.kind || 'group';
    let element = this.mirrored.get(node.id);
    if (!element || element.dataset.kind !== kind) {
      element = this.layer.ownerDocument.createElement(TAGS[kind] || 'div');
      element.id = this.elementId(node);
      element.dataset.kind = kind;
      if (kind === KINDS.field) element.type = 'text';
      if (kind === KINDS.field || kind === KINDS.button) element.tabIndex = -1;
      // A dialog, read out with its description as the focus enters it. Not an alertdialog:
      // Chromium reports an alert's insertion twice, and Orca read the box three times. Not
      // aria-modal: that would hide the canvas, which holds the focus, from the tree.
      if (kind === KINDS.dialog) element.setAttribute('role', 'dialog');
      this.mirrored.set(node.id, element);
    }
    seen.add(node.id);
    const children = node.children.map((child) => this.mirror(child, seen));
    // Placed within the parent, which is placed from the window's corner too.
    children.forEach((child, index) => place(child, node.children[index], node));
    if (kind === KINDS.text || kind === KINDS.button) {
      if (element.textContent !== node.name) element.textContent = node.name;
    } else {
      arrange(element, children);
    }
    if (kind === KINDS.field) {
      set(element, 'aria-label', node.name.trim());
      set(element, 'aria-description', node.description || null);
      set(element, 'readonly', node.readOnly ? '' : null);
      if (element.value !== node.value) element.value = node.value;
    } else if (kind === KINDS.dialog) {
      set(element, 'aria-label', node.name);
      const text = children.find((child) => child.dataset.kind === KINDS.text);
      set(element, 'aria-describedby', text ? text.id : null);
    }
    return element;
  }
}

// Follows the program's accessibility events: the layer kept, and each update's focused node
// handed to FOLLOW.
export function startLayer({layer, canvas, news, follow}) {
  const accessible = new AccessibleLayer({layer, canvas, news});
  canvas.ownerDocument.addEventListener(EVENTS.accessibility, (event) => {
    follow(accessible.update(event.detail));
  });
  return accessible;
}
