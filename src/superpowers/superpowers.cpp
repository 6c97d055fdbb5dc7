// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/superpowers.h"

#include "model/diagnostics.h"
#include "model/outside_text.h"
#include "platform/deployment_file.h"
#include "superpowers/core/superpowers_catalogue.h"

namespace Superpowers
{

const QList<SuperpowerDefinition> &definitions()
{
    // A function-local static is made once, even on a first access from two threads.
    static const QList<SuperpowerDefinition> catalogue = [] {
        const Result<std::optional<QByteArray>> read
            = DeploymentFile::read(QStringLiteral("Superpowers"));
        // A file that cannot be read offers no superpowers, as a refused one does; its
        // reason goes to the log, the only reader of a broken package's files.
        if (!read.ok())
            qCWarning(lcPlatform).noquote()
                << "no superpowers:" << OutsideText::logged(read.failure().reason);
        return Superpowers::catalogue(read.ok() ? read.value() : std::nullopt);
    }();
    return catalogue;
}

std::optional<SuperpowerDefinition> definition(const std::optional<QString> &id)
{
    return Superpowers::definition(definitions(), id);
}

} // namespace Superpowers
