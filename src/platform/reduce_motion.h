#pragma once

#include <QObject>
#include <QDBusVariant>
#include <QVariant>

#include <optional>

// Whether the user asked the desktop to reduce motion. Motion is allowed until the
// desktop says otherwise; reading it never blocks.
class ReduceMotion : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ReduceMotion() override = default;

    virtual bool reduceMotion() const = 0;

signals:
    void changed(bool reduceMotion);
};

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

// For tests and screenshots: holds whatever it is told.
class FakeReduceMotion : public ReduceMotion
{
    Q_OBJECT

public:
    using ReduceMotion::ReduceMotion;
    bool reduceMotion() const override { return m_reduce; }
    void setReduceMotion(bool reduce);

private:
    bool m_reduce = false;
};

namespace ReduceMotionRules
{
// Reads the portal's answer: a boolean, possibly wrapped in one or two variants.
// Returns the reduce-motion flag, or nothing when the value is not a boolean.
std::optional<bool> fromEnableAnimations(const QVariant &value);
} // namespace ReduceMotionRules
