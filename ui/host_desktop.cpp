// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QWidget>

#include "ui/host.h"

namespace vartik {

void PrepareHost() {}

void ShowInHost(QWidget& window) { window.show(); }

void HostEnded() {}

}  // namespace vartik
