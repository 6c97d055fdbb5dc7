// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <optional>

// One setting of the user defaults: its key as the settings file names it, its type, what it reads
// while the file holds none, and what it reads when the file holds a value of another
// type (an older version's or a hand's). `Settings` (settings.h) lists every one;
// `UserDefaults` reads and writes only through them.
template <typename T> struct Setting {
    QLatin1StringView key;
    T absent;
    T bad;
};

// How a type is kept in the INI file, as Qt writes and reads it back: the value or
// none for a value of another type.
template <typename T> struct SettingCodec;

template <> struct SettingCodec<bool> {
    // The INI file gives back booleans as the texts "true" and "false".
    static std::optional<bool> read(const QVariant &stored)
    {
        if (stored.typeId() == QMetaType::Bool)
            return stored.toBool();
        if (stored.typeId() == QMetaType::QString) {
            const QString text = stored.toString().toLower();
            if (text == u"true")
                return true;
            if (text == u"false")
                return false;
        }
        return std::nullopt;
    }
    static QVariant write(bool value) { return value; }
};

template <> struct SettingCodec<QString> {
    static std::optional<QString> read(const QVariant &stored)
    {
        if (stored.typeId() == QMetaType::QString)
            return stored.toString();
        return std::nullopt;
    }
    static QVariant write(const QString &value) { return value; }
};

template <> struct SettingCodec<QStringList> {
    // The INI form keeps a one-element list as a plain text.
    static std::optional<QStringList> read(const QVariant &stored)
    {
        if (stored.typeId() == QMetaType::QStringList || stored.typeId() == QMetaType::QString)
            return stored.toStringList();
        if (stored.typeId() == QMetaType::QVariantList) {
            const QVariantList list = stored.toList();
            if (std::all_of(list.begin(), list.end(),
                    [](const QVariant &v) { return v.typeId() == QMetaType::QString; }))
                return stored.toStringList();
        }
        return std::nullopt;
    }
    static QVariant write(const QStringList &value) { return value; }
};

template <> struct SettingCodec<QByteArray> {
    static std::optional<QByteArray> read(const QVariant &stored)
    {
        if (stored.typeId() == QMetaType::QByteArray || stored.typeId() == QMetaType::QString)
            return stored.toByteArray();
        return std::nullopt;
    }
    static QVariant write(const QByteArray &value) { return value; }
};

// Numbers by name, kept as one serialized map.
using NumbersByName = QHash<QString, double>;

template <> struct SettingCodec<NumbersByName> {
    static std::optional<NumbersByName> read(const QVariant &stored)
    {
        if (stored.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap map = stored.toMap();
        NumbersByName numbers;
        for (auto it = map.begin(); it != map.end(); ++it) {
            switch (it.value().typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                numbers.insert(it.key(), it.value().toDouble());
                break;
            default:
                return std::nullopt;
            }
        }
        return numbers;
    }
    static QVariant write(const NumbersByName &value)
    {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
};

// Texts by name, kept as one serialized map.
using TextsByName = QHash<QString, QString>;

template <> struct SettingCodec<TextsByName> {
    static std::optional<TextsByName> read(const QVariant &stored)
    {
        if (stored.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap map = stored.toMap();
        TextsByName texts;
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().typeId() != QMetaType::QString)
                return std::nullopt;
            texts.insert(it.key(), it.value().toString());
        }
        return texts;
    }
    static QVariant write(const TextsByName &value)
    {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
};
