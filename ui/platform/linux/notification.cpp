// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QAccessible>

#include "ui/notification.h"

namespace vartik {

bool NewsHasListener() { return QAccessible::isActive(); }

// Qt's AT-SPI bridge has no notification: a value change on a control without a value sends
// nothing and prints a warning. Orca hears the news as the focused object's changed
// description (AnnounceAtFocus) and reads a message box out as an alert by itself.
void RaiseNotification(QWidget* /*source*/, const QString& /*text*/) {}

}  // namespace vartik
