// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include "characters/reaction_card.h"
#include "model/character/character_reaction.h"
#include "support/find_named.h"
#include "support/listed.h"
#include "ui/widgets/elided_line.h"

// The Character page and the library's card as a screen reader reads them.

// The reaction cards shown under `root`, in reading order: row by row, left to right.
inline QList<ReactionCard *> shownCards(const QWidget *root)
{
    QList<ReactionCard *> cards;
    for (ReactionCard *card : root->findChildren<ReactionCard *>())
        if (listedUnder(card, root))
            cards << card;
    std::stable_sort(cards.begin(), cards.end(), [root](ReactionCard *a, ReactionCard *b) {
        const QPoint p = a->mapTo(root, QPoint());
        const QPoint q = b->mapTo(root, QPoint());
        return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
    });
    return cards;
}

// The shown card of reaction `id`, by the name it reads: the reaction's title.
inline ReactionCard *reactionCard(const QWidget *root, const QString &id)
{
    const CharacterReaction *reaction = CharacterReaction::find(id);
    for (ReactionCard *card : shownCards(root))
        if (reaction && spokenName(card) == reaction->title)
            return card;
    return nullptr;
}

// The whole text of a line of outside text: a line cut to its width reads the rest in its
// description.
inline QString wholeText(ElidedLine *line)
{
    return QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description);
}

// The whole texts of the lines of outside text shown under `root`.
inline QStringList shownLines(const QWidget *root)
{
    QStringList lines;
    for (ElidedLine *line : root->findChildren<ElidedLine *>())
        if (line->isVisibleTo(root))
            lines << wholeText(line);
    return lines;
}

// The shown line of outside text under `root` whose whole text is `text`.
inline ElidedLine *lineReading(const QWidget *root, const QString &text)
{
    for (ElidedLine *line : root->findChildren<ElidedLine *>())
        if (line->isVisibleTo(root) && wholeText(line) == text)
            return line;
    return nullptr;
}
