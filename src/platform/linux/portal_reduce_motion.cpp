// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/portal_reduce_motion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace
{
// Read and SettingChanged both use this service, path and interface; only the group and key below
// are followed.
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");
} // namespace

namespace ReduceMotionRules
{

std::optional<bool> fromEnableAnimations(const QVariant &value)
{
    // Up to three nested QDBusVariant layers are unwrapped. Example: a QVariant holding a
    // QDBusVariant holding a QDBusVariant holding true becomes a plain true after two passes, and
    // the result is false.
    QVariant inner = value;
    // The portal's Read wraps the value in a variant inside the reply's variant.
    for (int depth = 0; depth < 3 && inner.canConvert<QDBusVariant>()
         && inner.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        inner = inner.value<QDBusVariant>().variant();
    // Only a real boolean counts; an integer or string gives nothing, and the current state is
    // kept.
    if (inner.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    // Inverted: animations disabled means motion is reduced.
    return !inner.toBool();
}

} // namespace ReduceMotionRules

PortalReduceMotion::PortalReduceMotion(QObject *parent)
    : ReduceMotion(parent)
{
    // With no session bus, m_reduce stays false and changed is never emitted.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Connected before the initial Read is sent, so a change made while that read is pending is
    // still delivered.
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
        this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    // Waits at most 2000 ms; an error or timeout leaves the default in place until a
    // SettingChanged arrives.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
            // deleteLater only deletes once the handler has returned, so reading the reply
            // afterwards is fine.
            call->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *call;
            if (!reply.isError())
                apply(QVariant::fromValue(reply.value()));
        });
}

void PortalReduceMotion::settingChanged(
    const QString &group, const QString &key, const QDBusVariant &value)
{
    // The portal reports every setting through this signal; any other group or key is ignored.
    if (group == kGroup && key == kKey)
        apply(QVariant::fromValue(value));
}

void PortalReduceMotion::apply(const QVariant &value)
{
    const std::optional<bool> reduce = ReduceMotionRules::fromEnableAnimations(value);
    // Unreadable values and repeats of the current state emit nothing, so changed fires only on a
    // real transition.
    if (!reduce || *reduce == m_reduce)
        return;
    m_reduce = *reduce;
    emit changed(m_reduce);
}
