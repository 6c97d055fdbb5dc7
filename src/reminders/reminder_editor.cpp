// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/reminder_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/store/page_store.h"
#include "model/outside_text.h"
#include "model/reminders/moment_factory.h"
#include "reminders/editor_rules.h"
#include "reminders/reminders_rules.h"
#include "reminders/reminders_widgets.h"
#include "ui/input/accessible_controls.h"
#include "ui/input/mnemonic_text.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/area_button.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/growing_text_edit.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/scrolling.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/symbol_view.h"
#include "ui/widgets/time_field.h"
#include "ui/window/sheet_size.h"
#include "ui/window/window_parts.h"

namespace
{

// Builds the vertical layout each stacked form section uses: no outer margins, so the section
// lines up with its neighbours, and the given gap between heading and control.
QVBoxLayout *block(int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Gives a section's layout a plain owning widget, so build() can add it to the form as one item
// and refresh() can show or hide the whole section at once (m_timeRow, m_monthDay, m_days,
// m_intervalRow).
QWidget *wrap(QLayout *layout)
{
    auto *widget = new QWidget;
    widget->setLayout(layout);
    return widget;
}

} // namespace

// `store` and `visits` are held by reference, so both must outlive the editor; the editing state
// is parented to the editor and goes with it.
ReminderEditor::ReminderEditor(const Reminder &reminder, StoreView &store, VisitPreview &visits,
    SaveCallback onSave, QWidget *parent)
    : Sheet(parent, { 28, 24 })
    , m_store(store)
    , m_visits(visits)
    , m_onSave(std::move(onSave))
    , m_state(new EditorState(reminder, this))
{
    setWindowTitle(EditorRules::headerTitle(reminder));
    setWindowModality(Qt::WindowModal);
    setFixedSize(SheetSize::fitting(QSize(kWidth, kHeight), parent));
    // build() must come before refresh(): refresh dereferences every widget pointer, and all of
    // them are null until their build step has run.
    build();
    refresh();
    // Connected after the first refresh, so from here on each change to the state redraws the
    // whole form, including the change that a widget's own handler has just made.
    connect(m_state, &EditorState::changed, this, &ReminderEditor::refresh);
}

ReminderEditor::~ReminderEditor() = default;

// The state's current working copy; the reference shows each later update, so callers should not
// keep values from it across an edit.
const Reminder &ReminderEditor::reminder() const
{
    return m_state->reminder();
}

// The same test refresh() uses to enable "Save reminder", so the button and save() agree.
bool ReminderEditor::invalid() const
{
    return EditorRules::invalid(reminder());
}

void ReminderEditor::save()
{
    // save() is public and bound to the default button, so it checks again; an invalid reminder
    // leaves the sheet open and nothing is handed back.
    if (invalid())
        return;
    const Reminder result = EditorRules::prepareForSave(reminder());
    if (m_onSave)
        m_onSave(result);
    // Cleared before accept(), so a second call (a double click, or Return hit during closing)
    // finds no callback and sends no second result.
    m_onSave = nullptr; // one result per presentation
    // accept() closes the dialog with an Accepted result; Cancel and the close button use reject()
    // instead.
    accept();
}

void ReminderEditor::previewReaction()
{
    const CharacterReaction &reaction = EditorRules::currentReaction(reminder());
    // Builds a one-off moment from the reminder's current reaction and the store's clock; the
    // reminder itself is not changed.
    m_visits.previewVisit(MomentFactory::characterPreview(reaction, m_store.now()));
}

void ReminderEditor::build()
{
    buildHeader();
    // The form scrolls; the header and the buttons stay.
    auto *formWidget = new QWidget;
    auto *form = new QVBoxLayout(formWidget);
    form->setContentsMargins(0, Theme::Space::tiny, Theme::Space::medium, Theme::Space::tiny);
    form->setSpacing(Theme::Space::wide);
    // The list order is the order on screen, top to bottom. Every section is added, even those
    // that refresh() hides for the current repeat kind.
    for (QWidget *part : { buildName(), buildCategory(), buildEnabled(), buildRepeat(), buildTime(),
             buildMonthDay(), buildDays(), buildInterval(), buildMessage(), buildReaction() })
        form->addWidget(part);
    m_note = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
    form->addWidget(m_note);
    // The stretch keeps short forms pinned to the top of the scroll area rather than spread out.
    form->addStretch(1);
    // Stretch factor 1 gives the scroll area all the height left between the header and the
    // footer.
    column()->addWidget(Scrolling::area(formWidget, Qt::ScrollBarAlwaysOn), 1);
    column()->addLayout(buildFooter());
    // The name first; the close button is reachable by Tab but never takes focus first.
    m_name->setFocus();
}

void ReminderEditor::buildHeader()
{
    constexpr int kHeaderTitleSize = 25;
    m_header = Ui::label(QString(), Theme::rounded(kHeaderTitleSize, QFont::Bold), Theme::ink());
    QHBoxLayout *header = addHeader(m_header, QStringLiteral("bubble.left"), 25);
    auto *close = new ShapeButton(QString());
    close->setSymbol(QStringLiteral("xmark.circle.fill"));
    constexpr int kCloseSymbolSize = 20;
    close->setFont(Theme::font(kCloseSymbolSize));
    close->setLook({ .foreground = Theme::secondary() });
    close->setPadding(0, 0);
    close->setAccessibleName(QStringLiteral("Close reminder editor"));
    close->setFocusPolicy(Qt::TabFocus);
    // The close button rejects, just like Cancel, so nothing reaches the save callback.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
}

QWidget *ReminderEditor::buildName()
{
    auto *name = block(10);
    name->addWidget(FormField::heading(QStringLiteral("Name")));
    m_name = new QLineEdit;
    m_name->setPlaceholderText(QStringLiteral("Give it a name"));
    m_name->setAccessibleName(QStringLiteral("Reminder name"));
    // As much as a row shows and a visit copies.
    m_name->setMaxLength(int(OutsideText::kTitleMaximum));
    FormField::setLook(m_name);
    name->addWidget(m_name);
    // textChanged, not textEdited: a screen reader sets the text without typing. Showing
    // the stored title happens while syncing and writes nothing.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Writing an unchanged title would leave the state as it is; skipping it also keeps the
        // redraw below from running for nothing.
        if (m_syncing || text == reminder().title)
            return;
        m_state->update([&](Reminder &r) { r.title = text; });
    });

    return wrap(name);
}

QWidget *ReminderEditor::buildCategory()
{
    auto *category = block(10);
    QLabel *categoryLabel = FormField::heading(QStringLiteral("Category"));
    category->addWidget(categoryLabel);
    m_category = new QComboBox;
    // A buddy label names a picker on Linux, where the picker's own name is its value.
    categoryLabel->setBuddy(m_category);
    m_category->setAccessibleName(QStringLiteral("Reminder category"));
    // The first entry carries an empty tag, so choosing "Choose a category" hands an empty tag to
    // setCategoryTag.
    m_category->addItem(QStringLiteral("Choose a category"), QString());
    for (ReminderCategory c : ReminderCategories::allCases)
        m_category->addItem(Symbols::icon(symbol(c), Theme::ink()), title(c), QString(rawValue(c)));
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    category->addWidget(m_category, 0, Qt::AlignLeft);
    // activated fires only on a user's choice, never on setCurrentIndex, so no m_syncing check is
    // needed here.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QString tag = m_category->itemData(index).toString();
        m_state->update([&](Reminder &r) { EditorRules::setCategoryTag(r, tag); });
    });

    return wrap(category);
}

QWidget *ReminderEditor::buildEnabled()
{
    auto *enabled = new QHBoxLayout;
    enabled->setContentsMargins(0, 0, 0, 0);
    enabled->setSpacing(Theme::Space::medium);
    enabled->addWidget(FormField::heading(QStringLiteral("Enabled")));
    m_enabled = new SwitchControl;
    m_enabled->setAccessibleName(QStringLiteral("Enabled"));
    enabled->addWidget(m_enabled);
    enabled->addStretch(1);
    // clicked is emitted for a user toggle but not for setChecked, so the refresh below that sets
    // the switch writes nothing back.
    connect(m_enabled, &QAbstractButton::clicked, this,
        [this](bool on) { m_state->update([&](Reminder &r) { r.enabled = on; }); });

    return wrap(enabled);
}

QWidget *ReminderEditor::buildRepeat()
{
    auto *repeat = new QHBoxLayout;
    repeat->setContentsMargins(0, 0, 0, 0);
    repeat->setSpacing(Theme::Space::medium);
    QLabel *repeatLabel = Ui::label(QStringLiteral("Repeat"), Theme::body(), Theme::ink());
    repeat->addWidget(repeatLabel);
    m_repeat = new QComboBox;
    repeatLabel->setBuddy(m_repeat);
    m_repeat->setAccessibleName(QStringLiteral("Repeat"));
    for (const auto &choice : EditorRules::repeatChoices())
        m_repeat->addItem(choice.title, QString(rawValue(choice.kind)));
    repeat->addWidget(m_repeat);
    repeat->addStretch(1);
    connect(m_repeat, &QComboBox::activated, this, [this](int index) {
        // Each item's data holds the raw value of its kind; a value that does not parse is ignored
        // and the reminder is left unchanged.
        const auto kind = ScheduleKinds::fromRawValue(m_repeat->itemData(index).toString());
        if (!kind)
            return;
        const auto today = m_store.calendar().components(m_store.now());
        // If the calendar yields no components for now, the fallback of 1 is handed to setRepeat
        // as the weekday.
        const int weekday = today ? today->weekday : 1; // 1 = Sunday, as the document counts
        m_state->update([&](Reminder &r) { EditorRules::setRepeat(r, *kind, weekday); });
    });

    return wrap(repeat);
}

QWidget *ReminderEditor::buildTime()
{
    auto *timeRow = new QHBoxLayout;
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->setSpacing(Theme::Space::xlarge);
    timeRow->addWidget(FormField::heading(QStringLiteral("Time")));
    m_time = new TimeField;
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setAccessibleName(QStringLiteral("Time"));
    // With wrapping on, stepping a section past its end goes round, for example from 23 to 00 in
    // the hours.
    m_time->setWrapping(true);
    // A field one can read and hit: the body size, as tall as the sheet's buttons.
    m_time->setFont(Theme::body());
    m_time->setMinimumWidth(112);
    timeRow->addWidget(m_time);
    timeRow->addStretch(1);
    timeRow->addWidget(
        Ui::label(QStringLiteral("Local time"), Theme::caption(), Theme::secondary()));
    m_timeRow = wrap(timeRow);
    // timeChanged also fires for setTime in refresh(), which is why the sync flag is checked.
    connect(m_time, &QDateTimeEdit::timeChanged, this, [this](QTime time) {
        if (m_syncing)
            return;
        m_state->update([&](Reminder &r) { EditorRules::setTime(r, time); });
    });

    return m_timeRow;
}

QWidget *ReminderEditor::buildMonthDay()
{
    // The stepper and its caption, two rows of the form.
    auto *monthly = block(24);
    // The stepper is bounded by kMonthDayMin and kMonthDayMax. It shows only the value refresh()
    // sets, so a step request writes monthDay and the following refresh displays it with
    // monthDayText.
    m_monthStepper = new Stepper(
        EditorRules::kMonthDayMin, EditorRules::kMonthDayMax, QStringLiteral("day of month"));
    monthly->addWidget(m_monthStepper);
    monthly->addWidget(
        Ui::label(QStringLiteral("For shorter months, the reminder runs on the last day."),
            Theme::caption(), Theme::secondary(), true));
    m_monthDay = wrap(monthly);
    connect(m_monthStepper, &Stepper::stepRequested, this,
        [this](qint64 day) { m_state->update([&](Reminder &r) { r.monthDay = day; }); });

    return m_monthDay;
}

QWidget *ReminderEditor::buildInterval()
{
    // The picker and the stepper edit the same field.
    auto *intervalRows = block(24);
    auto *intervalPicker = new QHBoxLayout;
    intervalPicker->setSpacing(Theme::Space::medium);
    QLabel *intervalLabel = Ui::label(QStringLiteral("Interval"), Theme::body(), Theme::ink());
    intervalPicker->addWidget(intervalLabel);
    // Items are filled by refresh() from intervalChoices, each carrying its minutes as item data;
    // nothing is added here.
    m_interval = new QComboBox;
    intervalLabel->setBuddy(m_interval);
    m_interval->setAccessibleName(QStringLiteral("Interval"));
    intervalPicker->addWidget(m_interval);
    intervalPicker->addStretch(1);
    intervalRows->addLayout(intervalPicker);
    m_intervalStepper = new Stepper(
        EditorRules::kIntervalMin, EditorRules::kIntervalMax, QStringLiteral("interval"));
    intervalRows->addWidget(m_intervalStepper);
    m_intervalRow = wrap(intervalRows);
    connect(m_interval, &QComboBox::activated, this, [this](int index) {
        // The item data was stored as a number of minutes and is read back as a 64-bit integer, to
        // match the stepper's type.
        const qint64 minutes = m_interval->itemData(index).toLongLong();
        m_state->update([&](Reminder &r) { r.minutes = minutes; });
    });
    // The picker and the stepper both write r.minutes; refresh() then brings the other control
    // into line.
    connect(m_intervalStepper, &Stepper::stepRequested, this,
        [this](qint64 minutes) { m_state->update([&](Reminder &r) { r.minutes = minutes; }); });

    return m_intervalRow;
}

QWidget *ReminderEditor::buildMessage()
{
    auto *message = block(10);
    message->addWidget(FormField::heading(QStringLiteral("Message")));
    // Three lines tall, growing with the text to five, then scrolling.
    auto *field = new GrowingTextEdit(3, 5, 85);
    // As much as the visit's bubble shows.
    field->setMaximumLength(OutsideText::kMessageMaximum);
    m_message = field;
    m_message->setPlaceholderText(QStringLiteral("Leave empty for a gentle message from Kelvo"));
    m_message->setAccessibleName(QStringLiteral("Reminder message, optional"));
    FormField::setLook(m_message);
    // Tab moves to the next control instead of typing a tab character, so keyboard users can leave
    // the field.
    m_message->setTabChangesFocus(true);
    // Removes the text document's own inner margin, so the field's look alone sets the padding.
    m_message->document()->setDocumentMargin(0);
    message->addWidget(m_message);
    // textChanged also fires for setPlainText in refresh(), so the sync flag is checked first; the
    // equality check skips a write when the text is already stored.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        if (m_syncing)
            return;
        const QString text = m_message->toPlainText();
        if (text == reminder().message)
            return;
        m_state->update([&](Reminder &r) { r.message = text; });
    });

    return wrap(message);
}

QHBoxLayout *ReminderEditor::buildFooter()
{
    auto *footer = new QHBoxLayout;
    footer->setSpacing(Theme::Space::compact);
    footer->addStretch(1);
    ShapeButton *cancel = Buttons::plain(QStringLiteral("Cancel"));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    m_saveButton = Buttons::prominent(QStringLiteral("Save reminder"));
    m_saveButton->setObjectName(QStringLiteral("saveReminder"));
    // The default button answers Return; refresh() enables it only while the reminder is valid.
    setDefaultButton(m_saveButton);
    connect(m_saveButton, &QAbstractButton::clicked, this, &ReminderEditor::save);
    footer->addWidget(m_saveButton);
    return footer;
}

QWidget *ReminderEditor::buildDays()
{
    auto *days = block(14);
    auto *header = new QHBoxLayout;
    header->addWidget(FormField::heading(QStringLiteral("Repeat on")));
    header->addStretch(1);
    // Shared look for the two shortcut links beside the heading; each link is added to the header
    // row as it is made.
    auto textButton = [&](const QString &text) {
        auto *button = new ShapeButton(text);
        button->setFont(Theme::caption());
        button->setLook({ .foreground = Theme::accent() });
        button->setPadding(Theme::Space::tiny, Theme::Space::hairline);
        header->addWidget(button);
        return button;
    };
    connect(textButton(QStringLiteral("Every day")), &QAbstractButton::clicked, this,
        [this] { m_state->update(&EditorRules::selectEveryDay); });
    connect(textButton(QStringLiteral("Weekdays")), &QAbstractButton::clicked, this,
        [this] { m_state->update(&EditorRules::selectWeekdays); });
    days->addLayout(header);

    auto *row = new QHBoxLayout;
    row->setSpacing(Theme::Space::compact);
    // dayLetters() and dayNames() must each hold at least seven entries. Button i stands for
    // weekday i + 1, with 1 = Sunday as in buildRepeat, and m_dayButtons keeps that order for
    // refresh().
    for (int i = 0; i < 7; ++i) {
        auto *button
            = new DayButton(EditorRules::dayLetters().at(i), EditorRules::dayNames().at(i));
        const int weekday = i + 1;
        connect(button, &QAbstractButton::clicked, this, [this, weekday] {
            m_state->update([&](Reminder &r) { EditorRules::toggleDay(r, weekday); });
        });
        row->addWidget(button);
        m_dayButtons.append(button);
    }
    row->addStretch(1);
    days->addLayout(row);
    // The warning sits inside the days section, so it is hidden along with the section for monthly
    // and interval reminders.
    m_daysWarning = Ui::label(
        QStringLiteral("Choose at least one day."), Theme::caption(), Theme::warningText());
    days->addWidget(m_daysWarning);
    m_days = wrap(days);
    return m_days;
}

QWidget *ReminderEditor::buildReaction()
{
    auto *reaction = block(12);
    reaction->addWidget(FormField::heading(QStringLiteral("Kelvo\u2019s reaction")));

    m_reactionButton = new AreaButton;
    m_reactionButton->setFill(Theme::withAlpha(Theme::ink(), 0.055), 10);
    auto *label = new QHBoxLayout;
    label->setContentsMargins(
        Theme::Space::medium, Theme::Space::medium, Theme::Space::medium, Theme::Space::medium);
    m_reactionTitle
        = Ui::label(QString(), Theme::font(Theme::TextSize::control, QFont::Medium), Theme::ink());
    label->addWidget(m_reactionTitle);
    label->addStretch(1);
    label->addWidget(
        new SymbolView(QStringLiteral("chevron.down"), 11, Theme::ink(), QSize(14, 14)));
    m_reactionButton->setContentLayout(label);
    reaction->addWidget(m_reactionButton);
    // The menu is rebuilt on every click, so its checkmark follows the reaction chosen at that
    // moment. It is looked up by object name and opens at the button's bottom-left corner; if none
    // is found, nothing pops up.
    connect(m_reactionButton, &QAbstractButton::clicked, this, [this] {
        rebuildReactionMenu();
        if (auto *menu = m_reactionButton->findChild<QMenu *>(QStringLiteral("reactionMenu")))
            menu->popup(m_reactionButton->mapToGlobal(QPoint(0, m_reactionButton->height())));
    });

    m_reactionCategory = Ui::label(QString(), Theme::caption(), Theme::secondary());
    reaction->addWidget(m_reactionCategory);

    auto *preview = new QPushButton(Symbols::icon(QStringLiteral("play.fill"), Theme::ink(), 14),
        Ui::literalAmpersands(QStringLiteral("Preview reaction & voice")));
    // With auto-default off, focusing this button does not make it the dialog's default, so Return
    // still goes to "Save reminder".
    preview->setAutoDefault(false);
    preview->setObjectName(QStringLiteral("previewReaction"));
    connect(preview, &QPushButton::clicked, this, &ReminderEditor::previewReaction);
    reaction->addWidget(preview, 0, Qt::AlignLeft);
    return wrap(reaction);
}

void ReminderEditor::rebuildReactionMenu()
{
    // Drops the menu from the last click; on the first call findChild returns null and the delete
    // does nothing. The new menu is a child of the button, so the next call finds it and it is
    // destroyed with the button.
    delete m_reactionButton->findChild<QMenu *>(QStringLiteral("reactionMenu"));
    auto *menu = new QMenu(m_reactionButton);
    menu->setObjectName(QStringLiteral("reactionMenu"));
    AccessibleControls::closeOnChoice(menu);
    const QString current = EditorRules::currentReaction(reminder()).id;
    for (const auto &group : EditorRules::reactionMenu()) {
        QMenu *sub = menu->addMenu(Ui::literalAmpersands(group.category));
        AccessibleControls::closeOnChoice(sub);
        for (const CharacterReaction &reaction : group.reactions) {
            // Reactions are matched by id, and only the matching one gets a checkmark; all the
            // others show the smiling face.
            const bool chosen = reaction.id == current;
            const QString icon
                = chosen ? QStringLiteral("checkmark") : QStringLiteral("face.smiling");
            QAction *action = sub->addAction(
                Symbols::icon(icon, Theme::ink()), Ui::literalAmpersands(reaction.title));
            action->setData(reaction.id);
            action->setProperty("symbol", icon);
            const QString id = reaction.id;
            // Only the id is captured, and it is looked up again when triggered; an id that no
            // longer resolves leaves the reminder unchanged.
            connect(action, &QAction::triggered, this, [this, id] {
                if (const CharacterReaction *picked = CharacterReaction::find(id))
                    m_state->update([&](Reminder &r) { EditorRules::pickReaction(r, *picked); });
            });
        }
    }
}

// Runs after every state change, including one the user has just typed. Each text field is set
// only when its shown text differs, so an edit in progress keeps its cursor. m_syncing stays true
// for the whole pass, so the change handlers ignore the values set here.
void ReminderEditor::refresh()
{
    const Reminder &r = reminder();
    m_syncing = true;
    const QString header = EditorRules::headerTitle(r);
    Ui::setText(m_header, header);
    setWindowTitle(header);
    // A longer name from an edit elsewhere is shown to the field's maximum; the reminder
    // keeps it whole until the name is edited here.
    const QString title = OutsideText::kept(r.title, OutsideText::kTitleMaximum);
    if (m_name->text() != title) {
        m_name->setText(title);
        // Selected from its end back to its start: a long name shows its start, and
        // typing still replaces it. The field's focus keeps a selection it finds.
        if (!m_name->hasFocus())
            m_name->setSelection(int(title.size()), -int(title.size()));
    }
    // findData gives -1 for a tag not in the list, which leaves the picker showing no entry.
    const int categoryIndex = m_category->findData(EditorRules::categoryTag(r));
    m_category->setCurrentIndex(categoryIndex);
    m_enabled->setChecked(r.enabled);
    const auto tag = EditorRules::repeatTag(r);
    // With no repeat tag, the index of -1 leaves the repeat picker blank.
    m_repeat->setCurrentIndex(tag ? m_repeat->findData(QString(rawValue(*tag))) : -1);

    // For clock reminders the time row shows, together with either the month-day stepper (monthly)
    // or the day buttons (otherwise). Any other reminder shows only the interval section.
    const bool clock = r.isClock();
    const bool monthly = r.isMonthly();
    m_timeRow->setVisible(clock);
    m_monthDay->setVisible(clock && monthly);
    m_days->setVisible(clock && !monthly);
    m_intervalRow->setVisible(!clock);
    // Set only when it differs, so a time the user is stepping is not reset under them.
    if (m_time->time() != EditorRules::time(r))
        m_time->setTime(EditorRules::time(r));
    const qint64 day = EditorRules::monthDay(r);
    m_monthStepper->setValue(day, EditorRules::monthDayText(day));
    for (int i = 0; i < m_dayButtons.size(); ++i)
        m_dayButtons[i]->setSelected(EditorRules::daySelected(r, i + 1));
    // The warning shows whenever no day is selected, which the day buttons above can bring about
    // by untoggling the last day.
    m_daysWarning->setVisible(r.selectedDays().isEmpty());

    // intervalChoices depends on the current minutes, so the list can change between refreshes. It
    // is cleared and refilled only when the count or any title differs item by item.
    const auto choices = EditorRules::intervalChoices(r.minutes);
    bool same = m_interval->count() == choices.size();
    for (int i = 0; same && i < choices.size(); ++i)
        same = m_interval->itemText(i) == choices[i].title;
    if (!same) {
        m_interval->clear();
        for (const auto &choice : choices)
            m_interval->addItem(choice.title, choice.minutes);
    }
    // When several choices match, the last one becomes current; with no match, the index is left
    // as it was.
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].minutes == r.minutes)
            m_interval->setCurrentIndex(i);
    m_intervalStepper->setValue(r.minutes, EditorRules::intervalText(r.minutes));

    // A longer message from an edit elsewhere is shown to the field's maximum; the
    // reminder keeps it whole until the message is edited here.
    const QString message = OutsideText::kept(r.message, OutsideText::kMessageMaximum);
    if (m_message->toPlainText() != message)
        m_message->setPlainText(message);

    const CharacterReaction &reaction = EditorRules::currentReaction(r);
    Ui::setText(m_reactionTitle, reaction.title);
    // The reaction it shows first, as a user who sees it names it, then what it chooses.
    const QString name
        = OutsideText::title(reaction.title) + QStringLiteral(", Kelvo\u2019s reaction");
    if (m_reactionButton->accessibleName() != name)
        m_reactionButton->setAccessibleName(name);
    Ui::setText(m_reactionCategory, reaction.browsingCategory());
    Ui::setText(m_note, EditorRules::closingNote(r));
    // Mirrors invalid(), which save() checks again.
    m_saveButton->setEnabled(!EditorRules::invalid(r));
    // refresh() has no early return, so the flag is always cleared on the way out.
    m_syncing = false;
}

QDialog *WindowParts::openReminderEditor(QWidget *window, PageStore store, const Reminder &reminder)
{
    ReminderBook &reminders = store.reminders;
    // The callback writes the accepted result into the store's reminder book; Cancel and close
    // never call it.
    auto *editor = new ReminderEditor(
        reminder, store.view, store.visits,
        [&reminders](const Reminder &result) { reminders.saveReminder(result); }, window);
    // With delete-on-close and open(), the call returns at once while the sheet stays
    // window-modal, and the returned pointer is good only until the sheet closes.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
    return editor;
}
