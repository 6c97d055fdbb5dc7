/*
 * Lays out and paints one settings card: a 58 px badge on the left, then a column with the title
 * and subtitle above a content layout that callers fill. Title, subtitle and icon are read back
 * from the label and badge widgets, so they report what is shown; only the colour is stored as a
 * field. paintEvent draws the rounded, outlined background, and a CardShadow is attached in the
 * constructor.
 */
#include "ui/settings_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/card.h"
#include "ui/labels.h"
#include "ui/symbol_view.h"
#include "ui/theme.h"

SettingsSection::SettingsSection(const QString &title, const QString &subtitle, const QString &icon,
    const QColor &color, QWidget *content, QWidget *parent)
    : QFrame(parent)
    , m_color(color)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    // Top alignment keeps the badge and the text at the card's top when the card is taller than
    // its contents.
    row->setAlignment(Qt::AlignTop);

    m_badge = new SymbolView(icon, 25, color, QSize(58, 58));
    m_badge->setBackground(Theme::withAlpha(color, 0.09));
    row->addWidget(m_badge, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(16);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(7);
    m_title = Ui::label(title, Theme::rounded(21, QFont::Bold), Theme::ink(), true);
    m_subtitle = Ui::label(subtitle, Theme::font(14), Theme::secondary(), true);
    heading->addWidget(m_title);
    heading->addWidget(m_subtitle);
    column->addLayout(heading);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    if (content)
        m_content->addWidget(content, 0, Qt::AlignLeft);
    column->addLayout(m_content);
    row->addLayout(column, 1);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(title);
    new CardShadow(this, { Theme::withAlpha(Theme::brown(), 0.025), 10, 4, 24 });
}

QString SettingsSection::title() const
{
    return m_title->text();
}
QString SettingsSection::subtitle() const
{
    return m_subtitle->text();
}
QString SettingsSection::icon() const
{
    return m_badge->symbol();
}

void SettingsSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px outline falls on whole pixels rather than being split over
    // two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::withAlpha(Theme::ink(), 0.035), 1));
    painter.setBrush(Theme::surface());
    painter.drawRoundedRect(box, 24, 24);
}
