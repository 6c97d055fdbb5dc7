#pragma once

#include <QList>
#include <QPointer>

#include <functional>

#include "model/superpower_definition.h"
#include "superpowers/superpower_portrait.h"
#include "superpowers/superpower_view_state.h"
#include "ui/card.h"

class Clock;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ReduceMotion;
class SuperpowerRow;
class WindowStore;

// The superpowers card: every superpower of the catalogue with its switch, its meal time
// or work length and a preview at the notch, beside a portrait of the selected one.
// Settings are read and written whole through the store, which saves at once.
class SuperpowersSection : public Card
{
    Q_OBJECT

public:
    // `characterName` names the user's companion for the portrait's accessibility text.
    SuperpowersSection(WindowStore &store, const Clock &clock, const ReduceMotion &reduceMotion,
        QList<SuperpowerDefinition> definitions, std::function<QString()> characterName = {},
        QWidget *parent = nullptr);

    SuperpowerViewState &viewState() { return m_ui; }
    SuperpowerPortrait *portrait() const { return m_portrait; }
    QPushButton *playButton() const { return m_playButton; }
    SuperpowerRow *row(const QString &id) const;

private:
    void rebuildPortrait();
    void refresh();
    bool portraitAnimated() const;

    WindowStore &m_store;
    const Clock &m_clock;
    const ReduceMotion &m_reduceMotion;
    QList<SuperpowerDefinition> m_definitions;
    std::function<QString()> m_characterName;
    SuperpowerViewState m_ui;
    QWidget *m_previewColumn = nullptr;
    QWidget *m_portraitFrame = nullptr;
    QPointer<SuperpowerPortrait> m_portrait;
    QPushButton *m_playButton = nullptr;
    QList<SuperpowerRow *> m_rows;
};
