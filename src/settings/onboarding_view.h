// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class ShapeButton;
class StoreView;
class UserSettings;
struct PageServices;

// The first-run screen's own state: the step on show (0 welcome, 1 language); never saved.
class OnboardingState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    int step = 0;
    void setStep(int value)
    {
        if (value != step) {
            step = value;
            emit changed();
        }
    }
signals:
    void changed();
};

// Welcome, then the choice of the companion's language; "Next" finishes onboarding
// through the store.
class OnboardingView : public QWidget
{
    Q_OBJECT
public:
    OnboardingView(StoreView &store, UserSettings &settings, const PageServices &services,
        QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QHBoxLayout *buildHeader();
    QWidget *buildWelcome();
    QWidget *buildLanguage();
    QString counterText() const;
    void refresh();
    StoreView &m_store;
    UserSettings &m_settings;
    OnboardingState *m_ui;
    QLabel *m_counter;
    QStackedWidget *m_steps;
    QComboBox *m_picker;
    QLabel *m_preview;
    ShapeButton *m_getStarted;
    ShapeButton *m_back;
    ShapeButton *m_next;
    QLabel *m_footer;
};
