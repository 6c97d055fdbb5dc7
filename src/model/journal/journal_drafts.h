#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

#include "model/time/instant.h"

// The journal's unsaved texts, by the start of their day, as the file beside the state
// document holds them between runs:
// {"drafts":[{"day":<seconds since 2001>,"text":"…"}, …]}.
namespace JournalDrafts
{

QByteArray encode(const QMap<Instant, QString> &drafts);
// Nothing, with the reason in `error`, unless every draft has a finite day and a text.
std::optional<QMap<Instant, QString>> decode(const QByteArray &bytes, QString *error = nullptr);

} // namespace JournalDrafts
