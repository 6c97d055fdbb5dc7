// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/root_view.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/store/store_view.h"
#include "mainwindow/main_view.h"
#include "ui/theme/theme.h"
#include "ui/window/error_banner.h"
#include "ui/window/window_parts.h"

RootView::RootView(PageStore store, const PageServices &services, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_services(services)
    , m_stack(new QStackedLayout)
{
    // Onboarding has no banner of its own: a document that could not be read is told
    // from the first screen, above it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bannerRow = new QWidget;
    m_bannerRow->setAutoFillBackground(true);
    QPalette p = m_bannerRow->palette();
    p.setColor(QPalette::Window, Theme::canvas());
    m_bannerRow->setPalette(p);
    auto *bannerLayout = new QVBoxLayout(m_bannerRow);
    bannerLayout->setContentsMargins(
        Theme::Space::gutter, Theme::Space::section, Theme::Space::gutter, 0);
    m_banner = new ErrorBanner(m_store.view);
    bannerLayout->addWidget(m_banner);
    column->addWidget(m_bannerRow);
    m_stack->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_stack, 1);
    m_following = connect(&m_store.view, &StoreView::changed, this, &RootView::refresh);
    refresh();
}

void RootView::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    // Closed, the store's second is not even delivered; shown, everything catches up.
    if (onScreen)
        m_following = connect(&m_store.view, &StoreView::changed, this, &RootView::refresh);
    else
        disconnect(m_following);
    if (m_main)
        m_main->setOnScreen(onScreen);
    if (onScreen)
        refresh();
}

void RootView::refresh()
{
    if (!m_onScreen)
        return;
    const bool complete = m_store.view.data().onboardingComplete.value_or(false);
    if (complete && !m_main) {
        // Once complete the shell stays; it never returns to onboarding.
        m_main = new MainView(m_store, m_services);
        m_stack->addWidget(m_main);
        m_stack->setCurrentWidget(m_main);
        if (m_onboarding) {
            // The control pressed to finish goes with the onboarding: the focus starts on
            // the page instead of nowhere.
            m_stack->removeWidget(m_onboarding);
            m_onboarding->deleteLater();
            m_onboarding = nullptr;
            m_main->focusPage();
        }
    } else if (!complete && !m_main && !m_onboarding) {
        m_onboarding = WindowParts::createOnboarding(m_store, m_services);
        m_stack->addWidget(m_onboarding);
        m_stack->setCurrentWidget(m_onboarding);
    }
    m_banner->refresh();
    m_bannerRow->setVisible(m_onboarding && m_banner->isVisibleTo(m_bannerRow));
}
