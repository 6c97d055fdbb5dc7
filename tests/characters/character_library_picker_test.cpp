// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "characters/character_dashboard.h"
#include "characters/character_library_picker.h"
#include "characters/core/character_library.h"
#include "characters/core/character_service_fixture.h"
#include "page_reading.h"
#include "support/find_named.h"
#include "support/shown_tool_tip.h"
#include "support/test_page_services.h"
#include "support/test_store.h"
#include "ui/widgets/elided_line.h"

namespace
{

// The picker and the page over one library talking to the character service over TLS.
class CharacterLibraryPickerTest : public testing::Test
{
protected:
    // The service starts first because LibraryUnderTest is built over it; holding it in a
    // unique_ptr lets that happen here rather than at construction.
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        under = std::make_unique<LibraryUnderTest>(service);
    }

    // The sync runs asynchronously, so checks made before busy() clears would still see the old
    // library. The wait gives up after 20 seconds.
    void refreshAndWait(CharacterLibraryPicker &picker)
    {
        QTest::mouseClick(refreshButton(picker), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !library().busy(); }, 20000));
    }

    CharacterLibrary &library() { return *under->library; }

    // The picker's controls, by the names a screen reader reads.
    static QComboBox *companion(const CharacterLibraryPicker &picker)
    {
        // Controls are found by accessible name, and the lookup gives null when nothing has that
        // name. While a sync runs, the button is named "Refreshing…", so refreshButton returns
        // nullptr then.
        return findNamed<QComboBox>(picker, "Companion");
    }
    static QPushButton *refreshButton(const CharacterLibraryPicker &picker)
    {
        return findNamed<QPushButton>(picker, "Refresh characters");
    }

    CharacterService service;
    // Declared after service, so the library is destroyed before the service it connects to.
    std::unique_ptr<LibraryUnderTest> under;
    TestStore store;
    TestPageServices services;
};

// Item texts in the combo box's order.
QStringList options(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

TEST_F(CharacterLibraryPickerTest, RefreshSyncsAndOffersTheNewCharacters)
{
    const auto robin = CharacterService::character("0123456789abcdef01234567", "Robin", 40);
    service.publish({ robin });
    CharacterLibraryPicker picker(library());
    picker.resize(600, 120);
    picker.show();
    // The page is built over the same library, so its own picker follows the library's selection.
    CharacterDashboard page(store.view, store.visits, &library(), services.services, {});
    EXPECT_EQ(options(companion(picker)), QStringList { "Vodo · Original" });
    EXPECT_EQ(shownLines(&picker), QStringList { CharacterLibrary::kInitialStatus });
    // Before any sync, only the built-in companion exists, and the page hides its picker's
    // container.
    EXPECT_FALSE(findNamed<QComboBox>(page, "Companion")->parentWidget()->isVisibleTo(&page));

    // While the sync runs, the button is renamed and disabled, so it cannot start a second sync.
    QTest::mouseClick(refreshButton(picker), Qt::LeftButton);
    EXPECT_TRUE(library().busy()) << "the picker's refresh starts a sync";
    auto *waits = findNamed<QPushButton>(picker, "Refreshing…");
    ASSERT_NE(waits, nullptr);
    EXPECT_FALSE(waits->isEnabled());
    EXPECT_EQ(refreshButton(picker), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library().busy(); }, 20000));

    ASSERT_NE(refreshButton(picker), nullptr);
    EXPECT_TRUE(refreshButton(picker)->isEnabled());
    EXPECT_FALSE(findNamed(picker, "Refreshing…"));
    // "2 characters" counts the built-in companion and Robin.
    EXPECT_EQ(shownLines(&picker), QStringList { "Library up to date · 2 characters" });
    EXPECT_EQ(options(companion(picker)), (QStringList { "Vodo · Original", "Robin" }));

    // The page's own picker offers the same characters under the page's names.
    EXPECT_TRUE(findNamed<QComboBox>(page, "Companion")->parentWidget()->isVisibleTo(&page));
    // The page calls the built-in companion "Kelvo", while the picker calls it "Vodo · Original".
    EXPECT_EQ(options(findNamed<QComboBox>(page, "Companion")), (QStringList { "Kelvo", "Robin" }));
    EXPECT_EQ(findNamed<QComboBox>(page, "Companion")->currentText(), "Kelvo");

    // Choosing in one picker selects for both, and the page greets the new companion.
    QTest::keyClick(companion(picker), Qt::Key_Down);
    // Down moves from the built-in entry to Robin, and the choice lands in the library itself.
    EXPECT_EQ(library().selected(), robin.id);
    EXPECT_EQ(findNamed<QComboBox>(page, "Companion")->currentText(), "Robin");
    EXPECT_TRUE(lineReading(&page, "Meet Robin."));

    // The character leaves the service: the next sync falls back to the built-in one.
    service.publish({});
    refreshAndWait(picker);
    EXPECT_EQ(library().selected(), "bundled");
    EXPECT_EQ(companion(picker)->currentText(), "Vodo · Original");
    EXPECT_TRUE(lineReading(&page, "Meet Kelvo."));
}

TEST_F(CharacterLibraryPickerTest, AFailedRefreshShowsTheServersSentenceAsPlainTextElided)
{
    // The markup checks that the server's words are never rendered as rich text, and the 300 x's
    // push the sentence past the status line's limit. The intercept answers every request with a
    // 429 status and a JSON "detail".
    const QString detail = "<b>Slow down</b> " + QString(300, u'x');
    service.intercept = [&](const TestTls::Request &) -> std::optional<TestTls::Reply> {
        return TestTls::Reply::withStatus(429,
            QJsonDocument(QJsonObject { { "detail", detail } }).toJson(QJsonDocument::Compact),
            "application/json");
    };
    CharacterLibraryPicker picker(library());
    picker.resize(600, 120);
    picker.show();
    QScrollArea scroll;
    // Allocated on the heap because the scroll area deletes the widget it is given; a stack object
    // would be freed twice.
    auto &page
        = *new CharacterDashboard(store.view, store.visits, &library(), services.services, {});
    scroll.setWidgetResizable(true);
    scroll.setWidget(&page); // owns it
    scroll.resize(1040, 760);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    // Width before the failure, compared after it.
    const int pageWidth = page.width();

    refreshAndWait(picker);

    // The server's words, cut to the 200 characters the status line takes from a server.
    const QString sentence = "Couldn’t refresh characters: " + detail.left(199) + u'…';
    EXPECT_EQ(library().status(), sentence);
    EXPECT_TRUE(refreshButton(picker));
    // The picker and the page each show the status line. Each must keep the markup as literal
    // text, show the whole sentence as its tooltip, elide the visible text with an ellipsis, and
    // stay within its parent's width.
    for (ElidedLine *line : { lineReading(&picker, sentence), lineReading(&page, sentence) }) {
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), sentence) << "markup stays text";
        EXPECT_EQ(shownToolTip(line), sentence) << "and shows as text when hovered";
        EXPECT_TRUE(line->shownText().endsWith(u'…'));
        EXPECT_LE(line->width(), line->parentWidget()->width());
    }
    EXPECT_EQ(page.width(), pageWidth) << "a long sentence never widens the page";
}

TEST_F(CharacterLibraryPickerTest, ALongNameNeverWidensThePage)
{
    // 300 wide glyphs, so both the heading and the combo boxes must elide or cap rather than grow.
    const QString name = QString(300, u'W');
    const auto wide = CharacterService::character("0123456789abcdef01234567", name, 90);
    service.publish({ wide });
    CharacterLibraryPicker picker(library());
    picker.resize(600, 120);
    picker.show();
    QScrollArea scroll;
    auto &page
        = *new CharacterDashboard(store.view, store.visits, &library(), services.services, {});
    scroll.setWidgetResizable(true);
    scroll.setWidget(&page); // owns it
    scroll.resize(1040, 760);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    const int pageWidth = page.width();
    refreshAndWait(picker);

    QTest::keyClick(findNamed<QComboBox>(page, "Companion"), Qt::Key_Down);
    ASSERT_EQ(library().selected(), wide.id);
    // Lets the page rebuild its heading for the new selection before the heading is looked up.
    QApplication::processEvents();
    ElidedLine *heading = lineReading(&page, "Meet " + name + ".");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->shownText().endsWith(u'…'));
    // Both companion boxes stay within 280 pixels whatever the name's length.
    EXPECT_LE(findNamed<QComboBox>(page, "Companion")->width(), 280);
    EXPECT_LE(companion(picker)->width(), 280);
    EXPECT_EQ(page.width(), pageWidth);
    EXPECT_LE(picker.sizeHint().width(), 600);
}
