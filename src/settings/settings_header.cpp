// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_header.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/theme/dashboard_art.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

namespace
{
// The note's width in pixels; SettingsHeaderArt::sizeHint spells out the same 190 + 8 + 145 sum,
// so these constants and that sum must change together.
constexpr qreal kNoteWidth = 190;
constexpr qreal kGap = 8;
// The picture sits right of the note and the gap; its 115 px height matches the header's fixed
// height, so the art fills the row exactly.
const QSizeF kArt(145, 115);
} // namespace

QString SettingsHeader::noteText()
{
    // Used both as the painted note's words and as the art widget's accessible name, so a screen
    // reader hears what is drawn.
    return QStringLiteral("Set it up.\nAnd let’s do good\nstuff together. ☺");
}

SettingsHeader::SettingsHeader(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(115);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(Theme::Space::small);
    column->addStretch();
    column->addWidget(Ui::label(QStringLiteral("Settings"),
        Theme::rounded(Theme::TextSize::headerTitle, QFont::Bold), Theme::ink()));
    column->addWidget(Ui::label(
        QStringLiteral("Make space for the way you work."), Theme::body(), Theme::secondary()));
    column->addStretch();
    row->addLayout(column);
    // The stretch takes all spare width, which pushes the art to the trailing edge and keeps the
    // titles at the leading one.
    row->addStretch(1);
    m_titles = column;
    m_art = new SettingsHeaderArt;
    row->addWidget(m_art);
}

QSize SettingsHeader::minimumSizeHint() const
{
    // The width comes from the title column alone, so the page may shrink below the art's 343 px;
    // resizeEvent then hides the art instead of clipping the titles.
    return { m_titles->minimumSize().width(), height() };
}

void SettingsHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, so the layout has settled before this check. The art shows only
    // when everything fits at its preferred width: titles of 300 px, spacing 6 and art 343 need a
    // width of at least 649.
    m_art->setVisible(
        width() >= m_titles->sizeHint().width() + layout()->spacing() + m_art->width());
}

SettingsHeaderArt::SettingsHeaderArt(QWidget *parent)
    : QWidget(parent)
{
    // Clicks pass through to the header beneath, because the drawing has nothing to press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Fixed at 343 × 115, so the header's visibility check can use m_art->width() before the art
    // is ever laid out.
    setFixedSize(sizeHint());
    setAccessibleName(SettingsHeader::noteText());
    // The description is set only when the thinking picture loads, so nothing is described that
    // isn't drawn.
    if (!DashboardArt::image(QString::fromLatin1(DashboardArt::kThinking)).isNull())
        setAccessibleDescription(QStringLiteral("Kelvo looking up thoughtfully"));
}

void SettingsHeaderArt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString text = SettingsHeader::noteText();
    const qreal noteHeight = DashboardArt::noteHeight(text, kNoteWidth);
    painter.save();
    // Moving the origin to the note's centre, (95, 57.5), makes the −5° turn happen about that
    // centre; the rectangle below is centred on the origin for the same reason.
    painter.translate(kNoteWidth / 2, height() / 2.0);
    painter.rotate(-5);
    DashboardArt::drawNote(
        painter, QRectF(-kNoteWidth / 2, -noteHeight / 2, kNoteWidth, noteHeight), text);
    // Restored so the picture is drawn upright, untouched by the note's rotation.
    painter.restore();
    DashboardArt::drawArt(painter, QRectF(QPointF(kNoteWidth + kGap, 0), kArt),
        QString::fromLatin1(DashboardArt::kThinking));
}
