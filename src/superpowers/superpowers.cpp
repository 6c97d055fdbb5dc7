#include "superpowers/superpowers.h"

#include "platform/deployment_file.h"
#include "superpowers/core/superpowers_catalogue.h"

namespace Superpowers
{

const QList<SuperpowerDefinition> &definitions()
{
    // A function-local static is made once, even on a first access from two threads.
    static const QList<SuperpowerDefinition> catalogue
        = Superpowers::catalogue(DeploymentFile::read(QStringLiteral("Superpowers")));
    return catalogue;
}

std::optional<SuperpowerDefinition> definition(const std::optional<QString> &id)
{
    return Superpowers::definition(definitions(), id);
}

} // namespace Superpowers
