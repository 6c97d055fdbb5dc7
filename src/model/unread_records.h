#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>

// The records of a document's lists that could not be read (a value of the wrong type,
// an unknown case, a malformed id). Each is left out of what the program shows and kept
// as it came, compact, under the list it was in, so that a save writes it back at the end
// of that list and nothing the user had is lost.
class UnreadRecords
{
public:
    struct Record {
        QString list;
        QByteArray json;
        QString why; // where in the record and what was wrong
        bool operator==(const Record &) const = default;
    };

    void add(QLatin1String list, QByteArray json, QString why);

    qsizetype count() const { return m_records.size(); }
    const QList<Record> &records() const { return m_records; }
    // Those of one list, in the order they were read.
    QList<QByteArray> of(QLatin1String list) const;

    bool operator==(const UnreadRecords &) const = default;

private:
    QList<Record> m_records;
};
