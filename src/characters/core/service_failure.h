/*
 * Declares under ServiceSentence the user-facing service sentences, word for word as in
 * service_sentence.h, and ServiceResult, which holds either a value of T or the ServiceFailure
 * that stopped it. Both constructors are implicit, so a function returning ServiceResult<T> can
 * return a T or a failure directly. ok() is true when the value alternative is held. value() and
 * failure() read one alternative through std::get, which throws std::bad_variant_access when the
 * other is held, so callers check ok() first.
 */
#pragma once

#include <QString>

#include <utility>
#include <variant>

#include "model/service_failure.h"

namespace ServiceSentence
{
inline const QString notConfigured = QStringLiteral("Character service is not configured.");
inline const QString untrustedLocation = QStringLiteral("Untrusted download location.");
inline const QString tooLarge = QStringLiteral("Download exceeds the allowed size.");
inline const QString emptyResponse = QStringLiteral("Empty server response.");
inline const QString invalidResponse = QStringLiteral("Invalid server response.");
inline const QString timedOut = QStringLiteral("The request timed out.");
inline const QString securityCheck
    = QStringLiteral("The server response failed its security check.");
inline const QString newerVersion
    = QStringLiteral("This character library needs a newer version of Kelvo.");
inline const QString unsupportedPack = QStringLiteral("Unsupported character pack.");
inline const QString invalidDownload = QStringLiteral("Invalid character download.");
inline const QString assetFailed = QStringLiteral("Character asset failed verification.");
} // namespace ServiceSentence

// A value or the failure that prevented it.
template <typename T> class ServiceResult
{
public:
    ServiceResult(T value)
        : m_content(std::move(value))
    {
    }
    ServiceResult(ServiceFailure failure)
        : m_content(std::move(failure))
    {
    }

    bool ok() const { return m_content.index() == 0; }
    const T &value() const { return std::get<0>(m_content); }
    T &value() { return std::get<0>(m_content); }
    const ServiceFailure &failure() const { return std::get<1>(m_content); }

private:
    std::variant<T, ServiceFailure> m_content;
};
