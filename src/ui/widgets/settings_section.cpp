// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/settings_section.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/theme/theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/symbol_view.h"

// Starts in the beside form, badge left and column right with the row's stretch; resizeEvent may
// switch it to the stacked form.
SettingsSection::SettingsSection(const QString &title, const QString &subtitle, const QString &icon,
    const QColor &color, QWidget *content, QWidget *parent)
    : QFrame(parent)
{
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row = row;
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(Theme::Space::wide);
    row->setAlignment(Qt::AlignTop);

    m_badge = new SymbolView(icon, 25, color, QSize(58, 58));
    m_badge->setBackground(Theme::withAlpha(color, 0.09));
    row->addWidget(m_badge, 0, Qt::AlignTop | Qt::AlignLeft);

    auto *column = new QVBoxLayout;
    m_column = column;
    column->setSpacing(Theme::Space::large);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(Theme::Space::snug);
    m_title = Ui::label(
        title, Theme::rounded(Theme::TextSize::sectionTitle, QFont::Bold), Theme::ink(), true);
    m_subtitle
        = Ui::label(subtitle, Theme::font(Theme::TextSize::control), Theme::secondary(), true);
    heading->addWidget(m_title);
    heading->addWidget(m_subtitle);
    column->addLayout(heading);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    // Without content the layout stays empty for callers to fill through contentLayout();
    // left-aligned content keeps its own width.
    if (content)
        m_content->addWidget(content, 0, Qt::AlignLeft);
    column->addLayout(m_content);
    row->addLayout(column, 1);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(title);
    new CardShadow(this,
        { .color = Theme::withAlpha(Theme::brown(), 0.025),
            .blur = 10,
            .offset = 4,
            .radius = Theme::Radius::section });
}

// The column's minimum plus the stacked margins: a column of 300 gives 336, so a page that narrow
// can still shrink the card into its stacked form.
QSize SettingsSection::minimumSizeHint() const
{
    // Stacked: the badge's row must not keep a narrow page from choosing this form.
    return { m_column->minimumSize().width() + 2 * kNarrowMargin,
        QFrame::minimumSizeHint().height() };
}

bool SettingsSection::stacked() const
{
    return m_row->direction() == QBoxLayout::TopToBottom;
}

void SettingsSection::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The badge beside the heading while the controls keep a comfortable width, else
    // above it with narrower margins.
    const int besideMinimum = 2 * kMargin + m_badge->width() + 24
        + std::max(m_column->minimumSize().width(), kLeastColumn);
    // E.g. a column minimum of 280 and the 58 px badge: 48 + 58 + 24 + 330 = 460, so a width of
    // 450 stacks and 470 goes beside.
    const bool stack = width() < besideMinimum;
    // Nothing is changed while the form already matches the width, so the layout is touched only
    // when it flips.
    if (stack == stacked())
        return;
    const int margin = stack ? kNarrowMargin : kMargin;
    m_row->setDirection(stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_row->setContentsMargins(margin, margin, margin, margin);
    m_row->setSpacing(stack ? Theme::Space::medium : Theme::Space::wide);
}

QString SettingsSection::icon() const
{
    return m_badge->symbol();
}

void SettingsSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px outline on pixel rows, so it is drawn sharp and stays
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::withAlpha(Theme::ink(), 0.035), 1));
    painter.setBrush(Theme::surface());
    painter.drawRoundedRect(box, Theme::Radius::section, Theme::Radius::section);
}
