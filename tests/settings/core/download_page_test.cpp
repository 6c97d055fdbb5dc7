// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "settings/core/download_page.h"

TEST(DownloadPage, OnlyAPlainHostNameBecomesAnHttpsAddress)
{
    struct Case {
        const char *json, *address;
    } cases[] = {
        { R"j({"domain": "kelvo.example"})j", "https://kelvo.example/#download" },
        { R"j({"domain": "Downloads.Kelvo-App.example.org"})j",
            "https://downloads.kelvo-app.example.org/#download" },
        { R"j({"domain": "http://kelvo.example"})j", nullptr },
        { R"j({"domain": "kelvo.example/evil"})j", nullptr },
        { R"j({"domain": "user@kelvo.example"})j", nullptr },
        { R"j({"domain": "kelvo.example:8080"})j", nullptr },
        { R"j({"domain": "localhost"})j", nullptr },
        { R"j({"domain": "-bad.example"})j", nullptr },
        { R"j({"domain": "kelvo .example"})j", nullptr },
        { R"j({"domain": "javascript:alert(1)"})j", nullptr },
        { R"j({"domain": ""})j", nullptr },
        { R"j({"domain": "kelvo.example\n"})j", nullptr },
        { R"j({"domain": 7})j", nullptr },
        { R"j(["kelvo.example"])j", nullptr },
        { "not json", nullptr },
    };
    for (const Case &c : cases) {
        const auto page = DownloadPage::fromJson(c.json);
        if (!c.address) {
            EXPECT_EQ(page, std::nullopt) << c.json;
            continue;
        }
        ASSERT_TRUE(page) << c.json;
        EXPECT_EQ(page->address.toString(), QString::fromUtf8(c.address));
        EXPECT_EQ(page->address.scheme(), "https");
        // The stored domain equals the URL's host, which is the lowercased form.
        EXPECT_EQ(page->domain, page->address.host());
    }
}
