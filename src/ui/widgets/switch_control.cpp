// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/switch_control.h"

#include <QBoxLayout>
#include <QPainter>

#include "ui/input/accessible_controls.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

SwitchControl::SwitchControl(QWidget *parent)
    : QAbstractButton(parent)
{
    AccessibleControls::install();
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SwitchControl *SwitchControl::addRow(QBoxLayout *into, const QString &text)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::Space::medium);
    row->addWidget(Ui::label(text, Theme::body(), Theme::ink(), true), 1);
    auto *toggle = new SwitchControl;
    toggle->setAccessibleName(text);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    into->addLayout(row);
    return toggle;
}

void SwitchControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(3, 3, -3, -3);
    const qreal r = track.height() / 2;
    // Off, the track is an off control's colour: 3:1 against the page, as the accent is on.
    QColor fill = isChecked() ? Theme::accent() : Theme::inactiveControl();
    if (!isEnabled())
        fill = Theme::withAlpha(fill, 0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, r, r);
    // Around the track, not on it: on the accent of a switch turned on a ring in the
    // accent would vanish.
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), r + 1.5);
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(Theme::withAlpha(Theme::ink(), 0.08), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
