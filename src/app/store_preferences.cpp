// The store's actions of the Settings page.
#include "app/store.h"

#include "app/reminder_audio.h"
#include "model/reminder_sound_access.h"

void Store::editPreferences(const std::function<void(Preferences &)> &edit)
{
    // The edit runs on the document's preferences directly. Publishing comes before saving, so
    // pages see the change even if the save fails.
    edit(m_data.preferences);
    publishData();
    save();
}

void Store::setName(const QString &name)
{
    editPreferences([&](Preferences &preferences) { preferences.name = name; });
}

void Store::setCompanionEnabled(bool on)
{
    editPreferences([&](Preferences &preferences) { preferences.companionEnabled = on; });
}

void Store::setAnimateCharacter(bool on)
{
    editPreferences([&](Preferences &preferences) { preferences.animateCharacter = on; });
}

void Store::setAudioMode(const QString &mode)
{
    // Only `"malayalam"` and `"notification"` are accepted. Other strings return without saving.
    if (mode != QLatin1String("malayalam") && mode != QLatin1String("notification"))
        return;
    editPreferences(
        [&](Preferences &preferences) { ReminderSoundAccess::pickAudioMode(preferences, mode); });
}

void Store::setSound(bool on)
{
    editPreferences([&](Preferences &preferences) { preferences.sound = on; });
}

void Store::setNotificationSound(const QString &name)
{
    // A name outside `ReminderAudio::names()` is ignored.
    if (!ReminderAudio::names().contains(name))
        return;
    editPreferences([&](Preferences &preferences) { preferences.vixSoundName = name; });
}

void Store::setSoundVolume(double volume)
{
    // Written as a negated range test, so NaN, which fails both comparisons, is ignored, as are
    // 1.5 and -0.1.
    if (!(volume >= 0 && volume <= 1))
        return;
    editPreferences([&](Preferences &preferences) { preferences.soundVolume = volume; });
}

void Store::setQuietEnabled(bool on)
{
    editPreferences([&](Preferences &preferences) { preferences.quietEnabled = on; });
}

void Store::setQuietStart(int hour)
{
    // The hour must be 0 to 23, and start and end are checked separately.
    if (hour < 0 || hour > 23)
        return;
    editPreferences([&](Preferences &preferences) { preferences.quietStart = hour; });
}

void Store::setQuietEnd(int hour)
{
    if (hour < 0 || hour > 23)
        return;
    editPreferences([&](Preferences &preferences) { preferences.quietEnd = hour; });
}

void Store::previewAudio()
{
    // Plays the water message with no sound id of its own, regardless of `preferences.sound`. It
    // reports nothing back.
    m_audio->play(m_data.preferences, KelvoMessage::water, language(), std::nullopt);
}
