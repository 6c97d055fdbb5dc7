// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusVariant>
#include <QVariant>

#include <optional>

#include "platform/reduce_motion.h"

// The desktop portal's "org.gnome.desktop.interface" "enable-animations" setting,
// inverted: read once asynchronously at creation and followed through the portal's
// SettingChanged signal. Without a session bus or a portal, motion stays allowed.
class PortalReduceMotion : public ReduceMotion
{
    Q_OBJECT

public:
    explicit PortalReduceMotion(QObject *parent = nullptr);
    bool reduceMotion() const override { return m_reduce; }

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void apply(const QVariant &value);
    bool m_reduce = false;
};

namespace ReduceMotionRules
{
// Reads the portal's answer: a boolean, possibly wrapped in one or two variants.
// Returns the reduce-motion flag, or nothing when the value is not a boolean.
std::optional<bool> fromEnableAnimations(const QVariant &value);
} // namespace ReduceMotionRules
