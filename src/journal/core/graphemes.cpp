#include "journal/core/graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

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

qsizetype count(QStringView text)
{
    qsizetype end = 0;
    return walk(text, text.size(), end);
}

QString prefix(const QString &text, qsizetype n)
{
    qsizetype end = 0;
    walk(text, n, end);
    return end >= text.size() ? text : text.left(end);
}

} // namespace Graphemes
