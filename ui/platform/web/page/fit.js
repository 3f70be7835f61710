// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// The window at the largest scale, up to its own size, that fits the browser's viewport, so
// that a tablet held upright shows all of it. Narrower than a small tablet, the scale stays
// that tablet's and the page scrolls. The program draws at the canvas's size, in the window's
// own pixels, and the accessible layer is scaled as the canvas is.

// CSS pixels across: narrower than this, the page asks for a bigger screen.
export const SMALLEST = 600;
// Around the stage (main's padding, and room beside it).
const MARGIN = 16;

// The stage's size in whole CSS pixels for a VIEWPORT ({width, height}) and the window's
// LAYOUT size: {width, height, scale, small}. The height is rounded up, so that the program,
// which takes the lesser of the two ratios, and the layer scale alike.
export function fitting(viewport, layout) {
  const least = (SMALLEST - MARGIN) / layout.width;
  const room = Math.min((viewport.width - MARGIN) / layout.width,
                        (viewport.height - 2 * MARGIN) / layout.height);
  const fits = Math.min(1, Math.max(least, room));
  const width = Math.floor(layout.width * fits);
  const scale = width / layout.width;
  return {width, height: Math.ceil(layout.height * scale), scale,
          small: viewport.width < SMALLEST};
}

// The device pixels a CSS pixel that the page reports to Qt, on a screen of SCREEN device
// pixels a CSS pixel with the window, LAYOUT pixels across, shown WIDTH CSS pixels across.
// Qt paints no finer than one device pixel a layout pixel: where the window is shown at fewer,
// its backing store would be smaller than what is painted into it, and the window would come
// out cut off. There the page reports as many device pixels as the window has: the canvas
// holds the window at its full size, and the browser shrinks it. Qt cuts the canvas's size
// (the width times the ratio) and its own ratio (the ratio times the scale it takes from the
// canvas, web/host.cpp) to whole pixels, so the ratio is never the least bit short of either.
export function drawingRatio(screen, width, layout) {
  let ratio = layout / width;
  while (width * ratio < layout || (width / layout) * ratio < 1) ratio *= 1 + Number.EPSILON;
  return Math.max(screen, ratio);
}

// The window's size in CSS pixels, as the build wrote it from the window's form (layout.css).
export function layoutOf(document) {
  const style = document.defaultView.getComputedStyle(document.documentElement);
  return {width: parseFloat(style.getPropertyValue('--layout-width')),
          height: parseFloat(style.getPropertyValue('--layout-height'))};
}

// Fits STAGE to the viewport of WINDOW now and at every resize (a turned tablet too), scales
// LAYER with it, shows SMALL on a screen too narrow, and has WINDOW report the drawing ratio
// to Qt, which reads it from window.devicePixelRatio at each resize.
export function startFitting({stage, layer, small, layout, window}) {
  let width = layout.width;
  const screen = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio').get;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    enumerable: true,
    get: () => drawingRatio(screen.call(window), width, layout.width),
  });
  function fit() {
    const fitted = fitting({width: window.document.documentElement.clientWidth,
                            height: window.innerHeight}, layout);
    width = fitted.width;
    stage.style.width = `${fitted.width}px`;
    stage.style.height = `${fitted.height}px`;
    layer.style.transform = fitted.scale === 1 ? '' : `scale(${fitted.scale})`;
    small.hidden = !fitted.small;
  }
  fit();
  window.addEventListener('resize', fit);
}
