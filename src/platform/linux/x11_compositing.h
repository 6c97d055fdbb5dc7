#pragma once

#include <QAbstractNativeEventFilter>

#include "platform/compositing.h"

// On X11 a compositing manager owns the selection "_NET_WM_CM_S<screen>"; the XFixes
// extension reports each change of its owner, so the answer follows a compositor that
// starts or stops. Elsewhere (Wayland, offscreen) composition is taken as running.
class X11Compositing : public Compositing, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit X11Compositing(QObject *parent = nullptr);
    ~X11Compositing() override;

    bool active() const override { return m_active; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void readOwner();

    void *m_display = nullptr;
    unsigned long m_selection = 0;
    int m_fixesEvents = -1;
    bool m_active = true;
};
