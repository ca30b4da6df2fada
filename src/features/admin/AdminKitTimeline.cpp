#include "features/admin/AdminKitTimeline.h"

#include "features/admin/AdminKitCsv.h"
#include "model/admin/AdminDates.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminErrorDay;

namespace {
constexpr int kHeadHeight = 30;
constexpr int kPlotHeight = 120;
constexpr int kAxisHeight = 20;
}  // namespace

AdminErrorTimeline::AdminErrorTimeline(std::function<void(QString)> exportFailed, Clock now, QWidget* parent)
    : QWidget(parent), m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    setObjectName(QStringLiteral("admin.errorTimeline"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(kHeadHeight + kPlotHeight + kAxisHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_readout = new ui::ThemedLabel({}, 13.5, ui::FontWeight::semibold, T::inkSecondary(), ui::TextLines::single, this);
    m_readout->setObjectName(QStringLiteral("error-chart-detail"));
    m_export = new AdminCsvExportButton(QString::fromLatin1(model::admin::kAdminErrorTimelineFileName),
                                        [this] { return model::admin::adminErrorTimelineCsv(m_days); },
                                        std::move(exportFailed), this);
    m_export->setObjectName(QStringLiteral("admin.errorTimelineExport"));
    setCounts({});
    ui::followTheme(this);
}

void AdminErrorTimeline::setCounts(const QList<model::admin::AdminErrorCount>& counts)
{
    m_days = model::admin::adminErrorTimelineDays(counts, m_now());
    selectionChanged();
}

QString AdminErrorTimeline::readout() const { return model::admin::adminErrorTimelineReadout(m_days, m_selection); }

QList<QDateTime> AdminErrorTimeline::dates() const
{
    QList<QDateTime> out;
    out.reserve(m_days.size());
    for (const AdminErrorDay& d : m_days) out.append(d.date);
    return out;
}

void AdminErrorTimeline::selectionChanged()
{
    m_readout->setText(readout());
    const QSize hint = m_export->sizeHint();
    m_export->setGeometry(width() - hint.width(), (kHeadHeight - hint.height()) / 2, hint.width(), hint.height());
    m_readout->setGeometry(0, 0, std::max(0, width() - hint.width() - 4), kHeadHeight);
    update();
}

QRectF AdminErrorTimeline::plotRect() const { return QRectF(0, kHeadHeight, width(), kPlotHeight); }

QRectF AdminErrorTimeline::barRect(int day) const
{
    if (day < 0 || day >= m_days.size()) return {};
    const QRectF plot = plotRect();
    const double slot = plot.width() / m_days.size();
    qint64 top = 1;
    for (const AdminErrorDay& d : m_days) top = std::max(top, d.count);
    const double h = plot.height() * double(m_days[day].count) / double(top);
    // The middle 80 % of the day.
    return QRectF(plot.left() + slot * (day + 0.1), plot.bottom() - h, slot * 0.8, h);
}

std::optional<int> AdminErrorTimeline::dayAt(QPointF position) const
{
    const QRectF plot = plotRect();
    if (m_days.isEmpty() || position.y() < plot.top() || position.y() > plot.bottom()) return std::nullopt;
    const int day = int((position.x() - plot.left()) / (plot.width() / m_days.size()));
    if (day < 0 || day >= m_days.size()) return std::nullopt;
    return day;
}

void AdminErrorTimeline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const auto active = m_selection.active();
    const QColor danger = ctx.color(T::negative());
    const QRectF plot = plotRect();
    painter.fillRect(QRectF(plot.left(), plot.bottom(), plot.width(), 1), ctx.color(T::divider()));
    for (int i = 0; i < m_days.size(); ++i) {
        const QRectF bar = barRect(i);
        if (bar.height() <= 0) continue;
        const bool strong = !active || *active == m_days[i].date;
        ui::paint::fillPath(painter, ui::paint::continuousRect(bar, 3), ui::withOpacity(danger, strong ? 0.85 : 0.3));
    }
    // Date labels under their days.
    const QFont font = ui::kitFont(11);
    const QList<QDateTime> all = dates();
    for (const auto& mark : model::admin::adminDateAxisMarks(all, 5)) {
        // The label stands at the middle of its day (the tick is the day itself).
        const qsizetype index = all.indexOf(mark.tick);
        if (index < 0) continue;
        const QRectF bar = barRect(int(index));
        const double w = ui::paint::textWidth(font, mark.label) + 2;
        const double x = std::clamp(bar.center().x() - w / 2, 0.0, std::max(0.0, width() - w));
        ui::paint::drawTextLine(painter, QRectF(x, plot.bottom() + 4, w, kAxisHeight - 4), mark.label, font,
                                ctx.color(T::inkTertiary()), Qt::AlignCenter);
    }
}

void AdminErrorTimeline::mouseMoveEvent(QMouseEvent* event)
{
    const auto day = dayAt(event->position());
    const std::optional<QDateTime> hovered = day ? std::optional(m_days[*day].date) : std::nullopt;
    if (hovered == m_selection.hovered) return;
    m_selection.hovered = hovered;
    selectionChanged();
}

void AdminErrorTimeline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const auto day = dayAt(event->position());
    m_selection.togglePin(day ? std::optional(m_days[*day].date) : std::nullopt);
    selectionChanged();
}

void AdminErrorTimeline::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 && event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    if (step == 0) m_selection.clear();
    else m_selection.step(layoutDirection() == Qt::RightToLeft ? -step : step, dates());
    selectionChanged();
}

void AdminErrorTimeline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    selectionChanged();
}

void AdminErrorTimeline::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_selection.hovered) return;
    m_selection.hovered.reset();
    selectionChanged();
}

}  // namespace pennrook::features::admin
