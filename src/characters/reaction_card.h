// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <optional>

#include "model/app_language.h"
#include "model/character/character_reaction.h"

class MidBodyCompanion;
class QLabel;
class ShapeButton;
class SymbolView;
struct PageServices;

// One cell of the Character page: a tinted stage with the companion performing the
// reaction, its title, one line of what it says, and "Use" and "Preview". A click
// elsewhere on the card selects it. The page repaints the stage from its one timer.
class ReactionCard : public QWidget
{
    Q_OBJECT

public:
    ReactionCard(
        const CharacterReaction &reaction, const PageServices &services, QWidget *parent = nullptr);

    const CharacterReaction &reaction() const { return m_reaction; }
    // Updates in place; nothing happens when the values did not change.
    void setLook(bool selected, bool animated, AppLanguage language);
    bool isSelected() const { return m_selected; }

    MidBodyCompanion *stage() const { return m_stage; }
    // Whether the stage's scene moved since it was last drawn from the page's timer.
    bool frameDue() const;
    // Seconds until frameDue() turns true; none while the stage stands still.
    std::optional<double> nextChange() const;
    // Draws the stage's current frame.
    void drawFrame();

    static constexpr int kStageHeight = 155;
    static constexpr int kStageTop = 12;
    static constexpr int kShadowRoom = 8;
    static constexpr qreal kRadius = 20;
    static constexpr double kStageTintOpacity = 0.12;

signals:
    void selectRequested();
    void useRequested();
    void previewRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF cardRect() const;
    void placeBadge();
    void updateDialogue();

    CharacterReaction m_reaction;
    QColor m_tint;
    bool m_selected = false;
    bool m_animated = true;
    std::optional<AppLanguage> m_language;
    // When the stage was last drawn and when its scene next steps, in its elapsed
    // seconds: a tick asks each card on screen, and the scene rules are asked only when
    // a card is drawn.
    std::optional<double> m_drawnAt;
    std::optional<double> m_changesAt;
    QWidget *m_stageArea;
    MidBodyCompanion *m_stage;
    SymbolView *m_badge;
    QLabel *m_title;
    QLabel *m_dialogue;
    ShapeButton *m_use;
    ShapeButton *m_preview;
};
