// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "companion/mid_body_companion.h"
#include "model/character/character_reaction.h"
#include "ui/window/page_view.h"

class CharacterLibrary;
class ElidedLine;
class FrameTicker;
class QComboBox;
class QGridLayout;
class QLabel;
class ReactionCard;
class ShapeButton;
class StoreView;
class VisitPreview;
struct PageContext;
struct PageServices;

// The page's own filter and selection: created with the page, never stored, so opening
// the page again starts on "All" with no reaction chosen.
struct CharacterDashboardState {
    QString filter;
    std::optional<QString> selectedReactionID;
};

// The Character page: the companion's 35 reactions by mood, each previewable at the
// notch or usable in a new reminder, with the library's companion picker. The cards of
// one grid share the start of their scenes, so their frames change on the same ticks:
// one ticker animates the page, sleeps until a card on screen has a new frame and then
// repaints every card on screen whose frame changed.
class CharacterDashboard : public PageView
{
    Q_OBJECT

public:
    using UseHandler = std::function<void(const CharacterReaction &)>;

    // Without a library (view tests of other pages) the library's controls stay empty.
    CharacterDashboard(StoreView &store, VisitPreview &visits, CharacterLibrary *library,
        const PageServices &services, UseHandler onUse, QWidget *parent = nullptr);

    void refresh() override;
    QSize minimumSizeHint() const override;
    void shown() override;
    void hidden() override;

    bool animating() const;
    // Cards repainted by the last animation frame, and by all frames since the page
    // was created.
    int lastFramePainted() const { return m_lastFramePainted; }
    qint64 framesPainted() const { return m_framesPainted; }

    // Milliseconds until the animation's next tick, or -1 while it is stopped.
    int nextFrameIn() const;

    // The page's least width: one column of cards.
    static constexpr int kNarrowest = 300;
    static constexpr int kFrameMilliseconds = MidBodyScene::kFrameMilliseconds;
    static constexpr int kLongestSleepMilliseconds = 1000;
    // The wait after a tick: until the soonest next step of a card on screen (seconds
    // away, none when every card stands still), never shorter than a frame.
    static int nextFrameDelay(std::optional<double> nextChange);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFilters();
    void chooseFilter(const QString &filter);
    void select(const QString &reactionID);
    void preview(const CharacterReaction &reaction);
    void rebuildGrid(const QList<CharacterReaction> &reactions);
    void updateLibrary();
    void updateAnimation();
    void animateVisibleCards();

    StoreView &m_store;
    VisitPreview &m_visits;
    CharacterLibrary *m_library;
    const PageServices &m_services;
    UseHandler m_onUse;

    CharacterDashboardState m_ui;
    QStringList m_shownIds;
    bool m_onScreen = false;

    ElidedLine *m_heading;
    QList<ShapeButton *> m_chips;
    ShapeButton *m_refresh;
    QWidget *m_pickerRow;
    QComboBox *m_picker;
    ElidedLine *m_status;
    QWidget *m_grid;
    QGridLayout *m_gridLayout;
    int m_gridColumns = 4;
    QList<ReactionCard *> m_cards;
    QLabel *m_popularNote;
    FrameTicker *m_animation;
    int m_lastFramePainted = 0;
    qint64 m_framesPainted = 0;
};

// The page table's factory: the page on the shell's library, "Use" opening the reminder
// editor on a new, unsaved reminder with that reaction.
QWidget *createCharacterPage(PageContext &context);
