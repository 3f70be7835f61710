// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vartik {

// The program's ways of showing, hiding and focusing controls and of telling the user
// something, so that every handler does them alike.

// Moves the keyboard focus into a control, as a program does: hidden or disabled controls
// are refused.
void FocusControl(QWidget* control);

// Hides a control; a focused control hands the focus to its window, not to a neighbour,
// so that a key pressed next cannot land on a button the user never chose.
void HideControl(QWidget* control);

// Shows news the user did not move the focus to, such as a verdict, and raises an alert on
// it for screen readers that speak alerts wherever the focus is. Orca 43 does not, so the
// window also tells the news through the focused object (AnnounceAtFocus).
void ShowAndAnnounce(QWidget* control);

// A modal box centred on the screen, with no icon and one "OK" that Enter and Esc both
// press; its caption is the application's name. While it is open, a click on the window
// behind it cannot take the focus from it. A screen reader is told its text as it opens.
// Returns at once, with the box open and its window blocked; `closed` runs once the user
// has closed it. No event loop runs inside, so no other handler can run in the middle of
// the caller's.
void ShowMessage(QWidget* parent, const QString& text, std::function<void()> closed);

}  // namespace vartik
