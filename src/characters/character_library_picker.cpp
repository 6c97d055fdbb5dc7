// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/character_library_picker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "characters/core/character_library.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/labels.h"

CharacterLibraryPicker::CharacterLibraryPicker(CharacterLibrary &library, QWidget *parent)
    : Card(nullptr, parent)
    , m_library(library)
{
    // The card holds one row (label, combo, stretch, refresh button) above a status line; the
    // stretch keeps the button at the right edge while the combo stays capped.
    auto *rows = new QVBoxLayout;
    rows->setSpacing(Theme::Space::small);
    auto *row = new QHBoxLayout;
    auto *label = Ui::label(QStringLiteral("Companion"), Theme::body(), Theme::ink());
    m_companion = new QComboBox(this);
    m_companion->setMaximumWidth(280);
    // The combo is at least 12 characters wide and at most 280 pixels, so a long character name
    // neither collapses nor widens the row.
    m_companion->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_companion->setMinimumContentsLength(12);
    m_companion->setAccessibleName(QStringLiteral("Companion"));
    label->setBuddy(m_companion);
    row->addWidget(label);
    row->addWidget(m_companion, 1);
    row->addStretch(1);
    m_refresh = new QPushButton(this);
    row->addWidget(m_refresh);
    rows->addLayout(row);
    m_status = new ElidedLine(this);
    // With an ignored horizontal policy the status line can be narrower than its text, so a long
    // failure message is cut short instead of pushing the card wider.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_status->setFont(Theme::caption());
    m_status->setColor(Theme::secondary());
    rows->addWidget(m_status);
    contentLayout()->addLayout(rows);

    // `activated` fires only on a user's choice, not on `setCurrentIndex` in `showLibrary`, so
    // rebuilding the list never writes the selection back. Each item's data is the character id;
    // the first item carries `kBundledId`.
    connect(m_companion, &QComboBox::activated, this,
        [this](int index) { m_library.select(m_companion->itemData(index).toString()); });
    // The sync runs on; the button returns at once and stays disabled while busy.
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_library.sync(); });
    // Each `changed` rebuilds the whole combo, the button and the status line from the library's
    // current state.
    connect(&library, &CharacterLibrary::changed, this, &CharacterLibraryPicker::showLibrary);
    showLibrary();
}

void CharacterLibraryPicker::showLibrary()
{
    // The list is rebuilt from scratch with the built-in companion always at index 0.
    m_companion->clear();
    m_companion->addItem(QStringLiteral("Vodo · Original"), CatalogRules::kBundledId);
    for (const LibraryCharacter &character : m_library.characters())
        m_companion->addItem(character.name, character.id);
    // If the selected id is not among the items, `findData` gives -1 and the combo shows no
    // current item.
    m_companion->setCurrentIndex(m_companion->findData(m_library.selected()));
    m_refresh->setText(
        m_library.busy() ? QStringLiteral("Refreshing…") : QStringLiteral("Refresh characters"));
    // The button is off while a sync runs; `sync` also returns at once when busy, so a second
    // press could not start another.
    m_refresh->setEnabled(!m_library.busy());
    m_status->setText(m_library.status());
}
