// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

// The records of a document that could not be read (a value of the wrong type, an
// unknown case, a malformed id): a list's element, the preferences, the superpowers. Each
// is left out of what the program shows and kept as it came, compact, under the name of
// where it was, so that a save writes it back and nothing the user had is lost.
class UnreadRecords
{
public:
    struct Record {
        QString list; // the document's member it is in (or is)
        QByteArray json;
        QString why; // where in the record and what was wrong
        // The whole member of the document, not one of a list's records.
        bool member = false;
        bool operator==(const Record &) const = default;
    };

    void add(QLatin1String list, QByteArray json, QString why);
    void addMember(QLatin1String name, QByteArray json, QString why);

    qsizetype count() const { return m_records.size(); }
    const QList<Record> &records() const { return m_records; }
    // A list's records under one name, in the order they were read.
    QList<QByteArray> of(QLatin1String list) const;
    // The whole members kept under one name (one given more than once: each), in order.
    QList<QByteArray> membersNamed(QLatin1String name) const;
    // The names of the members kept whole, each once, in the order they were read.
    QStringList members() const;
    // Sixteen hex digits that change with any record, where it is or what it holds: the
    // same records carried through any number of saves give the same text.
    QString fingerprint() const;

    bool operator==(const UnreadRecords &) const = default;

private:
    QList<Record> m_records;
};
