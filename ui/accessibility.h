// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <initializer_list>

class QWidget;

namespace vartik {

// What a screen reader needs beyond what the toolkit tells it by itself.

// Tells accessibility that the program's texts are Czech whatever the desktop's language,
// and gives edit fields an accessible interface that reports their text whole. Costs next
// to nothing when no screen reader runs; calling it again changes nothing.
void InstallAccessibility();

// Tells a screen reader what the given controls now show, without moving the focus: the
// text becomes the description of the object that holds the focus, whose description a
// screen reader speaks when it changes. Controls that are hidden are left out. Does
// nothing while no screen reader listens.
void AnnounceAtFocus(QWidget* window, std::initializer_list<QWidget*> controls);

}  // namespace vartik
