// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QFileInfo>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include "ui/host.h"

namespace vartik {

// With no session bus to join, the bus library would start one for the display itself
// (autolaunch): that writes under HOME and XDG_RUNTIME_DIR and leaves a daemon running after
// the program ends. Without a bus there is no screen reader to serve, so the library is given
// an address of no type it knows, and connecting fails at once instead. (Windows has no bus:
// the address is never read there.)
void PrepareProcess() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    return;
  }
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))) {
    return;  // the user's bus, which the library finds there by itself
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

void PrepareHost() {}

void ShowInHost(QWidget& window) { window.show(); }

void HostEnded() {}

}  // namespace vartik
