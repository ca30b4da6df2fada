#include "features/admin/AdminDownloadsPage.h"

#include "features/admin/AdminDownloadsFigures.h"
#include "features/admin/AdminGrowthKit.h"
#include "features/admin/AdminMarks.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsPage.h"
#include "model/admin/AdminRetentionFigures.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/ThemedLabel.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using app::AdminPage;
using ui::FontWeight;

namespace {




}  // namespace

// ---- chart ---------------------------------------------------------------------------------------

AdminDownloadsChart::AdminDownloadsChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("admin-downloads-chart"));
    setMouseTracking(true);
    setMinimumHeight(200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
}

void AdminDownloadsChart::setScope(const AdminDownloadsScope* scope)
{
    m_scope = scope;
    m_hovered.reset();
    if (m_picked && (!scope || *m_picked >= scope->days.size())) m_picked.reset();
    layoutBars();
    update();
}

QRectF AdminDownloadsChart::plotArea() const { return QRectF(rect()).adjusted(0, 8, 0, -22); }

void AdminDownloadsChart::layoutBars()
{
    ++m_builds;
    m_marks.clear();
    m_top = 0;
    if (!m_scope || m_scope->days.isEmpty()) return;
    for (const auto& day : m_scope->days) m_top = std::max(m_top, m_scope->dayTotal(day));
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
            if (count <= 0 || m_top <= 0) continue;
            const double h = plot.height() * double(count) / double(m_top);
            stack.append({QRectF(x, y - h, barWidth, h), adminDownloadsAppPaletteIndex(app.appleId, m_scope->data.apps), app.appleId});
            y -= h;
        }
        m_marks.append(std::move(stack));
    }
}

void AdminDownloadsChart::resizeEvent(QResizeEvent*) { layoutBars(); }

std::optional<qsizetype> AdminDownloadsChart::dayAt(double x) const
{
    if (!m_scope || m_scope->days.isEmpty()) return std::nullopt;
    const QRectF plot = plotArea();
    if (x < plot.left() || x >= plot.right()) return std::nullopt;
    return std::clamp<qsizetype>(qsizetype((x - plot.left()) / (plot.width() / double(m_scope->days.size()))), 0,
                                 m_scope->days.size() - 1);
}

void AdminDownloadsChart::pickDay(std::optional<qsizetype> day)
{
    if (day && (!m_scope || *day < 0 || *day >= m_scope->days.size())) day.reset();
    if (m_picked == day) return;
    m_picked = day;
    update();
    Q_EMIT pickedChanged();
}

void AdminDownloadsChart::focusApp(std::optional<QString> appleId)
{
    m_focus = std::move(appleId);
    update();
}

void AdminDownloadsChart::mouseMoveEvent(QMouseEvent* event)
{
    const auto day = dayAt(event->position().x());
    if (day == m_hovered) return;
    // Only the columns of the old and the new day change.
    const QRectF plot = plotArea();
    const double slot = m_scope && !m_scope->days.isEmpty() ? plot.width() / double(m_scope->days.size()) : 0;
    for (const auto& d : {m_hovered, day})
        if (d) update(QRectF(plot.left() + slot * double(*d) - 1, 0, slot + 2, height()).toAlignedRect());
    m_hovered = day;
}

void AdminDownloadsChart::mousePressEvent(QMouseEvent* event)
{
    const auto day = dayAt(event->position().x());
    pickDay(day == m_picked ? std::nullopt : day);
}

void AdminDownloadsChart::leaveEvent(QEvent*)
{
    if (!m_hovered) return;
    m_hovered.reset();
    update();
}

void AdminDownloadsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QRectF plot = plotArea();
    QColor grid = ctx.color(T::inkSecondary());
    grid.setAlphaF(0.18);
    painter.setPen(QPen(grid, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (!m_scope || m_scope->days.isEmpty()) {
        ui::paint::drawTextLine(painter, plot, QStringLiteral("No downloads in this range"), ui::kitFont(13),
                                ctx.color(T::inkSecondary()), Qt::AlignCenter);
        return;
    }
    const double slot = plot.width() / double(m_scope->days.size());
    for (const auto& d : {m_picked, m_hovered}) {
        if (!d) continue;
        QColor band = ctx.color(T::inkSecondary());
        band.setAlphaF(d == m_picked ? 0.14 : 0.08);
        painter.fillRect(QRectF(plot.left() + slot * double(*d), plot.top(), slot, plot.height()), band);
    }
    painter.setPen(Qt::NoPen);
    for (const auto& stack : m_marks)
        for (const Mark& m : stack) {
            QColor c = ctx.color(growthPaletteColor(m.palette));
            if (m_focus && *m_focus != m.appleId) c.setAlphaF(0.2);
            painter.fillRect(m.rect, c);
        }
    // Day labels: the first, the middle and the last day.
    const QFont axis = ui::kitFont(11);
    const qsizetype n = m_scope->days.size();
    for (qsizetype i : {qsizetype(0), n / 2, n - 1}) {
        const QString label = formatAdminDayMonth(m_scope->days[i].date);
        const double w = ui::paint::textWidth(axis, label) + 4;
        const double cx = std::clamp(plot.left() + slot * (double(i) + 0.5), plot.left() + w / 2, plot.right() - w / 2);
        ui::paint::drawTextLine(painter, QRectF(cx - w / 2, plot.bottom() + 4, w, 16), label, axis, ctx.color(T::inkSecondary()),
                                Qt::AlignCenter);
    }
}

// ---- tile map ------------------------------------------------------------------------------------

AdminCountryTileMap::AdminCountryTileMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("admin-country-map-grid"));
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ui::followTheme(this);
}

void AdminCountryTileMap::setScope(const AdminDownloadsScope* scope, ui::AdaptiveColor tint)
{
    m_scope = scope;
    m_tint = std::move(tint);
    m_codes = scope ? adminCountryTileCodes(*scope) : QStringList();
    m_totals.clear();
    m_names.clear();
    if (scope)
        for (const auto& row : scope->countries) {
            m_totals.insert(row.code, row.total);
            m_names.insert(row.code, row.name);
        }
    update();
}

QSizeF AdminCountryTileMap::cellSize() const
{
    constexpr double gap = 3, pad = 12;
    const double w = std::max(8.0, (width() - 2 * pad - (kAdminCountryGridColumns - 1) * gap) / kAdminCountryGridColumns);
    return {w, w * 0.86};
}

int AdminCountryTileMap::heightForWidth(int width) const
{
    const double w = std::max(8.0, (width - 24 - (kAdminCountryGridColumns - 1) * 3.0) / kAdminCountryGridColumns);
    return int(std::ceil(24 + kAdminCountryGridRows * w * 0.86 + (kAdminCountryGridRows - 1) * 3.0));
}

QRectF AdminCountryTileMap::tileRect(const QString& code) const
{
    const auto it = adminCountryPositions().constFind(code);
    if (it == adminCountryPositions().cend()) return {};
    const QSizeF cell = cellSize();
    return QRectF(12 + (it->x() - 1) * (cell.width() + 3), 12 + (it->y() - 1) * (cell.height() + 3), cell.width(), cell.height());
}

std::optional<QString> AdminCountryTileMap::codeAt(QPointF point) const
{
    for (const QString& code : m_codes)
        if (tileRect(code).contains(point)) return code;
    return std::nullopt;
}

void AdminCountryTileMap::setHovered(std::optional<QString> code)
{
    if (code == m_hovered) return;
    QRegion dirty;
    for (const auto& c : {m_hovered, code})
        if (c) dirty += tileRect(*c).adjusted(-2, -2, 2, 2).toAlignedRect();
    m_hovered = std::move(code);
    m_lastRepaint = dirty;
    update(dirty);
    Q_EMIT hoveredChanged();
}

void AdminCountryTileMap::mouseMoveEvent(QMouseEvent* event)
{
    const auto code = codeAt(event->position());
    setHovered(code);
    if (code) setToolTip(m_names.value(*code, *code) + QStringLiteral(": ") + adminDownloadsCountText(m_totals.value(*code, 0)));
    else setToolTip({});
}

void AdminCountryTileMap::mousePressEvent(QMouseEvent* event)
{
    if (const auto code = codeAt(event->position())) Q_EMIT countryClicked(*code);
}

void AdminCountryTileMap::leaveEvent(QEvent*) { setHovered(std::nullopt); }

void AdminCountryTileMap::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const bool dark = ctx.scheme == ui::Scheme::dark;
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), 16), QColor(dark ? 0x121211 : 0xF4F4F6));
    QColor empty(118, 118, 128);
    empty.setAlphaF(dark ? 0.26 : 0.12);
    const QColor tint = ctx.color(m_tint);
    const QFont font = ui::kitFont(9.5, FontWeight::bold);
    for (const QString& code : m_codes) {
        const QRectF r = tileRect(code);
        if (!event->region().intersects(r.toAlignedRect())) continue;
        const auto opacity = adminCountryShadeOpacity(m_totals.value(code, 0));
        QColor fill = tint;
        if (opacity) fill.setAlphaF(*opacity);
        ui::paint::fillPath(painter, ui::paint::continuousRect(r, 5), opacity ? fill : empty);
        const QColor ink = !opacity ? ctx.color(T::inkSecondary()) : adminCountryTextIsWhite(opacity) ? QColor(Qt::white) : ctx.color(T::inkPrimary());
        ui::paint::drawTextLine(painter, r, code, font, ink, Qt::AlignCenter);
        if (m_hovered == code) {
            painter.setPen(QPen(ctx.color(T::inkPrimary()), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(ui::paint::continuousRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 5));
        }
    }
}

// ---- country sheet -------------------------------------------------------------------------------

AdminCountrySheet::AdminCountrySheet(app::AdminGrowthAccess& growth, QString code, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_growth(growth), m_code(std::move(code))
{
    setObjectName(QStringLiteral("admin.countrySheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    const AdminCountryLabel label = adminCountryLabel(m_code);
    setWindowTitle(label.name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(growthLabel(growthCountryTitle(label.flag, label.name), 20, FontWeight::semibold,
                           T::inkPrimary(), this, QStringLiteral("countrySheet.title")));
    m_body = new QWidget(this);
    new QVBoxLayout(m_body);
    column->addWidget(m_body);
    auto* done = new ui::GlassCapsuleButton(QStringLiteral("Done"), {}, this);
    done->setObjectName(QStringLiteral("countrySheet.done"));
    connect(done, &QAbstractButton::clicked, this, &QWidget::close);
    column->addWidget(done, 0, Qt::AlignTrailing);
    connect(&m_growth, &app::AdminGrowthAccess::downloadsChanged, this, &AdminCountrySheet::rebuild);
    resize(520, 420);
    rebuild();
    (void)m_growth.loadCountryDownloads(m_code);
}

void AdminCountrySheet::rebuild()
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    growthClearLayout(layout);
    const auto report = m_growth.countryDownloads(m_code);
    const auto range = m_growth.downloadsRange();
    layout->addWidget(growthLabel(adminPeriodLabel(range), 13, FontWeight::regular, T::inkSecondary(), m_body, QStringLiteral("countrySheet.period")));
    if (!report) {
        layout->addWidget(growthLabel(QStringLiteral("Loading…"), 13, FontWeight::regular, T::inkSecondary(), m_body));
        return;
    }
    qint64 total = 0, redownloads = 0;
    for (const auto& app : report->apps) {
        total += app.downloads;
        redownloads += app.redownloads;
    }
    layout->addWidget(growthLabel(adminDownloadsCountText(total), 17, FontWeight::semibold, T::inkPrimary(), m_body, QStringLiteral("countrySheet.total")));
    layout->addWidget(growthLabel(growthGrouped(redownloads) + QStringLiteral(" re-downloads"), 13, FontWeight::regular, T::inkSecondary(), m_body));
    auto* bars = new GrowthBars(m_body);
    bars->setObjectName(QStringLiteral("countrySheet.apps"));
    QList<GrowthBarRow> rows;
    for (const auto& app : report->apps)
        rows.append({app.title, growthGrouped(app.downloads), total > 0 ? double(app.downloads) / double(total) : 0,
                     growthPaletteColor(adminDownloadsAppPaletteIndex(app.appleId, report->apps))});
    bars->setRows(rows);
    layout->addWidget(bars);
    if (const auto retention = m_growth.retention()) {
        const auto* users = adminRetentionCountry(*retention, m_code);
        layout->addWidget(growthLabel(QStringLiteral("Users: ") + (users ? growthGrouped(users->users) : QStringLiteral("0")) +
                                   QStringLiteral(" · active this week: ") + (users ? growthGrouped(users->activeWeek) : QStringLiteral("0")) +
                                   QStringLiteral(" · buyers: ") + growthGrouped(adminStorefrontBuyers(*retention, m_code)),
                               13, FontWeight::regular, T::inkSecondary(), m_body, QStringLiteral("countrySheet.users")));
    }
}

// ---- page ----------------------------------------------------------------------------------------

AdminDownloadsPage::AdminDownloadsPage(app::AdminConsoleAccess& console, QWidget* parent)
    : AdminScaffold(QStringLiteral("Downloads"), console, AdminPage::downloads, true, parent),
      m_console(console),
      m_growth(console.growth())
{
    m_range = new GrowthMenuButton(QStringLiteral("downloads-range"), this);
    for (AdminDownloadsRange range : kAdminDownloadsRanges)
        m_range->menu()->addAction(adminPeriodLabel(range), this, [this, range] { (void)m_growth.setDownloadsRange(range); });
    addTrailing(m_range);

    m_notice = new GrowthCard({}, this);
    m_notice->setObjectName(QStringLiteral("downloads.unavailable"));
    static_cast<GrowthCard*>(m_notice)->body()->addWidget(
        growthLabel(QStringLiteral("Downloads aren't on the server yet"), 15, FontWeight::semibold, T::inkPrimary(), m_notice));
    static_cast<GrowthCard*>(m_notice)->body()->addWidget(
        growthLabel(QStringLiteral("They appear once the latest Pennrook server update is live."), 13, FontWeight::regular, T::inkSecondary(), m_notice));
    addContent(m_notice);
    m_spinner = growthLabel(QStringLiteral("Loading downloads…"), 13, FontWeight::regular, T::inkSecondary(), this, QStringLiteral("downloads.loading"));
    m_spinner->setMinimumHeight(240);
    static_cast<QLabel*>(m_spinner)->setAlignment(Qt::AlignCenter);
    addContent(m_spinner);
    m_status = new GrowthCard({}, this);
    m_status->setObjectName(QStringLiteral("downloads.status"));
    addContent(m_status);

    m_sections = new QWidget(this);
    auto* sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(14);
    m_tiles = new GrowthTileGrid(4, QStringLiteral("downloads.metric"), m_sections);
    sections->addWidget(m_tiles);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* chartCard = new GrowthCard(QStringLiteral("Downloads per day"), m_sections);
    m_legend = new QWidget(chartCard);
    new QHBoxLayout(m_legend);
    m_legend->layout()->setContentsMargins(0, 0, 0, 0);
    chartCard->body()->addWidget(m_legend);
    m_chart = new AdminDownloadsChart(chartCard);
    chartCard->body()->addWidget(m_chart);
    m_picked = growthLabel({}, 13, FontWeight::regular, T::inkSecondary(), chartCard, QStringLiteral("downloads-chart-detail"));
    chartCard->body()->addWidget(m_picked);
    auto* tools = new QHBoxLayout;
    auto* viewData = new ui::GlassCapsuleButton(QStringLiteral("View Data"), QStringLiteral("tablecells"), chartCard);
    viewData->setObjectName(QStringLiteral("downloads-view-data"));
    tools->addWidget(viewData);
    tools->addStretch(1);
    m_export = new GrowthExportButton(QString::fromLatin1(kAdminDownloadsCsvName),
                                      [this] { return m_scope ? adminDownloadsCsv(*m_scope) : QString(); },
                                      QStringLiteral("downloads.export"), chartCard);
    tools->addWidget(m_export);
    chartCard->body()->addLayout(tools);
    m_table = new GrowthBars(chartCard);
    m_table->setObjectName(QStringLiteral("downloads.table"));
    m_table->hide();
    chartCard->body()->addWidget(m_table);
    connect(viewData, &QAbstractButton::clicked, this, [this] { m_table->setVisible(m_table->isHidden()); });
    connect(m_chart, &AdminDownloadsChart::pickedChanged, this, &AdminDownloadsPage::rebuildFigures);
    row->addWidget(chartCard, 62);

    m_figures = new GrowthCard({}, m_sections);
    m_figures->setObjectName(QStringLiteral("downloads.figures"));
    m_figuresCard = new AdminDownloadsFiguresCard(m_figures);
    m_figures->body()->addWidget(m_figuresCard, 1);
    row->addWidget(m_figures, 38);
    sections->addLayout(row);

    m_countries = new GrowthCard(QStringLiteral("Countries"), m_sections);
    m_countries->setObjectName(QStringLiteral("downloads.countries"));
    auto* head = new QHBoxLayout;
    m_focusLine = growthLabel({}, 15.5, FontWeight::semibold, T::inkPrimary(), m_countries, QStringLiteral("downloads.focus"));
    head->addWidget(m_focusLine, 1);
    m_countryExport = new GrowthExportButton(QString::fromLatin1(kAdminDownloadsByCountryCsvName),
                                             [this] { return m_scope ? adminDownloadsByCountryCsv(*m_scope) : QString(); },
                                             QStringLiteral("downloads.countryExport"), m_countries);
    head->addWidget(m_countryExport);
    m_countries->body()->addLayout(head);
    auto* countryRow = new QHBoxLayout;
    countryRow->setSpacing(20);
    auto* mapColumn = new QVBoxLayout;
    m_map = new AdminCountryTileMap(m_countries);
    mapColumn->addWidget(m_map);
    m_legendLine = growthLabel({}, 12.5, FontWeight::regular, T::inkSecondary(), m_countries, QStringLiteral("downloads.mapLegend"));
    mapColumn->addWidget(m_legendLine);
    mapColumn->addStretch(1);
    countryRow->addLayout(mapColumn, 58);
    auto* listColumn = new QVBoxLayout;
    m_countryList = new GrowthBars(m_countries);
    m_countryList->setObjectName(QStringLiteral("downloads.countryList"));
    listColumn->addWidget(m_countryList);
    auto* showAll = new ui::GlassCapsuleButton(QStringLiteral("Show All"), {}, m_countries);
    showAll->setObjectName(QStringLiteral("downloads.showAll"));
    m_showAll = showAll;
    listColumn->addWidget(showAll, 0, Qt::AlignLeading);
    listColumn->addStretch(1);
    countryRow->addLayout(listColumn, 42);
    m_countries->body()->addLayout(countryRow);
    connect(showAll, &QAbstractButton::clicked, this, [this] {
        m_allCountries = !m_allCountries;
        rebuildCountries();
    });
    connect(m_map, &AdminCountryTileMap::hoveredChanged, this, [this] {
        if (!m_scope) return;
        if (const auto* row = adminFocusedCountry(*m_scope, m_map->hovered()))
            m_focusLine->setText(growthCountryTitle(row->flag, row->name) + QStringLiteral("  ") +
                                 adminDownloadsCountText(row->total) + QStringLiteral("  ") + adminFocusDetail(*m_scope, *row));
    });
    connect(m_map, &AdminCountryTileMap::countryClicked, this, &AdminDownloadsPage::openCountry);
    sections->addWidget(m_countries);
    sections->addWidget(growthFootnote(QStringLiteral("Downloads are first-time installs, by App Store country. Re-downloads are counted "
                                                      "apart. Apple sends each day's report about a day later."),
                                       m_sections));
    addContent(m_sections);

    connect(&m_growth, &app::AdminGrowthAccess::downloadsChanged, this, &AdminDownloadsPage::rebuild);
    connect(&m_growth, &app::AdminGrowthAccess::figuresChanged, this, &AdminDownloadsPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, &AdminDownloadsPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::progressChanged, this, [this] { m_range->setMenuEnabled(!m_console.isRefreshing()); });
    rebuild();
}

AdminDownloadsPage::~AdminDownloadsPage()
{
    if (m_sheet) m_sheet->close();
}

const AdminDownloadsScope* AdminDownloadsPage::scope() const { return m_scope ? &*m_scope : nullptr; }

void AdminDownloadsPage::openCountry(const QString& code)
{
    if (m_sheet) m_sheet->close();
    m_sheet = new AdminCountrySheet(m_growth, code, this);
    m_sheet->show();
}

void AdminDownloadsPage::rebuild()
{
    m_range->setTitle(adminPeriodLabel(m_growth.downloadsRange()));
    m_range->setMenuEnabled(!m_console.isRefreshing());
    const bool unavailable = m_growth.growthUnavailable();
    const auto data = m_growth.downloads();
    m_notice->setVisible(unavailable);
    m_spinner->setVisible(!unavailable && !data);
    const std::optional<AdminReportNotice> notice = !unavailable && data ? adminDownloadsStatusNotice(*data) : std::nullopt;
    m_status->setVisible(notice.has_value());
    if (notice) {
        auto* card = static_cast<GrowthCard*>(m_status);
        card->setTitle(notice->title);
        growthClearLayout(card->body());
        card->body()->addWidget(growthLabel(notice->message, 13, FontWeight::regular, T::inkSecondary(), card));
    }
    const bool sections = !unavailable && data && adminDownloadsShowsSections(*data);
    m_sections->setVisible(sections);
    if (!sections) {
        m_scope.reset();
        m_chart->setScope(nullptr);
        m_map->setScope(nullptr, growthPaletteColor(0));
        return;
    }
    QList<AdminScopeApp> registered;
    for (const auto& a : m_console.apps()) registered.append({a.id, a.name});
    const AdminScopeApp current = growthCurrentApp(m_console);
    m_scope = AdminDownloadsScope::make(*data, registered, m_console.showsAllApps(), current);

    AdminGrowthInputs inputs;
    inputs.range = m_growth.downloadsRange();
    inputs.currentAppName = current.name;
    QList<AdminSignupDay> signupDays;
    for (const auto& p : m_growth.dailyByApp().value(QStringLiteral("pennrook"))) signupDays.append({p.date, p.newSignups});
    const auto retention = m_growth.retention();
    inputs.signups = adminDownloadsRangeSignups(data->range, inputs.range == AdminDownloadsRange::all,
                                                retention ? std::optional<qint64>(retention->users) : std::nullopt, signupDays);
    if (const auto page = m_growth.revenuePage(current.id)) inputs.payingCustomers = page->activeSubscribers.total;
    QList<GrowthTileData> tiles;
    for (const auto& g : adminDownloadsGrowthMetrics(*m_scope, inputs)) tiles.append(growthTileOf(g));
    m_tiles->setTiles(tiles);
    m_figuresCard->setFigures(adminDownloadsFigures(*m_scope, inputs.range, m_console.showsAllApps() ? QStringLiteral("All Apps") : current.name,
                                                    inputs.signups));

    m_chart->setScope(&*m_scope);
    auto* legend = static_cast<QHBoxLayout*>(m_legend->layout());
    growthClearLayout(legend);
    for (const auto& app : m_scope->apps) {
        auto* chip = new ui::GlassCapsuleButton(adminScopeAppName(*m_scope, app), QStringLiteral("circle.fill"), m_legend);
        chip->setObjectName(QStringLiteral("downloads.legend.") + app.appleId);
        const QString id = app.appleId;
        connect(chip, &QAbstractButton::clicked, this, [this, id] {
            m_chart->focusApp(m_chart->focusedApp() == id ? std::nullopt : std::optional<QString>(id));
        });
        legend->addWidget(chip);
    }
    legend->addStretch(1);
    m_export->setAvailable(!m_scope->days.isEmpty());

    QList<GrowthBarRow> tableRows;  // newest day first
    qint64 top = 0;
    for (const auto& day : m_scope->days) top = std::max(top, m_scope->dayTotal(day));
    for (qsizetype i = m_scope->days.size() - 1; i >= 0; --i) {
        const qint64 n = m_scope->dayTotal(m_scope->days[i]);
        tableRows.append({formatAdminDayMonthYear(m_scope->days[i].date), growthGrouped(n), top > 0 ? double(n) / double(top) : 0,
                          growthPaletteColor(0)});
    }
    static_cast<GrowthBars*>(m_table)->setRows(tableRows);
    rebuildFigures();
    rebuildCountries();
}

void AdminDownloadsPage::rebuildFigures()
{
    if (!m_scope) return;
    const auto picked = m_chart->pickedDay();
    if (picked) {
        const auto& day = m_scope->days[*picked];
        QStringList parts;
        for (const auto& app : m_scope->apps)
            parts.append(adminScopeAppName(*m_scope, app) + u' ' + growthGrouped(day.downloads.value(app.appleId, 0)));
        m_picked->setText(formatAdminDayMonthYear(day.date) + QStringLiteral(" · ") + adminDownloadsCountText(m_scope->dayTotal(day)) +
                          (parts.size() > 1 ? QStringLiteral(" · ") + parts.join(QStringLiteral(" · ")) : QString()));
    } else {
        m_picked->setText(QStringLiteral("Click a day for its figures"));
    }
}

void AdminDownloadsPage::rebuildCountries()
{
    if (!m_scope) return;
    const qsizetype n = m_scope->countries.size();
    m_countries->setTitle(QStringLiteral("Countries · ") + QString::number(n) + QStringLiteral(" countries · ") +
                          adminPeriodLabel(m_growth.downloadsRange()));
    m_countryExport->setAvailable(n > 0);
    const ui::AdaptiveColor tint = m_scope->apps.size() == 1
                                       ? growthPaletteColor(adminDownloadsAppPaletteIndex(m_scope->apps.front().appleId, m_scope->data.apps))
                                       : growthPaletteColor(0);
    m_map->setScope(&*m_scope, tint);
    QStringList legend{QStringLiteral("Downloads")};
    for (const auto& shade : adminCountryShades()) legend.append(QString::fromLatin1(shade.label));
    const qsizetype off = adminCountriesOffMap(*m_scope);
    QString legendText = legend.join(QStringLiteral("  "));
    if (off > 0) legendText += QStringLiteral("  · ") + QString::number(off) + QStringLiteral(" not on the map");
    m_legendLine->setText(legendText);
    if (const auto* row = adminFocusedCountry(*m_scope, m_map->hovered()))
        m_focusLine->setText(growthCountryTitle(row->flag, row->name) + QStringLiteral("  ") +
                             adminDownloadsCountText(row->total) + QStringLiteral("  ") + adminFocusDetail(*m_scope, *row));
    else
        m_focusLine->setText({});
    QList<GrowthBarRow> rows;
    const qint64 top = n > 0 ? m_scope->countries.front().total : 0;
    for (qsizetype i = 0; i < (m_allCountries ? n : std::min<qsizetype>(10, n)); ++i) {
        const auto& c = m_scope->countries[i];
        rows.append({growthCountryTitle(c.flag, c.name), growthGrouped(c.total) + QStringLiteral(" · ") + adminPercentOneDecimal(c.fraction),
                     top > 0 ? double(c.total) / double(top) : 0, tint});
    }
    m_countryList->setRows(rows);
    m_showAll->setVisible(n >= 11);
    static_cast<ui::GlassCapsuleButton*>(m_showAll)->setTitle(m_allCountries ? QStringLiteral("Show Top 10") : QStringLiteral("Show All"));
}

}  // namespace pennrook::features::admin

#include "moc_AdminDownloadsPage.cpp"
