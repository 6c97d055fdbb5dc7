// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

#include "model/character/emotion.h"
#include "model/character/kelvo_message.h"
#include "model/json/json_extras.h"
#include "model/reminders/reminder_category.h"
#include "model/reminders/schedule_kind.h"
#include "model/time/instant.h"

class JsonReader;
class JsonWriter;

// One reminder of the user's list. `nextFire` is the caller's `now` when it makes one.
struct Reminder {
    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
    QString symbol = QStringLiteral("bell");
    qint64 minutes = 60;
    bool enabled = true;
    Instant nextFire;
    Emotion emotion = Emotion::scolding;
    std::optional<ScheduleKind> scheduleKind; // none: interval
    std::optional<qint64> hour;
    std::optional<qint64> minute;
    std::optional<QList<qint64>> weekdays; // 1 = Sunday ... 7 = Saturday
    std::optional<qint64> monthDay;
    std::optional<QString> reactionID;
    std::optional<QString> soundID;
    std::optional<QString> builtInID;
    std::optional<ReminderCategory> category;
    // A schedule kind this version does not know, as it was stored: the reminder repeats
    // at its interval, and the kind is written back as it came.
    std::optional<QString> unknownScheduleKind;

    // The kind as the document stores it: a known case name, or one kept as
    // `unknownScheduleKind`.
    void setStoredScheduleKind(const std::optional<QString> &raw);
    bool isMonthly() const;
    bool isClock() const;
    QList<qint64> selectedDays() const;
    QString resolvedMessage() const;
    QString scheduleDescription() const;
    std::optional<KelvoMessage> builtInMessage() const;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    static Reminder read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
