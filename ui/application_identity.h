// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QIcon>
#include <QString>

namespace vartik {

// How the program names and shows itself to the desktop: title, icon, desktop entry.

// The title message boxes carry: the program file's name without its folder, cut at the
// first full stop, every character after the first in lower case.
QString ApplicationTitle(const QString& programPath);

// The window's icon, compiled into the program; it needs no image plugin.
QIcon ApplicationIcon();

// The installed desktop entry's name without ".desktop": Wayland desktops find the window's
// icon and menu entry through it.
QString DesktopFileName();

}  // namespace vartik
