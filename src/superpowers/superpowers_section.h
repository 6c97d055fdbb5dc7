// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>

#include <functional>

#include "model/superpowers/superpower_definition.h"
#include "superpowers/superpower_portrait.h"
#include "superpowers/superpower_view_state.h"
#include "ui/widgets/card.h"

class CharacterLibrary;
class Clock;
class FrameTickers;
class QPushButton;
class ReduceMotion;
class SuperpowerRow;
class StoreView;
class PowerSettings;

// The superpowers card: every superpower of the catalogue with its switch, its meal time
// or work length and a preview at the notch, beside a portrait of the selected one.
// Settings are read and written whole through the store, which saves at once.
class SuperpowersSection : public Card
{
    Q_OBJECT

public:
    // The library names the user's companion in the portrait's accessibility text, and
    // the name follows its choice; without one the companion is the built-in "Kelvo".
    SuperpowersSection(StoreView &store, PowerSettings &powers, const Clock &clock,
        const ReduceMotion &reduceMotion, const FrameTickers &frames,
        QList<SuperpowerDefinition> definitions, CharacterLibrary *library = nullptr,
        QWidget *parent = nullptr);

private:
    SuperpowerRow *row(const QString &id) const;
    void rebuildPortrait();
    void refresh();
    bool portraitAnimated() const;
    QString characterName() const;

    StoreView &m_store;
    PowerSettings &m_powers;
    const Clock &m_clock;
    const ReduceMotion &m_reduceMotion;
    const FrameTickers &m_frames;
    QList<SuperpowerDefinition> m_definitions;
    QPointer<CharacterLibrary> m_library;
    SuperpowerViewState m_ui;
    QWidget *m_previewColumn = nullptr;
    QWidget *m_portraitFrame = nullptr;
    QPointer<SuperpowerPortrait> m_portrait;
    QPushButton *m_playButton = nullptr;
    QList<SuperpowerRow *> m_rows;
};
