// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/ical_bytes.h"

#include <QString>

#include <algorithm>
#include <cstring>

using namespace Ical;

namespace
{
// The length of the well-formed UTF-8 sequence at `p` (a byte of 0x80 or more), or 0.
int utf8SequenceAt(const uchar *p, const uchar *end)
{
    const auto continues = [&](int i, uchar low = 0x80, uchar high = 0xbf) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    if (p[0] >= 0xc2 && p[0] <= 0xdf)
        return continues(1) ? 2 : 0;
    if (p[0] >= 0xe0 && p[0] <= 0xef) {
        const uchar low = p[0] == 0xe0 ? 0xa0 : 0x80; // no overlong forms
        const uchar high = p[0] == 0xed ? 0x9f : 0xbf; // no surrogates
        return continues(1, low, high) && continues(2) ? 3 : 0;
    }
    if (p[0] >= 0xf0 && p[0] <= 0xf4) {
        const uchar low = p[0] == 0xf0 ? 0x90 : 0x80;
        const uchar high = p[0] == 0xf4 ? 0x8f : 0xbf;
        return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
    }
    return 0;
}

// libical frees a component's children recursively, a stack frame for each level: a file
// nesting components thousands deep overflows the reading thread's stack when it is
// freed. Real calendars nest four or five.
constexpr int kMostNesting = 100;
} // namespace

namespace Ical
{
bool isText(const QByteArray &bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    });
}

QByteArray asUtf8(const QByteArray &bytes)
{
    // Unfolded as RFC 5545 reads a line: a line end and the one blank after it go.
    QByteArray unfolded;
    unfolded.reserve(bytes.size());
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const qsizetype blank = data[i] == '\r' && i + 1 < size && data[i + 1] == '\n' ? i + 2
            : data[i] == '\n'                                                          ? i + 1
                                                                                       : -1;
        if (blank > 0 && blank < size && (data[blank] == ' ' || data[blank] == '\t')) {
            i = blank;
            continue;
        }
        unfolded.append(data[i]);
    }
    const auto *begin = reinterpret_cast<const uchar *>(unfolded.constData());
    const uchar *end = begin + unfolded.size();
    qsizetype sequences = 0;
    qsizetype bad = 0;
    for (const uchar *p = begin; p < end;) {
        if (*p < 0x80) {
            ++p;
        } else if (const int length = utf8SequenceAt(p, end)) {
            ++sequences;
            p += length;
        } else {
            ++bad;
            ++p;
        }
    }
    if (bad == 0)
        return unfolded;
    if (sequences == 0)
        return QString::fromLatin1(unfolded).toUtf8();
    QByteArray text;
    text.reserve(unfolded.size() + 2 * bad);
    for (const uchar *p = begin; p < end;) {
        const int length = *p < 0x80 ? 1 : utf8SequenceAt(p, end);
        if (length == 0) {
            text.append("\xef\xbf\xbd"); // U+FFFD
            ++p;
        } else {
            text.append(reinterpret_cast<const char *>(p), length);
            p += length;
        }
    }
    return text;
}

// Whether components would nest past the bound, counted as libical reads the lines: folded
// lines joined, the name up to the first ';' or ':' with trailing blanks dropped, in any
// case; "BEGIN" goes a level down, "END" (whatever it names) a level up.
bool nestedTooDeeply(const QByteArray &bytes)
{
    int depth = 0;
    char name[8];
    int length = 0;
    bool inName = false; // before the logical line's first ';' or ':'
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // `i` begins a line: a folded one goes on with the line before.
        if (i > 0 && (data[i] == ' ' || data[i] == '\t')) {
            ++i;
        } else {
            inName = true;
            length = 0;
        }
        for (; inName && i < size && data[i] != '\n'; ++i) {
            const char c = data[i];
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                break;
            if (c == ';' || c == ':') {
                inName = false;
                while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == '\t'))
                    --length;
                const QByteArrayView word(name, length);
                if (word.compare("BEGIN", Qt::CaseInsensitive) == 0) {
                    if (++depth > kMostNesting)
                        return true;
                } else if (word.compare("END", Qt::CaseInsensitive) == 0) {
                    depth = std::max(0, depth - 1);
                }
            } else if (length < int(sizeof name)) {
                name[length++] = c;
            } else if (c != ' ' && c != '\t') {
                inName = false; // longer than any name counted (trailing blanks aside)
            }
        }
        const void *end = i < size ? std::memchr(data + i, '\n', size_t(size - i)) : nullptr;
        if (!end)
            break;
        i = static_cast<const char *>(end) - data + 1;
    }
    return false;
}
} // namespace Ical
