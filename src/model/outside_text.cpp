#include "model/outside_text.h"

#include <algorithm>

namespace OutsideText
{

namespace
{
bool dropped(QChar c)
{
    return c.category() == QChar::Other_Format && c != QChar(0x200C) && c != QChar(0x200D);
}
} // namespace

QString withoutFormatCharacters(const QString &text)
{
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
    QString result = withoutFormatCharacters(longer ? text.left(maximum) : text);
    if (!longer)
        return result;
    qsizetype cut = std::min(result.size(), std::max<qsizetype>(maximum - 1, 0));
    if (cut > 0 && result.at(cut - 1).isHighSurrogate())
        --cut;
    result.truncate(cut);
    return result + QChar(u'…');
}

} // namespace OutsideText
