#include "reminders/reminders_dashboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "app/store.h"
#include "mainwindow/card.h"
#include "mainwindow/labels.h"
#include "mainwindow/menu_button.h"
#include "mainwindow/shape_button.h"
#include "mainwindow/switch_control.h"
#include "mainwindow/symbol_view.h"
#include "mainwindow/symbols.h"
#include "mainwindow/theme.h"
#include "model/spoken_text.h"
#include "reminders/reminders_rules.h"
#include "reminders/reminders_widgets.h"

namespace
{

QFont titleFont()
{
    return Theme::rounded(18, QFont::Bold);
}

QString categoryBadgeStyle(const QColor &color)
{
    const QColor fill = Theme::withAlpha(color, 0.09);
    return QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border-radius: "
                          "8px; padding: 3px 8px; }")
        .arg(color.name())
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue())
        .arg(fill.alphaF());
}

// Qt 6.4's list comparison hands a null pointer to memcmp for empty lists.
bool sameIds(const QList<QUuid> &a, const QList<QUuid> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

// One reminder: icon, title with category badge, subtitle and schedule (a button that
// opens the editor), the on/off switch and the options menu. Updated in place.
class ReminderRow : public RoundedPanel
{
public:
    ReminderRow(RemindersDashboard &page, const Reminder &reminder, QWidget *parent)
        : RoundedPanel(Theme::withAlpha(Qt::white, 0.55), 18, parent)
        , m_page(page)
    {
        setBorder(Theme::withAlpha(Theme::ink(), 0.03));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(16);

        m_icon = new SymbolView(QStringLiteral("bell"), 27, Theme::accent(), QSize(60, 62));
        row->addWidget(m_icon);

        m_text = new AreaButton;
        m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(5);
        auto *titleLine = new QHBoxLayout;
        titleLine->setSpacing(8);
        m_title = Ui::label(QString(), Theme::rounded(16, QFont::Bold), Theme::ink());
        m_badge = Ui::label(QString(), Theme::font(10, QFont::Medium), Theme::ink());
        titleLine->addWidget(m_title);
        titleLine->addWidget(m_badge);
        titleLine->addStretch(1);
        column->addLayout(titleLine);
        m_detail = new ElidedLabel;
        m_detail->setFont(Theme::font(13));
        column->addWidget(m_detail);
        auto *scheduleLine = new QHBoxLayout;
        scheduleLine->setSpacing(5);
        scheduleLine->addWidget(new SymbolView(QStringLiteral("clock"), 12, Theme::secondary()));
        m_schedule = Ui::label(QString(), Theme::font(12), Theme::secondary());
        scheduleLine->addWidget(m_schedule);
        scheduleLine->addStretch(1);
        column->addLayout(scheduleLine);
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
        m_options->setFont(Theme::font(24, QFont::DemiBold));
        Theme::setForeground(m_options, Theme::secondary());
        m_options->setFixedSize(20, 32);
        QMenu *menu = m_options->menu();
        menu->addAction(Symbols::icon(QStringLiteral("play.circle"), Theme::ink()),
            QStringLiteral("Preview"), this, [this] { m_page.preview(m_reminder); });
        menu->addAction(Symbols::icon(QStringLiteral("pencil"), Theme::ink()),
            QStringLiteral("Edit reminder"), this, [this] { m_page.edit(m_reminder); });
        menu->addAction(Symbols::icon(QStringLiteral("trash"), Theme::red()),
            QStringLiteral("Delete reminder"), this, [this] { m_page.requestDelete(m_reminder); });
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
        Ui::setText(m_title, reminder.title);
        if (reminder.category) {
            const QColor color = RemindersRules::categoryColor(*reminder.category);
            Ui::setText(m_badge, title(*reminder.category));
            const QString style = categoryBadgeStyle(color);
            if (m_badge->styleSheet() != style)
                m_badge->setStyleSheet(style);
        }
        m_badge->setVisible(reminder.category.has_value());
        m_detail->setText(look.detail);
        Ui::setText(m_schedule, schedule);
        m_switch->setChecked(enabled);
        m_text->setAccessibleName(QStringLiteral("Edit ") + reminder.title);
        m_switch->setAccessibleName(QStringLiteral("Enable ") + reminder.title);
        m_options->setAccessibleName(QStringLiteral("Options for ") + reminder.title);
    }

    SwitchControl *toggle() const { return m_switch; }
    MenuButton *options() const { return m_options; }

private:
    RemindersDashboard &m_page;
    Reminder m_reminder;
    SymbolView *m_icon;
    QColor m_iconFill;
    AreaButton *m_text;
    QLabel *m_title;
    QLabel *m_badge;
    ElidedLabel *m_detail;
    QLabel *m_schedule;
    SwitchControl *m_switch;
    MenuButton *m_options;
};

// One of the two groups: a header that opens and closes it, then its rows or, when it
// has none, the empty state.
class ReminderGroupView : public RoundedPanel
{
public:
    ReminderGroupView(RemindersDashboard &page, const QString &title, const QString &subtitle,
        const QString &badge, const QString &symbol, QWidget *parent = nullptr)
        : RoundedPanel(Theme::surface(), 22, parent)
        , m_page(page)
        , m_title(title)
        , m_builtIn(badge == QLatin1String("Built-in"))
    {
        setObjectName(title);
        setBorder(Theme::withAlpha(Theme::ink(), 0.035));
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(16, 16, 16, 16);
        stack->setSpacing(12);

        m_header = new AreaButton;
        auto *header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 0, 0);
        header->setSpacing(12);
        auto *icon = new SymbolView(symbol, 22, Theme::accent(), QSize(44, 44));
        icon->setBackground(Theme::withAlpha(Theme::softGreen(), 0.6));
        header->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(5);
        auto *titleLine = new QHBoxLayout;
        titleLine->addWidget(Ui::label(title, Theme::rounded(19, QFont::Bold), Theme::ink()));
        auto *badgeLabel = Ui::label(badge, Theme::caption(), Theme::ink());
        const QColor fill = m_builtIn ? Theme::withAlpha(Theme::yellow(), 0.22)
                                      : Theme::withAlpha(Theme::purple(), 0.1);
        badgeLabel->setStyleSheet(
            QStringLiteral("QLabel { background: rgba(%1, %2, %3, %4); border-radius: 9px; "
                           "padding: 4px 10px; }")
                .arg(fill.red())
                .arg(fill.green())
                .arg(fill.blue())
                .arg(fill.alphaF()));
        titleLine->addWidget(badgeLabel);
        titleLine->addStretch(1);
        texts->addLayout(titleLine);
        texts->addWidget(Ui::label(subtitle, Theme::font(12), Theme::secondary()));
        header->addLayout(texts);
        header->addStretch(1);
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

        m_rows = new QVBoxLayout;
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(12);
        stack->addLayout(m_rows);

        m_empty = new QWidget;
        auto *empty = new QVBoxLayout(m_empty);
        empty->setContentsMargins(22, 22, 22, 22);
        empty->setSpacing(8);
        empty->setAlignment(Qt::AlignHCenter);
        auto *emptyText = Ui::label(QStringLiteral("A little space for your own rhythm."),
            Theme::callout(), Theme::secondary());
        emptyText->setAlignment(Qt::AlignCenter);
        empty->addWidget(emptyText);
        auto *add = new ShapeButton(QStringLiteral("Add your first reminder"));
        add->setFont(Theme::callout());
        add->setLook({ Theme::accent() });
        add->setPadding(4, 2);
        empty->addWidget(add, 0, Qt::AlignHCenter);
        QObject::connect(add, &QAbstractButton::clicked, this,
            [this] { m_page.newReminder(QStringLiteral("bell"), std::nullopt); });
        stack->addWidget(m_empty);
        applyExpanded();
    }

    bool expanded() const { return m_expanded; }
    AreaButton *header() const { return m_header; }
    SymbolView *chevron() const { return m_chevron; }
    QLabel *count() const { return m_count; }
    QWidget *emptyState() const { return m_empty; }
    const QList<ReminderRow *> &rows() const { return m_rowWidgets; }

    // Shows `items`; rows are reused while the ids stay the same.
    void setItems(
        const QList<Reminder> &items, const QStringList &schedules, const QList<bool> &enabled)
    {
        QList<QUuid> ids;
        for (const Reminder &r : items)
            ids.append(r.id);
        if (!sameIds(ids, m_ids)) {
            qDeleteAll(m_rowWidgets);
            m_rowWidgets.clear();
            for (const Reminder &r : items) {
                auto *row = new ReminderRow(m_page, r, this);
                m_rows->addWidget(row);
                m_rowWidgets.append(row);
            }
            m_ids = ids;
        }
        for (qsizetype i = 0; i < items.size(); ++i)
            m_rowWidgets[i]->setReminder(items[i], schedules[i], enabled[i]);
        Ui::setText(m_count, RemindersRules::groupCountText(items.size(), m_builtIn));
        applyExpanded();
    }

private:
    void applyExpanded()
    {
        for (ReminderRow *row : m_rowWidgets)
            row->setVisible(m_expanded);
        m_empty->setVisible(m_expanded && m_ids.isEmpty());
        m_chevron->setSymbol(
            m_expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
        m_header->setAccessibleName(RemindersRules::groupToggleLabel(m_title, m_expanded));
    }

    RemindersDashboard &m_page;
    QString m_title;
    bool m_builtIn;
    bool m_expanded = true;
    AreaButton *m_header;
    QLabel *m_count;
    SymbolView *m_chevron;
    QVBoxLayout *m_rows;
    QWidget *m_empty;
    QList<QUuid> m_ids;
    QList<ReminderRow *> m_rowWidgets;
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
        line->setSpacing(12);
        line->setAlignment(Qt::AlignTop);
        auto *dotHolder = new QVBoxLayout;
        dotHolder->setContentsMargins(0, 4, 0, 0);
        m_dot = new Dot(Theme::accent(), 8);
        dotHolder->addWidget(m_dot);
        dotHolder->addStretch(1);
        line->addLayout(dotHolder);
        m_time = Ui::label(QString(), Theme::font(12), Theme::secondary());
        m_time->setFixedWidth(62);
        line->addWidget(m_time, 0, Qt::AlignTop);
        m_title = Ui::label(QString(), Theme::font(12, QFont::Medium), Theme::ink(), true);
        m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(m_title, 1, Qt::AlignTop);
        setContentLayout(line);
    }

    void setReminder(const Reminder &reminder, const QString &time)
    {
        m_reminder = reminder;
        m_dot->setColor(RemindersRules::presentation(reminder).color);
        Ui::setText(m_time, time);
        Ui::setText(m_title, reminder.title);
        setAccessibleName(reminder.title);
    }
    const Reminder &reminder() const { return m_reminder; }

private:
    Reminder m_reminder;
    Dot *m_dot;
    QLabel *m_time;
    QLabel *m_title;
};

RemindersDashboard::RemindersDashboard(
    Store &store, Callback onEdit, Callback onDelete, QWidget *parent)
    : PageView(parent)
    , m_store(store)
    , m_onEdit(std::move(onEdit))
    , m_onDelete(std::move(onDelete))
{
    build();
    refresh();
    connect(&m_store, &Store::dataChanged, this, &RemindersDashboard::refresh);
    connect(&m_store, &Store::nowChanged, this, &RemindersDashboard::refresh);
}

void RemindersDashboard::edit(const Reminder &reminder)
{
    if (m_onEdit)
        m_onEdit(reminder);
}

void RemindersDashboard::requestDelete(const Reminder &reminder)
{
    if (m_onDelete)
        m_onDelete(reminder);
}

void RemindersDashboard::newReminder(
    const QString &symbol, std::optional<ReminderCategory> category)
{
    edit(RemindersRules::newReminder(symbol, category, m_store.now()));
}

void RemindersDashboard::preview(const Reminder &reminder)
{
    const QString response = SpokenText::response(reminder, m_store.language());
    m_store.deliver(RemindersRules::previewMoment(reminder, response, m_store.now()), true, true);
}

void RemindersDashboard::setEnabled(const QUuid &id, bool enabled)
{
    SavedState data = m_store.data();
    if (!RemindersRules::setEnabled(data, id, enabled, m_store.now(), m_store.calendar())) {
        refresh(); // the row was stale: show the switch as it really is
        return;
    }
    m_store.change([&](SavedState &document) {
        RemindersRules::setEnabled(document, id, enabled, m_store.now(), m_store.calendar());
    });
}

void RemindersDashboard::setFilter(int filter)
{
    m_ui.filter = filter;
    refresh();
}

void RemindersDashboard::build()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(16);

    auto *headerRow = new QHBoxLayout;
    headerRow->addStretch(1);
    auto *add = new ShapeButton(QStringLiteral("New reminder"));
    add->setObjectName(QStringLiteral("newReminder"));
    add->setSymbol(QStringLiteral("plus"));
    add->setFont(Theme::font(13, QFont::DemiBold));
    add->setLook({ Qt::white, Theme::accent(), Qt::transparent, 1, 12 });
    add->setPadding(12, 6);
    connect(add, &QAbstractButton::clicked, this,
        [this] { newReminder(QStringLiteral("bell"), std::nullopt); });
    headerRow->addWidget(add);
    page->addLayout(headerRow);

    auto *filterBar = new RoundedPanel(Theme::surface(), 18);
    auto *tabs = new QHBoxLayout(filterBar);
    tabs->setContentsMargins(10, 10, 10, 10);
    tabs->setSpacing(12);
    for (int index = 0; index < 3; ++index) {
        auto *tab = new ShapeButton(QString());
        tab->setFont(Theme::font(13, QFont::DemiBold));
        tab->setPadding(20, 12);
        connect(tab, &QAbstractButton::clicked, this, [this, index] { setFilter(index); });
        tabs->addWidget(tab);
        m_tabs.append(tab);
    }
    tabs->addStretch(1);
    page->addWidget(filterBar);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(20);
    auto *left = new QVBoxLayout;
    left->setSpacing(16);
    m_defaultGroup = new ReminderGroupView(*this, QStringLiteral("Default reminders"),
        QStringLiteral("Curated by Kelvo to help you stay balanced."), QStringLiteral("Built-in"),
        QStringLiteral("checkmark.seal.fill"));
    m_customGroup = new ReminderGroupView(*this, QStringLiteral("My reminders"),
        QStringLiteral("Add your own reminders and make them yours."), QStringLiteral("Custom"),
        QStringLiteral("person.fill"));
    left->addWidget(m_defaultGroup);
    left->addWidget(m_customGroup);
    left->addStretch(1);
    columns->addLayout(left, 1);

    auto *rightHolder = new QWidget;
    rightHolder->setFixedWidth(340);
    auto *right = new QVBoxLayout(rightHolder);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(16);
    right->addWidget(buildSummary());
    right->addWidget(buildQuickAdd());
    right->addWidget(buildUpcoming());
    right->addWidget(buildEncouragement());
    right->addStretch(1);
    columns->addWidget(rightHolder, 0, Qt::AlignTop);
    page->addLayout(columns, 1);
}

QWidget *RemindersDashboard::buildSummary()
{
    auto *card = new Card;
    card->setObjectName(QStringLiteral("summary"));
    auto *stack = card->contentLayout();
    stack->setSpacing(20);
    auto *header = new QHBoxLayout;
    header->addWidget(Ui::label(QStringLiteral("Today\u2019s summary"), titleFont(), Theme::ink()));
    header->addStretch(1);
    m_date = Ui::label(QString(), Theme::caption(), Theme::secondary());
    header->addWidget(m_date);
    stack->addLayout(header);

    auto *body = new QHBoxLayout;
    body->setSpacing(20);
    m_ring = new SummaryRing;
    auto *centre = new QVBoxLayout(m_ring);
    centre->setAlignment(Qt::AlignCenter);
    centre->setSpacing(1);
    m_ringCount = Ui::label(QString(), Theme::font(27, QFont::Bold), Theme::ink());
    m_ringCount->setAlignment(Qt::AlignCenter);
    centre->addWidget(m_ringCount);
    auto *done = Ui::label(QStringLiteral("done"), Theme::caption(), Theme::ink());
    done->setAlignment(Qt::AlignCenter);
    centre->addWidget(done);
    body->addWidget(m_ring);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(18);
    auto summaryLine = [&](const QString &title, const QColor &color) {
        auto *line = new QHBoxLayout;
        line->setSpacing(7);
        line->addWidget(new Dot(color, 9));
        line->addWidget(Ui::label(title, Theme::font(12), Theme::ink()));
        line->addStretch(1);
        line->addSpacing(2);
        auto *value = Ui::label(QString(), Theme::font(12, QFont::DemiBold), Theme::ink());
        line->addWidget(value);
        lines->addLayout(line);
        return value;
    };
    m_completed = summaryLine(QStringLiteral("Completed"), Theme::green());
    m_pending = summaryLine(QStringLiteral("Pending"), Theme::gray());
    m_streak = summaryLine(QStringLiteral("Streak"), Theme::orange());
    body->addLayout(lines, 1);
    stack->addLayout(body);
    return card;
}

QWidget *RemindersDashboard::buildQuickAdd()
{
    auto *card = new Card;
    auto *stack = card->contentLayout();
    stack->setSpacing(16);
    auto *header = new QHBoxLayout;
    header->addWidget(Ui::label(QStringLiteral("Quick add"), titleFont(), Theme::ink()));
    header->addStretch(1);
    auto *plus = new ShapeButton(QString());
    plus->setObjectName(QStringLiteral("quickAddPlus"));
    plus->setSymbol(QStringLiteral("plus.circle"));
    plus->setFont(Theme::font(20));
    plus->setLook({ Theme::accent() });
    plus->setPadding(2, 0);
    plus->setAccessibleName(QStringLiteral("Quick add reminder"));
    connect(plus, &QAbstractButton::clicked, this,
        [this] { newReminder(QStringLiteral("bell"), std::nullopt); });
    header->addWidget(plus);
    stack->addLayout(header);

    struct Quick {
        QString title;
        QString symbol;
        QColor color;
    };
    const QList<Quick> quick {
        { QStringLiteral("Custom"), QStringLiteral("square.and.pencil"), Theme::accent() },
        { QStringLiteral("Work"), QStringLiteral("briefcase.fill"), Theme::blue() },
        { QStringLiteral("Personal"), QStringLiteral("person"), Theme::purple() },
        { QStringLiteral("Health"), QStringLiteral("heart.fill"), Theme::orange() },
    };
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (const Quick &q : quick) {
        auto *button = new QuickButton(q.title, q.symbol, q.color);
        // "custom" names no category, so that tile's reminder has none.
        const auto category = ReminderCategories::fromRawValue(q.title.toLower());
        const QString symbol = q.symbol;
        connect(button, &QAbstractButton::clicked, this,
            [this, symbol, category] { newReminder(symbol, category); });
        buttons->addWidget(button, 1);
    }
    stack->addLayout(buttons);
    return card;
}

QWidget *RemindersDashboard::buildUpcoming()
{
    auto *card = new Card;
    auto *stack = card->contentLayout();
    stack->setSpacing(16);
    auto *header = new QHBoxLayout;
    header->addWidget(Ui::label(QStringLiteral("Upcoming today"), titleFont(), Theme::ink()));
    header->addStretch(1);
    m_viewAll = new ShapeButton(QString());
    m_viewAll->setFont(Theme::caption());
    m_viewAll->setLook({ Theme::accent() });
    m_viewAll->setPadding(2, 2);
    connect(m_viewAll, &QAbstractButton::clicked, this, [this] {
        m_ui.showAllUpcoming = !m_ui.showAllUpcoming;
        refresh();
    });
    header->addWidget(m_viewAll);
    stack->addLayout(header);
    m_upcomingEmpty = Ui::label(QStringLiteral("A little breathing room. No more reminders today."),
        Theme::callout(), Theme::secondary(), true);
    stack->addWidget(m_upcomingEmpty);
    m_upcomingList = new QVBoxLayout;
    m_upcomingList->setSpacing(16);
    stack->addLayout(m_upcomingList);
    return card;
}

QWidget *RemindersDashboard::buildEncouragement()
{
    auto *banner = new RoundedPanel(Theme::withAlpha(Theme::softGreen(), 0.5), 22);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(22, 22, 22, 22);
    row->setSpacing(16);
    auto *bulb = new SymbolView(QStringLiteral("lightbulb"), 30, Theme::accent(), QSize(54, 54));
    bulb->setBackground(Theme::withAlpha(Theme::accent(), 0.06));
    row->addWidget(bulb);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(Ui::label(QStringLiteral("Small reminders.\nA better you."),
        Theme::font(16, QFont::Bold), Theme::ink()));
    texts->addWidget(Ui::label(QStringLiteral("It\u2019s the little nudges that add up."),
        Theme::font(12), Theme::accent(), true));
    row->addLayout(texts, 1);
    return banner;
}

void RemindersDashboard::refresh()
{
    const SavedState &data = m_store.data();
    const Instant now = m_store.now();
    const Calendar &calendar = m_store.calendar();
    const QLocale locale;

    const QList<Reminder> defaults = RemindersRules::defaults(data);
    const QList<Reminder> custom = RemindersRules::custom(data);
    const QStringList titles { QStringLiteral("All reminders"),
        QStringLiteral("Default (%1)").arg(defaults.size()),
        QStringLiteral("My reminders (%1)").arg(custom.size()) };
    for (int i = 0; i < m_tabs.size(); ++i) {
        ShapeButton *tab = m_tabs[i];
        const bool selected = m_ui.filter == i;
        if (tab->text() != titles[i]) {
            tab->setText(titles[i]);
            tab->updateGeometry();
        }
        tab->setAccessibleName(titles[i]);
        tab->setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
        tab->setLook({ selected ? Theme::accent() : Theme::secondary(),
            selected ? Theme::withAlpha(Theme::softGreen(), 0.65) : QColor(Qt::transparent),
            Qt::transparent, 1, 12 });
    }

    auto fill = [&](ReminderGroupView *group, const QList<Reminder> &items) {
        QStringList schedules;
        QList<bool> enabled;
        for (const Reminder &r : items) {
            schedules.append(RemindersRules::scheduleText(r, now, calendar, locale));
            enabled.append(r.enabled);
        }
        group->setItems(items, schedules, enabled);
    };
    fill(m_defaultGroup, defaults);
    fill(m_customGroup, custom);
    m_defaultGroup->setVisible(m_ui.filter != 2);
    m_customGroup->setVisible(m_ui.filter != 1);

    const QList<Moment> visits = RemindersRules::visits(data, now, calendar);
    const int completed = RemindersRules::completed(visits);
    m_ring->setFraction(RemindersRules::completionFraction(completed, visits.size()));
    Ui::setText(m_ringCount, QStringLiteral("%1/%2").arg(completed).arg(visits.size()));
    Ui::setText(m_date, RemindersRules::dayAndMonth(now, calendar, locale));
    Ui::setText(m_completed, QString::number(completed));
    Ui::setText(m_pending, QString::number(visits.size() - completed));
    Ui::setText(m_streak,
        QString::number(RemindersRules::streak(data, now, calendar)) + QStringLiteral(" days"));

    refreshUpcoming();
}

void RemindersDashboard::refreshUpcoming()
{
    const Calendar &calendar = m_store.calendar();
    const QList<Reminder> upcoming
        = RemindersRules::upcoming(m_store.data(), m_store.now(), calendar);
    const QList<Reminder> shown = RemindersRules::shownUpcoming(upcoming, m_ui.showAllUpcoming);
    const QString label
        = m_ui.showAllUpcoming ? QStringLiteral("Show less") : QStringLiteral("View all \u2192");
    if (m_viewAll->text() != label) {
        m_viewAll->setText(label);
        m_viewAll->updateGeometry();
    }
    m_upcomingEmpty->setVisible(upcoming.isEmpty());

    QList<QUuid> ids;
    for (const Reminder &r : shown)
        ids.append(r.id);
    if (!sameIds(ids, m_upcomingIds)) {
        qDeleteAll(m_upcomingEntries);
        m_upcomingEntries.clear();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            auto *entry = new UpcomingEntry;
            connect(
                entry, &QAbstractButton::clicked, this, [this, entry] { edit(entry->reminder()); });
            m_upcomingList->addWidget(entry);
            m_upcomingEntries.append(entry);
        }
        m_upcomingIds = ids;
    }
    const QLocale locale;
    for (qsizetype i = 0; i < shown.size(); ++i)
        m_upcomingEntries[i]->setReminder(
            shown[i], RemindersRules::shortTime(shown[i].nextFire, calendar, locale));
}
