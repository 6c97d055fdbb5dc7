#pragma once

#include <QObject>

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
