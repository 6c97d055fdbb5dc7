// SPDX-License-Identifier: GPL-3.0-or-later
// The bundled artwork, sounds and voice clips: every name the catalogue, the scene
// poses and the views can ask for is there, every sheet cuts the way the views read
// it, and every sound decodes.

#include <QAudioDecoder>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMediaPlayer>
#include <QSet>
#include <QTextStream>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "companion/companion_artwork.h"
#include "companion/raster_portraits.h"
#include "model/app_language.h"
#include "model/character/character_reaction.h"
#include "model/character/emotion.h"
#include "model/character/kelvo_message.h"
#include "model/character/reminder_sound_access.h"
#include "model/motion/companion_scene_motion.h"
#include "platform/bundle.h"
#include "platform/linux/helper_audio_player.h"
#include "support/qt_printers.h"
#include "today/progress_widgets.h"
#include "ui/theme/dashboard_art.h"

namespace
{

struct SheetRequest {
    int columns = 0;
    int rows = 0;
};

// Every sheet the scene poses can name, with its grid: each reaction reachable by id,
// by kind or by emotion, waiting or not, over a full loop of each timing rule.
std::map<QString, SheetRequest> requestedSheets()
{
    std::map<QString, SheetRequest> sheets;
    QList<std::optional<QString>> ids { std::nullopt, QStringLiteral("no-such-reaction") };
    for (const auto &r : CharacterReaction::curatedReactions())
        ids.append(r.id);
    for (const auto &r : CharacterReaction::legacyReactions())
        ids.append(r.id);
    QList<std::optional<KelvoMessage>> kinds { std::nullopt };
    for (KelvoMessage m : KelvoMessages::allCases)
        kinds.append(m);
    for (const auto &id : ids)
        for (const auto &kind : kinds)
            for (Emotion emotion : Emotions::allCases)
                for (bool waiting : { false, true })
                    for (double t : { 0.0, 0.8, 4.5, 4.9 }) {
                        const CompanionScenePose pose = CompanionSceneMotion::pose(
                            CharacterReaction::resolve(kind, emotion, id), waiting, t, true);
                        sheets[pose.sheet] = { pose.columns, pose.rows };
                    }
    // The dance scale measures the curious scene against the dancing one.
    sheets[QStringLiteral("KelvoUnified-curious")] = { 4, 2 };
    return sheets;
}

QStringList pictureNames()
{
    return { QStringLiteral("CharacterForward"), QStringLiteral("CharacterBlink"),
        QStringLiteral("CharacterGlance"), QStringLiteral("KelvoCoconut"),
        QStringLiteral("KelvoCoconutSmile"), QString::fromLatin1(DashboardArt::kThinking),
        QString::fromLatin1(DashboardArt::kLeaning), QString::fromLatin1(DashboardArt::kApproving),
        QStringLiteral("KelvoProgressWatcher"), QStringLiteral("KelvoIcon") };
}

QImage bundled(const QString &name)
{
    return QImage(Bundle::path(name, QStringLiteral("png")));
}

// Pixels that differ between two same-sized images, as a mask.
std::vector<bool> differences(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    std::vector<bool> diff(std::size_t(x.width()) * x.height(), false);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            diff[std::size_t(row) * x.width() + col] = x.pixel(col, row) != y.pixel(col, row);
    return diff;
}

} // namespace

TEST(BundledArt, EveryRequestedSheetAndPictureIsPresent)
{
    const auto sheets = requestedSheets();
    // 35 curated reactions, the legacy ones reachable beyond them, and the quiet wait.
    EXPECT_GE(sheets.size(), 41u);
    for (const auto &[name, grid] : sheets)
        EXPECT_FALSE(Bundle::path(name, QStringLiteral("png")).isEmpty()) << name.toStdString();
    for (const QString &name : pictureNames())
        EXPECT_FALSE(bundled(name).isNull()) << name.toStdString();
}

// One case per sheet, so the cuts run side by side.
class SceneSheet : public testing::TestWithParam<QString>
{
};

TEST_P(SceneSheet, CutsIntoItsFramesInReadingOrder)
{
    const QString name = GetParam();
    const SheetRequest grid = requestedSheets().at(name);
    const QList<QImage> frames = CompanionArtwork::frames(name, grid.columns, grid.rows);
    ASSERT_EQ(frames.size(), grid.columns * grid.rows);
    // The poses are the largest regions, one per grid cell, read row by row.
    const QImage sheet = bundled(name).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const qint64 cells = grid.columns * grid.rows;
    const auto labelling = CompanionArtwork::label(
        sheet, CompanionArtwork::minimumRegionSize(sheet.width(), sheet.height(), cells));
    EXPECT_EQ(labelling.components.size(), cells) << "a prop or speck as big as a pose";
    const auto ordered
        = CompanionArtwork::readingOrder(labelling.components, grid.columns, grid.rows);
    ASSERT_EQ(ordered.size(), cells);
    const int cellW = sheet.width() / grid.columns, cellH = sheet.height() / grid.rows;
    std::set<int> baselines;
    for (int i = 0; i < cells; ++i) {
        const QRect cell(cellW * (i % grid.columns), cellH * (i / grid.columns), cellW, cellH);
        EXPECT_TRUE(cell.contains(ordered[i].bounds)) << "pose " << i << " leaves its cell";
        baselines.insert(ordered[i].bounds.bottom() - cell.top());
    }
    EXPECT_EQ(baselines.size(), 1u) << "poses do not share one baseline";

    // Nothing of a pose is detached: the cutter would drop it, leaving a hole.
    std::map<std::int32_t, int> sizes;
    for (std::int32_t tag : labelling.labels)
        if (tag != 0)
            ++sizes[tag];
    int detached = 0;
    for (const auto &[tag, count] : sizes)
        if (count > 20
            && std::none_of(labelling.components.begin(), labelling.components.end(),
                [tag = tag](const auto &c) { return c.tag == tag; }))
            ++detached;
    EXPECT_EQ(detached, 0);
}

INSTANTIATE_TEST_SUITE_P(BundledArt, SceneSheet, testing::ValuesIn([] {
    std::vector<QString> names;
    for (const auto &[name, grid] : requestedSheets())
        names.push_back(name);
    return names;
}()),
    [](const testing::TestParamInfo<QString> &param) {
        QString name = param.param;
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        return name.toStdString();
    });

TEST(BundledArt, DancerIsShownAtTheSizeOfTheOtherScenes)
{
    const QList<QImage> dancing
        = CompanionArtwork::frames(QStringLiteral("KelvoUnified-dancing"), 4, 2);
    ASSERT_EQ(dancing.size(), 8);
    // The same head drawn in both scenes: the hair measures alike, so no enlargement.
    const double scale = CompanionArtwork::danceDisplayScale(dancing, QSizeF(280, 200));
    EXPECT_GT(scale, 0.85);
    EXPECT_LT(scale, 1.15);
}

TEST(BundledArt, FaceSheetsChangeOnlyTheEyesUnderTheEyeBand)
{
    const QList<QImage> forward = PortraitSheets::load(QStringLiteral("CharacterForward"));
    ASSERT_EQ(forward.size(), 8);
    for (const char *name : { "CharacterBlink", "CharacterGlance" }) {
        SCOPED_TRACE(name);
        const QList<QImage> other = PortraitSheets::load(QString::fromLatin1(name));
        ASSERT_EQ(other.size(), 8);
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(other[i].size(), forward[i].size());
            // Cells have the face box's proportions, so the band maps straight onto them.
            const QSize cell = forward[i].size();
            EXPECT_NEAR(double(cell.width()) / cell.height(),
                PortraitSheets::kFaceBox.width() / PortraitSheets::kFaceBox.height(), 0.01);
            const double k = cell.width() / PortraitSheets::kFaceBox.width();
            const QRectF band = PortraitSheets::eyeBand(Emotions::allCases[std::size_t(i)]);
            const QRect inside(QPointF(band.left() * k, band.top() * k).toPoint(),
                QPointF(band.right() * k, band.bottom() * k).toPoint());
            const auto diff = differences(forward[i], other[i]);
            int within = 0, outside = 0;
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    if (diff[std::size_t(y) * cell.width() + x])
                        ++(inside.contains(x, y) ? within : outside);
            EXPECT_GT(within, 50) << "cell " << i << ": the eyes do not change";
            EXPECT_EQ(outside, 0) << "cell " << i << ": changes outside the eye band";
        }
    }
}

TEST(BundledArt, ProgressWatcherBlinksWhereTheViewRevealsIt)
{
    const QList<QImage> frames
        = ProgressWatcherRules::frames(bundled(QStringLiteral("KelvoProgressWatcher")));
    ASSERT_EQ(frames.size(), 2);
    ASSERT_EQ(frames[0].size(), frames[1].size());
    const int w = frames[0].width(), h = frames[0].height();
    const auto diff = differences(frames[0], frames[1]);
    // The two revealed ellipses, a little larger for the mask's soft edge.
    auto revealed = [&](int x, int y) {
        for (const QPointF c : { QPointF(0.45 * w, 0.395 * h), QPointF(0.6 * w, 0.425 * h) }) {
            const double dx = (x - c.x()) / (0.08 * w + 2), dy = (y - c.y()) / (0.045 * h + 2);
            if (dx * dx + dy * dy <= 1)
                return true;
        }
        return false;
    };
    int within = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (diff[std::size_t(y) * w + x])
                ++(revealed(x, y) ? within : outside);
    EXPECT_GT(within, 50);
    EXPECT_EQ(outside, 0);
}

TEST(BundledArt, CoconutSmileFitsItsFaceMask)
{
    const QImage art = bundled(QStringLiteral("KelvoCoconut"));
    const QImage smile = bundled(QStringLiteral("KelvoCoconutSmile"));
    ASSERT_FALSE(art.isNull());
    ASSERT_EQ(art.size(), smile.size());
    EXPECT_NEAR(double(art.width()) / art.height(), 1152.0 / 1377.0, 0.002);
    const int w = art.width(), h = art.height();
    const auto diff = differences(art, smile);
    int within = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!diff[std::size_t(y) * w + x])
                continue;
            // Ellipse 0.49 w by 0.36 h, centred 0.2 h above the middle.
            const double dx = (x - 0.5 * w) / (0.245 * w), dy = (y - 0.3 * h) / (0.18 * h);
            ++(dx * dx + dy * dy <= 1 ? within : outside);
        }
    EXPECT_GT(within, 500);
    EXPECT_EQ(outside, 0);
}

TEST(BundledArt, EachClipSpeaksItsOwnLine)
{
    // The generator's script of lines, read from the source tree beside this test.
    QFile file(QFileInfo(QString::fromUtf8(__FILE__))
                   .dir()
                   .filePath(QStringLiteral("../../tools/voices/lines.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "source tree not available";
    QHash<QString, QString> lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char('\t'));
        if (parts.size() == 3 && !parts[0].startsWith(QLatin1Char('#')))
            lines.insert(parts[0], parts[2]);
    }
    QHash<QString, QString> expected { { QStringLiteral("VoiceFocus"),
                                           text(AppLanguage::malayalam, KelvoMessage::focus) },
        { QStringLiteral("VoiceSleepy"), text(AppLanguage::malayalam, KelvoMessage::bitSleepy) },
        { QStringLiteral("VoicePreview"), text(AppLanguage::malayalam, KelvoMessage::preview) } };
    for (const auto &r : CharacterReaction::curatedReactions())
        expected.insert(CharacterReaction::updatedVoices().value(r.id),
            r.malayalamDialogue.value_or(QString()));
    for (const QString &id : ReminderSoundAccess::bundledVoiceIDs()) {
        if (id == QLatin1String("Kelvo"))
            continue; // the default voice is the companion's chime, not a line
        EXPECT_EQ(lines.value(id), expected.value(id)) << id.toStdString();
    }
}

namespace
{

// Decodes a bundled sound completely, without playing it; its length in seconds, or a
// negative number when it cannot be decoded.
double decodedSeconds(const QString &file)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return -1;
    QAudioDecoder decoder;
    decoder.setSourceDevice(&source);
    qint64 lastEnd = 0;
    bool failed = false, done = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        const QAudioBuffer buffer = decoder.read();
        lastEnd = std::max(lastEnd, buffer.startTime() + buffer.duration());
    });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error),
        [&](QAudioDecoder::Error) { failed = true; });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { done = true; });
    decoder.start();
    QElapsedTimer timer;
    timer.start();
    while (!done && !failed && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (failed || !done)
        return -1;
    return lastEnd / 1e6;
}

} // namespace

TEST(BundledSound, EverySoundTheAudioLayerCanPlayIsBundledAndDecodes)
{
    const QStringList systemSounds = ReminderSoundAccess::notificationNames();
    const QSet<QString> clips = ReminderSoundAccess::bundledVoiceIDs();
    ASSERT_EQ(systemSounds.size(), 14);
    ASSERT_EQ(clips.size(), 39);
    HelperAudioPlayer player(
        QString(), clips, QSet<QString>(systemSounds.begin(), systemSounds.end()));
    QStringList files;
    for (const QString &name : systemSounds) {
        const QString file = player.systemSoundFile(name);
        EXPECT_FALSE(file.isEmpty()) << name.toStdString();
        files << file;
    }
    for (const QString &id : clips) {
        const QString file = player.clipFile(id);
        EXPECT_FALSE(file.isEmpty()) << id.toStdString();
        files << file;
    }
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        const double seconds = decodedSeconds(file);
        EXPECT_GT(seconds, 0.05) << file.toStdString();
        // Notification sounds are short; spoken lines stay brief too.
        EXPECT_LT(seconds, 12.0) << file.toStdString();
    }
}

TEST(BundledSound, MediaPlayerLoadsBundledSoundsByTheirResourceUrl)
{
    // The audio layer hands the player the resource's own URL. The length is known once
    // the player runs, with or without an audio device; it is stopped straight away.
    for (const QString &file : { Bundle::path(QStringLiteral("VoiceWater"), QStringLiteral("mp3")),
             Bundle::path(QStringLiteral("Glass"), QStringLiteral("wav")) }) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(file.startsWith(QLatin1String(":/")));
        QMediaPlayer player;
        QAudioOutput output;
        output.setVolume(0);
        player.setAudioOutput(&output);
        player.setSource(QUrl(QStringLiteral("qrc") + file));
        player.play();
        QElapsedTimer timer;
        timer.start();
        while (player.duration() <= 0 && player.mediaStatus() != QMediaPlayer::InvalidMedia
            && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        player.stop();
        EXPECT_NE(player.mediaStatus(), QMediaPlayer::InvalidMedia);
        EXPECT_GT(player.duration(), 0);
    }
}
