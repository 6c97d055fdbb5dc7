// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "app/audio/reminder_audio.h"
#include "app/store/store_view.h"
#include "app/store/user_settings.h"
#include "platform/browser_opener.h"
#include "platform/platform_texts.h"
#include "settings/core/login_startup.h"
#include "settings/core/settings_rules.h"
#include "settings/mac_focus_setup.h"
#include "settings/settings_header.h"
#include "settings/updates_settings.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/settings_section.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/symbol_view.h"
#include "ui/widgets/tinted_frame.h"
#include "ui/window/view_state.h"

namespace
{

// Passing the owner installs the layout as that widget's layout. switchRow relies on this, because
// it reaches a section's rows through into->layout().
QVBoxLayout *column(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The card receives the content in its own content layout, so every section shares the card's
// title, icon and tint.
QWidget *section(const QString &title, const QString &subtitle, const QString &icon,
    const QColor &color, QWidget *content)
{
    auto *card = new SettingsSection(title, subtitle, icon, color);
    card->contentLayout()->addWidget(content);
    return card;
}

QLabel *caption(const QString &text)
{
    return Ui::label(text, Theme::caption(), Theme::secondary(), true);
}

// Only the accessible name is set here; the callers that show a label tie it to the combo with
// setBuddy.
QComboBox *picker(const QString &name)
{
    auto *combo = new QComboBox;
    combo->setAccessibleName(name);
    combo->setFont(Theme::body());
    return combo;
}

// Selects the row tagged `tag` without telling anyone.
void showTag(QComboBox *combo, const QVariant &tag)
{
    // findData gives −1 for a tag no row carries, and setting index −1 leaves the combo with
    // nothing selected rather than a wrong row.
    const int index = combo->findData(tag);
    // The index is only set when it differs, and signals are blocked so a refresh never looks like
    // a change the user made.
    if (combo->currentIndex() != index) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
}

void showChecked(QAbstractButton *button, bool on)
{
    // Same rule as showTag: the switch is set only when it differs, and with signals blocked, so
    // showing the stored value doesn't emit toggled.
    if (button->isChecked() != on) {
        const QSignalBlocker quiet(button);
        button->setChecked(on);
    }
}

} // namespace

SettingsPage::SettingsPage(
    StoreView &store, UserSettings &settings, ViewState &ui, Services services, QWidget *parent)
    : PageView(parent)
    , m_store(store)
    , m_settings(settings)
    , m_ui(ui)
    , m_services(std::move(services))
{
    // Spacing of 20 between the header and each section card.
    auto *page = column(this, 20);
    page->addWidget(new SettingsHeader);
    page->addWidget(languageSection());
    // The updates and Do Not Disturb cards exist only when their services were given; the other
    // sections are always present.
    if (m_services.updates)
        page->addWidget(
            new UpdatesSettings(*m_services.updates, m_services.downloads, m_services.openUrl));
    if (m_services.focus)
        page->addWidget(new MacFocusSetup(*m_services.focus, m_services.openUrl));
    page->addWidget(everydaySection());
    page->addWidget(voiceSection());
    page->addWidget(quietSection());
    page->addWidget(privacySection());
    page->addStretch(1);
    // Every ViewState change re-reads all controls from the store. The first refresh call fills
    // the controls before the page is shown.
    connect(&m_ui, &ViewState::changed, this, &SettingsPage::refresh);
    refresh();
}

SwitchControl *SettingsPage::switchRow(QWidget *into, const QString &text)
{
    // Expects a QBoxLayout on `into`; every content widget passed here got a QVBoxLayout from
    // column().
    return SwitchControl::addRow(static_cast<QBoxLayout *>(into->layout()), text);
}

QWidget *SettingsPage::languageSection()
{
    auto *content = new QWidget;
    auto *layout = column(content, 0);
    m_language = picker(QStringLiteral("Preferred language"));
    m_language->setFont(Theme::title3());
    m_language->setMinimumHeight(32);
    m_language->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each row's data is the language's raw value. refresh matches it with showTag, and the
    // handler below parses it back.
    for (const AppLanguage language : AppLanguages::available)
        m_language->addItem(title(language), QString(rawValue(language)));
    // The picker's label is not shown, but a combo box is announced by its label
    // relation, not its own name.
    auto *languageLabel = new QLabel(QStringLiteral("Preferred language"), content);
    languageLabel->setTextFormat(Qt::PlainText);
    languageLabel->setBuddy(m_language);
    languageLabel->hide();
    layout->addWidget(m_language, 0, Qt::AlignLeft);
    // activated fires only for a user's choice, not for refresh's setCurrentIndex. A value that
    // doesn't parse back to a language is ignored.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        if (const auto language
            = AppLanguages::fromRawValue(m_language->itemData(index).toString()))
            m_settings.setLanguage(*language);
    });
    return section(QStringLiteral("Kelvo’s language"),
        QStringLiteral("Choose the language Kelvo writes in."), QStringLiteral("globe"),
        Theme::accent(), content);
}

QWidget *SettingsPage::everydaySection()
{
    auto *content = new QWidget;
    auto *layout = column(content, 12);

    auto *nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(0, 0, 0, 0);
    const QString question = QStringLiteral("What should I call you?");
    nameRow->addWidget(Ui::label(question, Theme::body(), Theme::ink(), true), 1);
    m_name = new QLineEdit;
    m_name->setPlaceholderText(QStringLiteral("Name"));
    // Named by the question beside it, which is what a sighted user reads as its label.
    m_name->setAccessibleName(question);
    m_name->setFixedWidth(220);
    m_name->setFont(Theme::body());
    nameRow->addWidget(m_name);
    layout->addLayout(nameRow);
    // textEdited, not textChanged: showing the stored name must not write it back.
    connect(m_name, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_settings.setName(text); });

    auto *divider = new TintedFrame(Theme::withAlpha(Theme::outline(), 0.4), 0);
    divider->setFixedHeight(1);
    layout->addWidget(divider);

    m_visits
        = switchRow(content, QStringLiteral("Show companion visits near the top of the screen"));
    // clicked, not toggled: the blocked setChecked calls in refresh emit neither, but clicked also
    // stays silent for any other programmatic change.
    connect(m_visits, &QAbstractButton::clicked, this,
        [this](bool on) { m_settings.setCompanionEnabled(on); });
    m_animation
        = switchRow(content, QStringLiteral("Animate facial expressions and hand gestures"));
    connect(m_animation, &QAbstractButton::clicked, this,
        [this](bool on) { m_settings.setAnimateCharacter(on); });
    layout->addWidget(caption(QStringLiteral("Respects Reduce Motion.")));
    m_login = switchRow(content, QStringLiteral("Open Kelvo when I log in"));
    // Without a login service the switch is disabled, and flipLogin returns early as a second
    // guard.
    m_login->setEnabled(m_services.login != nullptr);
    connect(m_login, &QAbstractButton::clicked, this, &SettingsPage::flipLogin);

    return section(QStringLiteral("Your everyday preferences"),
        QStringLiteral("A few little details to make Kelvo feel at home."),
        QStringLiteral("slider.horizontal.3"), Theme::purple(), content);
}

void SettingsPage::flipLogin(bool on)
{
    if (!m_services.login)
        return;
    // Given the wanted and current states, change reports whether the switch succeeded. Its
    // `enabled` field is stored even on failure, so the switch ends up showing the real state
    // while the reason goes to the store's error.
    const auto outcome = LoginStartup::change(*m_services.login, on, m_ui.loginEnabled);
    if (!outcome.changed.ok())
        m_store.setError(outcome.changed.failure().reason);
    m_ui.loginEnabled = outcome.enabled;
    m_ui.publish(); // also puts the switch back where the desktop says it is
}

QWidget *SettingsPage::voiceSection()
{
    auto *content = new QWidget;
    auto *layout = column(content, 12);

    auto *modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(Theme::Space::compact);
    QLabel *modeLabel = Ui::label(QStringLiteral("Reminder audio"), Theme::body(), Theme::ink());
    modeRow->addWidget(modeLabel);
    m_audioMode = picker(QStringLiteral("Reminder audio"));
    modeLabel->setBuddy(m_audioMode);
    // Each row's data is a SettingsRules mode constant. refresh selects the row by
    // SettingsRules::audioMode and hides the notification row for the voice mode.
    m_audioMode->addItem(QStringLiteral("Kelvo’s voice · Malayalam"),
        QString::fromLatin1(SettingsRules::kMalayalamVoice));
    m_audioMode->addItem(QStringLiteral("Notification sounds"),
        QString::fromLatin1(SettingsRules::kNotificationSounds));
    // Caps the combo at 360 px, leaving 120 of the row's 480 for the label.
    m_audioMode->setMaximumWidth(480 - 120);
    modeRow->addWidget(m_audioMode, 1);
    auto *modeBox = new QWidget;
    modeBox->setMaximumWidth(480);
    modeBox->setLayout(modeRow);
    layout->addWidget(modeBox, 0, Qt::AlignLeft);
    connect(m_audioMode, &QComboBox::activated, this,
        [this](int index) { m_settings.setAudioMode(m_audioMode->itemData(index).toString()); });

    // Filled by refresh from SettingsRules::audioCaption.
    m_audioCaption = caption(QString());
    layout->addWidget(m_audioCaption);

    m_sound = switchRow(content, QStringLiteral("Play audio with reminders"));
    connect(m_sound, &QAbstractButton::clicked, this, [this](bool on) { m_settings.setSound(on); });

    m_notificationRow = new QWidget;
    auto *soundRow = new QHBoxLayout(m_notificationRow);
    soundRow->setContentsMargins(0, 0, 0, 0);
    soundRow->setSpacing(Theme::Space::compact);
    QLabel *soundLabel
        = Ui::label(QStringLiteral("Notification sound"), Theme::body(), Theme::ink());
    soundRow->addWidget(soundLabel);
    m_notification = picker(QStringLiteral("Notification sound"));
    soundLabel->setBuddy(m_notification);
    // Each sound's name is both its text and its data, so the stored sound is matched by name.
    for (const QString &name : ReminderAudio::names())
        m_notification->addItem(name, name);
    soundRow->addWidget(m_notification);
    soundRow->addStretch(1);
    layout->addWidget(m_notificationRow);
    connect(m_notification, &QComboBox::activated, this, [this](int index) {
        m_settings.setNotificationSound(m_notification->itemData(index).toString());
    });

    auto *volumeRow = new QHBoxLayout;
    volumeRow->setContentsMargins(0, 0, 0, 0);
    volumeRow->setSpacing(Theme::Space::compact);
    volumeRow->addWidget(
        new SymbolView(QStringLiteral("speaker.wave.2"), 15, Theme::secondary(), QSize(20, 20)));
    volumeRow->addWidget(Ui::label(QStringLiteral("Volume"), Theme::body(), Theme::ink()));
    m_volume = new QSlider(Qt::Horizontal);
    // The 0–1000 range maps onto a volume of 0.0–1.0. An arrow key moves 10 steps (1 %), and a
    // page key moves 100 (10 %).
    m_volume->setRange(0, kVolumeSteps);
    m_volume->setSingleStep(kVolumeSteps / 100);
    m_volume->setPageStep(kVolumeSteps / 10);
    m_volume->setAccessibleName(QStringLiteral("Volume"));
    volumeRow->addWidget(m_volume, 1);
    m_volumeLabel = Ui::label(QString(), Theme::body(), Theme::ink());
    m_volumeLabel->setFixedWidth(45);
    m_volumeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    volumeRow->addWidget(m_volumeLabel);
    m_preview = new QPushButton(QStringLiteral("Preview audio"));
    volumeRow->addWidget(m_preview);
    layout->addLayout(volumeRow);
    m_previewNote = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
    // Named by its own sentence, which a screen reader reads as it appears.
    m_previewNote->hide();
    layout->addWidget(m_previewNote);
    // Every value the slider reports while it is dragged is written and saved.
    connect(m_volume, &QSlider::valueChanged, this,
        [this](int value) { m_settings.setSoundVolume(double(value) / kVolumeSteps); });
    connect(m_preview, &QPushButton::clicked, this, [this] {
        // A failure's reason is shown under the row; the next successful preview clears and hides
        // it again.
        const Result<void> played = m_settings.previewAudio();
        m_previewNote->setText(played.ok() ? QString() : played.failure().reason);
        m_previewNote->setVisible(!played.ok());
    });

    return section(QStringLiteral("Kelvo’s voice"),
        QStringLiteral("Choose how your reminders sound."), QStringLiteral("waveform"),
        Theme::blue(), content);
}

QWidget *SettingsPage::quietSection()
{
    auto *content = new QWidget;
    auto *layout = column(content, 12);
    m_quiet = switchRow(content, QStringLiteral("Enable quiet hours"));
    connect(m_quiet, &QAbstractButton::clicked, this,
        [this](bool on) { m_settings.setQuietEnabled(on); });

    auto *hours = new QHBoxLayout;
    hours->setContentsMargins(0, 0, 0, 0);
    hours->setSpacing(Theme::Space::compact);
    m_quietStart = picker(QStringLiteral("Start hour"));
    m_quietEnd = picker(QStringLiteral("End hour"));
    // Both pickers list hours 0 to 23, with the hour as an int in each row's data; refresh looks
    // rows up by int(quietStart) and int(quietEnd).
    for (QComboBox *combo : { m_quietStart, m_quietEnd }) {
        for (int hour = 0; hour < 24; ++hour)
            combo->addItem(SettingsRules::hourText(hour), hour);
        combo->setFixedWidth(100);
    }
    QLabel *from = Ui::label(QStringLiteral("From"), Theme::body(), Theme::ink());
    from->setBuddy(m_quietStart);
    QLabel *to = Ui::label(QStringLiteral("to"), Theme::body(), Theme::ink());
    to->setBuddy(m_quietEnd);
    hours->addWidget(from);
    hours->addWidget(m_quietStart);
    hours->addWidget(to);
    hours->addWidget(m_quietEnd);
    hours->addStretch(1);
    layout->addLayout(hours);
    // Start and end are saved separately; nothing here requires the start to come before the end.
    connect(m_quietStart, &QComboBox::activated, this,
        [this](int index) { m_settings.setQuietStart(m_quietStart->itemData(index).toInt()); });
    connect(m_quietEnd, &QComboBox::activated, this,
        [this](int index) { m_settings.setQuietEnd(m_quietEnd->itemData(index).toInt()); });
    layout->addWidget(caption(QStringLiteral("Routine reminders stay quiet during these hours.")));

    return section(QStringLiteral("Quiet hours"), QStringLiteral("A little room to switch off."),
        QStringLiteral("moon.zzz.fill"), Theme::indigo(), content);
}

QWidget *SettingsPage::privacySection()
{
    auto *text = Ui::label(QStringLiteral("Optional character downloads and app updates do not "
                                          "send your reminder messages."),
        Theme::callout(), Theme::secondary(), true);
    return section(QStringLiteral("Your day stays yours"),
        PlatformTexts::adapted(QStringLiteral("Your reminders and journal stay on this Mac.")),
        QStringLiteral("lock.shield"), Theme::accent(), text);
}

void SettingsPage::refresh()
{
    const Preferences &preferences = m_store.data().preferences;
    // SettingsRules::shownLanguage decides which language the picker shows for these preferences.
    showTag(m_language, QString(rawValue(SettingsRules::shownLanguage(preferences))));
    // Rewritten only when it differs, so a refresh while the user types leaves the text and cursor
    // alone.
    if (m_name->text() != preferences.name) {
        const QSignalBlocker quiet(m_name);
        m_name->setText(preferences.name);
        // A long name shows its start until the field is edited.
        if (!m_name->hasFocus())
            m_name->setCursorPosition(0);
    }
    showChecked(m_visits, preferences.companionEnabled);
    // A preference that was never set shows as on.
    showChecked(m_animation, preferences.animateCharacter.value_or(true));
    // Comes from the window's login flag, which flipLogin writes, not from the stored preferences.
    showChecked(m_login, m_ui.loginEnabled);

    const QString mode = SettingsRules::audioMode(preferences);
    showTag(m_audioMode, mode);
    Ui::setText(m_audioCaption, SettingsRules::audioCaption(preferences));
    showChecked(m_sound, preferences.sound);
    // The notification-sound row is hidden in the voice mode, since that mode has no sound to
    // choose.
    m_notificationRow->setVisible(mode != QLatin1String(SettingsRules::kMalayalamVoice));
    showTag(m_notification, SettingsRules::notificationSound(preferences));
    // Rounded to the nearest step: a volume of 0.4567 gives 456.7, which becomes 457.
    const int step = int(std::lround(preferences.volume() * double(kVolumeSteps)));
    // Left alone while the handle is held, so a store refresh during a drag doesn't pull it away
    // from the user's pointer.
    if (m_volume->value() != step && !m_volume->isSliderDown()) {
        const QSignalBlocker quiet(m_volume);
        m_volume->setValue(step);
    }
    // The percentage text comes from the stored volume via SettingsRules, not from the slider's
    // value.
    Ui::setText(m_volumeLabel, SettingsRules::volumeText(preferences));

    showChecked(m_quiet, preferences.quietEnabled);
    // Cast to int because the rows carry int data, and findData compares by type as well as value.
    showTag(m_quietStart, int(preferences.quietStart));
    showTag(m_quietEnd, int(preferences.quietEnd));
}

QWidget *createSettingsPage(PageContext &context)
{
    SettingsPage::Services services;
    // The browser is captured by reference, so the page context's browser must outlive the page.
    services.openUrl
        = [&browser = context.services.browser](const QUrl &url) { return browser.open(url); };
    services.login = context.services.login;
    services.updates = context.services.updates;
    services.focus = context.services.focus;
    // The download page is copied only when one exists; otherwise the section gets nullopt and
    // shows the package-manager sentence.
    if (context.services.downloads)
        services.downloads = *context.services.downloads;
    return new SettingsPage(
        context.store.view, context.store.settings, context.ui, std::move(services));
}
