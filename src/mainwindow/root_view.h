// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/window/page_context.h"

class QStackedLayout;
class ErrorBanner;
class MainView;

// The main window's content: onboarding until it is complete, then the window shell.
// It follows the store only while the window is on screen.
class RootView : public QWidget
{
    Q_OBJECT
public:
    RootView(PageStore store, const PageServices &services, QWidget *parent = nullptr);

    MainView *mainView() const { return m_main; }
    // The first-run screen (the settings folder's), while onboarding shows.
    QWidget *onboarding() const { return m_onboarding; }

    // The window was shown (true) or hidden, closed or minimised (false).
    void setOnScreen(bool onScreen);

private:
    void refresh();

    PageStore m_store;
    const PageServices &m_services;
    QStackedLayout *m_stack;
    QWidget *m_bannerRow;
    ErrorBanner *m_banner;
    QWidget *m_onboarding = nullptr;
    MainView *m_main = nullptr;
    bool m_onScreen = true;
    // The store's changes, followed only while on screen.
    QMetaObject::Connection m_following;
};
