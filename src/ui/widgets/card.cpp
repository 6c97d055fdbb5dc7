// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/card.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/theme/theme.h"

// Parented to the card, so it is deleted with it; the filter on the card tracks its geometry, and
// `hostOn` hooks the parent's paint events.
CardShadow::CardShadow(QWidget *card, const Look &look)
    : QObject(card)
    , m_card(card)
    , m_look(look)
{
    card->installEventFilter(this);
    hostOn(card->parentWidget());
}

QRect CardShadow::area() const
{
    // Card geometry moved down by `offset`, then grown by `blur` on every side: a 200 × 100 card
    // at (10, 10) with offset 3 and blur 8 gives a 216 × 116 rect at (2, 5).
    const int b = m_look.blur;
    return m_card->geometry().translated(0, m_look.offset).adjusted(-b, -b, b, b);
}

void CardShadow::hostOn(QWidget *parent)
{
    // Switching parents drops the old filter and forgets `m_painted`, which was in the old
    // parent's coordinates.
    if (m_host == parent)
        return;
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = parent;
    m_painted = {};
    if (m_host)
        m_host->installEventFilter(this);
}

bool CardShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card) {
        switch (event->type()) {
        case QEvent::ParentChange:
            hostOn(m_card->parentWidget());
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The parent repaints only what the card covered; the shadow reaches further.
            if (m_host) {
                // A hidden card has an empty area; repainting the union clears the old shadow and
                // draws the new one in one update.
                const QRect now = m_card->isVisible() ? area() : QRect();
                if (now != m_painted) {
                    m_host->update(m_painted.united(now));
                    m_painted = now;
                }
            }
            break;
        default:
            break;
        }
    } else if (watched == m_host && event->type() == QEvent::Paint && m_card->isVisible()
        && static_cast<QPaintEvent *>(event)->region().intersects(area())) {
        // A repaint elsewhere on the parent (a neighbour's animation) leaves the shadow be.
        paint(m_host);
    }
    // Never consumes an event, so the host still runs its own paint after the shadow, drawing the
    // card over it.
    return false;
}

void CardShadow::paint(QWidget *host)
{
    // A blur this faint is a handful of 8-bit alpha steps: rings one step apart, each
    // painted once, fall off from the card's edge to the blur's reach as smoothly.
    const int steps = std::max(1, qRound(m_look.color.alphaF() * 255));
    const QRectF body = QRectF(m_card->geometry().translated(0, m_look.offset));
    auto shape = [&](qreal spread) {
        QPainterPath path;
        path.addRoundedRect(body.adjusted(-spread, -spread, spread, spread), m_look.radius + spread,
            m_look.radius + spread);
        return path;
    };
    QPainter painter(host);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tone = m_look.color;
    QPainterPath inner = shape(0);
    tone.setAlpha(steps);
    // The innermost fill sits under the card at the full `steps` alpha.
    painter.fillPath(inner, tone);
    for (int i = 1; i <= steps; ++i) {
        // With odd-even fill, ring `i` covers only the band between spreads blur·(i−1)/steps and
        // blur·i/steps; alpha falls by one per band, e.g. 6, 5, …, 1 over bands about 1.33 px wide
        // for blur 8.
        QPainterPath ring = shape(m_look.blur * qreal(i) / steps);
        const QPainterPath outer = ring;
        ring.addPath(inner);
        ring.setFillRule(Qt::OddEvenFill);
        tone.setAlpha(steps - i + 1);
        painter.fillPath(ring, tone);
        inner = outer;
    }
}

Card::Card(QWidget *content, QWidget *parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
{
    // 22 px inset on all four sides.
    m_layout->setContentsMargins(kInset, kInset, kInset, kInset);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The shadow owns itself through its card parent, so no pointer is kept.
    new CardShadow(this, { .color = Theme::withAlpha(Theme::ink(), 0.025), .radius = kRadius });
    if (content)
        m_layout->addWidget(content);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px pen lands on pixel centres and stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::withAlpha(Theme::outline(), 0.65), 1));
    painter.setBrush(Theme::surface());
    painter.drawRoundedRect(box, kRadius, kRadius);
}
