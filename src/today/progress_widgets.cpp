// SPDX-License-Identifier: GPL-3.0-or-later
#include "today/progress_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "companion/image_effects.h"
#include "model/count_text.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/reduce_motion.h"
#include "ui/theme/dashboard_art.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/ring_view.h"
#include "ui/widgets/symbol_view.h"

namespace ProgressText
{

// Builds the spoken label from title, count and goal. Only the title "Tasks" reads as tasks
// completed; any other title reads as acknowledged check-ins. Tracing "Water" with count 4 and
// goal 6 gives "Water: 4 of 6 acknowledged check-ins". The noun's number follows `goal`, not
// `count`, so a goal of 1 takes the singular form.
QString wellnessRingLabel(const QString &title, int count, int goal)
{
    const QString counted = title == QStringLiteral("Tasks")
        ? CountText::count(goal, QStringLiteral("task"), QStringLiteral("tasks"))
            + QStringLiteral(" completed")
        : QString::number(goal) + QStringLiteral(" acknowledged ")
            + CountText::noun(goal, QStringLiteral("check-in"), QStringLiteral("check-ins"));
    return title + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" of ") + counted;
}

// The text is picked by exact title match: "Tasks" gets the priorities sentence, and every other
// title gets the reminders sentence.
QString wellnessRingTooltip(const QString &title)
{
    return title == QStringLiteral("Tasks")
        ? QStringLiteral("Today’s completed priorities")
        : QStringLiteral(
            "Today’s acknowledged reminders. A gentle daily target, not a measurement of "
            "physical activity.");
}

} // namespace ProgressText

// Stacks the ring (with the symbol centred inside it), the "count / goal" figures and the title in
// one column. The labels start empty because `refresh` fills the ring and all texts, so the
// constructor must end by calling it.
WellnessRing::WellnessRing(const QString &title, const QString &symbol, int count, int goal,
    const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_count(count)
    , m_goal(goal)
    , m_color(color)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::compact);
    m_ring = new RingView(62);
    m_symbol = new SymbolView(symbol, 20, color, QSize(26, 26));
    m_ring->centerLayout()->addWidget(m_symbol, 0, Qt::AlignCenter);
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    m_figures
        = Ui::label(QString(), Theme::font(Theme::TextSize::body, QFont::DemiBold), Theme::ink());
    column->addWidget(m_figures, 0, Qt::AlignHCenter);
    m_titleLabel = Ui::label(title, Theme::callout(), Theme::secondary());
    column->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    refresh();
}

void WellnessRing::setTitle(const QString &title)
{
    m_title = title;
    refresh();
}

// The symbol enters neither the ring nor any text, so it goes straight to the view without a
// refresh.
void WellnessRing::setSymbol(const QString &symbol)
{
    m_symbol->setSymbol(symbol);
}

// Like the title, goal and colour setters, this stores the value and calls `refresh`, so ring,
// figures, tooltip and accessible name never show different numbers.
void WellnessRing::setCount(int count)
{
    m_count = count;
    refresh();
}

void WellnessRing::setGoal(int goal)
{
    m_goal = goal;
    refresh();
}

// The colour is applied twice: to the symbol here and to the ring's line through `refresh`.
void WellnessRing::setColor(const QColor &color)
{
    m_color = color;
    m_symbol->setColor(color);
    refresh();
}

double WellnessRing::fraction() const
{
    return Rings::fraction(m_count, m_goal);
}

// The ring's first two values, 62 − 6 and 6, are tied to the 62 given to `RingView` in the
// constructor and must change with it. The figures read "count / goal", for example "4 / 6".
void WellnessRing::refresh()
{
    m_ring->setRings({ { 62 - 6, 6, fraction(), m_color, Theme::withAlpha(Theme::ink(), 0.055) } });
    Ui::setText(
        m_figures, QString::number(m_count) + QStringLiteral(" / ") + QString::number(m_goal));
    Ui::setText(m_titleLabel, m_title);
    Ui::setToolTip(this, ProgressText::wellnessRingTooltip(m_title));
    setAccessibleName(ProgressText::wellnessRingLabel(m_title, m_count, m_goal));
}

// The order is tasks, water, move, rest. It matches `fractions()`, `legendValues()` and the label
// and symbol arrays in the constructor, which are all read by the same index.
QList<QColor> TodayProgressDiagram::colors()
{
    return { Theme::orange(), Theme::teal(), Theme::green(), Theme::purple() };
}

TodayProgressDiagram::TodayProgressDiagram(
    int completed, int total, int water, int move, int rest, QWidget *parent)
    : QWidget(parent)
    , m_completed(completed)
    , m_total(total)
    , m_water(water)
    , m_move(move)
    , m_rest(rest)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::Space::section);
    // Each ring shrinks by 23 and is 9 wide: the loop gives sizes 146, 123, 100 and 77 for tasks,
    // water, move and rest. The colours are drawn at 72% alpha.
    auto *rings = new RingView(150);
    QList<Rings::Ring> list;
    const auto fs = fractions();
    const auto cs = colors();
    for (int i = 0; i < 4; ++i)
        list.append({ qreal(146 - 23 * i), 9, fs[i], Theme::withAlpha(cs[i], 0.72),
            Theme::withAlpha(Theme::ink(), 0.045) });
    rings->setRings(list);
    constexpr int kRingLineGap = 3;
    constexpr int kDoneCountSize = 20;
    rings->centerLayout()->setSpacing(kRingLineGap);
    rings->centerLayout()->addWidget(
        Ui::label(QString::number(completed) + QLatin1Char('/') + QString::number(total),
            Theme::rounded(kDoneCountSize, QFont::Bold), Theme::ink()),
        0, Qt::AlignHCenter);
    rings->centerLayout()->addWidget(
        Ui::label(QStringLiteral("done"), Theme::subheadline(), Theme::ink()), 0, Qt::AlignHCenter);
    // The spoken name carries the same numbers as the "completed/total" text in the centre, for
    // example "2 of 3 priorities completed".
    rings->setAccessibleName(QString::number(completed) + QStringLiteral(" of ")
        + CountText::count(total, QStringLiteral("priority"), QStringLiteral("priorities"))
        + QStringLiteral(" completed"));
    row->addWidget(rings);

    // Index `i` of these two arrays, of `colors()` and of `legendValues()` must describe the same
    // goal. Reordering one alone mislabels the legend.
    static const char *labels[] = { "Tasks", "Water", "Move", "Rest" };
    static const char *symbols[]
        = { "checkmark.circle.fill", "drop.fill", "figure.walk", "moon.fill" };
    constexpr int kLegendSymbolGap = 9;
    auto *legend = new QVBoxLayout;
    legend->setSpacing(Theme::Space::xlarge);
    const auto values = legendValues();
    for (int i = 0; i < 4; ++i) {
        auto *line = new QWidget;
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(kLegendSymbolGap);
        h->addWidget(new SymbolView(QString::fromLatin1(symbols[i]), 17, cs[i], QSize(24, 20)));
        h->addWidget(Ui::label(QString::fromLatin1(labels[i]), Theme::body(), Theme::ink()));
        h->addSpacing(Theme::Space::button);
        h->addStretch();
        h->addWidget(Ui::label(values[i], Theme::callout(), Theme::ink()));
        line->setAccessibleName(QString::fromLatin1(labels[i]) + QLatin1Char(' ') + values[i]);
        legend->addWidget(line);
    }
    row->addLayout(legend);
}

// The goals 6 (water), 3 (move) and 3 (rest) are fixed here and repeated in `legendValues`; change
// both together. The tasks goal is the total passed in.
QList<double> TodayProgressDiagram::fractions() const
{
    return { Rings::fraction(m_completed, m_total), Rings::fraction(m_water, 6),
        Rings::fraction(m_move, 3), Rings::fraction(m_rest, 3) };
}

QList<QString> TodayProgressDiagram::legendValues() const
{
    // Formats a value against its goal with no spaces, so 4 and 6 give "4/6".
    auto pair
        = [](int v, int g) { return QString::number(v) + QLatin1Char('/') + QString::number(g); };
    return { pair(m_completed, m_total), pair(m_water, 6), pair(m_move, 3), pair(m_rest, 3) };
}

namespace ProgressWatcherRules
{

// Outside the blink window, or when disabled, under reduced motion or with a non-finite time, the
// weight is 0. Inside the window it rises from 0 to 1 and back over 0.26 s. For example, seconds =
// 14.73 gives p = 14.73 − 7.7 = 7.03, and sin(0.13 / 0.26 · π) = sin(π/2) = 1, the peak. A
// negative time gives a negative `fmod` and so 0.
double blinkWeight(double seconds, bool enabled, bool reduceMotion)
{
    if (!enabled || reduceMotion || !std::isfinite(seconds))
        return 0;
    const double p = std::fmod(seconds, 7.7);
    if (p > 6.9 && p < 7.16)
        return std::sin((p - 6.9) / 0.26 * std::numbers::pi);
    return 0;
}

// Cuts the image into two halves of width/2 each. An odd width drops its last column: 401 gives
// two 200-wide frames and column 400 goes unused. A null image, or a width of 0 or 1, returns an
// empty list.
QList<QImage> frames(const QImage &sheet)
{
    QList<QImage> result;
    if (sheet.isNull())
        return result;
    const int half = sheet.width() / 2;
    if (half <= 0)
        return result;
    result.append(sheet.copy(0, 0, half, sheet.height()));
    result.append(sheet.copy(half, 0, half, sheet.height()));
    return result;
}

} // namespace ProgressWatcherRules

// Reads the clock once, at construction. It keeps only a pointer to the clock, so the clock must
// outlive this object.
ProgressWatcherClock::ProgressWatcherClock(const Clock &clock)
    : m_clock(&clock)
    , m_started(clock.now())
{
}

double ProgressWatcherClock::elapsed() const
{
    return m_clock->now() - m_started;
}

// The ticker is made for this widget. Each tick repaints and then re-checks whether ticking should
// continue. A change to reduced motion re-checks and repaints, so a view that stops mid-blink
// redraws at once without the blink frame.
ProgressWatcher::ProgressWatcher(bool enabled, const Clock &clock, const FrameTickers &tickers,
    const ReduceMotion &reduceMotion, QWidget *parent)
    : QWidget(parent)
    , m_enabled(enabled)
    , m_reduceMotion(&reduceMotion)
    , m_clock(clock)
    , m_ticker(tickers.make(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Kelvo gently watching your progress, holding the card edge"));
    connect(m_ticker, &FrameTicker::ticked, this, [this] {
        update();
        updateTicker();
    });
    connect(&reduceMotion, &ReduceMotion::changed, this, [this] {
        updateTicker();
        update();
    });
    updateTicker();
}

// The static local is built once, on the first call, and shared by every watcher. If the artwork
// is null or less than 2 pixels wide, the list stays empty for the process's life: the ticker
// never starts and nothing is painted.
const QList<QImage> &ProgressWatcher::sharedFrames()
{
    // Decoded and cut once: the view redraws up to 24 times a second.
    static const QList<QImage> frames
        = ProgressWatcherRules::frames(DashboardArt::image(QStringLiteral("KelvoProgressWatcher")));
    return frames;
}

bool ProgressWatcher::animating() const
{
    return m_ticker->isActive();
}

double ProgressWatcher::blinkWeight() const
{
    return ProgressWatcherRules::blinkWeight(
        m_clock.elapsed(), m_enabled, m_reduceMotion->reduceMotion());
}

// Runs at 1000 / 24 = 41 ms (integer division) only while enabled, with motion allowed and both
// frames present. In every other case it stops, so an idle watcher costs no redraws.
void ProgressWatcher::updateTicker()
{
    if (m_enabled && !m_reduceMotion->reduceMotion() && sharedFrames().size() == 2)
        m_ticker->start(1000 / 24);
    else
        m_ticker->stop();
}

// The base frame is scaled to fit the widget and centred. For example, a 200×100 frame in a
// 300×300 widget becomes 300×150 at (0, 75).
void ProgressWatcher::paintEvent(QPaintEvent *)
{
    const QList<QImage> &frames = sharedFrames();
    if (frames.size() != 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = frames[0].size();
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target(
        (width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter.drawImage(target, frames[0]);
    const double weight = blinkWeight();
    if (weight <= 0)
        return;
    // Only the two eye regions of the alternate artwork show through, their rims softened
    // so the lids do not end in a hard line.
    const QImage &mask = eyeMask();
    // The layer matches the mask's pixel size and scale. This lets `target`, given in logical
    // coordinates, land on the same pixels as on the widget.
    QImage layer(mask.size(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(mask.devicePixelRatio());
    layer.fill(Qt::transparent);
    {
        QPainter shown(&layer);
        shown.setRenderHint(QPainter::SmoothPixmapTransform);
        shown.drawImage(target, frames[1]);
        // `DestinationIn` keeps the alternate frame's pixels only where the mask has alpha, and
        // with the mask's alpha, so the blurred rims fade in.
        shown.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        shown.drawImage(QPointF(0, 0), mask);
    }
    // The whole eye layer fades with the blink weight: 0.5 halfway up the sine, 1 at the peak.
    painter.setOpacity(weight);
    painter.drawImage(QPointF(0, 0), layer);
}

const QImage &ProgressWatcher::eyeMask()
{
    // The cache is keyed on both pixel size and scale. For example, a 100×80 widget at ratio 2
    // needs a 200×160 mask, and moving it to a ratio-1 screen rebuilds the mask.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_eyeMask.size() == pixels && m_eyeMask.devicePixelRatio() == ratio)
        return m_eyeMask;
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    {
        QPainter eyes(&mask);
        eyes.setRenderHint(QPainter::Antialiasing);
        eyes.setPen(Qt::NoPen);
        eyes.setBrush(Qt::white);
        // The ellipses are placed by fractions of the whole widget, not of the fitted artwork
        // rectangle. The two meet the eyes only while the widget keeps the artwork's proportions.
        const qreal w = width(), h = height();
        eyes.drawEllipse(QPointF(0.45 * w, 0.395 * h), 0.08 * w, 0.045 * h);
        eyes.drawEllipse(QPointF(0.6 * w, 0.425 * h), 0.08 * w, 0.045 * h);
    }
    // The blur radius is at least 1: ratio 1 gives lround(0.6) = 1, ratio 2 gives lround(1.2) = 1,
    // and ratio 3 gives lround(1.8) = 2. The ratio is set again on the result so it paints at
    // logical size whatever the blur returns.
    m_eyeMask = ImageEffects::blurred(mask, std::max(1, int(std::lround(0.6 * ratio))));
    m_eyeMask.setDevicePixelRatio(ratio);
    return m_eyeMask;
}
