// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/document_texts.h"

#include <QDir>

#include "app/document/state_file.h"

namespace DocumentTexts
{

// The path is shown with the platform's separators; nothing of why the read failed reaches the
// sentence.
QString loadFailureText(const QString &keptAs)
{
    return QStringLiteral("Your data could not be read: the file is damaged. A fresh session is "
                          "open; the original file was kept as “%1”.")
        .arg(QDir::toNativeSeparators(keptAs));
}

namespace
{

// Builds the sentence both overloads share: `named` goes right after "could not be read", so it is
// either empty or starts with a space. A count of one takes the singular wording; any other count,
// zero included, takes the plural.
QString unreadText(qsizetype count, const std::optional<QString> &copiedTo, const QString &file,
    const QString &named)
{
    // In the plural form `%1` takes the count and `%2` the names, since each chained arg fills the
    // lowest marker left; in the singular form `%1` takes the names. Example: 3 and " (“a”)" give
    // "3 records of your data could not be read (“a”): they are damaged…".
    const QString leftOut = count == 1
        ? QStringLiteral("1 record of your data could not be read%1: it is damaged or from a "
                         "newer version. It is left out and kept in the file as it was")
              .arg(named)
        : QStringLiteral("%1 records of your data could not be read%2: they are damaged or from "
                         "a newer version. They are left out and kept in the file as they were")
              .arg(count)
              .arg(named);
    // With no copy, the sentence ends by pointing to the file itself, where the records stay;
    // otherwise it points to the copy.
    if (!copiedTo)
        return leftOut + QStringLiteral(", in “%1”.").arg(QDir::toNativeSeparators(file));
    return leftOut
        + QStringLiteral("; the original file was copied to “%1”.")
              .arg(QDir::toNativeSeparators(*copiedTo));
}

} // namespace

QString unreadRecordsText(
    qsizetype count, const std::optional<QString> &copiedTo, const QString &file)
{
    return unreadText(count, copiedTo, file, QString());
}

// With no member named, this falls back to the count alone. `whole` counts the unread records that
// belong to a member: when every unread record does, the names stand for all of them, else they
// are marked as some among them. Example: 4 unread, 1 of them a member's → " (“a” among them)".
QString unreadRecordsText(
    const UnreadRecords &unread, const std::optional<QString> &copiedTo, const QString &file)
{
    const QStringList members = unread.members();
    if (members.isEmpty())
        return unreadRecordsText(unread.count(), copiedTo, file);
    qsizetype whole = 0;
    for (const UnreadRecords::Record &record : unread.records())
        whole += record.member ? 1 : 0;
    // Each name gets its own curly quotes: ["a", "b"] → “a”, “b”.
    const QString names
        = QStringLiteral("“") + members.join(QStringLiteral("”, “")) + QStringLiteral("”");
    // Records of lists besides: the members named are some of them.
    const QString named = whole == unread.count() ? QStringLiteral(" (%1)").arg(names)
                                                  : QStringLiteral(" (%1 among them)").arg(names);
    return unreadText(unread.count(), copiedTo, file, named);
}

// The description is taken as it is: no path is converted and no period is added.
QString saveFailureText(const QString &description)
{
    return QStringLiteral("Changes couldn’t be saved: ") + description;
}

QString saveFailureText(const QString &file, const QString &reason)
{
    // The system's reason is fitted into the sentence: trimmed and stripped of its trailing
    // periods, so the sentence's own period is the only one.
    QString said = reason.trimmed();
    while (said.endsWith(u'.'))
        said.chop(1);
    // "No space left" reads on as "no space left"; "I/O error" stays as it is.
    if (said.size() > 1 && said.at(0).isUpper() && said.at(1).isLower())
        said[0] = said.at(0).toLower();
    return QStringLiteral("Changes couldn’t be saved to “%1”: %2. Your last saved data is "
                          "unchanged.")
        .arg(QDir::toNativeSeparators(file), said);
}

// The opening clause, naming the file and what it is, comes from `DocumentFile::blockedText`; only
// what the program does next is added here.
QString loadBlockedText(const QString &file, DocumentFile::Blocked blocked)
{
    return DocumentFile::blockedText(file, blocked)
        + QStringLiteral(": Kelvo leaves it as it is and runs without saving until it is your "
                         "data file again.");
}

QString draftsBlockedText(const QString &file, DocumentFile::Blocked blocked)
{
    return DocumentFile::blockedText(file, blocked)
        + QStringLiteral(": Kelvo leaves it as it is and keeps your unsaved journal text only "
                         "while it runs.");
}

QString draftsLoadFailureText(const QString &keptAs)
{
    return QStringLiteral("Your unsaved journal text could not be read. It was kept as “%1”.")
        .arg(QDir::toNativeSeparators(keptAs));
}

QString loadDeniedText(const QString &file)
{
    return QStringLiteral("Your data in “%1” can’t be read: no permission. Kelvo runs without "
                          "saving until it can read the file; the file stays as it is.")
        .arg(QDir::toNativeSeparators(file));
}

QString outsideChangeText(const QString &file, const QString &keptAs,
    DocumentFile::OutsideChange change, qsizetype copies, bool earlierRun)
{
    QString text;
    // `earlierRun` changes only the wording of the conflicting case; every sentence holds `%1` for
    // the file and `%2` for the copy.
    switch (change) {
    case DocumentFile::OutsideChange::conflicting:
        text = earlierRun
            ? QStringLiteral("Kelvo last stopped before it took in a change another program "
                             "made to your data in “%1”. Kelvo took in that change now and, "
                             "where both changed the same thing, kept its own; the other "
                             "program’s version is kept as “%2”.")
            : QStringLiteral("Another program changed your data in “%1” while Kelvo was "
                             "running. Kelvo took in its changes and, where both changed the "
                             "same thing, kept its own; the other program’s version is kept "
                             "as “%2”.");
        break;
    case DocumentFile::OutsideChange::separate:
        text = QStringLiteral("Another program changed your data in “%1” while Kelvo was "
                              "running, in a way Kelvo can’t combine with its own changes. The "
                              "other program’s version is kept as “%2”, and Kelvo saves its "
                              "own in its place.");
        break;
    case DocumentFile::OutsideChange::unreadable:
        text = QStringLiteral("Another program put a document Kelvo can’t read in place of "
                              "your data in “%1”. It is kept as “%2”, and Kelvo saves your "
                              "data in its place.");
        break;
    }
    // Both paths are filled in one call, so a `%2` inside the first path is not itself replaced.
    text = text.arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(keptAs));
    // The limit, not how many there are now: that is what the user can count on.
    if (copies > 1) {
        // With the default of one copy nothing is added; past one, the bound `kKeptCopies` is
        // named.
        text += QStringLiteral(" Kelvo keeps the newest %1 such copies beside it and removes "
                               "older ones.")
                    .arg(StateFile::kKeptCopies);
    }
    return text;
}

} // namespace DocumentTexts
