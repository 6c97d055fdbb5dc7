// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "app/store/page_store.h"
#include "ui/window/page_view.h"

class QLabel;
class QProgressBar;
class ShapeButton;
class ViewState;
struct PageContext;

// One focus session at a time: pick a length, begin, watch the countdown under the
// waiting companion, end early; or preview the visit that ends a session.
class FocusPage : public PageView
{
    Q_OBJECT
public:
    explicit FocusPage(PageContext &context, QWidget *parent = nullptr);
    void refresh() override;

private:
    PageStore m_store;
    ViewState &m_ui;
    QLabel *m_prompt;
    QLabel *m_time;
    QWidget *m_idle;
    QWidget *m_running;
    QList<ShapeButton *> m_chips;
    ShapeButton *m_begin;
    ShapeButton *m_preview;
    QProgressBar *m_progress;
    ShapeButton *m_end;
};

QWidget *createFocusPage(PageContext &context);
