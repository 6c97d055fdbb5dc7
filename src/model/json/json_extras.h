// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QSharedData>

// The members of one JSON object that the program does not read: a newer version's
// fields or another tool's. They are kept as they came and written back in their place,
// so a save never drops what the program does not know. Immutable once read and shared
// between copies of the record: an empty set costs one null pointer.
class JsonExtras
{
public:
    struct Member {
        QByteArray key; // as between the quotes in the file, escapes included
        QByteArray value; // compact JSON; texts and numbers exactly as they came
        // The raw name of the first member read after this one in the file, before which
        // it is written again; empty: at the end of the object.
        QByteArray before;
        bool operator==(const Member &) const = default;
    };

    JsonExtras() = default;
    explicit JsonExtras(QList<Member> members);

    bool isEmpty() const { return !m_data; }
    QList<Member> members() const;

    bool operator==(const JsonExtras &other) const;

private:
    struct Data : QSharedData {
        QList<Member> members;
    };
    QExplicitlySharedDataPointer<Data> m_data;
};
