// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

class QString;
class QWidget;

namespace vartik {

// How news reaches a screen reader beyond what the focus carries. One unit per platform,
// chosen by the build: platform/windows/notification.cpp, platform/web/accessible_page.cpp (a
// web page), platform/linux/notification.cpp (elsewhere).

// Whether a screen reader may be listening, so that news is worth telling: on a desktop only
// while the toolkit's accessibility is active; in a web page always, as the page has no way to
// know and the toolkit's accessibility is never active there.
bool NewsHasListener();

// Hands screen readers a piece of news to speak where the focus is, as a notification from
// the given control, where the platform has such a channel. Callers check NewsHasListener().
void RaiseNotification(QWidget* source, const QString& text);

}  // namespace vartik
