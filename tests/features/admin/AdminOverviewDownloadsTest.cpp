// The overview's downloads chart card and top-countries card: what they show of a scope, where
// their links and rows lead, when the chart starts afresh, and how the two share a row.

#include "features/FeaturesTestSupport.h"

#include "features/admin/AdminDownloadsChart.h"
#include "features/admin/AdminDownloadsPage.h"
#include "features/admin/AdminOverviewDownloads.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitMetrics.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace adminOverviewDownloadsTest {

using namespace pennrook;
using namespace pennrook::features::admin;
using namespace pennrook::model::admin;

const QString kOwn = QStringLiteral("6479462721");
const QString kOther = QStringLiteral("6502817736");

// Five days of two apps and `countries` countries, the first with the most downloads.
AdminDownloadsScope scopeWith(int countries)
{
    AdminDownloads d;
    d.configured = true;
    d.lastReportDate = QStringLiteral("2025-03-05");
    d.apps = {{kOwn, QStringLiteral("Pennrook"), 50, 0, 0, {}}, {kOther, QStringLiteral("Tamsel"), 10, 0, 0, {}}};
    for (int i = 0; i < 5; ++i) d.daily.append({QDate(2025, 3, 1).addDays(i).toString(Qt::ISODate), {{kOwn, 10}, {kOther, 2}}});
    d.range = {QStringLiteral("2025-03-01"), QStringLiteral("2025-03-05"), 5};
    static const char* const codes[] = {"ID", "DE", "FR", "JP", "BR", "US", "GB", "ES"};
    for (int i = 0; i < countries; ++i) d.countries.append({QString::fromLatin1(codes[i]), {{kOwn, 8 - i}, {kOther, 1}}, 9 - i});
    return AdminDownloadsScope::make(d, {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}, {QStringLiteral("T"), QStringLiteral("Tamsel")}},
                                     true, {QStringLiteral("pennrook"), QStringLiteral("Pennrook")});
}

class AdminOverviewDownloadCards : public ::testing::Test {
protected:
    void show(const AdminDownloadsScope* scope, const QString& identity = QStringLiteral("All AppsLast 30 days"))
    {
        cards.setScope(scope, identity, AdminDownloadsRange::month);
        cards.resize(1000, cards.heightForWidth(1000));
        cards.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cards));
    }
    OverviewDownloadsCards cards;
};

TEST_F(AdminOverviewDownloadCards, TheCountriesCardShowsTheTopSixAndBothLinksOpenTheDownloadsPage)
{
    const AdminDownloadsScope seven = scopeWith(7);
    show(&seven);
    EXPECT_EQ(cards.countriesHeader()->caption(), QStringLiteral("Downloads \u00B7 Last 30 days"));
    ASSERT_EQ(cards.countries()->rows().size(), 6);
    EXPECT_FALSE(cards.emptyNote()->isVisibleTo(&cards));
    EXPECT_EQ(cards.countriesLink()->title(), QStringLiteral("See all 7 countries"));
    EXPECT_EQ(cards.chartLink()->title(), QStringLiteral("Open Downloads"));

    QSignalSpy downloads(&cards, &OverviewDownloadsCards::openDownloads);
    QSignalSpy country(&cards, &OverviewDownloadsCards::countryClicked);
    QTest::mouseClick(cards.chartLink(), Qt::LeftButton, {}, cards.chartLink()->rect().center());
    QTest::mouseClick(cards.countriesLink(), Qt::LeftButton, {}, cards.countriesLink()->rect().center());
    EXPECT_EQ(downloads.count(), 2);
    // A row opens its country; pointing at it says so, and its name to assistive technology is its count.
    AdminCountryRows* rows = cards.countries();
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(1).center());
    ASSERT_EQ(country.count(), 1);
    EXPECT_EQ(country.front().front().toString(), QStringLiteral("DE"));
    EXPECT_EQ(rows->rowHelp(1), QStringLiteral("Inspect ") + rows->rows()[1].country.name + QStringLiteral(" downloads"));
    EXPECT_EQ(rows->paintedItemName(0), rows->rows()[0].country.name + QStringLiteral(": 9 downloads"));

    // Six countries: all of them, and the link names the page; none: a note instead of the rows.
    const AdminDownloadsScope six = scopeWith(6), none = scopeWith(0);
    cards.setScope(&six, QStringLiteral("All AppsLast 30 days"), AdminDownloadsRange::month);
    EXPECT_EQ(rows->rows().size(), 6);
    EXPECT_EQ(cards.countriesLink()->title(), QStringLiteral("Open Downloads"));
    cards.setScope(&none, QStringLiteral("All AppsLast 30 days"), AdminDownloadsRange::month);
    EXPECT_TRUE(cards.emptyNote()->isVisibleTo(&cards));
    EXPECT_FALSE(rows->isVisibleTo(&cards));
    EXPECT_EQ(cards.countriesLink()->title(), QStringLiteral("Open Downloads"));
}

// The downloads page's rows keep their ranks, have no help of their own and read plain digits.
TEST(AdminOverviewCountryRows, OnlyRowsWithoutRanksSayWhatAClickDoesAndGroupTheirCount)
{
    const AdminDownloadsScope scope = scopeWith(2);
    AdminCountryRows rows;
    rows.setRows(adminCountryList(scope, false).rows);
    EXPECT_EQ(rows.rowHelp(0), QString());
    rows.setRanked(false);
    EXPECT_EQ(rows.rowHelp(0), QStringLiteral("Inspect ") + scope.countries[0].name + QStringLiteral(" downloads"));
    EXPECT_EQ(rows.rowHelp(2), QString());  // past the rows
    // Read out as shown: grouped digits (the downloads page's ranked rows read plain ones).
    AdminCountryListRow many = rows.rows()[0];
    many.country.total = 12345;
    rows.setRows({many});
    EXPECT_EQ(rows.paintedItemName(0), many.country.name + QStringLiteral(": ") + QLocale().toString(qlonglong(12345)) + QStringLiteral(" downloads"));
    rows.setRanked(true);
    EXPECT_EQ(rows.paintedItemName(0), many.country.name + QStringLiteral(": 12345 downloads"));
}

TEST_F(AdminOverviewDownloadCards, TheChartStartsAfreshOnlyForAnotherScopeOrRange)
{
    const AdminDownloadsScope scope = scopeWith(3);
    show(&scope);
    AdminDownloadsChart* chart = cards.chart();
    EXPECT_EQ(chart->bars()->sizeHint().height(), 220 + 22);  // 220 of bars, then the days under them
    EXPECT_FALSE(chart->pickedDay().has_value());
    EXPECT_FALSE(chart->focusedApp().has_value());
    EXPECT_FALSE(chart->showsData());
    const auto touch = [&] {
        chart->pickDay(2);
        chart->focusApp(kOther);
        chart->setShowData(true);
    };
    touch();
    // A refresh of the same apps and range keeps what the administrator picked.
    const AdminDownloadsScope refreshed = scopeWith(4);
    cards.setScope(&refreshed, QStringLiteral("All AppsLast 30 days"), AdminDownloadsRange::month);
    EXPECT_EQ(chart->pickedDay(), std::optional<qsizetype>(2));
    EXPECT_EQ(chart->focusedApp(), std::optional<QString>(kOther));
    EXPECT_TRUE(chart->showsData());
    for (const QString& identity : {QStringLiteral("PennrookLast 30 days"), QStringLiteral("PennrookAll time")}) {
        cards.setScope(&refreshed, identity, AdminDownloadsRange::month);
        EXPECT_FALSE(chart->pickedDay().has_value()) << identity.toStdString();
        EXPECT_FALSE(chart->focusedApp().has_value()) << identity.toStdString();
        EXPECT_FALSE(chart->showsData()) << identity.toStdString();
        touch();
    }
}

TEST_F(AdminOverviewDownloadCards, TheCardsShareARowUntilTheChartWouldBeNarrowerThan390)
{
    const AdminDownloadsScope scope = scopeWith(7);
    show(&scope);
    const struct {
        int width;
        bool sideBySide;
        int countriesWidth;  // 0.38 of the row, 285 to 390
    } cases[] = {
        {1100, true, 390},
        {1000, true, 380},
        {700, true, 285},   // the chart keeps 403
        {680, false, 680},  // 383 would be too narrow: stacked, each the whole width
    };
    for (const auto& c : cases) {
        cards.resize(c.width, cards.heightForWidth(c.width));
        QCoreApplication::processEvents();
        const QRect chart = cards.chartCard()->geometry(), countries = cards.countriesCard()->geometry();
        EXPECT_EQ(countries.width(), c.countriesWidth) << c.width;
        EXPECT_EQ(chart.left(), 0) << c.width;
        if (c.sideBySide) {
            EXPECT_EQ(chart.width(), c.width - c.countriesWidth - 12) << c.width;
            EXPECT_EQ(countries.left(), chart.right() + 1 + 12) << c.width;
            EXPECT_EQ(countries.top(), chart.top()) << c.width;
            EXPECT_EQ(countries.height(), chart.height()) << c.width;  // both as tall as the row
            // The shorter countries card keeps its link at its foot, inside its padding of 16.
            QAbstractButton* link = cards.countriesLink();
            EXPECT_NEAR(link->mapTo(cards.countriesCard(), QPoint(0, link->height())).y(), countries.height() - 16, 1) << c.width;
        } else {
            EXPECT_EQ(chart.width(), c.width) << c.width;
            EXPECT_EQ(countries.top(), chart.bottom() + 1 + 18) << c.width;
        }
    }
}

}  // namespace adminOverviewDownloadsTest
