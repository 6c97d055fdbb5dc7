// SPDX-License-Identifier: GPL-3.0-or-later
#include "small_screen_window.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTest>

#include "mainwindow/main_view.h"
#include "mainwindow/root_view.h"
#include "mainwindow/sidebar.h"
#include "platform/settings.h"
#include "support/fake_clock.h"
#include "support/page_tabs.h"
#include "support/test_store.h"

// Members initialise in declaration order, so m_dir exists before m_defaults takes a path inside
// it, and m_defaults exists before m_window is built from it; keep the header's member order.
SmallScreenWindow::SmallScreenWindow(TestStore &store)
    : m_defaults(m_dir.filePath(QStringLiteral("defaults.ini")))
    , m_window(m_defaults)
{
    // m_root is kept so that main, rows and pageArea can search its children.
    m_root = new RootView(store, store.services);
    m_window.setContent(m_root);
    m_window.placeInitially();
}

bool SmallScreenWindow::show()
{
    m_window.show();
    return QTest::qWaitForWindowExposed(&m_window);
}

bool SmallScreenWindow::activate()
{
    m_window.show();
    m_window.activateWindow();
    return QTest::qWaitForWindowActive(&m_window);
}

bool SmallScreenWindow::narrow()
{
    if (!show())
        return false;
    // The window can't go below its minimum size, so this is the narrowest it goes; processEvents
    // lets the layouts react before this returns true.
    m_window.resize(m_window.minimumSize());
    QApplication::processEvents();
    return true;
}

MainView *SmallScreenWindow::main() const
{
    return m_root->findChild<MainView *>();
}

QList<SidebarRow *> SmallScreenWindow::rows() const
{
    return pageTabs(m_root);
}

QScrollArea *SmallScreenWindow::pageArea() const
{
    // Returns the first visible scroll area whose widget isn't the sidebar, or null when no such
    // area is shown.
    for (QScrollArea *area : m_root->findChildren<QScrollArea *>())
        if (area->widget() && !qobject_cast<Sidebar *>(area->widget()) && area->isVisible())
            return area;
    return nullptr;
}

void SmallScreenWindow::open(SidebarRow *row)
{
    QTest::mouseClick(row, Qt::LeftButton);
    // Each pass delivers events that the previous pass posted, so the page's layout and then the
    // scroll area's get to run.
    for (int pass = 0; pass < 5; ++pass)
        QApplication::processEvents();
}

namespace
{

QString calendarsIn(const QTemporaryDir &dir)
{
    const QString root = dir.filePath(QStringLiteral("calendars"));
    // Creates calendars/work so the folder store finds one empty calendar; the caller gets the
    // calendars folder, not work.
    QDir().mkpath(root + QStringLiteral("/work"));
    return root;
}

VdirEventStore::Config folderConfig(
    std::shared_ptr<FakeClock> clock, const Calendar &local, const QString &root)
{
    VdirEventStore::Config config(std::move(clock), local);
    config.root = root;
    return config;
}

// Returns the same defaults so the flag can be set inline in FolderCalendar's initialiser list.
UserDefaults &connected(UserDefaults &defaults)
{
    defaults.write(Settings::calendarConnected, true);
    return defaults;
}

} // namespace

// Members initialise in declaration order: folder needs clock and dir, and engine needs folder,
// clock and defaults.
FolderCalendar::FolderCalendar(const Calendar &local, Instant now)
    : defaults(dir.filePath(QStringLiteral("defaults.ini")))
    , clock(std::make_shared<FakeClock>(now))
    , folder(folderConfig(clock, local, calendarsIn(dir)))
    , engine(CalendarCompanion::Services(folder, clock, connected(defaults), local))
{
}

FolderCalendar::~FolderCalendar() = default;

void FolderCalendar::settle()
{
    // Runs at least once and repeats while the folder still reads, since events processed here may
    // start more reads.
    do {
        folder.settle();
        QCoreApplication::processEvents();
    } while (folder.reading());
}
