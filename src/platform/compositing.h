#pragma once

#include <QObject>

// Whether a compositing manager draws the desktop. Without one, translucent windows show
// black where they should be clear, so shaped windows cut themselves out instead.
// Reading it never blocks.
class Compositing : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Compositing() override = default;

    virtual bool active() const = 0;

signals:
    void changed(bool active);
};

// For tests and screenshots: holds whatever it is told.
class FakeCompositing : public Compositing
{
    Q_OBJECT

public:
    explicit FakeCompositing(bool active = true, QObject *parent = nullptr)
        : Compositing(parent)
        , m_active(active)
    {
    }
    bool active() const override { return m_active; }
    void setActive(bool active)
    {
        if (active == m_active)
            return;
        m_active = active;
        emit changed(active);
    }

private:
    bool m_active;
};
