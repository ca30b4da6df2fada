#include "features/admin/AdminOverviewDownloads.h"

#include "features/admin/AdminDownloadsChart.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitCountries.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "model/admin/AdminOverviewInputs.h"
#include "ui/DesignTokens.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Admin.h"

#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;

namespace {

// Both cards: a tile padded 16 with corners of 20, as tall as the row. The row's columns give it
// that height; its content then takes all of it, so the countries card's spacer can put the link
// at the foot (a filling tile would keep its content at the content's own height).
constexpr double kDownloadCardPadding = T::spacing::xl, kDownloadCardRadius = T::surfaceCard::radius;
constexpr bool kDownloadCardKeepsItsContentsHeight = false;
constexpr int kDownloadChartHeight = T::admin::downloadsChartHeight;

QVBoxLayout* downloadCardColumn(QWidget* content, int spacing)
{
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

}  // namespace

OverviewDownloadsCards::OverviewDownloadsCards(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("overview.downloadCards"));

    // "Downloads" and the way to its page, then the chart.
    auto* chartContent = new QWidget;
    auto* chartColumn = downloadCardColumn(chartContent, T::spacing::l);
    m_chartLink = new AdminLinkButton(QStringLiteral("Open Downloads"), chartContent);
    m_chartLink->setObjectName(QStringLiteral("overview.openDownloads"));
    chartColumn->addWidget(new AdminCardHeader(QStringLiteral("Downloads"), {}, m_chartLink, chartContent));
    m_chart = new AdminDownloadsChart(chartContent, kDownloadChartHeight);
    m_chart->setObjectName(QStringLiteral("overview.downloadsChart"));
    chartColumn->addWidget(m_chart);
    chartColumn->addStretch(1);
    m_chartCard = new ui::Tile(chartContent, kDownloadCardPadding, kDownloadCardRadius, kDownloadCardKeepsItsContentsHeight);
    m_chartCard->setObjectName(QStringLiteral("overview.downloadsCard"));

    // "Top countries" over the range, the rows (or why there are none), then the link at the foot.
    auto* countriesContent = new QWidget;
    auto* countriesColumn = downloadCardColumn(countriesContent, 0);
    m_countriesHeader = new AdminCardHeader(QStringLiteral("Top countries"), {}, nullptr, countriesContent);
    countriesColumn->addWidget(m_countriesHeader);
    countriesColumn->addSpacing(T::spacing::m);
    m_countries = new AdminCountryRows(countriesContent);
    m_countries->setObjectName(QStringLiteral("overview.topCountries"));
    m_countries->setRanked(false);
    countriesColumn->addWidget(m_countries);
    m_empty = growthLabel(QStringLiteral("No downloads in this range."), T::typeSize::callout, ui::FontWeight::regular, T::inkSecondary(), countriesContent,
                          QStringLiteral("overview.noCountries"));
    countriesColumn->addWidget(m_empty);
    countriesColumn->addSpacing(T::spacing::m);
    countriesColumn->addStretch(1);
    countriesColumn->addWidget(new ui::PNDivider(0, 0, countriesContent));
    countriesColumn->addSpacing(T::spacing::ml);
    m_countriesLink = new AdminLinkButton(QStringLiteral("Open Downloads"), countriesContent);
    m_countriesLink->setObjectName(QStringLiteral("overview.countriesLink"));
    countriesColumn->addWidget(m_countriesLink, 0, Qt::AlignLeading);
    m_countriesCard = new ui::Tile(countriesContent, kDownloadCardPadding, kDownloadCardRadius, kDownloadCardKeepsItsContentsHeight);
    m_countriesCard->setObjectName(QStringLiteral("overview.countriesCard"));

    // The chart is the main column, the countries the side one.
    auto* columns = new ui::Columns(T::admin::overviewRow, this);
    columns->addWidget(m_chartCard);
    columns->addWidget(m_countriesCard);

    connect(m_chartLink, &QAbstractButton::clicked, this, &OverviewDownloadsCards::openDownloads);
    connect(m_countriesLink, &QAbstractButton::clicked, this, &OverviewDownloadsCards::openDownloads);
    connect(m_countries, &AdminCountryRows::countryClicked, this, &OverviewDownloadsCards::countryClicked);
}

QWidget* OverviewDownloadsCards::emptyNote() const { return m_empty; }

void OverviewDownloadsCards::setScope(const AdminDownloadsScope* scope, const QString& identity, AdminDownloadsRange range)
{
    if (std::exchange(m_identity, identity) != identity) m_chart->resetState();
    m_chart->setScope(scope);
    if (!scope) {
        m_countries->setRows({});
        return;
    }
    const AdminOverviewTopCountries top = adminOverviewTopCountries(*scope, range);
    m_countriesHeader->setCaption(top.caption);
    m_countries->setRows(top.rows);
    m_countries->setVisible(!top.rows.isEmpty());
    m_empty->setVisible(top.rows.isEmpty());
    m_countriesLink->setTitle(top.link);
}

}  // namespace pennrook::features::admin

#include "moc_AdminOverviewDownloads.cpp"
