#include "companion/soft_reminder_bubble.h"

#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "companion/bubble_buttons.h"
#include "companion/companion_geometry.h"
#include "companion/companion_shapes.h"
#include "ui/theme.h"

namespace BubbleText
{

namespace
{
constexpr double kLineSpacing = 4;

// Lays the text out line by line; calls `line` with each laid-out line and its top.
template <typename LineFn>
double layOut(const QString &text, double width, QTextLayout &layout, LineFn line)
{
    if (text.isEmpty())
        return 0;
    layout.setText(text);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    bool first = true;
    for (QTextLine next = layout.createLine(); next.isValid(); next = layout.createLine()) {
        next.setLineWidth(width);
        if (!first)
            y += kLineSpacing;
        first = false;
        next.setPosition(QPointF(0, y));
        line(next);
        y += next.height();
    }
    layout.endLayout();
    return std::ceil(y);
}
} // namespace

QFont font()
{
    return Theme::font(16, QFont::Medium);
}

double height(const QString &text, double width)
{
    QTextLayout layout;
    return layOut(text, width, layout, [](const QTextLine &) {});
}

void draw(QPainter &painter, const QString &text, const QRectF &area)
{
    QTextLayout layout;
    layOut(text, area.width(), layout, [](const QTextLine &) {});
    painter.setPen(SoftReminderBubble::messageColour());
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const int count = layout.lineCount();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        const bool fits = line.rect().bottom() <= area.height() + 0.5;
        const bool lastShown = fits
            && (i + 1 == count || layout.lineAt(i + 1).rect().bottom() > area.height() + 0.5);
        if (!fits)
            break;
        if (lastShown && i + 1 < count) {
            // The rest of the message, on this one line, ends in "…".
            const QString rest = text.mid(line.textStart()).simplified();
            const QString cut = metrics.elidedText(rest, Qt::ElideRight, area.width());
            painter.drawText(area.topLeft() + QPointF(line.x(), line.y() + line.ascent()), cut);
            break;
        }
        line.draw(&painter, area.topLeft());
    }
}

bool cut(const QString &text, double width)
{
    return height(text, width) > CompanionGeometry::kMaxMessageHeight;
}

} // namespace BubbleText

namespace
{
QFont buttonFont(QFont::Weight weight)
{
    return Theme::font(13, weight);
}
} // namespace

SoftReminderBubble::SoftReminderBubble(const QString &message, const QString &laterTitle,
    bool showsLater, Action onOkay, Action onLater, Action onClose, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
    , m_showsLater(showsLater)
    , m_onOkay(std::move(onOkay))
    , m_onLater(std::move(onLater))
    , m_onClose(std::move(onClose))
{
    m_close = new SymbolButton(QStringLiteral("xmark"), 12, QColor::fromRgbF(0, 0, 0, 0.48), this);
    m_close->setAccessibleName(tr("Dismiss reminder"));
    m_okay = new CapsuleButton(
        tr("Okay, Kelvo"), green(), Qt::white, buttonFont(QFont::DemiBold), this);
    m_okay->setAccessibleName(tr("Acknowledge reminder"));
    m_later = new CapsuleButton(
        laterTitle, laterColour(), QColor::fromRgbF(0, 0, 0, 0.7), buttonFont(QFont::Medium), this);
    m_later->setAccessibleName(laterTitle);
    m_later->setToolTip(tr("Remind me in 10 minutes"));
    m_later->setVisible(showsLater);

    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    connect(m_okay, &QAbstractButton::clicked, this, [this] {
        if (m_onOkay)
            m_onOkay();
    });
    connect(m_later, &QAbstractButton::clicked, this, [this] {
        if (m_onLater)
            m_onLater();
    });
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (m_onClose)
            m_onClose();
    });

    setAccessibleName(message);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    relayout();
}

QColor SoftReminderBubble::green()
{
    return QColor::fromRgbF(0.30f, 0.43f, 0.32f);
}

QColor SoftReminderBubble::fillColour()
{
    return QColor::fromRgbF(1.0f, 0.995f, 0.985f);
}

QColor SoftReminderBubble::laterColour()
{
    return QColor::fromRgbF(0.94f, 0.91f, 0.86f);
}

QColor SoftReminderBubble::messageColour()
{
    return QColor::fromRgbF(0.12f, 0.14f, 0.12f);
}

void SoftReminderBubble::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    setAccessibleName(message);
    relayout();
    updateGeometry();
    update();
}

bool SoftReminderBubble::messageCut() const
{
    return BubbleText::cut(m_message, CompanionGeometry::messageWidth(width()));
}

void SoftReminderBubble::followCut(bool cut)
{
    // A message too long for the bubble stays readable in full from its tooltip.
    const QString tip = cut ? Qt::convertFromPlainText(m_message, Qt::WhiteSpaceNormal) : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

void SoftReminderBubble::setLaterTitle(const QString &title)
{
    m_later->setText(title);
    m_later->setAccessibleName(title);
}

void SoftReminderBubble::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    m_close->setOpacity(opacity);
    m_okay->setOpacity(opacity);
    m_later->setOpacity(opacity);
    update();
}

void SoftReminderBubble::setShowsLater(bool shows)
{
    if (shows == m_showsLater)
        return;
    m_showsLater = shows;
    m_later->setVisible(shows);
    relayout();
}

void SoftReminderBubble::setActions(Action onOkay, Action onLater, Action onClose)
{
    m_onOkay = std::move(onOkay);
    m_onLater = std::move(onLater);
    m_onClose = std::move(onClose);
}

int SoftReminderBubble::heightForWidth(int width) const
{
    const double text = BubbleText::height(m_message, CompanionGeometry::messageWidth(width));
    const double title = QFontMetricsF(buttonFont(QFont::DemiBold)).height();
    return int(std::ceil(CompanionGeometry::bubbleLayout(width, text, title, m_showsLater).height));
}

QSize SoftReminderBubble::sizeHint() const
{
    return QSize(300, heightForWidth(300));
}

void SoftReminderBubble::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void SoftReminderBubble::relayout()
{
    const double text = BubbleText::height(m_message, CompanionGeometry::messageWidth(width()));
    const double title = QFontMetricsF(buttonFont(QFont::DemiBold)).height();
    const auto layout = CompanionGeometry::bubbleLayout(width(), text, title, m_showsLater);
    followCut(text > CompanionGeometry::kMaxMessageHeight);
    m_close->setGeometry(layout.close.toRect());
    m_okay->setGeometry(layout.okay.toRect());
    if (m_showsLater)
        m_later->setGeometry(layout.later.toRect());
}

void SoftReminderBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect();
    painter.fillPath(SpeechBubbleShape::path(body), fillColour());

    const double text = BubbleText::height(m_message, CompanionGeometry::messageWidth(width()));
    const double title = QFontMetricsF(buttonFont(QFont::DemiBold)).height();
    const auto layout = CompanionGeometry::bubbleLayout(width(), text, title, m_showsLater);
    BubbleText::draw(painter, m_message, layout.message);
    painter.fillRect(layout.hairline, QColor::fromRgbF(0, 0, 0, 0.055));
}
