// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of the Reminders page: one reminder, the two collapsible groups and the lines
// of the Upcoming card. Each is updated in place from the page's refresh.

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "app/store/store_view.h"
#include "model/outside_text.h"
#include "model/time/date_text.h"
#include "reminders/reminder_row_list.h"
#include "reminders/reminders_dashboard.h"
#include "reminders/reminders_rules.h"
#include "reminders/reminders_widgets.h"
#include "ui/input/accessible_controls.h"
#include "ui/theme/readable_color.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/area_button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/elided_lines.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/symbol_view.h"
#include "ui/widgets/tinted_frame.h"
#include "ui/window/page_context.h"
#include "ui/window/view_state.h"

namespace ReminderLooks
{

inline QFont titleFont()
{
    return Theme::rounded(Theme::TextSize::number, QFont::Bold);
}

// Qt 6.4's list comparison hands a null pointer to memcmp for empty lists.
inline bool sameIds(const QList<QUuid> &a, const QList<QUuid> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace ReminderLooks

// One reminder: icon, title with category badge, subtitle and schedule (a button that
// opens the editor), the on/off switch and the options menu. Updated in place.
class ReminderRow : public TintedFrame
{
public:
    ReminderRow(RemindersDashboard &page, const Reminder &reminder, QWidget *parent)
        : TintedFrame(Theme::withAlpha(Qt::white, 0.55), 18, parent)
        , m_page(page)
    {
        setStroke(Theme::withAlpha(Theme::ink(), 0.03));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(
            Theme::Space::medium, Theme::Space::medium, Theme::Space::medium, Theme::Space::medium);
        row->setSpacing(Theme::Space::large);

        m_icon = new SymbolView(QStringLiteral("bell"), 27, Theme::accent(), QSize(60, 62));
        row->addWidget(m_icon);

        m_text = new AreaButton;
        m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(Theme::Space::button);
        m_titleLine = new QHBoxLayout;
        m_titleLine->setSpacing(Theme::Space::small);
        m_title = new ElidedLine;
        m_title->setFont(Theme::rounded(Theme::TextSize::figure, QFont::Bold));
        m_title->setColor(Theme::ink());
        m_titleLine->addWidget(m_title);
        m_titleLine->addStretch(1);
        column->addLayout(m_titleLine);
        m_detail = new ElidedLine;
        m_detail->setFont(Theme::body());
        m_detail->setColor(Theme::secondary());
        column->addWidget(m_detail);
        m_schedule = new SymbolLine(QStringLiteral("clock"), 12, Theme::secondary());
        m_schedule->setFont(Theme::callout());
        column->addWidget(m_schedule);
        m_text->setContentLayout(column);
        row->addWidget(m_text, 1);
        QObject::connect(
            m_text, &QAbstractButton::clicked, this, [this] { m_page.edit(m_reminder); });

        m_switch = new SwitchControl;
        m_switch->setFixedSize(32, 19); // the small control size
        row->addWidget(m_switch);
        // Only a click writes: showing the stored value never does.
        QObject::connect(m_switch, &QAbstractButton::clicked, this,
            [this](bool on) { m_page.setEnabled(m_reminder.id, on); });

        m_options = new MenuButton(QStringLiteral("\u22EE"));
        constexpr int kOptionsGlyphSize = 24;
        m_options->setFont(Theme::font(kOptionsGlyphSize, QFont::DemiBold));
        Theme::setForeground(m_options, Theme::secondary());
        m_options->setFixedSize(20, 32);
        // Built when first opened: a thousand rows need no thousand menus.
        m_options->setMenuBuilder([this](QMenu *menu) {
            menu->addAction(Symbols::icon(QStringLiteral("play.circle"), Theme::ink()),
                QStringLiteral("Preview"), this, [this] { m_page.preview(m_reminder); });
            menu->addAction(Symbols::icon(QStringLiteral("pencil"), Theme::ink()),
                QStringLiteral("Edit reminder"), this, [this] { m_page.edit(m_reminder); });
            menu->addAction(Symbols::icon(QStringLiteral("trash"), Theme::red()),
                QStringLiteral("Delete reminder"), this,
                [this] { m_page.requestDelete(m_reminder); });
        });
        row->addWidget(m_options);

        setReminder(reminder, QString(), false);
    }

    void setReminder(const Reminder &reminder, const QString &schedule, bool enabled)
    {
        m_reminder = reminder;
        const RemindersRules::Presentation look = RemindersRules::presentation(reminder);
        m_icon->setSymbol(look.symbol);
        m_icon->setColor(look.color);
        if (m_iconFill != look.color) { // a repaint only when the look changes
            m_iconFill = look.color;
            m_icon->setBackground(Theme::withAlpha(look.color, 0.09), 17);
        }
        m_title->setText(reminder.title);
        if (reminder.category) {
            // Made for the first category only: most rows never show one.
            if (!m_badge) {
                constexpr int kCategoryPaddingY = 3;
                constexpr qreal kCategoryRadius = 8;
                m_badge = new BadgeLabel(Theme::font(Theme::TextSize::footnote, QFont::Medium),
                    QMargins(Theme::Space::small, kCategoryPaddingY, Theme::Space::small,
                        kCategoryPaddingY),
                    kCategoryRadius);
                m_titleLine->insertWidget(1, m_badge);
            }
            const QColor color = RemindersRules::categoryColor(*reminder.category);
            Ui::setText(m_badge, title(*reminder.category));
            // The tag's text in a shade of the category's colour that reads on its tint.
            const QColor tint = Theme::withAlpha(color, 0.09);
            m_badge->setColors(
                Theme::readableOn(color, Theme::over(tint, Theme::surface()), Theme::kTextAsDrawn),
                tint);
        }
        if (m_badge)
            m_badge->setVisible(reminder.category.has_value());
        m_detail->setText(look.detail);
        m_schedule->setText(schedule);
        m_switch->setChecked(enabled);
        // A word and the title the row shows, which voice control finds it by; a title of
        // nothing visible (spaces, zero-width characters) names no reminder, so the row
        // says what it is.
        QString title = OutsideText::title(reminder.title);
        if (title.isEmpty())
            title = QStringLiteral("reminder");
        m_text->setAccessibleName(QStringLiteral("Edit ") + title);
        m_switch->setAccessibleName(QStringLiteral("Enable ") + title);
        m_options->setAccessibleName(QStringLiteral("Options for ") + title);
    }

    // The controls Tab stops on, in the order they show.
    QList<QWidget *> tabStops() const { return { m_text, m_switch, m_options }; }

private:
    RemindersDashboard &m_page;
    Reminder m_reminder;
    SymbolView *m_icon;
    QColor m_iconFill;
    AreaButton *m_text;
    QHBoxLayout *m_titleLine;
    ElidedLine *m_title;
    BadgeLabel *m_badge = nullptr;
    ElidedLine *m_detail;
    SymbolLine *m_schedule;
    SwitchControl *m_switch;
    MenuButton *m_options;
};

// One of the two groups: a header that opens and closes it, then its rows or, when it
// has none, the empty state.
class ReminderGroupView : public TintedFrame
{
public:
    ReminderGroupView(RemindersDashboard &page, const QString &title, const QString &subtitle,
        const QString &badge, const QString &symbol, QWidget *parent = nullptr)
        : TintedFrame(Theme::surface(), 22, parent)
        , m_page(page)
        , m_title(title)
        , m_builtIn(badge == QLatin1String("Built-in"))
    {
        setObjectName(title);
        setStroke(Theme::withAlpha(Theme::ink(), 0.035));
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(
            Theme::Space::large, Theme::Space::large, Theme::Space::large, Theme::Space::large);
        stack->setSpacing(Theme::Space::medium);

        m_header = new AreaButton;
        // Named by what a press does and the title it shows (applyExpanded); whether the
        // group is open is also its expanded state.
        AccessibleControls::setDisclosure(m_header);
        // As tall as its wrapped lines: a button's fixed height would hold it to one.
        m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        auto *header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 0, 0);
        header->setSpacing(Theme::Space::medium);
        auto *icon = new SymbolView(symbol, 22, Theme::accent(), QSize(44, 44));
        icon->setBackground(Theme::withAlpha(Theme::softGreen(), 0.6));
        header->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(Theme::Space::button);
        auto *titleLine = new QHBoxLayout;
        // Both lines wrap on a narrow page rather than lose their end or run under the
        // count.
        m_heading = Ui::label(
            title, Theme::rounded(Theme::TextSize::art, QFont::Bold), Theme::ink(), true);
        titleLine->addWidget(m_heading);
        constexpr qreal kCountBadgeRadius = 9;
        auto *badgeLabel = new BadgeLabel(Theme::caption(),
            QMargins(Theme::Space::compact, Theme::Space::tiny, Theme::Space::compact,
                Theme::Space::tiny),
            kCountBadgeRadius);
        badgeLabel->setText(badge);
        badgeLabel->setColors(Theme::ink(),
            m_builtIn ? Theme::withAlpha(Theme::yellow(), 0.22)
                      : Theme::withAlpha(Theme::purple(), 0.1));
        titleLine->addWidget(badgeLabel, 0, Qt::AlignTop);
        titleLine->addStretch(1);
        texts->addLayout(titleLine);
        m_subtitle = Ui::label(subtitle, Theme::callout(), Theme::secondary(), true);
        texts->addWidget(m_subtitle);
        header->addLayout(texts, 1);
        m_count = Ui::label(QString(), Theme::caption(), Theme::secondary());
        header->addWidget(m_count);
        m_chevron
            = new SymbolView(QStringLiteral("chevron.up"), 10, Theme::secondary(), QSize(14, 14));
        header->addWidget(m_chevron);
        m_header->setContentLayout(header);
        stack->addWidget(m_header);
        QObject::connect(m_header, &QAbstractButton::clicked, this, [this] {
            m_expanded = !m_expanded;
            applyExpanded();
        });

        m_list = new ReminderRowList(page, m_header);
        stack->addWidget(m_list);

        m_empty = new QWidget;
        auto *empty = new QVBoxLayout(m_empty);
        empty->setContentsMargins(Theme::Space::cardInset, Theme::Space::cardInset,
            Theme::Space::cardInset, Theme::Space::cardInset);
        empty->setSpacing(Theme::Space::small);
        empty->setAlignment(Qt::AlignHCenter);
        auto *emptyText = Ui::label(QStringLiteral("A little space for your own rhythm."),
            Theme::callout(), Theme::secondary());
        emptyText->setAlignment(Qt::AlignCenter);
        empty->addWidget(emptyText);
        auto *add = new ShapeButton(QStringLiteral("Add your first reminder"));
        add->setFont(Theme::callout());
        add->setLook({ .foreground = Theme::accent() });
        add->setPadding(Theme::Space::tiny, Theme::Space::hairline);
        empty->addWidget(add, 0, Qt::AlignHCenter);
        QObject::connect(add, &QAbstractButton::clicked, this,
            [this] { m_page.newReminder(QStringLiteral("bell"), std::nullopt); });
        stack->addWidget(m_empty);
        applyExpanded();
    }

    // Shows the reminders of `all` at `shown`; the rows built keep their places and are
    // updated in place.
    void setItems(
        const QList<Reminder> &all, QList<qsizetype> shown, ReminderRowList::Schedule schedule)
    {
        m_list->setItems(all, std::move(shown), std::move(schedule));
        Ui::setText(m_count, RemindersRules::groupCountText(m_list->count(), m_builtIn));
        applyExpanded();
    }

private:
    void applyExpanded()
    {
        m_list->setVisible(m_expanded && m_list->count() > 0);
        m_empty->setVisible(m_expanded && m_list->count() == 0);
        m_chevron->setSymbol(
            m_expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
        AccessibleControls::setExpanded(m_header, m_expanded);
        m_header->setAccessibleName(
            (m_expanded ? QStringLiteral("Collapse ") : QStringLiteral("Expand ")) + m_title);
    }

    RemindersDashboard &m_page;
    QString m_title;
    bool m_builtIn;
    bool m_expanded = true;
    AreaButton *m_header;
    QLabel *m_heading;
    QLabel *m_subtitle;
    QLabel *m_count;
    SymbolView *m_chevron;
    ReminderRowList *m_list;
    QWidget *m_empty;
};

// One line of the Upcoming card: a dot in the reminder's colour, its time and title.
class UpcomingEntry : public AreaButton
{
public:
    explicit UpcomingEntry(QWidget *parent = nullptr)
        : AreaButton(parent)
    {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Theme::Space::medium);
        line->setAlignment(Qt::AlignTop);
        auto *dotHolder = new QVBoxLayout;
        dotHolder->setContentsMargins(0, Theme::Space::tiny, 0, 0);
        m_dot = new Dot(Theme::accent(), 8);
        dotHolder->addWidget(m_dot);
        dotHolder->addStretch(1);
        line->addLayout(dotHolder);
        m_time = Ui::label(QString(), Theme::callout(), Theme::secondary());
        m_time->setFixedWidth(62);
        line->addWidget(m_time, 0, Qt::AlignTop);
        // A title from anywhere: two lines at most, whole in the tooltip.
        m_title = new ElidedLines(2);
        m_title->setFont(Theme::font(Theme::TextSize::callout, QFont::Medium));
        m_title->setColor(Theme::ink());
        line->addWidget(m_title, 1, Qt::AlignTop);
        setContentLayout(line);
    }

    void setReminder(const Reminder &reminder, const QString &time)
    {
        m_reminder = reminder;
        m_dot->setColor(RemindersRules::presentation(reminder).color);
        Ui::setText(m_time, time);
        m_title->setText(reminder.title);
        const QString title = OutsideText::title(reminder.title);
        setAccessibleName(title.isEmpty() ? QStringLiteral("Reminder") : title);
    }
    const Reminder &reminder() const { return m_reminder; }

private:
    Reminder m_reminder;
    Dot *m_dot;
    QLabel *m_time;
    ElidedLines *m_title;
};
