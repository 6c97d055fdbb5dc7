// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/store/store.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/idle_time.h"
#include "platform/linux/autostart_entry.h"
#include "platform/login_item.h"
#include "platform/platform_texts.h"
#include "settings/settings_page.h"
#include "support/fake_audio_player.h"
#include "support/fake_clock.h"
#include "support/fake_idle_time.h"
#include "support/fake_login_item.h"
#include "support/find_named.h"
#include "support/test_calendars.h"
#include "ui/input/accessible_controls.h"
#include "ui/widgets/switch_control.h"
#include "ui/window/view_state.h"

namespace
{

// The page's controls, found by the names a screen reader reads.
template <class T> T *named(const QWidget &page, const QString &name)
{
    // Same lookup as in the other setup tests; the name is converted so gtest can print it on a
    // miss.
    T *control = findNamed<T>(page, name);
    EXPECT_TRUE(control) << name.toStdString();
    return control;
}
QComboBox *languagePicker(const QWidget &page)
{
    return named<QComboBox>(page, QStringLiteral("Preferred language"));
}
QLineEdit *nameField(const QWidget &page)
{
    return named<QLineEdit>(page, QStringLiteral("What should I call you?"));
}
SwitchControl *visitsSwitch(const QWidget &page)
{
    return named<SwitchControl>(
        page, QStringLiteral("Show companion visits near the top of the screen"));
}
SwitchControl *animationSwitch(const QWidget &page)
{
    return named<SwitchControl>(
        page, QStringLiteral("Animate facial expressions and hand gestures"));
}
SwitchControl *loginSwitch(const QWidget &page)
{
    return named<SwitchControl>(page, QStringLiteral("Open Kelvo when I log in"));
}
QComboBox *audioModePicker(const QWidget &page)
{
    return named<QComboBox>(page, QStringLiteral("Reminder audio"));
}
SwitchControl *soundSwitch(const QWidget &page)
{
    return named<SwitchControl>(page, QStringLiteral("Play audio with reminders"));
}
QComboBox *notificationPicker(const QWidget &page)
{
    return named<QComboBox>(page, QStringLiteral("Notification sound"));
}
QSlider *volumeSlider(const QWidget &page)
{
    return named<QSlider>(page, QStringLiteral("Volume"));
}
QPushButton *previewButton(const QWidget &page)
{
    return named<QPushButton>(page, QStringLiteral("Preview audio"));
}
SwitchControl *quietSwitch(const QWidget &page)
{
    return named<SwitchControl>(page, QStringLiteral("Enable quiet hours"));
}
QComboBox *quietStartPicker(const QWidget &page)
{
    return named<QComboBox>(page, QStringLiteral("Start hour"));
}
QComboBox *quietEndPicker(const QWidget &page)
{
    return named<QComboBox>(page, QStringLiteral("End hour"));
}

// The page over a real store whose document lives in a temporary folder, wired as the
// main window wires it: every change the store publishes refreshes the page.
class SettingsPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The document sits in a subfolder that does not exist yet, so the first save has to
        // create it.
        m_file = QDir(m_dir.path()).filePath(QStringLiteral("Quorvel/state.json"));
    }

    void writeDocument(const SavedState &state)
    {
        // The parent folder is made before writing, and the bytes come from dereferencing
        // encode()'s result.
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        QFile out(m_file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*state.encode());
    }

    SavedState document() const
    {
        // The state is fresh at the fake clock's current instant and marked as past onboarding.
        // Tests change its preferences before writing it.
        SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
        state.onboardingComplete = true;
        return state;
    }

    // Each call builds a new Store over m_file and a new page, replacing earlier ones. A test can
    // therefore rewrite the document and open again, as the rounding cases do.
    SettingsPage &open(LoginItem *login = nullptr)
    {
        Store::Services services(m_clock, fixedZone(m_calendar));
        // Idle time is faked, audio goes to the shared fake player, and startTimer is false so the
        // store starts no timer during the test.
        services.idle = std::make_shared<FakeIdleTime>();
        services.audio = m_audio;
        services.startTimer = false;
        m_store = std::make_unique<Store>(std::move(services), m_file);
        m_window = m_store.get();
        SettingsPage::Services pageServices;
        // A caller-supplied LoginItem, such as a real AutostartEntry, takes the place of the fake
        // one.
        pageServices.login = login ? login : &m_login;
        pageServices.openUrl = [](const QUrl &) { return Result<void>(); };
        // The store fills both of the page's first two parameters.
        m_page = std::make_unique<SettingsPage>(*m_window, *m_window, m_ui, pageServices);
        // Without this connection, values the store changes itself, like the audio mode following
        // a language pick, would not reach the controls.
        QObject::connect(m_window, &StoreView::changed, m_page.get(), &SettingsPage::refresh);
        m_page->resize(900, 1400);
        m_page->show();
        // Pending events are processed so the shown widgets are visible before click() asserts it.
        QApplication::processEvents();
        return *m_page;
    }

    std::optional<SavedState> onDisk() const
    {
        QFile in(m_file);
        // A missing file and a document that fails to decode both give nullopt.
        if (!in.open(QIODevice::ReadOnly))
            return std::nullopt;
        Result<SavedState> decoded = SavedState::decode(in.readAll());
        return decoded.ok() ? std::optional(std::move(decoded.value())) : std::nullopt;
    }
    Preferences saved() const
    {
        const auto state = onDisk();
        // With nothing readable on disk, the test fails here but still gets default Preferences,
        // so the caller's comparison runs.
        EXPECT_TRUE(state);
        return state ? state->preferences : Preferences();
    }

    // Picks a row the way a user does with the keyboard: focus, then arrow keys.
    static void pick(QComboBox *combo, const QString &text)
    {
        const int target = combo->findText(text);
        // The row must exist; otherwise pick stops at once.
        ASSERT_GE(target, 0) << text.toStdString();
        combo->setFocus();
        while (combo->currentIndex() != target) {
            const int before = combo->currentIndex();
            // The keyboard moves one row per press, Down toward a higher index and Up toward a
            // lower one.
            QTest::keyClick(combo, before < target ? Qt::Key_Down : Qt::Key_Up);
            // Every press must move the index. A picker that ignores keys ends pick here instead
            // of looping forever.
            ASSERT_NE(combo->currentIndex(), before);
        }
    }

    static void click(QWidget *widget)
    {
        ASSERT_TRUE(widget->isVisible());
        // The click lands on the widget's centre.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    QTemporaryDir m_dir;
    QString m_file;
    Calendar m_calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    // A fixed zone and a FakeClock at Instant 787000000 give the fresh document the same contents
    // on every run.
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>(Instant { 787000000 });
    std::shared_ptr<FakeAudioPlayer> m_audio = std::make_shared<FakeAudioPlayer>();
    FakeLoginItem m_login;
    ViewState m_ui;
    std::unique_ptr<Store> m_store;
    // m_window aliases m_store's object and is reassigned only by open.
    Store *m_window = nullptr;
    std::unique_ptr<SettingsPage> m_page;
};

} // namespace

TEST_F(SettingsPageTest, AFreshDocumentShowsTheDefaults)
{
    // No document is written first, so the page reads the fresh defaults.
    SettingsPage &page = open();
    EXPECT_EQ(languagePicker(page)->currentText(), "English");
    EXPECT_EQ(nameField(page)->text(), "Friend");
    EXPECT_TRUE(visitsSwitch(page)->isChecked());
    EXPECT_TRUE(animationSwitch(page)->isChecked());
    EXPECT_FALSE(loginSwitch(page)->isChecked());
    EXPECT_EQ(audioModePicker(page)->currentText(), "Notification sounds");
    EXPECT_TRUE(findNamed<QLabel>(
        page, "Use a notification tone for your reminders.", Among::shown)); // under the picker
    EXPECT_TRUE(notificationPicker(page)->isVisible());
    EXPECT_EQ(notificationPicker(page)->currentText(), "Glass");
    EXPECT_FALSE(soundSwitch(page)->isChecked());
    // Half of kVolumeSteps pairs with the "50%" label.
    EXPECT_EQ(volumeSlider(page)->value(), SettingsPage::kVolumeSteps / 2);
    EXPECT_TRUE(findNamed<QLabel>(page, "50%")); // beside the slider
    EXPECT_TRUE(quietSwitch(page)->isChecked());
    EXPECT_EQ(quietStartPicker(page)->currentText(), "22:00");
    EXPECT_EQ(quietEndPicker(page)->currentText(), "08:00");
    QStringList hours;
    // The start picker lists one entry per hour: 24 rows from 00:00 to 23:00.
    for (int i = 0; i < quietStartPicker(page)->count(); ++i)
        hours << quietStartPicker(page)->itemText(i);
    EXPECT_EQ(hours.size(), 24);
    EXPECT_EQ(hours.first(), "00:00");
    EXPECT_EQ(hours.last(), "23:00");
    EXPECT_FALSE(QFile::exists(m_file)); // showing the page writes nothing
}

TEST_F(SettingsPageTest, EveryControlWritesItsFieldAndSaves)
{
    // A document on disk before opening gives saved() a file to read from the first change.
    writeDocument(document());
    SettingsPage &page = open();

    nameField(page)->setFocus();
    // Ctrl+A selects the stored name, so the typed letters replace it instead of being appended.
    QTest::keyClick(nameField(page), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nameField(page), QStringLiteral("Anu"));
    // The name is on disk after typing, with no Enter and no focus change.
    EXPECT_EQ(saved().name, "Anu");

    click(visitsSwitch(page));
    EXPECT_FALSE(saved().companionEnabled);
    click(animationSwitch(page));
    EXPECT_EQ(saved().animateCharacter, false);
    click(soundSwitch(page));
    EXPECT_TRUE(saved().sound);
    pick(notificationPicker(page), QStringLiteral("Ping"));
    EXPECT_EQ(saved().vixSoundName, QStringLiteral("Ping"));
    volumeSlider(page)->setFocus();
    QTest::keyClick(volumeSlider(page), Qt::Key_Right);
    // One Right press moves one step. From kVolumeSteps/2 the stored volume becomes 0.51 and the
    // label 51%, so one step is 0.01 of the range.
    EXPECT_EQ(saved().soundVolume, 0.51);
    EXPECT_TRUE(findNamed<QLabel>(page, "51%")); // beside the slider
    click(quietSwitch(page));
    EXPECT_FALSE(saved().quietEnabled);
    pick(quietStartPicker(page), QStringLiteral("07:00"));
    pick(quietEndPicker(page), QStringLiteral("07:00")); // the same hour is accepted
    EXPECT_EQ(saved().quietStart, 7);
    EXPECT_EQ(saved().quietEnd, 7);
    EXPECT_TRUE(quietStartPicker(page)->isEnabled()); // editable with quiet hours off

    pick(languagePicker(page), QStringLiteral("മലയാളം · Malayalam"));
    EXPECT_EQ(saved().language, AppLanguage::malayalam);
    // With no audio mode stored, the Malayalam language brings the Malayalam voice.
    EXPECT_EQ(audioModePicker(page)->currentText(), "Kelvo’s voice · Malayalam");
    // With a voice mode chosen, the notification picker hides, and the text under the mode picker
    // switches to the voice description.
    EXPECT_FALSE(notificationPicker(page)->isVisible());
    EXPECT_TRUE(findNamed<QLabel>(page,
        "Default reminders use their matching Malayalam dialogue. Each reminder uses the voice "
        "paired with its selected reaction.",
        Among::shown));
    EXPECT_FALSE(
        findNamed<QLabel>(page, "Use a notification tone for your reminders.", Among::shown));

    pick(audioModePicker(page), QStringLiteral("Notification sounds"));
    EXPECT_EQ(saved().audioMode, QStringLiteral("notification"));
    EXPECT_EQ(saved().vixSoundName, QStringLiteral("Ping")); // a system sound is kept
    EXPECT_TRUE(notificationPicker(page)->isVisible());
    // None of the saves above raised a store error.
    EXPECT_FALSE(m_store->error());
}

TEST_F(SettingsPageTest, PickingAnAudioModeSwitchesAudioOnAndMendsAStoredVoice)
{
    SavedState state = document();
    // A stored voice name under the notification mode shows as Glass in the picker, as the next
    // check confirms.
    state.preferences.vixSoundName = QStringLiteral("VoiceWater");
    writeDocument(state);
    SettingsPage &page = open();
    EXPECT_EQ(notificationPicker(page)->currentText(), "Glass"); // shown, not stored
    pick(audioModePicker(page), QStringLiteral("Kelvo’s voice · Malayalam"));
    // Choosing a mode also turns sound on and keeps the stored voice name.
    EXPECT_TRUE(saved().sound);
    EXPECT_EQ(saved().vixSoundName, QStringLiteral("VoiceWater"));
    pick(audioModePicker(page), QStringLiteral("Notification sounds"));
    // Back on notification sounds, the stored voice name is replaced by Glass, the tone the picker
    // had been showing.
    EXPECT_EQ(saved().vixSoundName, QStringLiteral("Glass"));
}

TEST_F(SettingsPageTest, StoredValuesShowAsThePageRoundsThem)
{
    struct Case {
        double volume;
        const char *label;
    } cases[] = { { 0.333, "33%" }, { 0.999, "99%" }, { 0.0, "0%" }, { 1.0, "100%" } };
    for (const Case &c : cases) {
        SavedState state = document();
        state.preferences.soundVolume = c.volume;
        writeDocument(state);
        // open runs once per case, replacing the previous store and page over the rewritten
        // document.
        SettingsPage &page = open();
        EXPECT_TRUE(findNamed<QLabel>(page, c.label)); // beside the slider
        EXPECT_EQ(volumeSlider(page)->value(), qRound(c.volume * SettingsPage::kVolumeSteps));
    }
}

TEST_F(SettingsPageTest, ALanguageThatCannotBeChosenShowsAsEnglishAndStaysStored)
{
    SavedState state = document();
    state.preferences.language = AppLanguage::tamil;
    writeDocument(state);
    SettingsPage &page = open();
    // Tamil is stored but the picker offers no such row, so the picker falls back to English.
    EXPECT_EQ(languagePicker(page)->currentText(), "English");
    click(visitsSwitch(page)); // another change saves the document
    // Saving another field writes the stored language back unchanged, not the English the picker
    // shows.
    EXPECT_EQ(saved().language, AppLanguage::tamil);
    pick(languagePicker(page), QStringLiteral("മലയാളം · Malayalam"));
    EXPECT_EQ(saved().language, AppLanguage::malayalam);
}

TEST_F(SettingsPageTest, PreviewAudioPlaysTheChosenSoundAtTheChosenVolumeEvenWithAudioOff)
{
    SavedState state = document();
    state.preferences.audioMode = QStringLiteral("notification");
    state.preferences.vixSoundName = QStringLiteral("Submarine");
    state.preferences.soundVolume = 0.3;
    // Sound is off, with a notification mode, Submarine, at volume 0.3.
    state.preferences.sound = false;
    writeDocument(state);
    SettingsPage &page = open();
    click(previewButton(page));
    click(previewButton(page));
    // Two presses make two play requests even though sound is off.
    ASSERT_EQ(m_audio->played().size(), 2);
    EXPECT_EQ(
        m_audio->played().last(), (SoundRequest { QString(), QStringLiteral("Submarine"), 0.3 }));
    EXPECT_EQ(m_audio->stops(), 2); // each press ends what was playing first

    pick(audioModePicker(page), QStringLiteral("Kelvo’s voice · Malayalam"));
    click(previewButton(page));
    // After the voice mode is chosen, the preview plays VoiceWater as its clip.
    EXPECT_EQ(m_audio->played().last().clip, QStringLiteral("VoiceWater"));
}

// With no sound device (no sound server), the preview says so in one line, which a screen
// reader reads as its text, and a preview that plays again takes the line away.
TEST_F(SettingsPageTest, PreviewAudioSaysWhenNoSoundDeviceAnswers)
{
    SettingsPage &page = open();
    const QString sentence = QStringLiteral("No sound device answered, so nothing plays.");
    EXPECT_FALSE(findNamed<QLabel>(&page, sentence, Among::shown));
    // The fake player reports a working output until this call turns it off.
    m_audio->setOutput(false);
    click(previewButton(page));
    // Among::shown restricts the search to labels that are shown.
    auto *note = findNamed<QLabel>(&page, sentence, Among::shown);
    ASSERT_TRUE(note);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(note);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->text(QAccessible::Name), sentence);
    m_audio->setOutput(true);
    click(previewButton(page));
    // The same label pointer is checked afterwards, so the note is hidden rather than destroyed.
    EXPECT_FALSE(note->isVisibleTo(&page));
}

TEST_F(SettingsPageTest, TheLoginSwitchShowsWhatTheDesktopReports)
{
    SettingsPage &page = open();
    // With the fake's default answer, turning on succeeds, and m_ui.loginEnabled follows the
    // switch.
    click(loginSwitch(page));
    EXPECT_TRUE(loginSwitch(page)->isChecked());
    EXPECT_TRUE(m_ui.loginEnabled);
    EXPECT_FALSE(m_store->error());

    // A failure answer leaves the switch as it was. The store error becomes the fixed prefix
    // followed by the failure text.
    m_login.answer = Failure::fileSystem(QStringLiteral("Permission denied"));
    click(loginSwitch(page));
    EXPECT_TRUE(loginSwitch(page)->isChecked()); // the failed request left it on
    EXPECT_EQ(m_store->error(), QStringLiteral("Couldn’t change login startup: Permission denied"));

    m_login.answer = {};
    click(loginSwitch(page));
    EXPECT_FALSE(loginSwitch(page)->isChecked());

    // The error is cleared first, so the next check sees only the approval message.
    m_store->setError(std::nullopt);
    // While approval is pending, the switch stays off and the error carries the platform's
    // instruction instead.
    m_login.waitsForApproval = true;
    click(loginSwitch(page));
    EXPECT_FALSE(loginSwitch(page)->isChecked());
    EXPECT_EQ(m_store->error(),
        PlatformTexts::adapted(
            QStringLiteral("Finish enabling Kelvo in System Settings → General → Login Items.")));
    EXPECT_FALSE(QFile::exists(m_file)); // the document is not touched
}

TEST_F(SettingsPageTest, AnAutostartFolderThatCannotBeWrittenShowsTheError)
{
    QTemporaryDir config;
    QFile blocker(config.filePath(QStringLiteral("autostart"))); // a file where the folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A real AutostartEntry under a config folder whose autostart path is a file makes enabling
    // fail in the filesystem.
    AutostartEntry entry(QStringLiteral("/usr/bin/kelvo"), config.path());
    SettingsPage &page = open(&entry);
    click(loginSwitch(page));
    EXPECT_FALSE(loginSwitch(page)->isChecked());
    ASSERT_TRUE(m_store->error());
    EXPECT_TRUE(m_store->error()->startsWith(QStringLiteral("Couldn’t change login startup: ")));
}

TEST_F(SettingsPageTest, AFailedSaveReachesTheBannerAndTheValueStays)
{
    // The document's folder path is occupied by a file, so every save fails.
    QFile blocker(QFileInfo(m_file).absolutePath()); // a file where the folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsPage &page = open();
    click(visitsSwitch(page));
    ASSERT_TRUE(m_store->error());
    EXPECT_TRUE(m_store->error()->startsWith(QStringLiteral("Changes couldn’t be saved")));
    // The changed value stays in memory and on the switch, now off, even though it never reached
    // disk.
    EXPECT_FALSE(m_store->data().preferences.companionEnabled);
    EXPECT_FALSE(visitsSwitch(page)->isChecked());
}

namespace
{

// A screen reader names a combo box after its label relation: every picker has one.
TEST_F(SettingsPageTest, EveryPickerIsLabelled)
{
    // install runs before the page is built, so the combo boxes get interfaces that report a label
    // relation.
    AccessibleControls::install(); // as the application does when it starts
    SettingsPage &page = open();
    QStringList labels;
    // Every combo box on the page is checked, shown or hidden, and each must have exactly one
    // label.
    for (QComboBox *combo : page.findChildren<QComboBox *>()) {
        const auto relations
            = QAccessible::queryAccessibleInterface(combo)->relations(QAccessible::Label);
        ASSERT_EQ(relations.size(), 1) << combo->accessibleName().toStdString();
        labels << relations.first().first->text(QAccessible::Name);
        // Read as what it chooses, then the choice ("Notification sound", "Glass").
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
        // The name is not the current choice and the value is, so the choice is not read twice.
        EXPECT_NE(iface->text(QAccessible::Name), combo->currentText());
        EXPECT_EQ(iface->text(QAccessible::Value), combo->currentText());
    }
    labels.sort();
    EXPECT_EQ(labels,
        (QStringList {
            "From", "Notification sound", "Preferred language", "Reminder audio", "to" }));
}

} // namespace
