#pragma once

#include <QWidget>

class QStackedLayout;
class MainView;
class OnboardingView;
class WindowStore;

// The main window's content: onboarding until it is complete, then the window shell.
class RootView : public QWidget
{
    Q_OBJECT
public:
    explicit RootView(WindowStore &store, QWidget *parent = nullptr);

    MainView *mainView() const { return m_main; }
    OnboardingView *onboarding() const { return m_onboarding; }

private:
    void refresh();

    WindowStore &m_store;
    QStackedLayout *m_stack;
    OnboardingView *m_onboarding = nullptr;
    MainView *m_main = nullptr;
};
