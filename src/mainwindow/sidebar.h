// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "app/pages/page.h"

class SidebarCompanion;
class StoreView;

// One page row of the sidebar: symbol, title and, when selected, a dot on soft green.
class SidebarRow : public QAbstractButton
{
    Q_OBJECT
public:
    SidebarRow(Page page, QWidget *parent = nullptr);
    Page page() const { return m_page; }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    QSize sizeHint() const override { return { 191, 49 }; }

signals:
    // Up (-1) or Down (+1) pressed while the row has focus.
    void stepRequested(int direction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Page m_page;
    bool m_hover = false;
};

// The fixed 215 px leading column: brand, page rows and the companion with its note.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    explicit Sidebar(StoreView &store, QWidget *parent = nullptr);
    void refresh();
    // In a window too short for the rows and the whole companion drawing, its picture is
    // drawn smaller under the note; only where even that does not fit does it go.
    void fitHeight(int height);

    static constexpr int kWidth = 215;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StoreView &m_store;
    QList<SidebarRow *> m_rows;
    SidebarCompanion *m_companion = nullptr;
};
