#pragma once

#include <QWidget>

// The small borderless panel that hangs from the top edge of the screen: a frameless
// tool window that floats above other windows on every workspace, has a translucent
// background and is shown without taking focus. Clicking it may make it active (so
// that Escape reaches the bubble) without raising the main window. The shell places,
// shows and hides it.
class CompanionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CompanionPanel(QWidget *parent = nullptr);

    static Qt::WindowFlags windowFlags();

    // The root view the panel hosts, filling it.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_content = nullptr;
};
