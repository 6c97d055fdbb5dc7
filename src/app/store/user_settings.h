// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

#include "model/app_language.h"
#include "model/result.h"

struct Preferences;

// The user's preferences, as Settings and onboarding change them. Each setter writes one
// preference (the audio mode its own few) through `editPreferences`, which tells the
// pages once and saves; values outside what the page offers are ignored.
class UserSettings
{
public:
    virtual ~UserSettings() = default;

    virtual AppLanguage language() const = 0;
    // Also speaks the visit on screen again in the new language.
    virtual void setLanguage(AppLanguage language) = 0;
    // Ends onboarding; every reminder's next firing is worked out from now.
    virtual void finishOnboarding() = 0;
    // Plays what a water reminder without a sound of its own would play now, whether or
    // not reminder audio is on, ending the sound before. Shows and records nothing; fails
    // with the sentence to show when no sound device answers.
    virtual Result<void> previewAudio() = 0;

    void setName(const QString &name);
    void setCompanionEnabled(bool on);
    void setAnimateCharacter(bool on);
    void setAudioMode(const QString &mode);
    void setSound(bool on);
    void setNotificationSound(const QString &name);
    void setSoundVolume(double volume);
    void setQuietEnabled(bool on);
    void setQuietStart(int hour);
    void setQuietEnd(int hour);

protected:
    // Applies `edit` to the document's preferences, publishes and saves.
    virtual void editPreferences(const std::function<void(Preferences &)> &edit) = 0;
};
