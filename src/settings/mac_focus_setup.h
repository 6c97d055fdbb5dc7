#pragma once

#include <QWidget>

class MacFocus;
class QLabel;
class QPushButton;
class QToolButton;
class SettingsSection;

// The Settings block that connects the Focus bridge to Do Not Disturb: the bridge's
// status, the one-time steps to put the two shortcuts in place, a button that opens the
// shortcuts folder and one that checks the connection. Keeps no state of its own apart
// from whether the steps are shown; showing it runs nothing.
class MacFocusSetup : public QWidget
{
    Q_OBJECT
public:
    explicit MacFocusSetup(MacFocus &connection, QWidget *parent = nullptr);

    QLabel *statusLabel() const { return m_status; }
    QToolButton *disclosure() const { return m_disclosure; }
    QWidget *steps() const { return m_steps; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *checkButton() const { return m_check; }

private:
    MacFocus &m_connection;
    SettingsSection *m_section = nullptr;
    QLabel *m_status = nullptr;
    QToolButton *m_disclosure = nullptr;
    QWidget *m_steps = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_check = nullptr;
};
