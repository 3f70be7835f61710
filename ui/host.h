// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

class QWidget;

namespace vartik {

// What differs between a desktop and the web page the program runs in. The build links one
// implementation: platform/desktop/host.cpp, or platform/web/host.cpp for WebAssembly.

// Readies the process before the toolkit starts. On a desktop with no session bus to join, the
// bus library would start one for the display itself; a web page has no such thing.
void PrepareProcess();

// Readies the toolkit before the first window: a browser has none of the fonts the layout
// names, so the web build brings its own, and starts handing the page what a screen reader
// needs.
void PrepareHost();

// Shows the drill's window: on a desktop as a window of its own; in the page it fills the
// canvas, which the page sizes to the layout, so the page draws no frame around it.
void ShowInHost(QWidget& window);

// Tells the host that the drill has ended (its last window closed). A desktop process ends
// by itself; a web page stays open and shows that the drill is over.
void HostEnded();

}  // namespace vartik
