// SPDX-License-Identifier: GPL-3.0-or-later
// Text Kelvo did not write never shows as markup: every page of the window, filled with
// texts that look like it (the user's name, reminders, the day's tasks, the journal, a
// calendar's title and its event's title and location, a character's name), shows each
// as written in its labels, its sheets and message boxes and the tooltips hovering brings
// up, and no file an image among them names is ever opened.
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <memory>

#include "calendar/core/calendar_companion.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "characters/core/character_service_fixture.h"
#include "mainwindow/main_view.h"
#include "mainwindow/sidebar.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "reminders/editor_rules.h"
#include "support/fake_event_store.h"
#include "support/find_named.h"
#include "support/page_tabs.h"
#include "support/shown_main_view.h"
#include "support/shown_tool_tip.h"
#include "support/test_store.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/view_state.h"

namespace
{

// Counts the opens of one file, through inotify: no timing, nothing missed.
class OpenWatch
{
public:
    // Opens a non-blocking inotify instance and watches the file for opens. Adding the watch here
    // means every open after construction is queued, however late opens() reads it.
    explicit OpenWatch(const QString &file)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // If inotify_init1 failed, m_fd is -1 and adding the watch fails too, so the test fails
        // instead of opens() quietly reporting zero.
        EXPECT_GE(::inotify_add_watch(m_fd, QFile::encodeName(file).constData(), IN_OPEN), 0);
    }
    // Closing the descriptor also drops the watch; copying is deleted so two objects never close
    // the same descriptor.
    ~OpenWatch() { ::close(m_fd); }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    // Drains every queued event into m_opens, so each call returns a running total: the test reads
    // 0 after the pages, then 1 after its own open of the probe.
    int opens()
    {
        // Aligned so the bytes read can be viewed as inotify_event records.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            // With IN_NONBLOCK, read returns -1 once the queue is empty, which ends the loop; an
            // error ends it the same way.
            if (got <= 0)
                return m_opens;
            // Records differ in length: each is the fixed header plus event->len bytes of name, so
            // stepping by both lands on the next record.
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Only IN_OPEN is counted, so other kernel notices in the queue add nothing.
                if (event->mask & IN_OPEN)
                    ++m_opens;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_opens = 0;
};

// Names the widget and up to three ancestors by class, such as "QLabel in QFrame in QDialog", so a
// failure shows where the label sits.
QString describe(const QWidget *widget)
{
    QStringList chain;
    for (const QObject *o = widget; o && chain.size() < 4; o = o->parent())
        chain << QString::fromLatin1(o->metaObject()->className());
    return chain.join(QStringLiteral(" in "));
}

class OutsideMarkupTest : public testing::Test
{
protected:
    // Saves a real 4×4 PNG at m_probe, so both img marks name an existing file and any attempt to
    // load it reaches OpenWatch.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(m_probe));
        // Four marks: a bold tag, an img by file URL, an img by bare path with a size, and an
        // entity that rich text would show as "<i>" rather than as written.
        m_marks = { QStringLiteral("<b>Bold</b>"),
            QStringLiteral("<img src=\"file://%1\">").arg(m_probe),
            QStringLiteral("<img src=\"%1\" width=20 height=20>").arg(m_probe),
            QStringLiteral("&lt;i&gt;") };

        // The service must be running and the character published before the library syncs, or
        // select() would not find the id.
        ASSERT_TRUE(m_service.start());
        m_characters = std::make_unique<LibraryUnderTest>(m_service);
        const auto character = CharacterService::character(
            QStringLiteral("0123456789abcdef01234567"), marked("Robin"), 40);
        m_service.publish({ character });
        ASSERT_TRUE(m_characters->syncAndWait());
        m_characters->library->select(character.id);

        m_defaults.write(Settings::calendarConnected, true);
        const Instant now = m_store.now();
        // The calendar's title and its second text, and the event's title and location, all carry
        // the marks. The event starts an hour after now and ends at 90 minutes.
        m_events.calendarList
            = { { QStringLiteral("work"), marked("Work"), marked("Local"), true, 0xff3366cc } };
        m_events.occurrenceList = { { QStringLiteral("work"), QStringLiteral("standup"),
            marked("Stand-up"), now + 3600, now + 5400, false, marked("Room 4"), false, false } };

        // Every user text in the saved state goes through marked(); the reminder fires ten minutes
        // from now.
        m_store.edit([&](SavedState &state) {
            state.preferences.name = marked("Asha") + QStringLiteral(" of the very long name");
            Reminder reminder;
            reminder.title = marked("Stretch");
            reminder.message = marked("Stand up and stretch");
            reminder.nextFire = now + 600;
            state.reminders = { reminder };
            DailyPriority task;
            task.title = marked("Write the letter");
            task.detail = marked("Two pages");
            task.day = now;
            state.dailyPriorities = QList<DailyPriority> { task };
            JournalEntry entry;
            entry.day = now;
            entry.text = marked("Dear diary");
            state.journalEntries = QList<JournalEntry> { entry };
        });
        // The view reaches the calendar and characters through these fixture-owned pointers, so
        // the fixture must outlive the view.
        m_store.testServices.services.calendar = &m_calendar;
        m_store.testServices.services.characters = m_characters->library.get();
    }

    // Appends all four marks after the text, each separated by a space, e.g. "Work <b>Bold</b>
    // <img …> <img …> &lt;i&gt;".
    QString marked(const QString &text) const
    {
        return text + QLatin1Char(' ') + m_marks.join(QLatin1Char(' '));
    }

    // Labels that would show markup, and tooltips that show other than what they were
    // given, under `root`.
    QStringList faults(QWidget *root)
    {
        // grab() paints the whole tree, so any label that would load an image does so before opens
        // are counted.
        root->grab();
        QStringList found;
        // Flags each label in RichText or MarkdownText format, and each AutoText label whose text
        // mightBeRichText accepts; every marked text contains tags, so that check accepts it.
        for (QLabel *label : root->findChildren<QLabel *>()) {
            // A tooltip's own label is checked by what it shows, below.
            if (label->objectName() == QLatin1String("qtooltip_label")
                || label->textFormat() == Qt::PlainText
                || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
                continue;
            found << describe(label) + QStringLiteral(" shows markup: ") + label->text().left(60);
        }
        // Only visible widgets that have a tooltip are checked, by the text that hovering actually
        // shows.
        for (QWidget *widget : root->findChildren<QWidget *>()) {
            const QString given = widget->toolTip();
            if (given.isEmpty() || !widget->isVisible())
                continue;
            const QString shown = shownToolTip(widget);
            // U+FFFC is the object replacement character, which stands for an inline image in
            // rendered rich text.
            if (shown.contains(QChar::ObjectReplacementCharacter))
                found << describe(widget) + QStringLiteral("'s tooltip shows an image");
            // A tooltip given a mark, raw or HTML-escaped, passes only if the mark appears
            // literally in what it shows. Escaped "<b>Bold</b>" rendered as rich text shows the
            // tag and passes; raw, it shows "Bold" and fails.
            for (const QString &mark : m_marks) {
                if ((given.contains(mark) || given.contains(mark.toHtmlEscaped()))
                    && !shown.contains(mark))
                    found << describe(widget) + QStringLiteral("'s tooltip shows ") + shown.left(60)
                            + QStringLiteral(" for ") + mark;
            }
        }
        return found;
    }

    // Declared first so it exists before m_probe and m_defaults take paths inside it, and is
    // destroyed after them.
    QTemporaryDir m_dir;
    const QString m_probe = m_dir.filePath(QStringLiteral("probe.png"));
    QStringList m_marks;
    CharacterService m_service;
    std::unique_ptr<LibraryUnderTest> m_characters;
    TestStore m_store;
    UserDefaults m_defaults { m_dir.filePath(QStringLiteral("defaults.ini")) };
    FakeEventStore m_events;
    // The factory captures this and uses m_events, m_store and m_defaults, which are all declared
    // earlier and so already constructed.
    CalendarEngineHolder m_calendar { [this] {
        CalendarCompanion::Services services(
            m_events, m_store.clock, m_defaults, zone(QStringLiteral("UTC")));
        return std::make_unique<CalendarCompanion>(std::move(services));
    } };
};

} // namespace

TEST_F(OutsideMarkupTest, EveryPageShowsItAsWrittenAndOpensNothing)
{
    // Set up before the view is built, so opens during construction are counted too.
    OpenWatch watch(m_probe);
    ShownMainView shown(m_store);
    MainView &view = shown.view;
    int pages = 0;
    // Pending events run first so the page just opened is laid out. The failure names the page,
    // and pages counts each check.
    auto check = [&](const QString &name) {
        QApplication::processEvents();
        EXPECT_EQ(faults(&view).join(QLatin1Char('\n')).toStdString(), "") << name.toStdString();
        ++pages;
    };
    for (SidebarRow *row : pageTabs(&view)) {
        QTest::mouseClick(row, Qt::LeftButton);
        check(row->accessibleName());
    }
    // Focus has no row of its own: the Today page's focus card leads there.
    m_store.view.setPage(Page::focus);
    check(QStringLiteral("Focus"));

    // The calendars' own sheet lists each calendar by its title.
    m_store.view.setPage(Page::calendar);
    QApplication::processEvents();
    // The button is found by its accessible name; the last visible match is kept.
    ShapeButton *manage = nullptr;
    for (ShapeButton *button : view.findChildren<ShapeButton *>()) {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(button);
        if (button->isVisible() && reader
            && reader->text(QAccessible::Name) == QLatin1String("Manage calendars"))
            manage = button;
    }
    ASSERT_NE(manage, nullptr);
    QTest::mouseClick(manage, Qt::LeftButton);
    // The last visible dialog is taken, and its title is checked so a different dialog cannot
    // pass.
    QDialog *sheet = nullptr;
    for (QDialog *open : view.findChildren<QDialog *>())
        if (open->isVisible())
            sheet = open;
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->windowTitle(), QStringLiteral("Manage calendars"));
    QApplication::processEvents();
    EXPECT_EQ(faults(sheet).join(QLatin1Char('\n')).toStdString(), "");
    sheet->close();

    // The reminder's editor and the question before deleting it name the reminder.
    view.ui().editing = m_store.data().reminders.first();
    view.ui().publish();
    QWidget *editor = findNamed<QDialog>(
        view, EditorRules::headerTitle(m_store.data().reminders.first()), Among::shown);
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(faults(editor).join(QLatin1Char('\n')).toStdString(), "");
    // The editor is closed and its events flushed before the delete question is raised.
    editor->close();
    QApplication::processEvents();
    view.ui().deleting = m_store.data().reminders.first();
    view.ui().publish();
    QWidget *question
        = findNamed<QDialog>(view, QStringLiteral("Delete this reminder?"), Among::shown);
    ASSERT_NE(question, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(faults(question).join(QLatin1Char('\n')).toStdString(), "");
    question->close();

    // Sidebar rows plus Focus; more than five ensures pageTabs found real rows rather than passing
    // with almost no pages.
    EXPECT_GT(pages, 5);
    EXPECT_EQ(watch.opens(), 0) << "a file an image in the texts names was opened";
    // The watch does see an open.
    QFile probe(m_probe);
    ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
    EXPECT_EQ(watch.opens(), 1);
}
