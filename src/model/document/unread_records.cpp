// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document/unread_records.h"

#include <QCryptographicHash>

void UnreadRecords::add(QLatin1String list, QByteArray json, QString why)
{
    // A list's record: `member` keeps its default false, so of() returns it and members() skips
    // it.
    m_records.append({ list, std::move(json), std::move(why) });
}

void UnreadRecords::addMember(QLatin1String name, QByteArray json, QString why)
{
    // The trailing true makes this a whole member, seen only by members() and membersNamed().
    m_records.append({ name, std::move(json), std::move(why), true });
}

QStringList UnreadRecords::members() const
{
    QStringList names;
    for (const Record &record : m_records) {
        // A name kept more than once is listed at its first reading only.
        if (record.member && !names.contains(record.list))
            names.append(record.list);
    }
    return names;
}

QList<QByteArray> UnreadRecords::of(QLatin1String list) const
{
    QList<QByteArray> result;
    for (const Record &record : m_records) {
        if (!record.member && record.list == list)
            result.append(record.json);
    }
    return result;
}

QList<QByteArray> UnreadRecords::membersNamed(QLatin1String name) const
{
    QList<QByteArray> result;
    for (const Record &record : m_records) {
        if (record.member && record.list == name)
            result.append(record.json);
    }
    return result;
}

QString UnreadRecords::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const Record &record : m_records) {
        // A zero byte ends each name and each JSON, so moving text between them ("ab"+"c" against
        // "a"+"bc") changes the hash; `why` and `member` do not enter it.
        hash.addData(record.list.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(record.json);
        hash.addData(QByteArrayView("\0", 1));
    }
    // The first 8 of the 32 digest bytes, as 16 hex digits.
    return QString::fromLatin1(hash.result().left(8).toHex());
}
