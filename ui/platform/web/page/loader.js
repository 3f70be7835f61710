// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// The program's start through Qt's loader, and what keeps it from starting or ends it, told in
// Czech. The browser's own words (English, technical) go to the console only, for whoever
// looks after the school's computers.

import {CALLS} from './protocol.js';

export const FAILURES = {
  webassembly: 'Vartik se v tomto prohlížeči nespustí: prohlížeč neumí spouštět programy ' +
               'WebAssembly. Otevři stránku v novějším prohlížeči (Chrome, Edge, ' +
               'Firefox nebo Safari).',
  webgl: 'Vartik se v tomto prohlížeči nespustí: prohlížeč nemá zapnutou grafiku WebGL, ' +
         'kterou Vartik kreslí. Zapni v nastavení prohlížeče hardwarovou akceleraci, ' +
         'nebo otevři stránku v jiném prohlížeči.',
  crash: 'Vartik narazil na chybu a skončil. Zkus stránku načíst znovu.',
  other: 'Vartik se nepodařilo spustit. Zkus stránku načíst znovu.',
};

// What WINDOW lacks of what the program needs: 'webassembly', 'webgl', or null.
export function missing(window) {
  if (typeof window.WebAssembly !== 'object') return 'webassembly';
  const probe = window.document.createElement('canvas');
  if (!probe.getContext('webgl2') && !probe.getContext('webgl')) return 'webgl';
  return null;
}

// Tells the failure KIND in the status line STATUS, and DETAIL on the console.
export function showFailure(status, kind, detail) {
  if (detail) console.error('Vartik:', detail);
  status.textContent = FAILURES[kind];
  status.hidden = false;
}

// What Qt's loader is given: it draws into CANVAS, and STATUS gives way to it once the program
// runs. An end that the loader reports is told by its kind: a crash (an abort, an exception no
// one caught) as one, any other (a non-zero exit) as a failure to run. The drill's own end
// comes from the program itself (its ended event), and the loader reports none.
export function loaderConfig({canvas, status, exitText}) {
  return {
    canvasElements: [canvas],
    showLoader: () => {},
    showError: (text) => showFailure(status, 'other', text),
    showExit: (crashed) => showFailure(status, crashed ? 'crash' : 'other', exitText()),
    showCanvas: () => {
      status.hidden = true;
      canvas.focus();
    },
  };
}

// Starts PROGRAM (its .js and .wasm beside the page) in WINDOW's page, or tells why it cannot.
// Returns the page's calls of the program (CALLS, by the names in protocol.json), which do
// nothing until it runs.
export function startProgram(window, program, {canvas, status}) {
  const lacking = missing(window);
  if (lacking) {
    showFailure(status, lacking);
    return callsOf(() => undefined);
  }
  const loader = window.QtLoader(loaderConfig({canvas, status, exitText: () => loader.exitText}));
  loader.loadEmscriptenModule(program);
  return callsOf(() => loader.module());
}

// The page's calls of the program whose module MODULE() gives, once there is one.
export function callsOf(module) {
  const call = (name) => (...args) => module()?.[name]?.(...args);
  return Object.fromEntries(Object.entries(CALLS).map(([key, name]) => [key, call(name)]));
}
