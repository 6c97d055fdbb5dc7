// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/manage_calendars_sheet.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

#include "calendar/core/calendar_companion.h"
#include "calendar/core/calendar_page_rules.h"
#include "calendar/skipped_files_view.h"
#include "model/outside_text.h"
#include "platform/browser_opener.h"
#include "platform/desktop_entry.h"
#include "platform/platform_texts.h"
#include "ui/input/mnemonic_text.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card.h"
#include "ui/widgets/elided_check_box.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/scrolling.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/symbol_view.h"
#include "ui/widgets/tinted_frame.h"
#include "ui/window/sheet_size.h"

namespace
{

// Paints a 9 by 9 antialiased filled circle in `color`, alpha included, on a transparent pixmap;
// it is the icon beside each calendar's check box.
QIcon colorDot(QRgb color)
{
    QPixmap dot(9, 9);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    painter.drawEllipse(0, 0, 9, 9);
    // The painter is ended before the pixmap goes into the QIcon, so the icon holds the finished
    // drawing.
    painter.end();
    return QIcon(dot);
}

// The desktop's calendar programs, where the user sets up the accounts the desktop's
// calendar service reads.
const QStringList kCalendarSettings { QStringLiteral("org.gnome.Calendar.desktop"),
    QStringLiteral("gnome-calendar.desktop"), QStringLiteral("org.gnome.Evolution.desktop"),
    QStringLiteral("evolution.desktop"), QStringLiteral("org.kde.korganizer.desktop"),
    QStringLiteral("korganizer.desktop") };

// The stretch after the widget keeps a button at its own width on the left instead of spreading
// across the card; the caller adds the returned row to its layout.
QHBoxLayout *leftAligned(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

// The two build methods create every widget that follow and the signal connections below use, so
// they run first; follow then fills the controls once before any engine change arrives, and again
// on each changed signal.
ManageCalendarsSheet::ManageCalendarsSheet(CalendarCompanion &engine, BrowserOpener &browser,
    std::function<void()> onConnect, QWidget *parent)
    : Sheet(parent, { 24, 18 })
    , m_engine(engine)
    , m_browser(browser)
    , m_onConnect(std::move(onConnect))
{
    const QString title = QStringLiteral("Manage calendars");
    setWindowTitle(title);
    // The sheet takes kSize, 620 by 620, as SheetSize::fitting allows it against `parent`, and
    // keeps that size.
    setFixedSize(SheetSize::fitting(kSize, parent));
    QHBoxLayout *header = addHeader(titleLabel(title), QStringLiteral("calendar"));
    ShapeButton *done = Buttons::plain(QStringLiteral("Done"));
    header->addWidget(done);
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::xlarge);
    layout->addWidget(buildConnection());
    layout->addWidget(buildChoices());
    layout->addStretch();
    column()->addWidget(Scrolling::area(content), 1);

    follow();
    connect(&m_engine, &CalendarCompanion::changed, this, &ManageCalendarsSheet::follow);
    connect(m_reminders, &QAbstractButton::toggled, this, [this](bool on) {
        // The check keeps a switch that already matches the engine from writing the same value
        // back to it.
        if (on != m_engine.remindersEnabled())
            m_engine.setReminders(on);
    });
    connect(m_openFolder, &QAbstractButton::clicked, this, &ManageCalendarsSheet::openFolder);
    connect(m_switchStore, &QAbstractButton::clicked, this, [this] { m_engine.switchStore(); });
    connect(m_openSettings, &QAbstractButton::clicked, this, [this] {
        // Only a calendar program found by follow is launched; the empty sentence lets a failed
        // launch show the failure's own reason.
        if (m_settingsApp)
            showOpenProblem(m_browser.launch(m_settingsApp->command), {});
    });
    connect(
        m_connection, &QAbstractButton::clicked, this, &ManageCalendarsSheet::connectionClicked);
}

// Builds the card with the connection button, whose text follow sets, and the error line under it,
// which follow shows only while the engine has an error.
Card *ManageCalendarsSheet::buildConnection()
{
    auto *card = new Card;
    QVBoxLayout *layout = card->contentLayout();
    layout->setSpacing(Theme::Space::comfortable);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(Theme::Space::small);
    heading->addWidget(new SymbolView(QStringLiteral("calendar"), 16, Theme::accent()));
    heading->addWidget(
        Ui::label(QStringLiteral("Your calendars, together"), Theme::headline(), Theme::accent()),
        1);
    layout->addLayout(heading);
    layout->addWidget(Ui::label(
        QStringLiteral(
            "Connect your calendars to see your month and get a heads-up before meetings."),
        Theme::body(), Theme::secondary(), true));
    m_connection = Buttons::plain(QString());
    layout->addLayout(leftAligned(m_connection));
    m_error = Ui::label({}, Theme::callout(), Theme::warningText(), true);
    layout->addWidget(m_error);
    return card;
}

// Builds the reminders switch and the store section: notice, switch-store, open-folder and
// open-settings buttons, the open problem line, start hint, missing line, and the m_rows layout
// that followRows fills. Most texts and visibilities are left to follow.
Card *ManageCalendarsSheet::buildChoices()
{
    auto *card = new Card;
    QVBoxLayout *layout = card->contentLayout();
    layout->setSpacing(Theme::Space::medium);
    m_reminders
        = SwitchControl::addRow(layout, QStringLiteral("Remind me 5 minutes before events"));
    layout->addWidget(
        Ui::label(QStringLiteral("All-day events have no reminders. Pause reminders and quiet "
                                 "hours apply. Keep Kelvo running for check-ins."),
            Theme::caption(), Theme::secondary(), true));
    auto *divider = new TintedFrame(Theme::withAlpha(Theme::outline(), 0.4), 0);
    divider->setFixedHeight(1);
    layout->addWidget(divider);
    layout->addWidget(FormField::heading(QStringLiteral("Connected calendars")));
    m_notice = Ui::label({}, Theme::callout(), Theme::secondary(), true);
    layout->addWidget(m_notice);
    m_switchStore = Buttons::plain(QString());
    layout->addLayout(leftAligned(m_switchStore));
    m_openFolder
        = Buttons::plain(PlatformTexts::adapted(QStringLiteral("Open Calendar permissions")));
    layout->addLayout(leftAligned(m_openFolder));
    // The desktop's calendar service not answering: a way forward.
    m_openSettings = Buttons::plain(QString());
    layout->addLayout(leftAligned(m_openSettings));
    m_openProblem = Ui::label({}, Theme::callout(), Theme::warningText(), true);
    // The problem line stays hidden until showOpenProblem has a failure to report.
    m_openProblem->hide();
    layout->addWidget(m_openProblem);
    m_startHint = Ui::label(QStringLiteral("Start your desktop’s calendar service (Evolution "
                                           "Data Server), or install a calendar app such as GNOME "
                                           "Calendar to set up your calendars, then choose "
                                           "Refresh at the foot of the Calendar page."),
        Theme::callout(), Theme::secondary(), true);
    layout->addWidget(m_startHint);
    m_missing = Ui::label({}, Theme::callout(), Theme::warningText(), true);
    m_missing->hide();
    layout->addWidget(m_missing);
    m_rows = new QVBoxLayout;
    layout->addLayout(m_rows);
    return card;
}

// Sets every control from the engine's current state and nothing else, so it can run any number of
// times: the connection button, error, switch, store notice, which store buttons and hints show,
// the missing calendars line, and last the calendar rows.
void ManageCalendarsSheet::follow()
{
    const CalendarPageRules::ConnectionButton main = CalendarPageRules::connectionButton(
        m_engine.connected(), m_engine.authorized(), m_engine.requesting());
    m_connection->setText(Ui::literalAmpersands(main.title));
    // Disabling the focused button would hand the focus to the next control (the
    // heads-up switch), where a Return meant for the button changes a setting: the focus
    // is let go and comes back once the button works again.
    if (!main.enabled && m_connection->hasFocus()) {
        m_connectionRefocus = true;
        m_connection->clearFocus();
    }
    m_connection->setEnabled(main.enabled);
    // std::exchange clears the flag whatever else holds, so the focus comes back at most once
    // after it was let go, and only when the button is visible and no other widget in its window
    // has taken the focus meanwhile.
    if (main.enabled && std::exchange(m_connectionRefocus, false) && m_connection->isVisible()
        && !m_connection->window()->focusWidget())
        m_connection->setFocus(Qt::OtherFocusReason);
    // connectionClicked reads this property back, so a click does what the button said at the time
    // of the click.
    m_connection->setProperty("action", int(main.action));
    m_error->setVisible(m_engine.error().has_value());
    Ui::setText(m_error, m_engine.error().value_or(QString()));
    {
        // The blocker keeps setChecked from emitting toggled, so bringing the switch in line with
        // the engine never calls setReminders.
        const QSignalBlocker quiet(m_reminders);
        m_reminders->setChecked(m_engine.remindersEnabled());
    }
    const bool noAccess = !m_engine.authorized();
    // Which store is read and what it holds, also before connecting.
    QString summary = CalendarPageRules::storeSummary(m_engine.wording(), m_engine.storeLocation(),
        QDir::homePath(), m_engine.storeCalendarCount(), m_engine.connected(),
        m_engine.storeListed());
    // Connected without access: the notice opens with how to get the choices back, ahead of the
    // store summary.
    if (m_engine.connected() && noAccess)
        summary.prepend(QStringLiteral("Reconnect calendar access to load your calendar "
                                       "choices. Your previous selections are saved. "));
    Ui::setText(m_notice, summary);
    const std::optional<PlatformTexts::CalendarWording> other = m_engine.otherStore();
    // Left enabled while access is asked for (the engine waits for that answer): a
    // focused button that turned off would hand the keyboard focus on.
    if (other) {
        const QString title = CalendarPageRules::switchStoreTitle(*other);
        m_switchStore->setText(Ui::literalAmpersands(title));
        m_switchStore->setAccessibleName(title);
    }
    // Without another store the button hides; its text is only set while there is one to name.
    m_switchStore->setVisible(other.has_value());
    // The desktop's calendar service has no folder of its own to show.
    m_openFolder->setVisible(noAccess && !m_engine.storeLocation().isEmpty());
    // Silent means the desktop's calendar service whose calendar count is absent, that is, it
    // could not be read; a count of zero is not silent.
    const bool silent = m_engine.wording() == PlatformTexts::CalendarWording::desktop
        && !m_engine.storeCalendarCount();
    // A found program is kept for the sheet's life; while none is found, the lookup runs again on
    // each follow where the service is silent.
    if (silent && !m_settingsApp)
        m_settingsApp = DesktopEntry::firstInstalled(kCalendarSettings);
    if (m_settingsApp)
        m_openSettings->setText(
            Ui::literalAmpersands(QStringLiteral("Open %1").arg(m_settingsApp->name)));
    // While silent, exactly one of the two shows: the button when a program was found, else the
    // start hint; when not silent, neither.
    m_openSettings->setVisible(silent && m_settingsApp.has_value());
    m_startHint->setVisible(silent && !m_settingsApp.has_value());
    const QString missing = CalendarPageRules::missingCalendars(m_engine.missingCalendars(), true);
    m_missing->setVisible(!missing.isEmpty());
    Ui::setText(m_missing, missing);
    followRows();
}

// Keeps one row per store calendar, in the engine's order, each a check box with the account
// beside it and a skipped-files view under it, held in four lists that share one index.
void ManageCalendarsSheet::followRows()
{
    // Rows are replaced only when the calendars themselves change; a toggle updates its
    // row in place, so the keyboard focus stays on it.
    const QList<StoreCalendar> calendars = m_engine.calendars();
    QStringList ids;
    for (const StoreCalendar &calendar : calendars)
        ids << calendar.id;
    // Any change in the ids, added, removed or reordered, rebuilds all rows; the old widgets are
    // hidden at once and deleted later by the event loop.
    if (ids != m_rowIds) {
        for (QWidget *row : std::as_const(m_rowWidgets)) {
            row->hide();
            row->deleteLater();
        }
        for (SkippedFilesView *files : std::as_const(m_rowSkipped)) {
            files->hide();
            files->deleteLater();
        }
        m_rowWidgets.clear();
        m_rowBoxes.clear();
        m_rowSources.clear();
        m_rowSkipped.clear();
        for (const QString &id : std::as_const(ids)) {
            // The calendar's title in the body font, its account beside it, smaller.
            auto *rowWidget = new QWidget;
            auto *line = new QHBoxLayout(rowWidget);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(Theme::Space::small);
            auto *row = new ElidedCheckBox;
            row->setFont(Theme::body());
            connect(row, &QCheckBox::toggled, this,
                [this, id](bool on) { m_engine.toggleCalendar(id, on); });
            auto *source = new ElidedLine;
            source->setFont(Theme::caption());
            Theme::setForeground(source, Theme::secondary());
            line->addWidget(row);
            line->addWidget(source, 1);
            m_rows->addWidget(rowWidget);
            m_rowWidgets.append(rowWidget);
            m_rowBoxes.append(row);
            m_rowSources.append(source);
            auto *files = new SkippedFilesView;
            m_rows->addWidget(files);
            m_rowSkipped.append(files);
        }
        m_rowIds = ids;
    }
    // The lists were built from this same list of ids, so index i names the same calendar in
    // `calendars` and in every row list.
    for (qsizetype i = 0; i < calendars.size(); ++i) {
        const StoreCalendar &calendar = calendars.at(i);
        ElidedCheckBox *row = m_rowBoxes.at(i);
        row->setFullText(calendar.title);
        m_rowSources.at(i)->setText(calendar.source);
        row->setAccessibleDescription(OutsideText::title(calendar.source));
        // A calendar with colour 0 gets a fixed default colour.
        const QRgb color = calendar.color ? calendar.color : 0xff28cd41;
        // The dot is painted again only when its colour changed or the row has no icon yet; the
        // colour is kept on the row as a property to compare with.
        if (row->property("dotColor").toUInt() != color || row->icon().isNull()) {
            row->setIcon(colorDot(color));
            row->setProperty("dotColor", color);
        }
        // The blocker keeps setChecked from emitting toggled, so syncing the tick never calls
        // toggleCalendar.
        const QSignalBlocker quiet(row);
        row->setChecked(m_engine.selected().contains(calendar.id));
        // A calendar absent from the engine's skipped-files map gets an empty list.
        m_rowSkipped.at(i)->setFiles(m_engine.skippedFiles().value(calendar.id));
    }
}

// Acts on the action follow last stored on the button.
void ManageCalendarsSheet::connectionClicked()
{
    switch (CalendarPageRules::ConnectionAction(m_connection->property("action").toInt())) {
    case CalendarPageRules::ConnectionAction::disconnect:
        m_engine.disconnect();
        // Disconnecting also closes the sheet.
        close();
        break;
    case CalendarPageRules::ConnectionAction::connect:
        // The caller hears of a first connect before the engine starts it; a reconnect goes to the
        // engine alone.
        if (m_onConnect)
            m_onConnect();
        m_engine.connect();
        break;
    case CalendarPageRules::ConnectionAction::reconnect:
        m_engine.connect();
        break;
    }
}

// An empty location opens the home folder; otherwise cdUp climbs until a folder exists or nothing
// lies above. Example: with "~/cal/a" missing and "~/cal" present, "~/cal" opens.
void ManageCalendarsSheet::openFolder()
{
    // The calendar folder, or the nearest folder above it that exists.
    QDir folder(m_engine.storeLocation().isEmpty() ? QDir::homePath() : m_engine.storeLocation());
    while (!folder.exists() && folder.cdUp()) { }
    const QString path = QDir::toNativeSeparators(folder.absolutePath());
    showOpenProblem(m_browser.open(QUrl::fromLocalFile(folder.absolutePath())),
        QStringLiteral("No file manager could open the folder “%1”. Open it yourself.").arg(path));
}

// Success clears the line and hides it; a failure shows `sentence`, or the failure's own reason
// when `sentence` is empty.
void ManageCalendarsSheet::showOpenProblem(const Result<void> &opened, const QString &sentence)
{
    QString problem;
    if (!opened.ok())
        problem = sentence.isEmpty() ? opened.failure().reason : sentence;
    Ui::setText(m_openProblem, problem);
    m_openProblem->setVisible(!problem.isEmpty());
}
