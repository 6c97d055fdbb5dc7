// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class NotchLayout;

// The companion's slide-in: `reveal` goes from 0 to 1 over 0.48 s on the curve with
// control points (0.18, 0.78) and (0.22, 1.0). It starts on the next turn of the event
// loop and only if the same visit is still on screen and the panel still visible, so a
// dismissal or a newer delivery in between never reveals a stale panel. Under Reduce
// Motion `reveal` is 1 at once and nothing is queued. Idle between showings: no timer
// runs while the panel is hidden.
//
// Without translucency (no compositor) the content slid out of the cut-out panel would
// leave black where the panel is cut to its resting shape, and the bubble's fade would
// go through dark grey: there `reveal` is 1 at once and the same curve moves the whole
// panel down from above its place instead, through `slideWindow` (0: its own height
// above, 1: in place).
class PanelReveal : public QObject
{
    Q_OBJECT
public:
    struct Probe {
        std::function<std::optional<QUuid>()> visitOnScreen;
        std::function<bool()> panelVisible;
        // Whether clear pixels show what is behind the panel; none: they do.
        std::function<bool()> translucent = {};
        std::function<void(double progress)> slideWindow = {};
    };

    PanelReveal(NotchLayout &layout, Probe probe, QObject *parent = nullptr);

    // Sets `reveal` to its start value and queues the animation.
    void begin(bool reduceMotion);
    // Stops the animation, and the one queued, where they are.
    void stop();
    bool running() const { return m_animation.state() == QAbstractAnimation::Running; }

    static QEasingCurve curve();
    static constexpr int kDurationMs = 480;

private:
    NotchLayout &m_layout;
    Probe m_probe;
    QVariantAnimation m_animation;
    quint64 m_generation = 0;
    bool m_movesWindow = false;
};
