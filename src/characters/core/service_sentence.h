// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/result.h"

namespace ServiceSentence
{
// Returned when no configuration is loaded, or when the service address plus path does not parse.
inline const QString notConfigured = QStringLiteral("Character service is not configured.");
// ServiceClient::fetch gives this for any address off the configured scheme, host and port.
inline const QString untrustedLocation = QStringLiteral("Untrusted download location.");
inline const QString tooLarge = QStringLiteral("Download exceeds the allowed size.");
inline const QString emptyResponse = QStringLiteral("Empty server response.");
inline const QString invalidResponse = QStringLiteral("Invalid server response.");
inline const QString timedOut = QStringLiteral("The request timed out.");
// verifiedContent gives this for bad Base64, a key other than 32 bytes, or a signature that does
// not match.
inline const QString securityCheck
    = QStringLiteral("The server response failed its security check.");
inline const QString newerVersion
    = QStringLiteral("This character library needs a newer version of Kelvo.");
inline const QString unsupportedPack = QStringLiteral("Unsupported character pack.");
inline const QString invalidDownload = QStringLiteral("Invalid character download.");
inline const QString assetFailed = QStringLiteral("Character asset failed verification.");
} // namespace ServiceSentence
