// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/main_view.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/store/store_view.h"
#include "mainwindow/page_table.h"
#include "mainwindow/sidebar.h"
#include "model/reminders/moment_factory.h"
#include "model/reminders/pauses.h"
#include "model/reminders/schedule.h"
#include "platform/heap_policy.h"
#include "platform/login_item.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/menu_button.h"
#include "ui/window/confirmation.h"
#include "ui/window/error_banner.h"
#include "ui/window/page_view.h"
#include "ui/window/view_state.h"
#include "ui/window/window_parts.h"

namespace
{

const QString kResume = QStringLiteral("Resume reminders");
const QString kPause = QStringLiteral("Pause reminders");
const QString kHour = QStringLiteral("Pause for an hour");
const QString kToday = QStringLiteral("Pause for today");
const QString kPresenting = QStringLiteral("I’m presenting");

// An entry as its menu shows it, with its mnemonic.
QString menuTitle(const QString &entry)
{
    if (entry == kResume)
        return QStringLiteral("&Resume reminders");
    if (entry == kHour)
        return QStringLiteral("Pause for an &hour");
    if (entry == kToday)
        return QStringLiteral("Pause for &today");
    return QStringLiteral("I’m &presenting");
}
constexpr int kPageMargin = Theme::Space::pageSide;
constexpr int kNarrowPageMargin = Theme::Space::section;
// The page area (beside the sidebar) below which its margins narrow.
constexpr int kNarrowPageArea = 560;

// Holds the sidebar at the window's height, or at its least height with a scroll bar
// when the window is shorter. Sized by hand: a resizable scroll area would take the
// sidebar's preferred height (its companion drawing at full size) as its least one.
class SidebarScroll : public QScrollArea
{
public:
    SidebarScroll()
    {
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFixedWidth(Sidebar::kWidth);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        auto *sidebar = static_cast<Sidebar *>(widget());
        if (!sidebar)
            return;
        sidebar->fitHeight(height());
        const int least = sidebar->minimumSizeHint().height();
        const bool scrolls = height() < least;
        setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        const int bar = scrolls ? verticalScrollBar()->sizeHint().width() : 0;
        sidebar->resize(width() - bar, std::max(height(), least));
    }
};

} // namespace

MainView::MainView(PageStore store, const PageServices &services, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_ui(new ViewState(this))
    , m_context { store, *m_ui, *this, services }
{
    m_ui->loginEnabled = services.login && services.login->enabled();
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Theme::canvas());
    p.setColor(QPalette::WindowText, Theme::ink());
    setPalette(p);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new Sidebar(store.view);
    // The sidebar stays put while the page scrolls; only a window too short for its rows
    // scrolls it, on its own.
    auto *sidebarScroll = new SidebarScroll;
    sidebarScroll->setWidget(m_sidebar);
    row->addWidget(sidebarScroll);

    auto *area = new QVBoxLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    auto *topBar = new QHBoxLayout;
    m_topBar = topBar;
    topBar->setContentsMargins(kPageMargin, Theme::Space::medium, kPageMargin, 0);
    topBar->addStretch();
    // While paused the header says until when, beside the menu that resumes.
    m_pauseStatus = Ui::label(QString(), Theme::callout(), Theme::secondary());
    topBar->addWidget(m_pauseStatus);
    m_pauseMenu = new MenuButton(kPause);
    m_pauseMenu->setFont(Theme::callout());
    m_pauseMenu->setSymbol(QStringLiteral("moon"), Theme::accent(), 12);
    Theme::setForeground(m_pauseMenu, Theme::accent());
    connect(m_pauseMenu->menu(), &QMenu::aboutToShow, this, &MainView::rebuildPauseMenu);
    topBar->addWidget(m_pauseMenu);
    area->addLayout(topBar);

    m_scroll = new QScrollArea;
    m_scroll->setFocusPolicy(Qt::NoFocus); // Tab reaches what it holds, not the area
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Below a page's least width (a window narrowed to a small screen) it scrolls
    // sideways rather than cut its controls off.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *scrolled = new QWidget;
    scrolled->setAutoFillBackground(false);
    m_content = new QVBoxLayout(scrolled);
    m_content->setContentsMargins(
        kPageMargin, Theme::Space::pageTop, kPageMargin, Theme::Space::pageBottom);
    m_content->setSpacing(Theme::Space::wide);

    m_header = new QWidget;
    auto *headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(Theme::Space::snug);
    m_headerTitle = Ui::label(
        QString(), Theme::rounded(Theme::TextSize::headerTitle, QFont::Bold), Theme::ink());
    m_headerSubtitle = Ui::label(QString(), Theme::body(), Theme::secondary());
    headerColumn->addWidget(m_headerTitle);
    headerColumn->addWidget(m_headerSubtitle);
    m_content->addWidget(m_header);

    m_banner = new ErrorBanner(m_store.view);
    m_content->addWidget(m_banner);

    m_scroll->setWidget(scrolled);
    m_scroll->viewport()->setAutoFillBackground(false);
    area->addWidget(m_scroll, 1);
    row->addLayout(area, 1);

    m_following = connect(&m_store.view, &StoreView::changed, this, &MainView::refresh);
    connect(m_ui, &ViewState::changed, this, &MainView::refresh);
    showPage(m_store.view.page());
    refresh();
}

MainView::~MainView() = default;

void MainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A window narrowed to a small screen gives the page's own columns the room.
    const int margin
        = width() - Sidebar::kWidth < kNarrowPageArea ? kNarrowPageMargin : kPageMargin;
    if (m_content->contentsMargins().left() == margin)
        return;
    m_content->setContentsMargins(margin, Theme::Space::pageTop, margin, Theme::Space::pageBottom);
    m_topBar->setContentsMargins(margin, Theme::Space::medium, margin, 0);
}

void MainView::showPage(Page page)
{
    if (m_page) {
        if (auto *view = qobject_cast<PageView *>(m_page))
            view->hidden();
        m_content->removeWidget(m_page);
        m_page->hide();
        if (m_page != m_today)
            m_page->deleteLater();
    }
    m_shown = page;
    // A page is built on each visit, as its state lives as long as it shows. Today keeps
    // all of its state in the window's ViewState, so it can be built once and kept.
    if (page == Page::today && m_today) {
        m_page = m_today;
        m_page->show();
    } else {
        m_page = Pages::create(page, m_context);
        if (page == Page::today && HeapPolicy::on(HeapPolicy::Lever::todayKept))
            m_today = m_page;
    }
    m_content->addWidget(m_page, 1);
    m_scroll->verticalScrollBar()->setValue(0);
    if (auto *view = qobject_cast<PageView *>(m_page); view && m_onScreen)
        view->shown();
}

void MainView::focusPage()
{
    for (QWidget *next = m_page->nextInFocusChain(); next != m_page;
         next = next->nextInFocusChain()) {
        if (m_page->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible()
            && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void MainView::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    auto *view = qobject_cast<PageView *>(m_page);
    if (!onScreen) {
        disconnect(m_following);
        if (view)
            view->hidden();
        return;
    }
    m_following = connect(&m_store.view, &StoreView::changed, this, &MainView::refresh);
    if (view)
        view->shown();
    refresh();
}

void MainView::present(QDialog *sheet)
{
    sheet->setParent(window(), sheet->windowFlags());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

bool MainView::paused() const
{
    return Schedule::paused(m_store.view.data(), m_store.view.now());
}

void MainView::refresh()
{
    if (!m_onScreen)
        return;
    const Page page = m_store.view.page();
    if (page != m_shown)
        showPage(page);
    m_sidebar->refresh();
    m_pauseMenu->setTitle(paused() ? kResume : kPause);
    m_pauseStatus->setVisible(paused());
    if (paused())
        Ui::setText(m_pauseStatus, m_store.view.status());

    m_header->setVisible(Pages::hasHeader(page));
    Ui::setText(m_headerTitle, Pages::title(page));
    Ui::setText(m_headerSubtitle, Pages::subtitle(page));
    m_banner->refresh();

    if (auto *view = qobject_cast<PageView *>(m_page))
        view->refresh();
    if (m_ui->planning && !m_editor)
        openPlanning();
    if (m_ui->deleting && !m_confirm)
        openDeleteConfirmation();
    if (m_ui->editing && !m_reminderEditor)
        openReminderEditor();
}

void MainView::openReminderEditor()
{
    QDialog *editor = WindowParts::openReminderEditor(window(), m_store, *m_ui->editing);
    m_reminderEditor = editor;
    connect(editor, &QDialog::finished, this, [this] {
        m_reminderEditor = nullptr;
        if (m_ui->editing) {
            m_ui->editing.reset();
            m_ui->publish();
        }
    });
}

void MainView::openDeleteConfirmation()
{
    const Confirmation::Box confirm
        = Confirmation::destructive(this, QStringLiteral("Delete this reminder?"),
            QStringLiteral("You can create a new reminder at any time."), QStringLiteral("Delete"));
    QMessageBox *box = confirm.box;
    // The box closes before a button's own clicked() reaches us, so the choice is read
    // from the box when it finishes. However it goes away, nothing is left to delete.
    connect(box, &QDialog::finished, this, [this, box, remove = confirm.destroy] {
        m_confirm = nullptr;
        if (box->clickedButton() == remove) {
            confirmDelete();
        } else if (m_ui->deleting) {
            m_ui->deleting.reset();
            m_ui->publish();
        }
    });
    m_confirm = box;
    box->open();
}

void MainView::confirmDelete()
{
    // Cleared first: the store publishes the deletion at once, and a window that still
    // saw a reminder to delete would ask again.
    const auto deleting = std::exchange(m_ui->deleting, std::nullopt);
    if (deleting)
        m_store.reminders.deleteReminder(deleting->id);
    m_ui->publish();
}

void MainView::openPlanning()
{
    m_editor = WindowParts::openPriorityEditor(this, m_store, *m_ui->planning);
    connect(m_editor, &QDialog::finished, this, [this] {
        m_editor = nullptr;
        m_ui->planning.reset();
        m_ui->publish();
    });
}

void MainView::preview(const CharacterReaction &reaction)
{
    m_store.visits.previewVisit(MomentFactory::characterPreview(reaction, m_store.view.now()));
}

QStringList MainView::pauseEntries() const
{
    QStringList entries;
    if (paused())
        entries << kResume;
    entries << kHour << kToday << kPresenting;
    return entries;
}

void MainView::choosePauseEntry(const QString &entry)
{
    // The clock's time when the entry is chosen, not the last tick's.
    const Instant clock = m_store.view.clockNow();
    if (entry == kResume)
        m_store.focus.resumeReminders();
    else if (entry == kHour)
        m_store.focus.pauseReminders(Pauses::forAnHour(clock), false);
    else if (entry == kToday)
        m_store.focus.pauseReminders(Pauses::forToday(clock, m_store.view.calendar()), false);
    else if (entry == kPresenting)
        m_store.focus.pauseReminders(std::nullopt, true);
}

void MainView::rebuildPauseMenu()
{
    QMenu *menu = m_pauseMenu->menu();
    menu->clear();
    const QStringList entries = pauseEntries();
    for (const QString &entry : entries) {
        menu->addAction(menuTitle(entry), this, [this, entry] { choosePauseEntry(entry); });
        if (entry == kResume)
            menu->addSeparator();
    }
}
