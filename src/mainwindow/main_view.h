// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "app/pages/page.h"
#include "ui/window/page_context.h"

class QDialog;
class QLabel;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class MenuButton;
class Sidebar;
class ViewState;
class ErrorBanner;
struct CharacterReaction;

// The main window's content: sidebar, pause menu, page header, error banner and the
// selected page, built from the page table; owns the window's ViewState and presents
// its sheets.
class MainView : public QWidget, public SheetPresenter
{
    Q_OBJECT
public:
    MainView(PageStore store, const PageServices &services, QWidget *parent = nullptr);
    ~MainView() override;

    ViewState &ui() const { return *m_ui; }
    QWidget *currentPage() const { return m_page; }
    // Gives the keyboard focus to the first control of the page shown, where a user who
    // just finished onboarding starts.
    void focusPage();
    // Shows the companion with `reaction` at the notch, as a preview with its sound even
    // with sounds off; records, reschedules and saves nothing.
    void preview(const CharacterReaction &reaction);

    // Whether the window is on screen. While it is not, nothing is redrawn and the page
    // is told it is hidden; on return everything is brought up to date at once.
    void setOnScreen(bool onScreen);

    void present(QDialog *sheet) override;

    static constexpr int kMinimumWidth = 1120;
    static constexpr int kMinimumHeight = 740;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void showPage(Page page);
    void openPlanning();
    void openDeleteConfirmation();
    void openReminderEditor();
    void rebuildPauseMenu();
    // The delete confirmation's "Delete": removes every reminder with that id and saves.
    void confirmDelete();
    // The pause menu's entries as currently offered (rebuilt each time it opens).
    QStringList pauseEntries() const;
    void choosePauseEntry(const QString &entry);
    bool paused() const;

    PageStore m_store;
    ViewState *m_ui;
    PageContext m_context;
    bool m_onScreen = true;
    // The store's changes, followed only while on screen.
    QMetaObject::Connection m_following;
    Sidebar *m_sidebar;
    MenuButton *m_pauseMenu;
    QLabel *m_pauseStatus;
    QScrollArea *m_scroll;
    QWidget *m_header;
    QLabel *m_headerTitle;
    QLabel *m_headerSubtitle;
    ErrorBanner *m_banner;
    QVBoxLayout *m_content;
    QHBoxLayout *m_topBar;
    QWidget *m_page = nullptr;
    QWidget *m_today = nullptr; // built once, kept while other pages show
    Page m_shown = Page::today;
    QDialog *m_editor = nullptr;
    QWidget *m_confirm = nullptr;
    QWidget *m_reminderEditor = nullptr;
};
