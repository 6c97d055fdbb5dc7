// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QColor;
class QString;
class QWidget;
class StoreView;
class ViewState;

// A tile that opens the built-in reminder `id` in the window's reminder editor, or the
// Reminders page when there is none. No page places it yet.
QWidget *wellbeingShortcut(StoreView &view, ViewState &ui, const QString &title,
    const QString &icon, const QColor &color, const QString &id);
