// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast as a user sees it: the pixels a control really paints in the window, measured
// against what they are painted on (WCAG 2.1: 4.5:1 for text, 3:1 for a control's shape).
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "mainwindow/main_view.h"
#include "reminders/reminders_widgets.h"
#include "support/drawn_contrast.h"
#include "support/shown_main_view.h"
#include "support/test_calendars.h"
#include "support/test_store.h"
#include "today/daily_priority_editor.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/view_state.h"

namespace
{

// The strongest contrast between a pixel of `widget`, as its window paints it, and the
// colour at `backgroundAt` (in the widget's coordinates, possibly just outside it).
double strongestDrawnContrast(QWidget *widget, QPoint backgroundAt)
{
    const QImage image = DrawnContrast::windowShowing(widget);
    const QPoint origin = widget->mapTo(widget->window(), QPoint());
    const QColor background = image.pixelColor(origin + backgroundAt);
    double best = 1;
    for (int y = 0; y < widget->height(); ++y)
        for (int x = 0; x < widget->width(); ++x)
            best = std::max(
                best, DrawnContrast::between(image.pixelColor(origin + QPoint(x, y)), background));
    return best;
}

QAbstractButton *named(QWidget *root, const QString &name)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if ((button->accessibleName() == name || button->text() == name) && button->isVisible())
            return button;
    return nullptr;
}

TEST(DrawnContrastTest, UnchosenControlsReadAgainstTheirBackground)
{
    TestStore store;
    ShownMainView shown(store);
    MainView &view = shown.view;

    // Today: the inspiration dots other than the shown one are shapes of their own.
    QAbstractButton *dot = named(&view, QStringLiteral("Inspiration 2"));
    ASSERT_NE(dot, nullptr);
    EXPECT_GE(strongestDrawnContrast(dot, QPoint(-3, dot->height() / 2)), 3.0);

    // The focus card on Today and the Focus page: an unchosen length chip's text on its
    // own tint.
    QAbstractButton *chip = named(&view, QStringLiteral("50 min"));
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(view.ui().focusLength, 50);
    EXPECT_GE(strongestDrawnContrast(chip, QPoint(4, chip->height() / 2)), 4.5);
    store.view.setPage(Page::focus);
    QApplication::processEvents();
    chip = named(&view, QStringLiteral("45 min"));
    ASSERT_NE(chip, nullptr);
    EXPECT_GE(strongestDrawnContrast(chip, QPoint(4, chip->height() / 2)), 4.5);

    // Settings: a switch turned off is a shape of its own too (its track, on the card).
    store.edit([](SavedState &state) { state.preferences.companionEnabled = false; });
    store.view.setPage(Page::settings);
    QApplication::processEvents();
    QAbstractButton *off
        = named(&view, QStringLiteral("Show companion visits near the top of the screen"));
    ASSERT_NE(off, nullptr);
    ASSERT_FALSE(off->isChecked());
    ASSERT_TRUE(off->isEnabled());
    EXPECT_GE(strongestDrawnContrast(off, QPoint(0, 0)), 3.0);
}

// Small text as drawn: antialiasing never paints the thin strokes of small letters in
// their full colour, so what is drawn must pass, not the colour asked for. Each on the
// ground most of it is painted in: a tag or a tile on its own tint, a placeholder on its
// field. Run at a scale factor of 2 too (QT_SCALE_FACTOR=2).
TEST(DrawnContrastTest, SmallTextOnTintsAndPlaceholdersReadAsDrawn)
{
    TestStore store;
    store.edit([](SavedState &state) {
        for (const ReminderCategory category :
            { ReminderCategory::work, ReminderCategory::personal, ReminderCategory::health }) {
            Reminder own;
            own.title = QStringLiteral("Tagged");
            own.minutes = 30;
            own.category = category;
            state.reminders.append(own);
        }
    });
    ShownMainView shown(store);
    store.view.setPage(Page::reminders);
    QApplication::processEvents();
    QWidget *page = shown.view.currentPage();

    QStringList measured;
    const auto expectReadable = [&](const QString &what, QWidget *widget, QRect area) {
        ASSERT_NE(widget, nullptr) << what.toStdString();
        const double ratio = DrawnContrast::strongestOnGround(widget, area);
        measured << QStringLiteral("%1 %2").arg(what).arg(ratio, 0, 'f', 2);
        EXPECT_GE(ratio, 4.5) << what.toStdString();
    };
    for (const char *title : { "Custom", "Work", "Personal", "Health" }) {
        const QString name = QString::fromLatin1(title);
        QAbstractButton *tile = named(page, QStringLiteral("Add ") + name.toLower() + " reminder");
        ASSERT_NE(tile, nullptr) << title;
        // The title, below the symbol.
        const int top = tile->height() * 11 / 20;
        expectReadable(QStringLiteral("tile ") + name, tile,
            QRect(0, top, tile->width(), tile->height() - top));
    }
    for (const char *title : { "Work", "Personal", "Health" }) {
        BadgeLabel *tag = nullptr;
        for (BadgeLabel *badge : page->findChildren<BadgeLabel *>())
            if (badge->text() == QLatin1String(title) && badge->isVisible())
                tag = badge;
        expectReadable(QStringLiteral("tag ") + QLatin1String(title), tag, {});
    }

    // The editor the "Work" tile opens, and the day's priorities.
    QTest::mouseClick(named(page, QStringLiteral("Add work reminder")), Qt::LeftButton);
    QApplication::processEvents();
    DailyPriorityEditor priorities(
        utcInstant("2026-06-01T09:00:00"), {}, {}, zone(QStringLiteral("UTC")));
    priorities.show();
    QApplication::processEvents();
    // Line and text fields alike.
    const QList<QWidget *> fields
        = shown.view.findChildren<QWidget *>() + priorities.findChildren<QWidget *>();
    for (const char *placeholder : { "Give it a name",
             "Leave empty for a gentle message from Kelvo", "Add your second task…" }) {
        QWidget *field = nullptr;
        for (QWidget *candidate : fields)
            if (candidate->property("placeholderText").toString() == QString::fromUtf8(placeholder)
                && candidate->isVisible())
                field = candidate;
        ASSERT_NE(field, nullptr) << placeholder;
        // Empty: the placeholder shows.
        ASSERT_TRUE(field->property("text").toString().isEmpty()
            && field->property("plainText").toString().isEmpty())
            << field->property("text").toString().toStdString()
            << field->property("plainText").toString().toStdString();
        // The caret and the focus ring are no part of the placeholder.
        field->clearFocus();
        // What shows of it, the caret's and the focus ring's room aside.
        expectReadable(QString::fromUtf8(placeholder), field,
            field->visibleRegion().boundingRect() & field->rect().adjusted(5, 5, -5, -5));
    }
    // The figures, for the XML report (--gtest_output=xml).
    testing::Test::RecordProperty("drawn", measured.join(QStringLiteral("; ")).toStdString());
}

} // namespace
