// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/outside_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace OutsideText
{

namespace
{
// True for every format character except the zero-width non-joiner (U+200C) and joiner (U+200D),
// which are kept.
bool dropped(QChar c)
{
    return c.category() == QChar::Other_Format && c != QChar(0x200C) && c != QChar(0x200D);
}
} // namespace

QString withoutFormatCharacters(const QString &text)
{
    // When nothing would be dropped, the input is returned as is, so the common case builds no new
    // string.
    if (std::none_of(text.cbegin(), text.cend(), dropped))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!dropped(c))
            kept.append(c);
    }
    return kept;
}

QString shown(const QString &text, qsizetype maximum)
{
    // Cut before the scan: a long text costs no more than one of the maximum.
    const bool longer = text.size() > maximum;
    // The scan only ever sees at most `maximum` characters. With maximum 5 and a 9-character text,
    // only the first 5 are scanned.
    QString result = withoutFormatCharacters(longer ? text.left(maximum) : text);
    if (!longer)
        return result;
    // One place is left for the ellipsis. With maximum 5 and nothing dropped, cut is 4, so four
    // characters plus "…" make five. If format characters were dropped, the result can be shorter,
    // and min keeps cut inside it. A maximum of 0 or less gives cut 0, so the result is just "…".
    qsizetype cut = std::min(result.size(), std::max<qsizetype>(maximum - 1, 0));
    // Cutting after a high surrogate would strand half of a pair, so the whole pair goes.
    if (cut > 0 && result.at(cut - 1).isHighSurrogate())
        --cut;
    result.truncate(cut);
    return result + QChar(u'…');
}

QString kept(const QString &text, qsizetype maximum)
{
    if (text.size() <= maximum)
        return text;
    // A negative maximum counts as 0 and gives an empty string. For "ab" followed by one surrogate
    // pair with maximum 3, cut 3 lands after the high half, so the result is "ab".
    qsizetype cut = std::max<qsizetype>(maximum, 0);
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

QString named(const QString &text, qsizetype maximum)
{
    // Judged on what is kept: a cut text's "…" is no sign of anything visible.
    if (!visible(QStringView(text).left(maximum)))
        return {};
    const QString result = shown(text, maximum);
    // Line and paragraph separators count as control here too, so a text holding one takes the
    // rebuilding path below.
    const auto control = [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(result.cbegin(), result.cend(), control))
        return result;
    QString one;
    one.reserve(result.size());
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        // In "\r\n" the \r has already become a space. So "a\r\nb" gives "a b", while "a\n\nb"
        // gives "a" and "b" joined by two spaces.
        const bool lineFeedAfterReturn = c == u'\n' && i > 0 && result.at(i - 1) == u'\r';
        if (c == u'\n' || c == u'\t' || c == u'\r' || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator) {
            if (!lineFeedAfterReturn) // "\r\n" is one break
                one.append(u' ');
        } else if (!control(c)) {
            // Control characters other than breaks and tabs are dropped without leaving a space.
            one.append(c);
        }
    }
    return one;
}

QString title(const QString &text)
{
    return named(text, kTitleMaximum);
}

bool visible(QStringView text)
{
    // True as soon as one character shows. An empty view gives false.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        switch (c.unicode()) {
        case 0x115F: // Hangul fillers
        case 0x1160:
        case 0x3164:
        case 0xFFA0:
        case 0x2800: // the blank Braille pattern
            return false;
        default:
            break;
        }
        return !c.isSpace() && c.category() != QChar::Other_Control
            && c.category() != QChar::Other_Format;
    });
}

QString breakable(const QString &text, int run)
{
    constexpr int kVirama = 9; // the canonical combining class of viramas
    // A run below 1 is taken as 1, which also keeps the reserve below from dividing by zero.
    run = std::max(run, 1);
    QString result;
    result.reserve(text.size() + text.size() / run);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    int unbroken = 0;
    // toNextBoundary returns -1 after the last boundary, which is not greater than start, so the
    // loop ends there.
    for (qsizetype end = graphemes.toNextBoundary(); end > start;
         end = graphemes.toNextBoundary()) {
        const QStringView cluster = QStringView(text).sliced(start, end - start);
        result.append(cluster);
        start = end;
        // A cluster that starts with a space ends the word, and any other cluster lengthens the
        // current run.
        unbroken = cluster.front().isSpace() ? 0 : unbroken + 1;
        // With run 3, "abcdefg" gets a break after "abc" and after "def". None is added at the end
        // of the text or before a space, where the text can already wrap.
        if (unbroken >= run && end < text.size() && !text.at(end).isSpace()
            && cluster.back().combiningClass() != kVirama) {
            result.append(QChar(0x200B));
            unbroken = 0;
        }
    }
    return result;
}

QString logged(const QString &text)
{
    const bool longer = text.size() > kLoggedMaximum;
    // The limit counts input UTF-16 units. Escapes can lengthen the line: a tab alone becomes the
    // four units "\x09".
    const QStringView view = QStringView(text).left(kLoggedMaximum);
    QString result;
    result.reserve(view.size() + 8);
    for (const QChar c : view) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            result.append(u"\\\\");
        else if (u < 0x20 || u == 0x7F)
            result.append(QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0')));
        else if ((u >= 0x80 && u < 0xA0) || c.category() == QChar::Other_Format || u == 0x2028
            || u == 0x2029)
            result.append(QStringLiteral("\\u{%1}").arg(u, 4, 16, QLatin1Char('0')));
        else
            result.append(c);
    }
    if (longer) {
        // A surrogate pair split by the limit would end in a lone high half, so that half is
        // removed before the ellipsis.
        if (!result.isEmpty() && result.back().isHighSurrogate())
            result.chop(1);
        result.append(QChar(u'…'));
    }
    return result;
}

} // namespace OutsideText
