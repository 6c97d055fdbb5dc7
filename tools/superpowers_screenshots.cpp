// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the superpowers section (hosted in a test window, since no page
// embeds it) at 1280 × 860 and at 640 × 480, with long texts, and rig poses rendered
// with OpenGL, from a store over a temporary document and a clock that stands still.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

#include <memory>

#include "app/store/store.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "superpowers/rig_snapshot.h"
#include "superpowers/superpowers.h"
#include "superpowers/superpowers_section.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"

namespace
{

// Lets pending events run, grabs the window as it is now drawn and saves it to `path`; returns
// whether the file was written, and logs either way.
bool shoot(QWidget &window, const QString &path)
{
    // Five rounds of pending events let posted layout and paint work settle before the grab.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool ok = window.grab().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// A stand-in page: the canvas, a scroll area and the section with page margins.
std::unique_ptr<QScrollArea> host(QWidget *section, QSize size)
{
    // The section ends up owned by the page and the page by the area, so dropping the returned
    // pointer deletes all three.
    auto area = std::make_unique<QScrollArea>();
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Theme::canvas());
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->addWidget(section);
    // The stretch keeps the section at its own height at the top instead of spreading it over the
    // viewport.
    layout->addStretch();
    area->setWidget(page);
    area->resize(size);
    area->show();
    return area;
}

// Overwrites texts in the first two definitions only; a list with fewer entries keeps the rest
// unchanged, and an empty one comes back as is.
QList<SuperpowerDefinition> longTexts(QList<SuperpowerDefinition> list)
{
    if (list.isEmpty())
        return list;
    // 300 'x' with index 7 turned into a space: a 7-letter word, then one unbroken word of 292
    // letters.
    list[0].title = QString(300, QLatin1Char('x')).replace(7, 1, QLatin1Char(' '));
    list[0].subtitle
        = QStringLiteral("Averyveryverylongunbrokenwordthatkeepsgoingwithoutanyplacetobreakitatall"
                         "andthenkeepsgoingforawhilelonger & more");
    // Emoji and a script with vowel signs and conjuncts, unbroken: breaks fall between
    // whole characters only.
    if (list.size() > 1)
        list[1].subtitle = QStringLiteral(
            "x🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🍽️🍽️ "
            "ഭക്ഷണംകഴിക്കാൻസമയമായിരിക്കുന്നുവെള്ളംകുടിക്കൂ");
    return list;
}

bool rigPoses(const QString &path)
{
    const QList<SuperpowerDefinition> &definitions = Superpowers::definitions();
    // Each entry is a pose and the flag passed to renderRigSnapshot: a default pose first, then
    // one per definition, then the default pose again with the flag false.
    QList<std::pair<RigPose, bool>> poses { { RigPose {}, true } };
    for (const SuperpowerDefinition &d : definitions)
        poses.append({ d.pose(d.duration * 0.45, false), true });
    poses.append({ RigPose {}, false });
    const QSize cell(300, 400);
    // One row of 300 × 400 cells, one per pose; with 4 definitions that is 6 poses and an 1800 ×
    // 400 sheet.
    QImage sheet(
        cell.width() * int(poses.size()), cell.height(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Theme::canvas());
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < poses.size(); ++i) {
        const Result<QImage> image = renderRigSnapshot(poses[i].first, poses[i].second, cell);
        // The first failed render ends the sheet: nothing is saved and the caller gets false.
        if (!image.ok()) {
            qWarning("rig poses: %s", qPrintable(image.failure().reason));
            return false;
        }
        painter.drawImage(QPoint(int(i) * cell.width(), 0), *image);
    }
    // Painting ends before the sheet is saved, so the file holds everything drawn.
    painter.end();
    const bool ok = sheet.save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const QString out = ToolSetup::outputFolder(argc, argv);

    auto clock = ToolSetup::clockAt(QDate(2026, 12, 14), QTime(9, 41));
    Store store(ToolSetup::stillStore(clock),
        ToolSetup::freshFile(out, QStringLiteral("superpowers-state.json")));
    store.finishOnboarding();
    FakeReduceMotion reduceMotion;
    const TimerFrameTickers frames {};
    // Set before any section is built, so each picture shows this setting.
    store.setPowerSetting(QStringLiteral("meal"), SuperpowerSetting { true, 12, 30, 50 });

    // Each call stands left of `&& ok`, so every picture is still attempted after an earlier one
    // failed.
    bool ok = true;
    {
        // Each section lives in its own block, so its area and the section go away at the closing
        // brace before the next one is built.
        auto *section = new SuperpowersSection(
            store, store, *clock, reduceMotion, frames, Superpowers::definitions());
        auto area = host(section, QSize(1280, 860));
        // The clock is not moved back, so the later sections see this advanced time too.
        clock->advance(0.8); // a frame into the scene
        ok = shoot(*area, QDir(out).filePath(QStringLiteral("superpowers.png"))) && ok;
    }
    {
        auto *section = new SuperpowersSection(
            store, store, *clock, reduceMotion, frames, Superpowers::definitions());
        auto area = host(section, QSize(640, 480));
        ok = shoot(*area, QDir(out).filePath(QStringLiteral("superpowers-small.png"))) && ok;
    }
    {
        auto *section = new SuperpowersSection(
            store, store, *clock, reduceMotion, frames, longTexts(Superpowers::definitions()));
        auto area = host(section, QSize(1280, 860));
        ok = shoot(*area, QDir(out).filePath(QStringLiteral("superpowers-long.png"))) && ok;
    }
    ok = rigPoses(QDir(out).filePath(QStringLiteral("superpowers-rig.png"))) && ok;
    // Exits with 1 if any picture or the rig sheet could not be written.
    return ok ? 0 : 1;
}
