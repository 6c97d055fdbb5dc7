// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>

// Follows the owner of an X selection named "<prefix><screen>" (a compositor's
// "_NET_WM_CM_S", a tray's "_NET_SYSTEM_TRAY_S"): XFixes reports each change of owner, so
// a program that starts, restarts or stops after Kelvo is seen. Off X11 it watches nothing
// and reads no owner.
class X11SelectionWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    X11SelectionWatch(const QByteArray &prefix, QObject *parent = nullptr);
    ~X11SelectionWatch() override;

    // Whether there is an X display to ask at all.
    bool onX11() const { return m_display != nullptr; }
    // The selection's owner window, 0 for none.
    unsigned long owner() const { return m_owner; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void ownerChanged(unsigned long owner);

private:
    void *m_display = nullptr;
    unsigned long m_selection = 0;
    unsigned long m_owner = 0;
    int m_fixesEvents = -1;
};
