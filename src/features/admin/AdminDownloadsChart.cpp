#include "features/admin/AdminDownloadsChart.h"

#include "features/admin/AdminButtons.h"
#include "features/admin/AdminGrowthKit.h"
#include "features/admin/AdminKitChartControls.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDownloadsPage.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/charts/ChartScales.h"
#include "ui/controls/ThemedLabel.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

constexpr double kAxisHeight = 22;

ui::AdaptiveColor appColor(const AdminDownloadsScope& scope, const QString& appleId)
{
    return growthPaletteColor(adminDownloadsAppPaletteIndex(appleId, scope.data.apps));
}

QString countAndName(const AdminDownloadsScope& scope, const AdminDownloads::App& app, const AdminDownloadsScope::Day& day)
{
    return growthGrouped(day.downloads.value(app.appleId, 0)) + u' ' + adminScopeAppName(scope, app);
}

// The panel colour behind the table.
const ui::AdaptiveColor& tablePanel()
{
    static const ui::AdaptiveColor panel = ui::adaptiveHexColor(u"#F4F4F6", u"#121211");
    return panel;
}

// The rounded panel the table's rows scroll in.
class TableFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { ui::paintSurface(*this, 14, tablePanel()); }
};

}  // namespace

// ---- bars ----------------------------------------------------------------------------------------

AdminDownloadsBars::AdminDownloadsBars(AdminChartPick& pick, int plotHeight, QWidget* parent)
    : QWidget(parent), m_pick(pick), m_plotHeight(plotHeight)
{
    setObjectName(QStringLiteral("admin-downloads-chart.bars"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(plotHeight + int(kAxisHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
    connect(&m_pick, &AdminChartPick::changed, this, [this] {
        // Only the columns of the day that had the band and of the one that gets it change.
        const auto shown = m_pick.activeIndex();
        if (shown == m_shown) return;
        QRegion dirty;
        for (const auto& d : {m_shown, shown})
            if (d) dirty += dayColumn(*d);
        m_shown = shown;
        m_lastRepaint = dirty;
        update(dirty);
    });
}

void AdminDownloadsBars::setScope(const AdminDownloadsScope* scope)
{
    m_scope = scope;
    m_shown = m_pick.activeIndex();
    layoutBars();
    update();
}

void AdminDownloadsBars::setFocusedApp(std::optional<QString> appleId)
{
    if (appleId == m_focus) return;
    m_focus = std::move(appleId);
    update();
}

QRectF AdminDownloadsBars::plotArea() const
{
    return QRectF(m_axisWidth, 6, std::max(1.0, width() - m_axisWidth), std::max(1.0, double(height()) - kAxisHeight - 6));
}

QRect AdminDownloadsBars::dayColumn(qsizetype day) const
{
    const QRectF plot = plotArea();
    const double slot = m_scope && !m_scope->days.isEmpty() ? plot.width() / double(m_scope->days.size()) : 0;
    return QRectF(plot.left() + slot * double(day) - 1, 0, slot + 2, height()).toAlignedRect();
}

void AdminDownloadsBars::layoutBars()
{
    ++m_builds;
    m_marks.clear();
    m_top = 0;
    if (!m_scope || m_scope->days.isEmpty()) return;
    for (const auto& day : m_scope->days) m_top = std::max(m_top, m_scope->dayTotal(day));
    const auto domain = ui::charts::niceDomain(0, double(std::max<qint64>(m_top, 1)), 4, true);
    double widest = 0;
    for (double tick : domain.ticks)
        widest = std::max(widest, ui::paint::textWidth(ui::kitFont(11), growthGrouped(qint64(tick))));
    m_axisWidth = widest + 8;
    if (m_top <= 0) return;
    const QRectF plot = plotArea();
    const qsizetype n = m_scope->days.size();
    const double slot = plot.width() / double(n);
    const double barWidth = std::max(1.0, slot * (n > 60 ? 0.9 : 0.7));
    m_marks.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        QList<Mark> stack;
        double y = plot.bottom();
        const double x = plot.left() + slot * double(i) + (slot - barWidth) / 2;
        for (const auto& app : m_scope->apps) {
            const qint64 count = m_scope->days[i].downloads.value(app.appleId, 0);
            if (count <= 0) continue;
            const double h = plot.height() * double(count) / domain.max;
            stack.append({QRectF(x, y - h, barWidth, h), adminDownloadsAppPaletteIndex(app.appleId, m_scope->data.apps), app.appleId});
            y -= h;
        }
        m_marks.append(std::move(stack));
    }
}

void AdminDownloadsBars::resizeEvent(QResizeEvent*) { layoutBars(); }

std::optional<qsizetype> AdminDownloadsBars::dayAt(QPointF position) const
{
    if (!m_scope || m_scope->days.isEmpty() || !hasBars()) return std::nullopt;
    const QRectF plot = plotArea();
    if (position.x() < plot.left() || position.x() >= plot.right() || position.y() < plot.top() || position.y() > plot.bottom())
        return std::nullopt;
    return std::clamp<qsizetype>(qsizetype((position.x() - plot.left()) / (plot.width() / double(m_scope->days.size()))), 0,
                                 m_scope->days.size() - 1);
}

void AdminDownloadsBars::mouseMoveEvent(QMouseEvent* event)
{
    const auto day = dayAt(event->position());
    m_pick.hover(day ? std::optional(m_scope->dates.value(*day)) : std::nullopt);
}

void AdminDownloadsBars::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const auto day = dayAt(event->position());
    m_pick.click(day ? std::optional(m_scope->dates.value(*day)) : std::nullopt);
}

void AdminDownloadsBars::keyPressEvent(QKeyEvent* event)
{
    if (!m_pick.handleKey(event, layoutDirection())) QWidget::keyPressEvent(event);
}

void AdminDownloadsBars::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_pick.leave();
}

void AdminDownloadsBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QRectF plot = plotArea();
    if (!m_scope || m_scope->days.isEmpty() || !hasBars()) {
        ui::paint::drawTextLine(painter, QRectF(rect()), QStringLiteral("No downloads in this range."), ui::kitFont(13.5),
                                ctx.color(T::inkSecondary()), Qt::AlignCenter);
        return;
    }
    const QColor grid = ui::withOpacity(ctx.color(T::inkSecondary()), 0.18);
    const QFont axis = ui::kitFont(11);
    const QColor axisInk = ctx.color(T::inkSecondary());
    // Counts at the leading edge with their grid lines.
    const auto domain = ui::charts::niceDomain(0, double(m_top), 4, true);
    for (double tick : domain.ticks) {
        const double y = plot.bottom() - plot.height() * tick / domain.max;
        painter.fillRect(QRectF(plot.left(), y, plot.width(), 1), grid);
        ui::paint::drawTextLine(painter, QRectF(0, y - 8, m_axisWidth - 6, 16), growthGrouped(qint64(tick)), axis, axisInk,
                                Qt::AlignRight | Qt::AlignVCenter);
    }
    const qsizetype n = m_scope->days.size();
    const double slot = plot.width() / double(n);
    if (m_shown) {
        const QRectF band(plot.left() + slot * double(*m_shown), plot.top(), std::max(4.0, slot), plot.height());
        ui::paint::fillPath(painter, ui::paint::continuousRect(band, 4), ui::withOpacity(ctx.color(T::inkPrimary()), 0.08));
    }
    painter.setPen(Qt::NoPen);
    for (const auto& stack : m_marks)
        for (const Mark& m : stack) {
            const QColor c = ctx.color(growthPaletteColor(m.palette));
            painter.fillRect(m.rect, m_focus && *m_focus != m.appleId ? ui::withOpacity(c, 0.2) : c);
        }
    // Day labels under the middle of their days, with a grid line at the start of each.
    for (const auto& mark : adminDateAxisMarks(m_scope->dates, 5)) {
        const qsizetype i = m_scope->dates.indexOf(mark.tick);
        if (i < 0) continue;
        const double start = plot.left() + slot * double(i);
        painter.fillRect(QRectF(start, plot.top(), 1, plot.height()), grid);
        const double w = ui::paint::textWidth(axis, mark.label) + 4;
        const double cx = std::clamp(start + slot / 2, plot.left() + w / 2, plot.right() - w / 2);
        ui::paint::drawTextLine(painter, QRectF(cx - w / 2, plot.bottom() + 4, w, 16), mark.label, axis, axisInk, Qt::AlignCenter);
    }
}

// ---- table ---------------------------------------------------------------------------------------

namespace {
constexpr int kTableRow = 34;
}

AdminDownloadsTable::AdminDownloadsTable(AdminChartPick& pick, QWidget* parent) : QWidget(parent), m_pick(pick)
{
    setObjectName(QStringLiteral("downloads.table"));
    ui::followTheme(this);
    connect(&m_pick, &AdminChartPick::changed, this, qOverload<>(&QWidget::update));
}

void AdminDownloadsTable::setScope(const AdminDownloadsScope* scope)
{
    m_scope = scope;
    setFixedHeight(rowCount() * kTableRow);
    update();
}

int AdminDownloadsTable::rowCount() const { return m_scope ? int(m_scope->days.size()) : 0; }

qsizetype AdminDownloadsTable::dayOfRow(int row) const { return rowCount() - 1 - row; }

QRect AdminDownloadsTable::rowRect(int row) const { return QRect(0, row * kTableRow, width(), kTableRow); }

QStringList AdminDownloadsTable::rowTexts(int row) const
{
    if (row < 0 || row >= rowCount()) return {};
    const auto& day = m_scope->days[dayOfRow(row)];
    QStringList texts{formatAdminDayMonth(day.date)};
    for (const auto& app : m_scope->apps) texts << countAndName(*m_scope, app, day);
    return texts;
}

std::optional<int> AdminDownloadsTable::pinnedRow() const
{
    const auto& pinned = m_pick.selection().pinned;
    if (!pinned || !m_scope) return std::nullopt;
    const qsizetype day = m_scope->dates.indexOf(*pinned);
    return day < 0 ? std::nullopt : std::optional(int(rowCount() - 1 - day));
}

QSize AdminDownloadsTable::sizeHint() const { return {480, rowCount() * kTableRow}; }

void AdminDownloadsTable::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_scope) return QWidget::mousePressEvent(event);
    const int row = int(event->position().y()) / kTableRow;
    if (row < 0 || row >= rowCount()) return;
    m_pick.click(m_scope->dates.value(dayOfRow(row)));
}

void AdminDownloadsTable::paintEvent(QPaintEvent* event)
{
    if (!m_scope) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QFont font = ui::kitFont(13.5);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto pinned = pinnedRow();
    // Only the rows the scroll view shows are drawn.
    const int first = std::max(0, event->rect().top() / kTableRow);
    const int last = std::min(rowCount() - 1, event->rect().bottom() / kTableRow);
    for (int row = first; row <= last; ++row) {
        const QRectF r(rowRect(row));
        if (pinned == row) painter.fillRect(r, ui::withOpacity(ctx.accentFill(), 0.18));
        const QStringList texts = rowTexts(row);
        const QRectF inner = r.adjusted(12, 0, -12, -1);
        ui::paint::drawTextLine(painter, inner, texts.front(), font, ctx.color(T::inkPrimary()), Qt::AlignVCenter | Qt::AlignLeading);
        // The apps' counts from the trailing end, in the apps' order.
        double end = inner.right();
        if (rtl) end = inner.left();
        for (qsizetype a = m_scope->apps.size() - 1; a >= 0; --a) {
            const QString& text = texts[a + 1];
            const double w = ui::paint::textWidth(font, text);
            const QRectF box = rtl ? QRectF(end, r.top(), w, r.height() - 1) : QRectF(end - w, r.top(), w, r.height() - 1);
            ui::paint::drawTextLine(painter, box, text, font, ctx.color(appColor(*m_scope, m_scope->apps[a].appleId)), Qt::AlignCenter);
            end += rtl ? w + 14 : -(w + 14);
        }
        painter.fillRect(QRectF(r.left(), r.bottom(), r.width(), 1), ctx.color(T::divider()));
    }
}

// ---- chart ---------------------------------------------------------------------------------------

AdminDownloadsChart::AdminDownloadsChart(QWidget* parent, int plotHeight) : QWidget(parent), m_pick(new AdminChartPick(this))
{
    setObjectName(QStringLiteral("admin-downloads-chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_legend = new QWidget(this);
    m_legend->setObjectName(QStringLiteral("downloads.legend"));
    auto* legend = new QHBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(8);
    column->addWidget(m_legend);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("downloads-chart-detail"));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(3);
    m_headline = new ui::ThemedLabel({}, 13, FontWeight::regular, T::inkSecondary(), ui::TextLines::single, panel);
    m_headline->setObjectName(QStringLiteral("downloads.pickedHeadline"));
    panelColumn->addWidget(m_headline);
    m_figures = new QWidget(panel);
    auto* figures = new QHBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(16);
    panelColumn->addWidget(m_figures);
    column->addWidget(panel);

    m_bars = new AdminDownloadsBars(*m_pick, plotHeight, this);
    column->addWidget(m_bars);
    m_controls = new AdminChartControls(*m_pick, this);
    column->addWidget(m_controls);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_viewData = new AdminChipButton(QStringLiteral("View data"), QStringLiteral("tablecells"), this);
    m_viewData->setObjectName(QStringLiteral("downloads-view-data"));
    buttons->addWidget(m_viewData);
    m_export = new GrowthExportButton(QString::fromLatin1(kAdminDownloadsCsvName),
                                      [this] { return m_scope ? adminDownloadsCsv(*m_scope) : QString(); },
                                      QStringLiteral("downloads.export"), this);
    buttons->addWidget(m_export);
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_tableFrame = new TableFrame(this);
    auto* frame = new QVBoxLayout(m_tableFrame);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_tableFrame);
    scroll->setObjectName(QStringLiteral("downloads.tableScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_table = new AdminDownloadsTable(*m_pick, scroll);
    scroll->setWidget(m_table);
    frame->addWidget(scroll);
    m_tableFrame->hide();
    column->addWidget(m_tableFrame);

    connect(m_viewData, &QAbstractButton::clicked, this, [this] { setShowData(!m_showData); });
    connect(m_pick, &AdminChartPick::changed, this, &AdminDownloadsChart::followPick);
    setScope(nullptr);
}

void AdminDownloadsChart::setScope(const AdminDownloadsScope* scope)
{
    m_scope = scope;
    QStringList ids;
    if (scope)
        for (const auto& app : scope->apps) ids << app.appleId;
    // Another set of apps lets go of the highlighted one.
    if (ids != m_appIds) {
        m_appIds = ids;
        m_focus.reset();
    }
    m_pick->setDates(scope ? scope->dates : QList<QDateTime>());
    m_bars->setScope(scope);
    m_table->setScope(scope);
    m_tableFrame->setFixedHeight(adminDownloadsTableHeight(scope ? scope->days.size() : 0));
    m_export->setAvailable(scope && !scope->days.isEmpty());
    rebuildLegend();
    followPick();
}

void AdminDownloadsChart::resetState()
{
    m_pick->clear();
    focusApp(std::nullopt);
    setShowData(false);
}

void AdminDownloadsChart::rebuildLegend()
{
    auto* legend = static_cast<QHBoxLayout*>(m_legend->layout());
    growthClearLayout(legend);
    if (m_scope)
        for (const auto& app : m_scope->apps) {
            const QString name = adminScopeAppName(*m_scope, app);
            auto* chip = new AdminLegendChip(name, appColor(*m_scope, app.appleId), m_legend);
            chip->setObjectName(QStringLiteral("downloads.legend.") + app.appleId);
            chip->setToolTip(QStringLiteral("Highlight ") + name + QStringLiteral("; click again to show all apps"));
            chip->setAccessibleName(QStringLiteral("Highlight ") + name + QStringLiteral(" downloads"));
            const QString id = app.appleId;
            connect(chip, &QAbstractButton::clicked, this,
                    [this, id] { focusApp(m_focus == id ? std::nullopt : std::optional<QString>(id)); });
            legend->addWidget(chip);
        }
    legend->addStretch(1);
    followFocus();
}

QList<AdminLegendChip*> AdminDownloadsChart::legendChips() const
{
    return m_legend->findChildren<AdminLegendChip*>(Qt::FindDirectChildrenOnly);
}

void AdminDownloadsChart::focusApp(std::optional<QString> appleId)
{
    if (appleId && !m_appIds.contains(*appleId)) appleId.reset();
    m_focus = std::move(appleId);
    followFocus();
}

void AdminDownloadsChart::followFocus()
{
    m_bars->setFocusedApp(m_focus);
    for (AdminLegendChip* chip : legendChips()) {
        const QString id = chip->objectName().mid(QStringLiteral("downloads.legend.").size());
        chip->setState(!m_focus || *m_focus == id, m_focus == id);
        chip->setAccessibleDescription(m_focus == id ? QStringLiteral("Selected") : QString());
    }
}

void AdminDownloadsChart::setShowData(bool show)
{
    m_showData = show;
    m_viewData->setTitle(show ? QStringLiteral("Hide data") : QStringLiteral("View data"));
    m_tableFrame->setVisible(show);
}

void AdminDownloadsChart::pickDay(std::optional<qsizetype> day)
{
    if (!day || !m_scope || *day < 0 || *day >= m_scope->dates.size()) {
        m_pick->clear();
        return;
    }
    if (m_pick->selection().pinned != m_scope->dates[*day]) m_pick->click(m_scope->dates[*day]);
}

std::optional<qsizetype> AdminDownloadsChart::pickedDay() const
{
    const auto& pinned = m_pick->selection().pinned;
    if (!pinned) return std::nullopt;
    const qsizetype i = m_pick->dates().indexOf(*pinned);
    return i < 0 ? std::nullopt : std::optional(i);
}

std::optional<qsizetype> AdminDownloadsChart::hoveredDay() const
{
    const auto& hovered = m_pick->selection().hovered;
    if (!hovered) return std::nullopt;
    const qsizetype i = m_pick->dates().indexOf(*hovered);
    return i < 0 ? std::nullopt : std::optional(i);
}

int AdminDownloadsChart::layoutBuilds() const { return m_bars->layoutBuilds(); }

QString AdminDownloadsChart::pickedHeadline() const { return m_headline->text(); }

QStringList AdminDownloadsChart::pickedFigures() const
{
    QStringList texts;
    for (auto* label : m_figures->findChildren<ui::ThemedLabel*>(Qt::FindDirectChildrenOnly)) texts << label->text();
    return texts;
}

void AdminDownloadsChart::followPick()
{
    // The picked day: the pinned one, else the hovered one.
    const AdminDownloadsScope::Day* day = nullptr;
    if (const auto i = m_pick->activeIndex(); i && m_scope && *i < m_scope->days.size()) day = &m_scope->days[*i];
    m_headline->setText(day ? formatAdminDayMonthYear(day->date) + QStringLiteral(" \u00B7 UTC") : QStringLiteral("Daily downloads"));
    auto* figures = static_cast<QHBoxLayout*>(m_figures->layout());
    const qsizetype apps = m_scope ? m_scope->apps.size() : 0;
    auto labels = m_figures->findChildren<ui::ThemedLabel*>(Qt::FindDirectChildrenOnly);
    if (labels.size() != apps) {
        growthClearLayout(figures);
        labels.clear();
        for (qsizetype a = 0; a < apps; ++a) {
            auto* label = new ui::ThemedLabel({}, 14.5, FontWeight::semibold, appColor(*m_scope, m_scope->apps[a].appleId),
                                              ui::TextLines::single, m_figures);
            figures->addWidget(label);
            labels.append(label);
        }
        figures->addStretch(1);
    }
    for (qsizetype a = 0; a < apps; ++a) {
        const auto& app = m_scope->apps[a];
        labels[a]->setColor(appColor(*m_scope, app.appleId));
        labels[a]->setText(day ? countAndName(*m_scope, app, *day) : QStringLiteral("\u2014 ") + adminScopeAppName(*m_scope, app));
    }
    Q_EMIT pickedChanged();
}

}  // namespace pennrook::features::admin

#include "moc_AdminDownloadsChart.cpp"
