/*
 * Keeps unreadable records in the order they were added, in one list for all names; of() scans
 * that list to pick out one name's records.
 */
#include "model/unread_records.h"

void UnreadRecords::add(QLatin1String list, QByteArray json, QString why)
{
    m_records.append({ list, std::move(json), std::move(why) });
}

QList<QByteArray> UnreadRecords::of(QLatin1String list) const
{
    QList<QByteArray> result;
    for (const Record &record : m_records) {
        if (record.list == list)
            result.append(record.json);
    }
    return result;
}
