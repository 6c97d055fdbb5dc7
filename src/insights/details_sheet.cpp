#include "insights/details_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "insights/core/insight_texts.h"
#include "platform/platform_texts.h"
#include "ui/labels.h"
#include "ui/shape_button.h"
#include "ui/sheet_size.h"
#include "ui/theme.h"

namespace
{

// A day's rounded surface.
class DayFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::surface());
        painter.drawRoundedRect(QRectF(rect()), 15, 15);
    }
};

} // namespace

DetailsSheet::DetailsSheet(QWidget *parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Details"));
    setFixedSize(SheetSize::fitting(QSize(650, 560), parent));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::canvas());
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);

    auto *header = new QHBoxLayout;
    m_title = Ui::label(
        QString(),
        [] {
            QFont font = Theme::title2();
            font.setBold(true);
            return font;
        }(),
        Theme::ink());
    header->addWidget(m_title);
    header->addStretch(1);
    m_done = new ShapeButton(QStringLiteral("Done"));
    m_done->setFont(Theme::body());
    m_done->setPadding(14, 5);
    m_done->setLook(
        { Theme::ink(), Theme::surface(), Theme::withAlpha(Theme::outline(), 0.9), 1, 6 });
    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    header->addWidget(m_done);
    layout->addLayout(header);

    layout->addWidget(
        Ui::label(QStringLiteral("Completed priorities and confirmed wellbeing updates "
                                 "from Today. Previews, closed reminders and Later do "
                                 "not count."),
            Theme::callout(), Theme::secondary(), true));

    auto *scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(12);
    m_list->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
}

void DetailsSheet::setDays(int period, const QList<InsightDay> &days, const QStringList &dates)
{
    Ui::setText(m_title, InsightTexts::detailsTitle(period));
    while (m_rows.size() < days.size()) {
        Row row;
        row.frame = new DayFrame;
        auto *lines = new QVBoxLayout(row.frame);
        lines->setContentsMargins(16, 16, 16, 16);
        lines->setSpacing(10);
        row.lines[0] = Ui::label(QString(), Theme::headline(), Theme::ink());
        row.lines[1] = Ui::label(QString(), Theme::callout(), Theme::ink(), true);
        row.lines[2] = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
        row.lines[3] = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
        for (QLabel *label : row.lines)
            lines->addWidget(label);
        m_list->insertWidget(m_list->count() - 1, row.frame);
        m_rows.append(row);
    }
    while (m_rows.size() > days.size())
        delete m_rows.takeLast().frame;

    const QString inactive = PlatformTexts::adapted(QStringLiteral("Mac inactive: "));
    for (qsizetype row = 0; row < days.size(); ++row) {
        // Today first.
        const qsizetype index = days.size() - 1 - row;
        const auto lines = InsightTexts::detailLines(days[index], inactive);
        Ui::setText(m_rows[row].lines[0], dates.value(index));
        for (int i = 0; i < 3; ++i)
            Ui::setText(m_rows[row].lines[size_t(i + 1)], lines[size_t(i)]);
    }
}

QStringList DetailsSheet::rowLines(int row) const
{
    QStringList lines;
    if (row < 0 || row >= m_rows.size())
        return lines;
    for (QLabel *label : m_rows[row].lines)
        lines.append(label->text());
    return lines;
}
