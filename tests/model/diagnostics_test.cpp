// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include "model/diagnostics.h"

namespace
{

struct Named {
    const QLoggingCategory &category;
    const char *name;
};

const Named kCategories[] = {
    { lcDocument(), "kelvo.document" },
    { lcStore(), "kelvo.store" },
    { lcCalendarReader(), "kelvo.calendar.reader" },
    { lcCalendarEngine(), "kelvo.calendar.engine" },
    { lcPlatform(), "kelvo.platform" },
    { lcGoogle(), "kelvo.google" },
};

} // namespace

// A field report asks for a category by the name the README gives; unasked, each says its
// warnings and nothing below them.
TEST(Diagnostics, EachCategoryHasItsNameAndIsOffBelowWarningsByDefault)
{
    for (const Named &c : kCategories) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.category.categoryName(), c.name);
        EXPECT_TRUE(c.category.isCriticalEnabled());
        EXPECT_TRUE(c.category.isWarningEnabled());
        EXPECT_FALSE(c.category.isInfoEnabled());
        EXPECT_FALSE(c.category.isDebugEnabled());
    }
}

// The rule the README shows turns one library's decisions on and leaves the others off.
TEST(Diagnostics, ARuleByNameTurnsThatCategorysDecisionsOn)
{
    QLoggingCategory::setFilterRules(QStringLiteral("kelvo.calendar.engine.debug=true"));
    for (const Named &c : kCategories) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.category.isDebugEnabled(), &c.category == &lcCalendarEngine());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("kelvo.*.debug=true"));
    for (const Named &c : kCategories)
        EXPECT_TRUE(c.category.isDebugEnabled()) << c.name;
    QLoggingCategory::setFilterRules(QString());
    for (const Named &c : kCategories)
        EXPECT_FALSE(c.category.isDebugEnabled()) << c.name;
}
