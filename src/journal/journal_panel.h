// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include <memory>

#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "ui/window/page_view.h"

class QBoxLayout;
class JournalBook;
class SheetPresenter;
struct PageContext;
class JournalDatePopover;
class JournalPanelState;
class JournalSheet;
class JournalSupportingCards;
class JournalWritingCard;
class ShapeButton;

// The Journal page: its header with the day and the day buttons, the writing card beside
// (or above) the prompt and recent-entries cards, and the journal sheet. Its unsaved
// texts stay with the journal book when the page goes, and come back with it.
class JournalPanel : public PageView
{
    Q_OBJECT

public:
    // The page of the main window, over the store interface, starting on today.
    explicit JournalPanel(PageContext &context, QWidget *parent = nullptr);
    // Over any book; without a presenter the sheet opens window-modal on its own.
    JournalPanel(JournalBook &book, Instant today, const Calendar &calendar,
        SheetPresenter *sheets = nullptr, QWidget *parent = nullptr);
    ~JournalPanel() override;

    void refresh() override;
    // As narrow as the stacked arrangement allows, whichever one is shown.
    QSize minimumSizeHint() const override;

    JournalPanelState &state() const { return *m_state; }
    bool sideBySide() const;

    // The writing card's least width, the column's width and the gap between them.
    static constexpr int kWritingMinimum = 450;
    static constexpr int kColumnWidth = 280;
    static constexpr int kGap = 20;
    // Stacked, the cards take the page's width with no rule of their own.
    static constexpr int kStackedMinimum = 300;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void draftChanged();
    void presentationChanged();
    void arrange(int width);
    // The writing card whole in the page's scroll area when the page is scrolled to its
    // top: the editor gives up height on a short window, and takes it back on a tall one.
    void fitEditor();

    std::unique_ptr<JournalPanelState> m_state;
    SheetPresenter *m_sheets = nullptr;
    bool m_loaded = false;
    bool m_arranged = false;
    ShapeButton *m_date;
    ShapeButton *m_previous;
    ShapeButton *m_next;
    QBoxLayout *m_content;
    QBoxLayout *m_header = nullptr;
    QBoxLayout *m_titles = nullptr;
    QBoxLayout *m_day = nullptr;
    JournalWritingCard *m_writing;
    JournalSupportingCards *m_supporting;
    JournalDatePopover *m_popover;
    JournalSheet *m_sheet = nullptr;
    // The page's scroll area's viewport, whose height the editor follows.
    QPointer<QWidget> m_viewport;
};

// The page table's factory.
QWidget *createJournalPage(PageContext &context);
