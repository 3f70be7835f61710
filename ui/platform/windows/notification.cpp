// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QAccessible>
#include <QString>
#include <QWidget>

#include "ui/notification.h"

namespace vartik {

bool NewsHasListener() { return QAccessible::isActive(); }

// Qt's UI Automation bridge turns a value change whose value is text into
// UiaRaiseNotificationEvent (Windows 10 1709 and later; a value-property change before), which
// NVDA and Narrator speak whatever the focus. It passes on neither a changed description nor
// an alert, which is how the news reaches Orca on Linux.
void RaiseNotification(QWidget* source, const QString& text) {
  QAccessibleValueChangeEvent event(source, text);
  QAccessible::updateAccessibility(&event);
}

}  // namespace vartik
