/*
 * Builds the frameless, translucent, always-on-top tool window that hosts one content view in a
 * margin-free layout and pins itself to every workspace each time it is shown.
 */
#include "app/shell/companion_panel.h"

#include <QVBoxLayout>

#include "platform/linux/window_pinning.h"

CompanionPanel::CompanionPanel(QWidget *parent)
    : QWidget(parent, windowFlags())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Kelvo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

Qt::WindowFlags CompanionPanel::windowFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
        | Qt::NoDropShadowWindowHint;
}

void CompanionPanel::setContent(QWidget *content)
{
    // Passing the current view again does nothing. The old view is detached rather than deleted,
    // so whoever passed it in still owns it.
    if (m_content == content)
        return;
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->setParent(nullptr);
    }
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void CompanionPanel::showEvent(QShowEvent *event)
{
    // Before the window manager maps it, so the states are read with the first map.
    WindowPinning::pinToAllWorkspaces(this);
    QWidget::showEvent(event);
}
