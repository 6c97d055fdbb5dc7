// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/superpowers_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/store/power_settings.h"
#include "app/store/store_view.h"
#include "characters/core/character_library.h"
#include "superpowers/core/superpower_section_rules.h"
#include "superpowers/superpower_portrait.h"
#include "superpowers/superpower_row.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/pill.h"
#include "ui/widgets/tinted_frame.h"

using namespace Qt::Literals::StringLiterals;
namespace Rules = SuperpowerSectionRules;

namespace
{

// Builds the superpowers card: a header, a portrait column, and one SuperpowerRow per definition.
// The section's own state lives in m_ui. The selection picks the portrait and the highlighted row.
// Playing sets the play button's text and, together with the user's animation preference, whether
// the portrait animates. Row signals write whole settings through m_powers, each built from the
// current setting by a Rules helper. refresh() runs on every StoreView change and pushes each
// stored setting back into its row.
constexpr QSize kPortraitSize { 360, 300 };

} // namespace

// m_definitions is declared before m_ui, so it has already been moved in when firstSelection reads
// it.
SuperpowersSection::SuperpowersSection(StoreView &store, PowerSettings &powers, const Clock &clock,
    const ReduceMotion &reduceMotion, const FrameTickers &frames,
    QList<SuperpowerDefinition> definitions, CharacterLibrary *library, QWidget *parent)
    : Card(nullptr, parent)
    , m_store(store)
    , m_powers(powers)
    , m_clock(clock)
    , m_reduceMotion(reduceMotion)
    , m_frames(frames)
    , m_definitions(std::move(definitions))
    , m_library(library)
    , m_ui(Rules::firstSelection(m_definitions))
{
    QVBoxLayout *layout = contentLayout();
    layout->setSpacing(Theme::Space::xlarge);

    auto *header = new QHBoxLayout;
    header->addWidget(new Pill(u"SUPERPOWERS"_s, u"bolt.fill"_s));
    header->addStretch();
    header->addWidget(
        Ui::label(u"Small moments. A little extra care."_s, Theme::caption(), Theme::secondary()));
    layout->addLayout(header);
    QFont heading = Theme::title2();
    heading.setWeight(QFont::DemiBold);
    layout->addWidget(Ui::label(u"Kelvo’s got you."_s, heading, Theme::ink()));
    layout->addWidget(
        Ui::label(u"A charger when you need it. A meal on time. A moment to stretch."_s,
            Theme::body(), Theme::secondary(), true));

    auto *columns = new QHBoxLayout;
    columns->setSpacing(Theme::Space::wide);
    columns->setAlignment(Qt::AlignTop);

    m_previewColumn = new QWidget;
    auto *preview = new QVBoxLayout(m_previewColumn);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(Theme::Space::small);
    // The portrait's black stage with continuous-looking corners.
    m_portraitFrame = new TintedFrame(Qt::black, 20);
    // The stage's size is fixed, so each rebuilt portrait fills the same space.
    m_portraitFrame->setFixedSize(kPortraitSize);
    // Each new portrait is added to this zero-margin layout by rebuildPortrait.
    auto *frameLayout = new QVBoxLayout(m_portraitFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    preview->addWidget(m_portraitFrame, 0, Qt::AlignHCenter);
    // Its text comes from refresh(), which follows the playing state.
    m_playButton = new QPushButton;
    m_playButton->setFont(Theme::caption());
    preview->addWidget(m_playButton, 0, Qt::AlignHCenter);
    columns->addWidget(m_previewColumn, 0, Qt::AlignTop);

    auto *list = new QVBoxLayout;
    list->setSpacing(Theme::Space::comfortable);
    // std::as_const stops the range loop from detaching the list.
    for (const SuperpowerDefinition &definition : std::as_const(m_definitions)) {
        auto *row = new SuperpowerRow(definition);
        m_rows.append(row);
        list->addWidget(row);
        // The id is copied into each lambda, so every connection keeps its own row's id after the
        // loop moves on.
        const QString id = definition.id;
        // Choosing a row also restarts playback. Choosing the row that is already selected emits
        // no selectionChanged, so the portrait is not rebuilt.
        connect(row, &SuperpowerRow::chosen, this, [this, id] {
            m_ui.setSelection(id);
            m_ui.setPlaying(true);
        });
        // Each handler reads the current whole setting, changes one field through Rules, and
        // writes the whole setting back. The other fields are kept as stored.
        connect(row, &SuperpowerRow::enabledChanged, this, [this, id](bool enabled) {
            m_powers.setPowerSetting(id, Rules::withEnabled(m_powers.powerSetting(id), enabled));
        });
        connect(row, &SuperpowerRow::mealTimeChanged, this, [this, id](int hour, int minute) {
            m_powers.setPowerSetting(
                id, Rules::withMealTime(m_powers.powerSetting(id), hour, minute));
        });
        connect(row, &SuperpowerRow::workMinutesChanged, this, [this, id](qint64 minutes) {
            m_powers.setPowerSetting(
                id, Rules::withWorkMinutes(m_powers.powerSetting(id), minutes));
        });
        // A preview selects the row and asks m_powers to show the definition at the notch. It
        // leaves the playing state as it is.
        connect(row, &SuperpowerRow::previewRequested, this, [this, definition] {
            m_ui.setSelection(definition.id);
            m_powers.previewPower(definition);
        });
    }
    list->addStretch();
    columns->addLayout(list, 1);
    layout->addLayout(columns);

    layout->addWidget(Ui::label(
        u"Superpowers follow quiet hours, Pause reminders and your animation setting. Previews do "
        "not change schedules. Meal reminders run at the chosen time while Quorvel is open; "
        "missed meals are not replayed after sleep."_s,
        Theme::caption(), Theme::secondary(), true));

    // Toggles playing; playingChanged then runs refresh.
    connect(
        m_playButton, &QPushButton::clicked, this, [this] { m_ui.setPlaying(!m_ui.playing()); });
    // The portrait is rebuilt before refresh(), so refresh's setAnimated reaches the new portrait
    // and the highlight moves to the new row.
    connect(&m_ui, &SuperpowerViewState::selectionChanged, this, [this] {
        rebuildPortrait();
        refresh();
    });
    connect(&m_ui, &SuperpowerViewState::playingChanged, this, &SuperpowersSection::refresh);
    connect(&m_store, &StoreView::changed, this, &SuperpowersSection::refresh);
    // Without a library there is nothing to follow. m_portrait is null whenever no row is
    // selected.
    if (m_library) {
        connect(m_library, &CharacterLibrary::changed, this, [this] {
            if (m_portrait)
                m_portrait->setCharacterName(characterName());
        });
    }
    // Builds the first portrait and fills every row before the card is shown.
    rebuildPortrait();
    refresh();
}

// A linear search over the rows. It returns null when no row has the id, for example when the
// selection is empty.
SuperpowerRow *SuperpowersSection::row(const QString &id) const
{
    for (SuperpowerRow *row : m_rows) {
        if (row->definition().id == id)
            return row;
    }
    return nullptr;
}

QString SuperpowersSection::characterName() const
{
    // Falls back to "Kelvo" when no library was given. Because m_library is a QPointer, the same
    // happens once that library has been destroyed.
    return m_library ? m_library->displayName() : u"Kelvo"_s;
}

bool SuperpowersSection::portraitAnimated() const
{
    // Rules combine the preview's play state with the user's animateCharacter preference.
    return Rules::portraitAnimated(m_ui.playing(), m_store.data().preferences.animateCharacter);
}

void SuperpowersSection::rebuildPortrait()
{
    // A new selection is a new portrait with a new clock, so its scene starts over.
    delete m_portrait;
    const SuperpowerRow *selected = row(m_ui.selection());
    // With no selected row, the whole preview column is hidden.
    m_previewColumn->setVisible(selected != nullptr);
    if (!selected)
        return;
    // The stage is the parent, so it owns the portrait and frees it if the card goes away first.
    m_portrait = new SuperpowerPortrait(selected->definition(), portraitAnimated(), m_clock,
        m_reduceMotion, m_frames, characterName(), m_portraitFrame);
    m_portraitFrame->layout()->addWidget(m_portrait);
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    m_portrait->show();
}

void SuperpowersSection::refresh()
{
    // The button names the action it would take next.
    m_playButton->setText(m_ui.playing() ? u"Pause preview"_s : u"Play preview"_s);
    if (m_portrait)
        m_portrait->setAnimated(portraitAnimated());
    const Calendar &calendar = m_store.calendar();
    const Instant now = m_store.clockNow();
    for (SuperpowerRow *row : std::as_const(m_rows)) {
        const QString &id = row->definition().id;
        const SuperpowerSetting setting = m_powers.powerSetting(id);
        // The meal time comes from Rules::mealTime for now, read back as calendar components; the
        // components may be absent.
        const std::optional<Calendar::Components> meal
            = calendar.components(Rules::mealTime(setting, now, calendar));
        // With no components, the meal field shows 13:00.
        row->show(setting, meal ? meal->hour : 13, meal ? meal->minute : 0);
        row->setSelected(id == m_ui.selection());
    }
}
