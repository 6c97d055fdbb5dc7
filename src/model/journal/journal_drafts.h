// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include "model/result.h"
#include "model/time/instant.h"

// The journal's unsaved texts, by the start of their day, as the file beside the state
// document holds them between runs:
// {"drafts":[{"day":<seconds since 2001>,"text":"…"}, …]}.
namespace JournalDrafts
{

QByteArray encode(const QMap<Instant, QString> &drafts);
// Fails unless every draft has a finite day and a text.
Result<QMap<Instant, QString>> decode(const QByteArray &bytes);

} // namespace JournalDrafts
