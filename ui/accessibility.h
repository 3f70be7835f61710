// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QList>

class QString;
class QWidget;

namespace vartik {

// What a screen reader needs beyond what the toolkit tells it by itself.

// Tells accessibility that the program's texts are Czech whatever the desktop's language,
// and gives edit fields an accessible interface that reports their text whole. Costs next
// to nothing when no screen reader runs; calling it again changes nothing.
void InstallAccessibility();

// Tells a screen reader what the given controls now show, without moving the focus: the
// text becomes the description of the object that holds the focus, whose description Orca
// speaks when it changes, and goes out as a notification from it, which Windows screen
// readers speak (RaiseNotification). Controls that are hidden are left out. Does nothing
// while no screen reader listens.
void AnnounceAtFocus(QWidget* window, const QList<QWidget*>& controls);

// Tells a screen reader the text of a window that is opening (a message box), as a
// notification once the window holds the focus, after the screen reader has heard where the
// focus went. Where the platform's screen readers read such a box out by themselves (Orca),
// nothing more is told. Does nothing while no screen reader listens.
void AnnounceWhenFocused(QWidget* window, const QString& text);

}  // namespace vartik
