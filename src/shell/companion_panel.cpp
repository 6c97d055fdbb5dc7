// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/companion_panel.h"

#include <QVBoxLayout>

#include "platform/compositing.h"

// The static windowFlags() is usable here before any member exists, so the panel is a frameless,
// non-focusing tool window from construction on.
CompanionPanel::CompanionPanel(std::function<void(QWidget *)> pinToAllWorkspaces, QWidget *parent)
    : QWidget(parent, windowFlags())
    , m_pinToAllWorkspaces(std::move(pinToAllWorkspaces))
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
        | Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus;
}

void CompanionPanel::setContent(QWidget *content)
{
    // Passing the current widget again does nothing. The old content is unparented, not deleted,
    // so its caller keeps it; null just empties the panel.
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

void CompanionPanel::setCompositing(const Compositing *compositing)
{
    if (m_compositing == compositing)
        return;
    // Drops every connection from the old source to this panel, so its changed signal no longer
    // reshapes the panel.
    if (m_compositing)
        disconnect(m_compositing, nullptr, this, nullptr);
    m_compositing = compositing;
    if (compositing)
        connect(compositing, &Compositing::changed, this, &CompanionPanel::applyShape);
    // Runs with null too: with no source there is no answer, so any mask is cleared.
    applyShape();
}

void CompanionPanel::setShape(const QRegion &shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    applyShape();
}

void CompanionPanel::applyShape()
{
    // Cut only with a source that reports no active compositor and a non-empty shape; otherwise
    // the mask is cleared, and only when one is set.
    const bool cut = m_compositing && !m_compositing->active() && !m_shape.isEmpty();
    if (cut)
        setMask(m_shape);
    else if (!mask().isEmpty())
        clearMask();
}

void CompanionPanel::showEvent(QShowEvent *event)
{
    // Before the window manager maps it, so the states are read with the first map.
    if (m_pinToAllWorkspaces)
        m_pinToAllWorkspaces(this);
    QWidget::showEvent(event);
}
