// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "model/result.h"

// Where the character service lives and the key that signs its replies. A package or an
// administrator ships it as the deployment file "ServiceConfig"; without a valid one the
// character library and the updates stay off.
struct ServiceConfig {
    QString serverURL; // an https address without a trailing "/"; paths are appended as text
    QString licensePublicKey; // Base64 of the Ed25519 key that signs the catalogue
    QString updatePublicKey; // required in the file, read by nothing

    // The configuration in `json`, or nothing when any rule fails.
    static std::optional<ServiceConfig> decode(const QByteArray &json);

    // Reads the deployment file now; the composition root reads it once for the run. None
    // when there is no file; one that cannot be read or holds no valid configuration fails,
    // saying why.
    static Result<std::optional<ServiceConfig>> load();

    bool operator==(const ServiceConfig &) const = default;
};
