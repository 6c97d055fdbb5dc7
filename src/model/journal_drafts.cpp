/*
 * Encodes the journal's drafts as compact JSON and decodes them with Qt's JSON classes, reporting
 * the first failure through an optional error text.
 */
#include "model/journal_drafts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace JournalDrafts
{

QByteArray encode(const QMap<Instant, QString> &drafts)
{
    QJsonArray list;
    // The day is stored as its plain seconds number.
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        list.append(QJsonObject { { u"day"_s, it.key().seconds }, { u"text"_s, it.value() } });
    return QJsonDocument(QJsonObject { { u"drafts"_s, list } }).toJson(QJsonDocument::Compact);
}

std::optional<QMap<Instant, QString>> decode(const QByteArray &bytes, QString *error)
{
    // Writes the reason only when the caller passed a place for it, and always yields nullopt.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(parse.errorString());
    // object() of a non-object document is empty, so a top-level array also ends at "no list of
    // drafts".
    const QJsonValue list = document.object().value("drafts"_L1);
    if (!document.isObject() || !list.isArray())
        return fail(u"no list of drafts"_s);
    QMap<Instant, QString> drafts;
    for (const QJsonValue &item : list.toArray()) {
        const QJsonValue day = item.toObject().value("day"_L1);
        // An item that is not an object reads as empty and fails the check below.
        const QJsonValue text = item.toObject().value("text"_L1);
        // Days outside the document's range could not be written back.
        if (!day.isDouble() || !std::isfinite(day.toDouble())
            || std::abs(day.toDouble()) > Instant::kFarFutureSeconds || !text.isString())
            return fail(u"a draft without a day or a text"_s);
        // A later draft of the same day replaces an earlier one.
        drafts.insert(Instant { day.toDouble() }, text.toString());
    }
    return drafts;
}

} // namespace JournalDrafts
