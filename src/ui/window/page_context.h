// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/store/page_store.h"
#include "platform/frame_ticker.h"

class AppUpdates;
class BrowserOpener;
class CalendarEngineHolder;
class CharacterLibrary;
class Clock;
struct DownloadPage;
class LoginItem;
class MacFocus;
class QDialog;
class QWidget;
class ReduceMotion;
class ViewState;

// The services of the run a page may need beside the store, made once by the shell.
struct PageServices {
    const Clock &clock; // the store's clock: companions animate by it
    const ReduceMotion &reduceMotion;
    BrowserOpener &browser; // opens addresses and folders with the desktop's handler
    const FrameTickers &frames; // wake the pages' animations
    MacFocus *focus = nullptr; // the Do Not Disturb bridge; none in view tests
    AppUpdates *updates = nullptr; // the update component; none in view tests
    CalendarEngineHolder *calendar = nullptr; // the calendar engine, built on first use
    LoginItem *login = nullptr; // opening at login; none in view tests
    const DownloadPage *downloads = nullptr; // the deployment's download page, if any
    CharacterLibrary *characters = nullptr; // the character library; none in most view tests
};

// Presents a page's sheets over the main window.
class SheetPresenter
{
public:
    virtual ~SheetPresenter() = default;
    // Opens `sheet` window-modal over the main window without blocking; the sheet
    // deletes itself when closed.
    virtual void present(QDialog *sheet) = 0;
};

// What the shell hands every page's factory: the store's doors, the window's own state,
// the sheet presenter and the services. All of it outlives the page.
struct PageContext {
    PageStore store;
    ViewState &ui;
    SheetPresenter &sheets;
    const PageServices &services;
};

// A page's factory: `QWidget *createXPage(PageContext &)`, listed in the page table.
using PageFactory = QWidget *(*)(PageContext &context);
