// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/focus_ring.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "ui/theme/readable_color.h"
#include "ui/theme/theme.h"

namespace
{

// Opaque: at half strength the accent falls below 3:1 against the light surfaces.
QColor accentRing()
{
    return Theme::accent();
}

// A child of the field stacked above its viewport and scroll bars, sized to it, that
// clicks, the wheel and the cursor pass through.
class RingOverlay : public QWidget
{
public:
    RingOverlay(QWidget *field, qreal radius)
        : QWidget(field)
        , m_field(field)
        , m_radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(field->rect());
        field->installEventFilter(this);
        for (QWidget *part : field->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (part != this)
                part->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field) {
            switch (event->type()) {
            case QEvent::Resize:
                setGeometry(m_field->rect());
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::EnabledChange:
                update();
                break;
            case QEvent::ChildAdded:
                if (auto *part
                    = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
                    part && part != this)
                    part->installEventFilter(this);
                raise();
                break;
            default:
                break;
            }
        } else if (event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show) {
            // A scroll area raises its scroll bars as it lays them out: the ring stays on top.
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_field->hasFocus() || !m_field->isEnabled())
            return;
        QPainter painter(this);
        FocusRing::paint(painter, QRectF(rect()), m_radius);
    }

private:
    QWidget *m_field;
    qreal m_radius;
};

} // namespace

namespace FocusRing
{

void showOn(QWidget *field, qreal radius)
{
    new RingOverlay(field, radius);
}

void paint(QPainter &painter, const QRectF &bounds, qreal radius)
{
    paint(painter, bounds, radius, accentRing());
}

void paint(QPainter &painter, const QRectF &bounds, qreal radius, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    painter.restore();
}

QColor colourOn(const QColor &fill, const QColor &foreground)
{
    if (fill.alpha() >= 128 && Theme::contrast(fill, Theme::accent()) < 2.0)
        return foreground;
    return accentRing();
}

} // namespace FocusRing
