// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "characters/core/service_config.h"

namespace
{

QByteArray configJson(const QString &serverURL)
{
    return QStringLiteral(
        R"({"serverURL": "%1", "licensePublicKey": "a2V5", "updatePublicKey": "dXA="})")
        .arg(serverURL)
        .toUtf8();
}

} // namespace

TEST(ServiceConfigTest, AcceptsOnlyAnHttpsAddressWithAHostAndNoUser)
{
    const struct {
        const char *serverURL;
        bool accepted;
    } cases[] = {
        { "https://characters.example.com", true },
        { "https://characters.example.com/api/v2", true },
        { "https://characters.example.com:8443", true },
        { "https://127.0.0.1:443", true },
        { "http://characters.example.com", false },
        { "characters.example.com", false },
        { "//characters.example.com", false },
        { "https://user:pass@characters.example.com", false },
        { "https://user@characters.example.com", false },
        { "https://:pass@characters.example.com", false },
        { "https:///path/only", false },
        { "https:", false },
        { "HTTPS://characters.example.com", false },
        { "Https://characters.example.com", false },
        { "ftp://characters.example.com", false },
        { "https://exa mple.com", false },
        { "", false },
    };
    for (const auto &c : cases) {
        const std::optional<ServiceConfig> config
            = ServiceConfig::decode(configJson(QString::fromUtf8(c.serverURL)));
        EXPECT_EQ(config.has_value(), c.accepted) << c.serverURL;
        if (config) {
            EXPECT_EQ(config->serverURL, QString::fromUtf8(c.serverURL));
            EXPECT_EQ(config->licensePublicKey, "a2V5");
            EXPECT_EQ(config->updatePublicKey, "dXA=");
        }
    }
}

TEST(ServiceConfigTest, NeedsAnObjectWithThreeStrings)
{
    const char *refused[] = {
        R"({"serverURL": "https://a.example", "licensePublicKey": "k"})",
        R"({"serverURL": "https://a.example", "updatePublicKey": "u"})",
        R"({"licensePublicKey": "k", "updatePublicKey": "u"})",
        R"({"serverURL": "https://a.example", "licensePublicKey": 5, "updatePublicKey": "u"})",
        R"({"serverURL": "https://a.example", "licensePublicKey": "k", "updatePublicKey": null})",
        R"({"serverURL": ["https://a.example"], "licensePublicKey": "k", "updatePublicKey": "u"})",
        R"(["https://a.example", "k", "u"])",
        R"({"serverURL": "https://a.example", "licensePublicKey": "k", "updatePublicKey": "u")",
        "",
    };
    for (const char *json : refused)
        EXPECT_FALSE(ServiceConfig::decode(json).has_value()) << json;

    // Other keys are ignored, and the key texts are taken as they are.
    const auto config = ServiceConfig::decode(
        R"({"serverURL": "https://a.example", "licensePublicKey": "not base64!",
            "updatePublicKey": "", "extra": 1})");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->licensePublicKey, "not base64!");
}

TEST(ServiceConfigTest, LoadsTheDeploymentFileFromTheDataFolder)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray previousHome = qgetenv("XDG_DATA_HOME");
    const QByteArray previousDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_DATA_DIRS", data.filePath("none").toUtf8());

    ASSERT_TRUE(ServiceConfig::load().ok());
    EXPECT_FALSE(ServiceConfig::load().value().has_value()) << "Kelvo ships no configuration";

    ASSERT_TRUE(QDir(data.path()).mkpath("kelvo"));
    QFile file(data.filePath("kelvo/ServiceConfig.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(configJson("https://characters.example.com/base"));
    file.close();
    const auto config = ServiceConfig::load();
    ASSERT_TRUE(config.ok() && config.value().has_value());
    EXPECT_EQ(config.value()->serverURL, "https://characters.example.com/base");

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(configJson("http://characters.example.com"));
    file.close();
    // There but not valid: said, not taken for a deployment without one.
    const auto broken = ServiceConfig::load();
    ASSERT_FALSE(broken.ok());
    EXPECT_TRUE(broken.failure().reason.contains("ServiceConfig.json"));

    qputenv("XDG_DATA_HOME", previousHome);
    qputenv("XDG_DATA_DIRS", previousDirs);
}
