#pragma once

class QWidget;

// Keeps a floating window on every workspace and above other windows. On X11 the
// window manager reads the requested states when the window is mapped, so this is
// called just before each showing. Elsewhere (Wayland, offscreen) it does nothing.
namespace WindowPinning
{
void pinToAllWorkspaces(QWidget *window);
} // namespace WindowPinning
