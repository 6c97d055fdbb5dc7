// SPDX-License-Identifier: GPL-3.0-or-later
// Writes PNG screenshots of the notch panel's view: a delivered water reminder and a
// running focus session, each on a plain desktop background at twice the pixel density.
// Usage: kelvo_companion_screenshots OUTPUT_FOLDER   (run with QT_QPA_PLATFORM=offscreen)

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QUuid>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/store/store.h"
#include "companion/companion_view.h"
#include "companion/notch_layout.h"
#include "companion/soft_reminder_bubble.h"
#include "model/character/character_reaction.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "support/edit_document.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"

namespace
{

// Renders the companion view into PNG files over a painted desktop. main builds a store over a
// scratch document with a fake clock, then delivers a water reminder, a long note and a focus
// session in turn. For each scene, place sizes the layout and view the way the shell would, and
// shoot paints the view onto the desktop. The view's "stageWidth" property must be set between
// those two calls, because shoot centres the panel by it. Each scene is dismissed before the next
// one is delivered.
constexpr double kScale = 2.0;
constexpr int kDesktopWidth = 1000;
constexpr int kDesktopHeight = 440;
// Serves as both the height of the translucent strip that shoot paints and the layout's safe top,
// so the stage begins below the strip.
constexpr int kMenuBar = 28;

// What the shell's placement does on a screen without a housing: the stage centred at
// the top, the bubble to its right.
void place(CompanionView &view, NotchLayout &layout, const Store &store)
{
    const std::optional<Moment> &active = store.active();
    std::optional<KelvoMessage> kind;
    if (active)
        kind = active->reminderKind ? active->reminderKind : active->messageKey;
    // The kind prefers reminderKind over messageKey. The stage is 280 high when nothing is active
    // or the kind is focus, and 242 otherwise.
    layout.setStageHeight(!active || kind == KelvoMessage::focus ? 280 : 242);
    // Falls back to 260 only when there is neither an active moment nor a running focus session.
    double width = 260;
    if (active)
        width = CharacterReaction::resolve(kind, active->emotion, active->reactionID).notchWidth();
    else if (store.data().focusEnd)
        width = CharacterReaction::find(QStringLiteral("focus"))->notchWidth();
    layout.setWidth(width);
    layout.setSafeTop(kMenuBar);
    layout.setBubbleWidth(300);
    layout.setReveal(1);
    // For the water scene this is 28 + 242 + 32 = 302 before the bubble is considered.
    int height = int(layout.safeTop() + layout.stageHeight() + 32);
    int panelWidth = int(width);
    if (active) {
        // The bubble sits to the right of the stage with a 16 gap, so the panel is the stage width
        // plus 316.
        panelWidth += int(layout.bubbleWidth()) + 16;
        // The whole message, as the shell's placement measures it; the view then limits
        // the bubble to the panel's height.
        view.bubble()->setHeightLimit(0);
        // The taller of the stage and the bubble's full message height, plus its margins, decides
        // the panel height.
        height = std::max(
            height, int(layout.safeTop() + 50 + view.bubble()->heightForWidth(300) + 40));
    }
    view.resize(panelWidth, height);
}

bool shoot(CompanionView &view, const QString &file, int desktopHeight = kDesktopHeight)
{
    QImage desktop(
        QSize(kDesktopWidth, desktopHeight) * kScale, QImage::Format_ARGB32_Premultiplied);
    desktop.setDevicePixelRatio(kScale);
    QPainter painter(&desktop);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kDesktopWidth, desktopHeight);
    sky.setColorAt(0, QColor(0x8e, 0xa9, 0xc9));
    sky.setColorAt(0.55, QColor(0xc9, 0xb8, 0xd6));
    sky.setColorAt(1, QColor(0xf0, 0xd2, 0xb4));
    painter.fillRect(QRect(0, 0, kDesktopWidth, desktopHeight), sky);
    painter.fillRect(QRect(0, 0, kDesktopWidth, kMenuBar), QColor(255, 255, 255, 150));

    // Centres the stage, not the whole panel. A stage width of 260 gives (1000 − 260) / 2 = 370.
    // If the property is unset it reads as 0, which gives 500.
    const int left = (kDesktopWidth - int(view.property("stageWidth").toDouble())) / 2;
    QImage panel(view.size() * kScale, QImage::Format_ARGB32_Premultiplied);
    panel.setDevicePixelRatio(kScale);
    // A transparent fill lets the gradient show wherever the view paints nothing.
    panel.fill(Qt::transparent);
    // Passing only DrawChildren leaves out the window background, so the view's own transparency
    // is kept.
    view.render(&panel, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.drawImage(QPoint(left, 0), panel);
    painter.end();
    return desktop.save(file);
}

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    // Exits with 2 for a usage error and 1 for any output failure.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    QTemporaryDir scratch;
    // A fixed starting instant keeps the output the same from run to run. The store is given the
    // same time on the next lines.
    auto clock = std::make_shared<FakeClock>(Instant::fromUnixSeconds(1'765'000'000));
    Store::Services services = ToolSetup::stillStore(clock);
    Store store(services, scratch.filePath(QStringLiteral("state.json")));
    store.setNow(clock->now());
    editDocument(store, [](SavedState &data) { data.preferences.language = AppLanguage::english; });

    NotchLayout layout;
    FakeReduceMotion reduceMotion;
    const TimerFrameTickers frames {};
    CompanionView view(store, layout, reduceMotion, *clock, frames);

    Moment water;
    water.title = QStringLiteral("Water");
    water.reminderKind = KelvoMessage::water;
    water.messageKey = KelvoMessage::water;
    water.reactionID = QStringLiteral("water");
    water.emotion = Emotion::caring;
    store.deliver(water);
    clock->advance(2.2); // a moment of the scene with the coconut held out
    place(view, layout, store);
    // Set after place so that shoot centres on the width that place chose.
    view.setProperty("stageWidth", layout.width());
    const QString waterFile = out.filePath(QStringLiteral("companion-water.png"));
    bool ok = shoot(view, waterFile);
    store.dismiss(Outcome::acknowledged());

    // A message longer than a 768 high screen holds above a 30 high panel at its foot: the
    // bubble fills the free height and scrolls, shown at its start and at its end.
    constexpr int kShortScreen = 768;
    // Leaves 738 for the panel, which is less than this note needs.
    constexpr int kFreeHeight = kShortScreen - 30;
    Moment note = water;
    note.id = QUuid::createUuid();
    note.reminderKind.reset();
    note.messageKey.reset();
    note.title = QStringLiteral("Insurance");
    note.message = QStringLiteral("Please remember that the car insurance renews on Friday: "
                                  "find the letter, check the new price and call them if it "
                                  "went up again. ")
                       .repeated(9)
                       .trimmed();
    store.deliver(note);
    place(view, layout, store);
    // Clamping the height forces the bubble to scroll instead of growing.
    view.resize(view.width(), std::min(view.height(), kFreeHeight));
    view.setProperty("stageWidth", layout.width());
    QStringList longFiles;
    for (const char *name : { "companion-long-start.png", "companion-long-end.png" }) {
        longFiles << out.filePath(QString::fromLatin1(name));
        // shoot is evaluated before ok, so every shot is still taken after an earlier one fails.
        ok = shoot(view, longFiles.last(), kShortScreen) && ok;
        SoftReminderBubble *bubble = view.bubble();
        // Each wheel notch of −120 scrolls down. The loop ends at the bottom of the range or after
        // 100 events, so the second shot shows the end. The second pass of the outer loop finds
        // nothing left to scroll.
        for (int i = 0; i < 100 && bubble->scrollOffset() < bubble->scrollRange(); ++i) {
            const QPointF at(100, 100);
            QWheelEvent wheel(at, bubble->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bubble, &wheel);
        }
    }
    store.dismiss(Outcome::acknowledged());

    store.startFocus(25);
    // This puts the 25-minute session 7 minutes 13 seconds in. setNow then lets the store see the
    // elapsed time.
    clock->advance(7 * 60 + 13);
    store.setNow(clock->now());
    place(view, layout, store);
    view.setProperty("stageWidth", layout.width());
    const QString focusFile = out.filePath(QStringLiteral("companion-focus.png"));
    ok = shoot(view, focusFile) && ok;

    // Reports failure only after every shot has been attempted.
    if (!ok) {
        std::fprintf(stderr, "could not write the screenshots\n");
        return 1;
    }
    std::printf("%s\n%s\n%s\n", qPrintable(waterFile), qPrintable(longFiles.join(u'\n')),
        qPrintable(focusFile));
    return 0;
}
