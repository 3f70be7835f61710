// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

class QString;
class QWidget;

namespace vartik {

// Hands screen readers a piece of news to speak where the focus is, as a notification from
// the given control, where the platform's accessibility bridge has such an event. One unit
// per platform, chosen by the build: notification_uia.cpp (Windows), notification_none.cpp
// (elsewhere). Callers check that accessibility is active.
void RaiseNotification(QWidget* source, const QString& text);

}  // namespace vartik
