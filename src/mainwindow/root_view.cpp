#include "mainwindow/root_view.h"

#include <QStackedLayout>

#include "app/window_store.h"
#include "mainwindow/main_view.h"
#include "settings/onboarding_view.h"

RootView::RootView(WindowStore &store, const PageServices &services, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_services(services)
    , m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    setMinimumSize(MainView::kMinimumWidth, MainView::kMinimumHeight);
    connect(&m_store, &WindowStore::changed, this, &RootView::refresh);
    refresh();
}

void RootView::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    if (m_main)
        m_main->setOnScreen(onScreen);
    if (onScreen)
        refresh();
}

void RootView::refresh()
{
    if (!m_onScreen)
        return;
    const bool complete = m_store.data().onboardingComplete.value_or(false);
    if (complete && !m_main) {
        // Once complete the shell stays; it never returns to onboarding.
        m_main = new MainView(m_store, m_services);
        m_stack->addWidget(m_main);
        m_stack->setCurrentWidget(m_main);
        if (m_onboarding) {
            m_stack->removeWidget(m_onboarding);
            m_onboarding->deleteLater();
            m_onboarding = nullptr;
        }
    } else if (!complete && !m_main && !m_onboarding) {
        m_onboarding = new OnboardingView(m_store, m_services);
        m_stack->addWidget(m_onboarding);
        m_stack->setCurrentWidget(m_onboarding);
    }
}
