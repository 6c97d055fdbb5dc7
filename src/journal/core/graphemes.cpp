// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/core/graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace Graphemes
{
namespace
{

// Creating a break iterator loads rule data; one per thread is reused for every call.
icu::BreakIterator *characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            created.reset();
        return created;
    }();
    return iterator.get();
}

// Walks the boundaries of `text`; stops after `limit` characters. Returns the number of
// characters walked and sets `end` to the UTF-16 offset where the last one ends.
qsizetype walk(QStringView text, qsizetype limit, qsizetype &end)
{
    end = 0;
    if (text.isEmpty() || limit <= 0)
        return 0;
    icu::BreakIterator *iterator = characterIterator();
    if (!iterator) {
        // Without ICU's data, code points are the closest safe unit: a surrogate pair
        // is never split.
        qsizetype n = 0;
        qsizetype i = 0;
        while (i < text.size() && n < limit) {
            i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ? 2
                : 1;
            ++n;
        }
        end = i;
        return n;
    }
    // A read-only alias: no copy of the text per call.
    const icu::UnicodeString alias(
        false, reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    iterator->setText(alias);
    qsizetype n = 0;
    int32_t boundary = iterator->first();
    while (n < limit) {
        const int32_t next = iterator->next();
        if (next == icu::BreakIterator::DONE)
            break;
        boundary = next;
        ++n;
    }
    end = boundary;
    // The alias dies with this frame; leave the iterator on empty text.
    iterator->setText(icu::UnicodeString());
    return n;
}

} // namespace

namespace
{

// Whether a character boundary always falls between `a` and `b`, whatever surrounds
// them: two letters, digits, punctuation, symbols or spaces that no rule joins (no mark,
// joiner, surrogate, control, Hangul jamo or prepended sign among them).
bool joinsNothing(QChar c)
{
    const char16_t u = c.unicode();
    // Hangul jamo, a prepended sign, the spacing marks and extenders that are letters.
    if (c.isSurrogate() || (u >= 0x1100 && u <= 0x11FF) || (u >= 0xA960 && u <= 0xA97F)
        || (u >= 0xD7B0 && u <= 0xD7FF) || u == 0x0D4E || u == 0x0E33 || u == 0x0EB3 || u == 0xFF9E
        || u == 0xFF9F)
        return false;
    switch (c.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Separator_Space:
        return true;
    default:
        return false;
    }
}

} // namespace

bool alwaysBreaks(QStringView text, qsizetype at)
{
    return at <= 0 || at >= text.size() || (joinsNothing(text[at - 1]) && joinsNothing(text[at]));
}

qsizetype count(QStringView text)
{
    // Between two characters no rule joins, each is one: ICU walks only the stretches
    // between such places, so plain text of any length is counted at once.
    qsizetype n = 0;
    qsizetype start = 0;
    for (qsizetype at = 1; at <= text.size(); ++at) {
        if (!alwaysBreaks(text, at))
            continue;
        if (at - start == 1) {
            ++n;
        } else {
            qsizetype end = 0;
            n += walk(text.sliced(start, at - start), at - start, end);
        }
        start = at;
    }
    return n;
}

qsizetype boundaryAtOrBefore(QStringView text, qsizetype at, qsizetype from)
{
    // Walked from where a character surely starts, when there is such a place: the
    // boundaries found are then the text's own.
    qsizetype start = at;
    while (start > from && !alwaysBreaks(text, start))
        --start;
    if (start == at)
        return at;
    icu::BreakIterator *iterator = characterIterator();
    if (!iterator)
        return text[at - 1].isHighSurrogate() ? at - 1 : at;
    // Some text past `at`, so that a character going on past it is seen to.
    constexpr qsizetype kAfter = 64;
    const qsizetype end = std::min(text.size(), at + kAfter);
    const icu::UnicodeString alias(
        false, reinterpret_cast<const char16_t *>(text.utf16()) + start, int32_t(end - start));
    iterator->setText(alias);
    const int32_t found = iterator->preceding(int32_t(at - start) + 1);
    iterator->setText(icu::UnicodeString());
    return found == icu::BreakIterator::DONE || found <= 0 ? start : start + found;
}

qsizetype recount(QStringView previous, qsizetype previousCount, QStringView text)
{
    const qsizetype common = std::min(previous.size(), text.size());
    qsizetype head = 0;
    while (head < common && previous[head] == text[head])
        ++head;
    if (head == previous.size() && head == text.size())
        return previousCount;
    qsizetype tail = 0;
    while (tail < common - head
        && previous[previous.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    // Widen the changed part to boundaries that hold in both texts, so the characters
    // outside it are the same characters before and after.
    qsizetype start = std::max<qsizetype>(head - 1, 0);
    while (!alwaysBreaks(text, start) || !alwaysBreaks(previous, start))
        --start;
    qsizetype after = std::max<qsizetype>(tail - 1, 0); // units kept at the end
    while (!alwaysBreaks(text, text.size() - after)
        || !alwaysBreaks(previous, previous.size() - after))
        --after;
    const qsizetype removed = count(previous.sliced(start, previous.size() - after - start));
    const qsizetype added = count(text.sliced(start, text.size() - after - start));
    return previousCount - removed + added;
}

QString prefix(const QString &text, qsizetype n)
{
    qsizetype end = 0;
    walk(text, n, end);
    return end >= text.size() ? text : text.left(end);
}

} // namespace Graphemes
