// SPDX-License-Identifier: GPL-3.0-or-later
// A button reached by Tab shows that it has focus, whatever its look: a ring that
// vanishes into the button's own fill leaves a keyboard user lost.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "luminance.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/focus_shown_style.h"
#include "ui/theme/theme.h"
#include "ui/widgets/dot_button.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/time_field.h"

namespace
{

bool moved(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
        + std::abs(qBlue(p) - qBlue(q))
        > 60;
}

// WCAG 2.1: a focus indicator needs 3:1 against what it is drawn over.
bool atThreeToOne(QRgb p, QRgb q)
{
    const double a = luminance(QColor(p));
    const double b = luminance(QColor(q));
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3.0;
}

// The share of the middle third of each straight edge where a pixel of the band 1 to 4 px
// inside it changed (by `changed`): a ring shows there, whatever the corners and the
// anti-aliased outer pixel do.
double ringShare(
    const QImage &a, const QImage &b, const std::function<bool(QRgb, QRgb)> &differ = moved)
{
    const int w = a.width();
    const int h = a.height();
    int spots = 0;
    int changed = 0;
    const auto band = [&](int x0, int y0, int dx, int dy) {
        ++spots;
        for (int i = 1; i <= 4; ++i) {
            const int x = x0 + i * dx;
            const int y = y0 + i * dy;
            if (differ(a.pixel(x, y), b.pixel(x, y))) {
                ++changed;
                return;
            }
        }
    };
    for (int x = w / 3; x < 2 * w / 3; ++x) {
        band(x, 0, 0, 1);
        band(x, h - 1, 0, -1);
    }
    for (int y = h / 3; y < 2 * h / 3; ++y) {
        band(0, y, 1, 0);
        band(w - 1, y, -1, 0);
    }
    return double(changed) / spots;
}

// `image` as seen over `ground`: a control with a translucent fill (the form's fields) is
// compared as it shows, not by the colour of its bare pixels.
QImage over(const QImage &image, const QColor &ground)
{
    QImage seen(image.size(), QImage::Format_RGB32);
    seen.fill(ground);
    QPainter painter(&seen);
    painter.drawImage(0, 0, image);
    return seen;
}

// A frameless text area drawn on the box around it, with room around its text: the
// journal's writing editor.
class PaddedArea : public QPlainTextEdit
{
public:
    PaddedArea()
        : QPlainTextEdit(QStringLiteral("A walk at noon"))
    {
        setFrameShape(QFrame::NoFrame);
        setBackgroundVisible(false);
        viewport()->setAutoFillBackground(false);
        QPalette shades = palette();
        shades.setColor(QPalette::Base, Qt::transparent);
        setPalette(shades);
        setViewportMargins(18, 18, 18, 40);
        FocusRing::showOn(this, 16);
    }
};

// Tabs from a field to `button` in a window of its own; the button drawn before and after.
std::pair<QImage, QImage> tabInto(QWidget *button, const char *name)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *field = new QLineEdit;
    column->addWidget(field);
    column->addWidget(button);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << name;
    field->setFocus(Qt::OtherFocusReason);
    const QColor ground = window.palette().color(QPalette::Window);
    const QImage before = over(button->grab().toImage(), ground);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus()) << name;
    const QImage after = over(button->grab().toImage(), ground);
    button->setParent(nullptr);
    return { before, after };
}

TEST(FocusRingTest, TabShowsFocusOnEveryShapeButtonLook)
{
    struct Case {
        const char *name;
        ShapeButton::Look look;
    };
    const Case cases[] = {
        { "filled with the accent", { Qt::white, Theme::accent(), Qt::transparent, 1, 9 } },
        { "filled with a dark ink", { Qt::white, Theme::ink(), Qt::transparent, 1, -1 } },
        { "outlined on the surface", { Theme::ink(), Theme::surface(), Theme::outline(), 1, 9 } },
        { "text only", { Theme::accent(), Qt::transparent, Qt::transparent, 1, -1 } },
    };
    for (const Case &c : cases) {
        ShapeButton button(QStringLiteral("Next"));
        button.setPadding(22, 9);
        button.setLook(c.look);
        const auto [before, after] = tabInto(&button, c.name);
        EXPECT_GT(ringShare(before, after), 0.9) << c.name;
    }
}

// A row's options button on its faint square shows the ring too.
TEST(FocusRingTest, TabShowsFocusOnAFilledMenuButton)
{
    MenuButton button { QString() };
    button.setSymbol(QStringLiteral("ellipsis"), Theme::secondary(), 14);
    button.setFixedSize(28, 28);
    button.setFill(Theme::withAlpha(Theme::ink(), 0.045), 8);
    const auto [before, after] = tabInto(&button, "options");
    EXPECT_GT(ringShare(before, after), 0.9);
}

// Every control that takes the focus shows it, at 3:1 against what was there before:
// Qt's own controls under the application's style, and the kit's switch and dots, whose
// ring stands around them rather than on them.
TEST(FocusRingTest, TabShowsFocusAtThreeToOneOnEveryKindOfControl)
{
    FocusShownStyle style;
    struct Case {
        const char *name;
        std::function<QWidget *()> make;
    };
    const Case cases[] = {
        { "combo box",
            [] {
                auto *box = new QComboBox;
                box->addItems({ QStringLiteral("English"), QStringLiteral("Malayalam") });
                return box;
            } },
        { "time field", [] { return new TimeField; } },
        { "text field", [] { return new QLineEdit(QStringLiteral("Stretch")); } },
        { "text field, the form's look",
            [] {
                auto *field = new QLineEdit(QStringLiteral("Stretch"));
                FormField::setLook(field);
                return field;
            } },
        { "text area", [] { return new QPlainTextEdit(QStringLiteral("A walk at noon")); } },
        { "text area, the form's look",
            [] {
                auto *area = new QPlainTextEdit(QStringLiteral("A walk at noon"));
                FormField::setLook(area);
                return area;
            } },
        { "text field, frameless",
            [] {
                auto *field = new QLineEdit(QStringLiteral("Stretch"));
                field->setFrame(false);
                FocusRing::showOn(field, 4);
                return field;
            } },
        { "text area, frameless",
            [] {
                auto *area = new QPlainTextEdit(QStringLiteral("A walk at noon"));
                area->setFrameShape(QFrame::NoFrame);
                FocusRing::showOn(area, 4);
                return area;
            } },
        { "text area, frameless, on its box and padded", [] { return new PaddedArea; } },
        { "text area, frameless, read-only and selectable by keyboard",
            [] {
                auto *area = new QPlainTextEdit(QStringLiteral("A walk at noon"));
                area->setReadOnly(true);
                area->setTextInteractionFlags(
                    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
                area->setFrameShape(QFrame::NoFrame);
                area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                FocusRing::showOn(area, 16);
                return area;
            } },
        { "rich text area, frameless",
            [] {
                auto *area = new QTextEdit(QStringLiteral("A walk at noon"));
                area->setFrameShape(QFrame::NoFrame);
                FocusRing::showOn(area, 4);
                return area;
            } },
        { "push button", [] { return new QPushButton(QStringLiteral("Open shortcuts folder")); } },
        { "slider",
            [] {
                auto *slider = new QSlider(Qt::Horizontal);
                slider->setRange(0, 100);
                slider->setValue(40);
                return slider;
            } },
        { "switch, off", [] { return new SwitchControl; } },
        { "switch, on",
            [] {
                auto *toggle = new SwitchControl;
                toggle->setChecked(true);
                return toggle;
            } },
        { "dot, not chosen",
            [] {
                auto *dot = new DotButton;
                dot->setUncheckedLook(Qt::transparent, Theme::inactiveControl(), 1.5);
                return dot;
            } },
        { "dot, chosen",
            [] {
                auto *dot = new DotButton;
                dot->setChecked(true);
                return dot;
            } },
        { "outlined button",
            [] {
                auto *button = new ShapeButton(QStringLiteral("Back"));
                button->setPadding(22, 9);
                button->setLook({ Theme::ink(), Theme::surface(), Theme::outline(), 1, 9 });
                return button;
            } },
    };
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> control(c.make());
        control->setStyle(&style);
        const auto [before, after] = tabInto(control.get(), c.name);
        EXPECT_GT(ringShare(before, after, atThreeToOne), 0.9) << c.name;
    }

    // A check box's ring stands around its label: a ring's worth of pixels at 3:1 (Fusion's
    // own, at a third of the highlight's strength, has none).
    QCheckBox box(QStringLiteral("Set a time"));
    box.setStyle(&style);
    const auto [before, after] = tabInto(&box, "check box");
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += atThreeToOne(before.pixel(x, y), after.pixel(x, y));
    EXPECT_GT(changed, 100) << "check box";
}

} // namespace
