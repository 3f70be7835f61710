// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// The program's start, and what keeps it from starting or ends it, told in Czech. The browser's
// own words (English, technical) go to the console only, for whoever looks after the school's
// computers. The program's .js comes in a script element and its .wasm is compiled as it
// downloads: nothing is evaluated from text, so a strict Content-Security-Policy holds.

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

// What the program's runtime (emscripten's, as Qt links it) is given: the canvas to draw into,
// the module WASM (a promise of the compiled .wasm) to instantiate, and where its end goes.
// STATUS gives way to the canvas once the program runs. A crash (an abort, an exception no one
// caught) is told as one, any other end (a non-zero exit) as a failure to run; the drill's own
// end comes from the program itself (its ended event), and the runtime reports none.
export function moduleConfig({canvas, status, wasm}) {
  return {
    preRun: [(module) => {
      module.qtContainerElements = [canvas];
    }],
    instantiateWasm(imports, instantiated) {
      wasm.then((compiled) => WebAssembly.instantiate(compiled, imports)
        .then((instance) => instantiated(instance, compiled)))
        .catch((error) => showFailure(status, 'other', error));
      return {};
    },
    setStatus(text) {
      if (!text.startsWith('Running')) return;
      status.hidden = true;
      canvas.focus();
    },
    print: () => {},
    printErr: (text) => console.warn(text),
    onAbort: (text) => showFailure(status, 'crash', text),
    quit(code, exception) {
      if (code === 0) return;  // the program runs on after main() returns
      showFailure(status, exception?.name === 'ExitStatus' ? 'other' : 'crash', exception);
    },
  };
}

// The program's .wasm at URL, compiled as it downloads where the server sends it as
// application/wasm (which also lets the browser keep the compiled code), else as a whole.
export function compiledWasm(window, url) {
  return window.fetch(url).then((response) => {
    if (!response.ok) throw new Error(`${response.status} ${response.url}`);
    return window.WebAssembly.compileStreaming(response.clone())
      .catch(() => response.arrayBuffer().then((bytes) => window.WebAssembly.compile(bytes)));
  });
}

// The program's .js at URL, run: it defines the runtime's factory.
function loadScript(document, url) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = url;
    script.addEventListener('load', resolve);
    script.addEventListener('error', () => reject(new Error(`${url} did not load`)));
    document.head.append(script);
  });
}

// Starts PROGRAM (PROGRAM.js and PROGRAM.wasm beside the page) in WINDOW's page, or tells why
// it cannot. Returns the page's calls of the program (CALLS, by the names in protocol.json),
// which do nothing until it runs.
export function startProgram(window, program, {canvas, status}) {
  const lacking = missing(window);
  let module;
  if (lacking) {
    showFailure(status, lacking);
  } else {
    const wasm = compiledWasm(window, `${program}.wasm`);
    loadScript(window.document, `${program}.js`)
      .then(() => window.createQtAppInstance(moduleConfig({canvas, status, wasm})))
      .then((started) => {
        module = started;
      })
      .catch((error) => showFailure(status, 'other', error));
  }
  return callsOf(() => module);
}

// The page's calls of the program whose module MODULE() gives, once there is one.
export function callsOf(module) {
  const call = (name) => (...args) => module()?.[name]?.(...args);
  return Object.fromEntries(Object.entries(CALLS).map(([key, name]) => [key, call(name)]));
}
