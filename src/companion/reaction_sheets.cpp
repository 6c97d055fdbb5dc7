#include "companion/reaction_sheets.h"

namespace ReactionSheets
{

std::optional<QString> keyframeSheet(const QString &reactionId)
{
    // Interim until the catalogue is merged.
    if (reactionId.isEmpty())
        return std::nullopt;
    if (reactionId == QLatin1String("water"))
        return QStringLiteral("KelvoWaterScenes");
    return QStringLiteral("KelvoReaction-") + reactionId;
}

} // namespace ReactionSheets
