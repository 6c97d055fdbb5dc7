// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>

#include <cstdint>
#include <optional>

#include "app/store/page_store.h"
#include "model/planning/daily_priority.h"
#include "model/time/day_span.h"
#include "ui/widgets/two_tone_label.h"
#include "ui/window/page_view.h"

class QBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;
class Card;
class CompanionInspiration;
class DotChoice;
class ProgressCardCompanion;
class RingView;
class ShapeButton;
class ViewState;
struct PageContext;

// The Today page: greeting, the day's priorities, focus card, progress card,
// inspiration card and the engine's status line. Updated in place every tick.
class TodayPage : public PageView
{
    Q_OBJECT
public:
    explicit TodayPage(PageContext &context, QWidget *parent = nullptr);

    void refresh() override;

    // Marks the stored priority with this id completed now; nothing when it is no
    // longer stored.
    void finishPriority(const QUuid &id);
    // Adds one water check-in at `now` and saves.
    void drankWater();

    // Whether the cards stand in two columns (else one).
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Derived lists of the current day (stored order).
    QList<DailyPriority> todayTasks() const;
    void buildHeader(QVBoxLayout *page);
    void buildPrioritiesCard();
    void buildFocusCard();
    void buildProgressCard();
    void buildInspirationCard();
    void arrange(bool wide);
    void placeCompanion();
    // What the header leaves free on its right for the companion.
    int headerRoom() const;
    void fitGreeting();
    void refreshPriorities(const QList<DailyPriority> &today);
    void refreshPriorityPrompts(
        const QList<DailyPriority> &today, const QList<DailyPriority> &pending);
    void updatePriorityRows(const QList<DailyPriority> &pending);
    QWidget *buildPriorityRow(int i, const DailyPriority &p);
    QWidget *buildPriorityButtons(int i, const DailyPriority &p);
    void fitPriorityRows();
    void refreshFocus();
    void refreshProgress(const QList<DailyPriority> &today);
    void refreshInspiration();
    QString plannedTime(const DailyPriority &task) const;

    PageStore m_store;
    ViewState &m_ui;
    bool m_wide = false;
    bool m_arranged = false;
    // What the day's values were last worked out for.
    CurrentDay m_day;
    std::uint64_t m_revision = 0;
    bool m_wasAway = false;
    bool m_progressClipped = false; // a stored span ends after now

    QWidget *m_headerBox = nullptr;
    QLabel *m_date = nullptr;
    TwoToneLabel *m_greeting = nullptr;
    // The greeting's fitted size for the text and room it was worked out for.
    QString m_fittedGreeting;
    int m_fittedRoom = -1;
    QLabel *m_status = nullptr;
    QWidget *m_cards = nullptr;
    QBoxLayout *m_cardsLayout = nullptr;
    QVBoxLayout *m_left = nullptr;
    QVBoxLayout *m_right = nullptr;
    QWidget *m_progressHolder = nullptr;

    // Priorities card.
    Card *m_prioritiesCard = nullptr;
    ShapeButton *m_prioritiesAction = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyDetail = nullptr;
    ShapeButton *m_emptyButton = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<QUuid> m_rowIds;
    QList<QWidget *> m_rowWidgets;
    // Below this card width a row puts its buttons under its texts.
    static constexpr int kCompactPriorityCard = 420;
    bool m_compactRows = false;

    // Focus card.
    Card *m_focusCard = nullptr;
    QWidget *m_focusIdle = nullptr;
    QWidget *m_focusRunning = nullptr;
    ShapeButton *m_startFocus = nullptr;
    ShapeButton *m_viewSession = nullptr;
    QList<ShapeButton *> m_chips;
    QWidget *m_customRow = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_sliderValue = nullptr;
    QLabel *m_countdown = nullptr;

    // Progress card.
    Card *m_progressCard = nullptr;
    RingView *m_rings = nullptr;
    QLabel *m_goalsMet = nullptr;
    QList<QLabel *> m_lineValues;
    ProgressCardCompanion *m_progressCompanion = nullptr;

    // Inspiration card.
    Card *m_inspirationCard = nullptr;
    CompanionInspiration *m_quote = nullptr;
    DotChoice *m_dots = nullptr;
};

QWidget *createTodayPage(PageContext &context);
