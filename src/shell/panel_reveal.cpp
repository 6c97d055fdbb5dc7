// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/panel_reveal.h"

#include <QPointF>
#include <QTimer>

#include "companion/notch_layout.h"

// The animation only ever runs from 0 to 1; begin() decides each time whether those values drive
// the layout's `reveal` or the window's slide.
PanelReveal::PanelReveal(NotchLayout &layout, Probe probe, QObject *parent)
    : QObject(parent)
    , m_layout(layout)
    , m_probe(std::move(probe))
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(kDurationMs);
    m_animation.setEasingCurve(curve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_movesWindow)
            m_probe.slideWindow(value.toDouble());
        else
            m_layout.setReveal(value.toDouble());
    });
}

void PanelReveal::stop()
{
    // Bumping the generation makes a start still queued by begin() see a mismatch and return, so
    // stop() also cancels a start that has not happened yet.
    ++m_generation;
    m_animation.stop();
}

QEasingCurve PanelReveal::curve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.18, 0.78), QPointF(0.22, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void PanelReveal::begin(bool reduceMotion)
{
    m_animation.stop();
    const quint64 generation = ++m_generation;
    // The window moves only when both probe functions are set and translucent() answers false; an
    // unset `translucent` counts as translucent, so the layout animates.
    m_movesWindow = m_probe.translucent && m_probe.slideWindow && !m_probe.translucent();
    m_layout.setReveal(reduceMotion || m_movesWindow ? 1.0 : 0.0);
    if (m_movesWindow)
        m_probe.slideWindow(reduceMotion ? 1.0 : 0.0);
    if (reduceMotion)
        return;
    const std::optional<QUuid> visit = m_probe.visitOnScreen();
    // The generation and the visit are captured now and compared on the next turn, so a later
    // begin(), stop() or different visit drops this start.
    QTimer::singleShot(0, this, [this, generation, visit] {
        if (generation != m_generation || !m_probe.panelVisible()
            || m_probe.visitOnScreen() != visit)
            return;
        m_animation.start();
    });
}
