// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/sidebar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "app/store/store_view.h"
#include "companion/companion_compositions.h"
#include "mainwindow/page_table.h"
#include "ui/input/accessible_controls.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

// The row is checkable but not auto-exclusive. Which row is checked is set only through
// setSelected, which Sidebar::refresh drives from the store's page, so a click that toggles the
// check state is corrected on the next refresh.
SidebarRow::SidebarRow(Page page, QWidget *parent)
    : QAbstractButton(parent)
    , m_page(page)
{
    // The row takes the page-tab role and is marked selectable, so its checked state is announced
    // as a selection rather than as a pressed button.
    AccessibleControls::install();
    AccessibleControls::setRole(this, QAccessible::PageTab);
    AccessibleControls::setSelectable(this);
    setCheckable(true);
    setAutoExclusive(false);
    setText(Pages::title(page));
    setAccessibleName(Pages::title(page));
    setCursor(Qt::PointingHandCursor);
    // Fixed at 49 px, the same height sizeHint reports; paintEvent centres the symbol and the dot
    // against it.
    setFixedHeight(49);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Returns early when nothing changes, so repeated refreshes neither repaint nor raise
// accessibility events; otherwise it checks or unchecks, repaints and reports the change.
void SidebarRow::setSelected(bool selected)
{
    if (isChecked() == selected)
        return;
    setChecked(selected);
    update();
    // Only the selected flag is marked, naming which state changed rather than giving its new
    // value.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

// Up and Down are consumed here and never reach the button; the sidebar turns the step into a
// click on the neighbouring row. Other keys, such as Space, keep the button's own handling.
void SidebarRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        emit stepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// The hover flag only tints the background in paintEvent; the base handler still runs.
void SidebarRow::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Draws in layers: the selection or hover fill, the focus ring over it, the symbol, the title and,
// on the selected row, a trailing dot.
void SidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QRectF box = rect();
    if (selected || m_hover) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? Theme::softGreen() : Theme::withAlpha(Theme::ink(), 0.04));
        painter.drawRoundedRect(box, Theme::Radius::panel, Theme::Radius::panel);
    }
    // Keyboard focus is a ring, never a fill: a fill would read as hover or selection.
    if (hasFocus()) {
        // The 2 px ring is inset 1 px so the half of its width outside the path is not clipped at
        // the widget's edge.
        painter.setPen(QPen(Theme::withAlpha(Theme::accent(), 0.75), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            box.adjusted(1, 1, -1, -1), Theme::Radius::tile, Theme::Radius::tile);
    }
    const QColor fg = selected ? Theme::accent() : Theme::secondary();
    // Symbol 21 px centred in 27, 15 px from the leading edge; title 16 px after it.
    const int symbol = 21;
    // Horizontally, 15 + 3 centres the 21 px symbol in a 27 px slot, since (27 − 21) / 2 = 3;
    // vertically, a 49 px row gives (49 − 21) / 2 = 14.
    painter.drawPixmap(QRect(15 + 3, (height() - symbol) / 2, symbol, symbol),
        Symbols::pixmap(Pages::icon(m_page), symbol, fg, devicePixelRatioF()));
    painter.setPen(fg);
    painter.setFont(
        Theme::font(Theme::TextSize::control, selected ? QFont::DemiBold : QFont::Normal));
    // The title starts at 15 + 27 + 16 = 58 and stops 30 px before the trailing edge, leaving room
    // for the dot; at the 191 px hint width it is 103 px wide.
    painter.drawText(QRect(15 + 27 + 16, 0, width() - 58 - 30, height()),
        Qt::AlignVCenter | Qt::AlignLeft, text());
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        // A 5 px dot whose right edge sits 15 px from the trailing edge, centred on half the
        // height: 24.5 − 2.5 = 22 for a 49 px row.
        painter.drawEllipse(QRectF(width() - 15 - 5, height() / 2.0 - 2.5, 5, 5));
    }
}

// Builds a zero-margin column: header, page rows, a stretch that pushes the companion to the
// bottom, then the companion with spacing around it.
Sidebar::Sidebar(StoreView &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    // Its scroll area holds it at `kWidth`; a scroll bar, when the window is too short,
    // takes its width from the sidebar.
    setMaximumWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(Theme::Space::cardInset, Theme::Space::pageSide,
        Theme::Space::cardInset, Theme::Space::roomy);
    header->setSpacing(Theme::Space::small);
    auto *brand = Ui::label(QStringLiteral("✦ Kelvo"),
        Theme::rounded(Theme::TextSize::brand, QFont::Bold), Theme::ink());
    brand->setAccessibleName(QStringLiteral("✦ Kelvo"));
    header->addWidget(brand);
    header->addWidget(Ui::label(
        QStringLiteral("Your everyday companion"), Theme::subheadline(), Theme::secondary()));
    column->addLayout(header);

    auto *list = new QVBoxLayout;
    list->setContentsMargins(Theme::Space::medium, 0, Theme::Space::medium, 0);
    list->setSpacing(Theme::Space::compact);
    // m_rows keeps the navigation order, and the step handler relies on that order to find the
    // neighbouring row.
    for (Page page : Pages::navigation()) {
        auto *row = new SidebarRow(page);
        // The store is told only when the page differs, so clicking the current row publishes
        // nothing; refresh still runs to re-check the row the click just unchecked.
        connect(row, &QAbstractButton::clicked, this, [this, row] {
            if (m_store.page() != row->page())
                m_store.setPage(row->page());
            refresh();
        });
        connect(row, &SidebarRow::stepRequested, this, [this, row](int direction) {
            // Steps out of range are dropped, so Up on the first row or Down on the last does
            // nothing. Clicking the neighbour takes the same path as a mouse click.
            const qsizetype next = m_rows.indexOf(row) + direction;
            if (next >= 0 && next < m_rows.size())
                m_rows[next]->click();
        });
        m_rows.append(row);
        list->addWidget(row);
    }
    column->addLayout(list);
    column->addStretch(1);
    column->addSpacing(Theme::Space::section);
    m_companion = new SidebarCompanion;
    column->addWidget(m_companion, 0, Qt::AlignHCenter);
    column->addSpacing(Theme::Space::medium);
    // Sets the first selection and the focus policies before the sidebar is shown.
    refresh();
}

// others is the minimum height of everything but the companion; a hidden companion adds nothing to
// the layout's minimum, so nothing is subtracted for it.
void Sidebar::fitHeight(int height)
{
    // What the rows and the rest take; the companion has what is left, its picture drawn
    // smaller down to the least that still shows the whole note.
    const int others
        = minimumSizeHint().height() - (m_companion->isHidden() ? 0 : m_companion->height());
    // Example: if the rest needs 500 px and the window gives 700, room is 200, or kFullHeight when
    // that is smaller; the companion takes room if that reaches its smallest height, and is hidden
    // otherwise.
    const int room = std::min(height - others, int(SidebarCompanion::kFullHeight));
    const bool fits = room >= m_companion->smallestHeight();
    // The height is set only when it changes, sparing a relayout on every call.
    if (fits && m_companion->height() != room)
        m_companion->setFixedHeight(room);
    m_companion->setVisible(fits);
}

void Sidebar::refresh()
{
    // One row takes part in the Tab chain, the selected one (the first when the page has
    // no row); Up and Down move the selection. Focus follows the selection, so its ring
    // never stays on a page left behind.
    bool focusInRows = false;
    bool anySelected = false;
    // First pass, before any row changes: whether focus sits on one of the rows, and whether the
    // store's page has a row at all.
    for (SidebarRow *row : m_rows) {
        QWidget *focus = row->window()->focusWidget();
        focusInRows = focusInRows || focus == row;
        anySelected = anySelected || row->page() == m_store.page();
    }
    for (SidebarRow *row : m_rows) {
        const bool selected = row->page() == m_store.page();
        row->setSelected(selected);
        // Only one row is reachable by Tab: the selected one, or the first row when no row matches
        // the page.
        const bool reachable = selected || (!anySelected && row == m_rows.first());
        row->setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
        // Focus moves only if it was already on a row, so a page change made elsewhere never pulls
        // focus into the sidebar.
        if (reachable && focusInRows && row->window()->focusWidget() != row)
            row->setFocus(Qt::OtherFocusReason);
    }
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the sidebar colour, then draws a 1 px trailing divider at 30% of the outline colour.
    painter.fillRect(rect(), Theme::sidebar());
    painter.fillRect(QRect(width() - 1, 0, 1, height()), Theme::withAlpha(Theme::outline(), 0.3));
}
