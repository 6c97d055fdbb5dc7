// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Keeps a floating window on every workspace, above other windows and out of the
// taskbar and the pager. On X11 the window manager reads the requested states when the
// window is mapped, so this is called just before each showing. Elsewhere (Wayland, offscreen) it
// does nothing.
namespace WindowPinning
{
void pinToAllWorkspaces(QWidget *window);
} // namespace WindowPinning
