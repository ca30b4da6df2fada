#include "currency/Currency.h"
#include "currency/FxQuotes.h"
#include "ui/controls/CurrencyText.h"
#include "ui/controls/CurrencyTiles.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "support/TempHome.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>

#include <gtest/gtest.h>

namespace currencyTilesTest {

using namespace pennrook::ui;
using pennrook::currency::MoneyDisplay;

TEST(CurrencyText, RunsByDisplayCurrencyAndSettings)
{
    using R = CurrencyTextRun;
    const MoneyDisplay idr{QStringLiteral("IDR"), 1.0, true, true};
    EXPECT_EQ(currencyTextRuns(1234567, 20, false, true, idr),
              (QList<R>{{QString(), 20.5, 0}, {QStringLiteral("Rp"), 20.5, 0}, {QStringLiteral("1,234,567"), 20.5, 0},
                        {QStringLiteral(".00"), 11.5, 6.4}}));
    // No raised run without decimals; "-" alone for what cannot be shown.
    const MoneyDisplay plain{QStringLiteral("IDR"), 1.0, false, false};
    EXPECT_EQ(currencyTextRuns(-1234567, 20, false, true, plain),
              (QList<R>{{QStringLiteral("-"), 20.5, 0}, {QStringLiteral("1,234,567"), 20.5, 0}}));
    EXPECT_EQ(currencyTextRuns(INFINITY, 20, false, false, plain), (QList<R>{{QString(), 20.5, 0}, {QStringLiteral("-"), 20.5, 0}}));
    // The short form from a million base units on, as one run.
    EXPECT_EQ(currencyTextRuns(999999, 20, true, false, plain).size(), 2);
    EXPECT_EQ(currencyTextRuns(1500000, 20, true, true, idr), (QList<R>{{QStringLiteral("Rp1.5M"), 20.5, 0}}));

    // The US dollar as display currency, with and without its quote.
    auto& store = pennrook::locale::AmountDisplayStore::shared();
    store.setCurrencyCode(QStringLiteral("USD"));
    store.setShowCurrencySymbol(true);
    store.setShowDecimals(true);
    CurrencyText text(160000, 17);
    EXPECT_EQ(text.text(), QStringLiteral("Rp160,000.00"));
    pennrook::currency::FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), {16000, {}}}});
    EXPECT_EQ(text.text(), QStringLiteral("$10.00"));
    pennrook::currency::FxQuotes::shared().setQuotes({});
    store.setCurrencyCode(QStringLiteral("IDR"));
    store.setShowCurrencySymbol(false);
    store.setShowDecimals(false);
    EXPECT_EQ(text.text(), QStringLiteral("160,000"));
}

TEST(CurrencyShareBar, SegmentWidthsAndGapsAddUpToTheBar)
{
    struct Case {
        QList<double> values;
        double width;
        QList<double> widths;
        double filled;  // segments and gaps, from the leading edge
    };
    const Case cases[] = {
        {{3, 2}, 102, {60, 40}, 102},          // shares of a total fill the bar
        {{0.3, 0.2}, 102, {30, 20}, 52},       // fractions leave the rest empty
        {{5, 0, 1, 4}, 304, {150, 30, 120}, 304},
        {{1}, 80, {80}, 80},
    };
    for (const Case& c : cases) {
        const auto segments = shareBarSegments(c.values, c.values.size(), c.width);
        ASSERT_EQ(segments.size(), c.widths.size()) << c.width;
        for (qsizetype i = 0; i < segments.size(); ++i) EXPECT_DOUBLE_EQ(segments[i].width, c.widths[i]) << c.width;
        EXPECT_DOUBLE_EQ(segments.last().x + segments.last().width, c.filled) << c.width;
    }
}

TEST(CurrencyShareBar, SegmentsNeverReadPastTheColours)
{
    // One positive value fills the bar; zero and negative parts take no segment.
    EXPECT_EQ(shareBarSegments({0, 5, -1}, 3, 300), (QList<ShareSegment>{{0, 300, 1}}));
    EXPECT_TRUE(shareBarSegments({0, -2}, 2, 300).isEmpty());
    const auto small = shareBarSegments({1, 1000}, 2, 300);
    ASSERT_EQ(small.size(), 2);
    EXPECT_EQ(small[0].width, 3);
    // Fewer colours than values: only the values that have a colour are drawn.
    const auto few = shareBarSegments({10, 20, 30}, 1, 300);
    ASSERT_EQ(few.size(), 1);
    EXPECT_EQ(few[0].colorIndex, 0);
    CurrencyShareBar bar({1, 2, 3}, {DesignTokens::positive()});
    bar.resize(200, 8);
    QImage image(bar.size(), QImage::Format_ARGB32);
    bar.render(&image);  // must not read past the one colour
}

TEST(CurrencyPartsList, TappingRevealsTheMainAmountAndMissingColoursAreNeutral)
{
    const QList<CurrencyPart> parts{{QStringLiteral("USD"), QStringLiteral("$500.00"), QStringLiteral("Rp8,125,000"), 8125000},
                                    {QStringLiteral("JPY"), QStringLiteral("¥50,000"), std::nullopt, 5350000}};
    CurrencyPartsList list(parts, {DesignTokens::positive()}, 4);
    EXPECT_EQ(list.colorAt(0), DesignTokens::positive());
    EXPECT_EQ(list.colorAt(1), DesignTokens::inkSecondary());
    list.show();

    auto* usd = list.findChild<QAbstractButton*>(QStringLiteral("currencyPartAmounts-USD"));
    auto* jpy = list.findChild<QAbstractButton*>(QStringLiteral("currencyPartAmounts-JPY"));
    ASSERT_TRUE(usd && jpy);
    QTest::mouseClick(usd, Qt::LeftButton);
    EXPECT_TRUE(list.showsMain().contains(QStringLiteral("USD")));
    EXPECT_TRUE(list.findChild<QWidget*>(QStringLiteral("currencyPart-USD"))->accessibleDescription().isEmpty());
    EXPECT_FALSE(jpy->isEnabled());  // nothing to reveal
    list.toggleMain(QStringLiteral("JPY"));
    EXPECT_FALSE(list.showsMain().contains(QStringLiteral("JPY")));
    QTest::mouseClick(usd, Qt::LeftButton);
    EXPECT_TRUE(list.showsMain().isEmpty());
    EXPECT_EQ(list.findChild<QWidget*>(QStringLiteral("currencyPart-USD"))->accessibleDescription(), QStringLiteral("Rp8,125,000"));

    EXPECT_EQ(currencyColors({QStringLiteral("IDR"), QStringLiteral("USD")}, {QStringLiteral("USD")}, QStringLiteral("IDR")),
              (QList<AdaptiveColor>{DesignTokens::inkSecondary(), DesignTokens::chartPalette().at(0)}));
}

class CurrencyNames : public testsupport::TempHomeTest {};

// The "By currency" rows name each currency as the interface's language does, from the locale data
// the program carries; a currency the data leave unnamed in that language keeps the catalogue's
// English name, and English keeps the catalogue's names.
TEST_F(CurrencyNames, TheRowsNameTheirCurrencyInTheInterfacesLanguage)
{
    using pennrook::locale::AppLanguage;
    const struct {
        AppLanguage language;
        const char* code;
        const char* name;
    } cases[] = {
        {AppLanguage::ru, "IDR", "Индонезийская рупия"},
        {AppLanguage::ar, "USD", "دولار أمريكي"},
        {AppLanguage::zhHans, "SGD", "新加坡元"},
        {AppLanguage::id, "USD", "Dolar Amerika Serikat"},
        {AppLanguage::de, "SLE", "Sierra Leonean Leone"},  // no German name in the data
        {AppLanguage::en, "IDR", "Indonesian Rupiah"},
    };
    auto& store = pennrook::locale::LanguageStore::shared();
    for (const auto& c : cases) {
        store.setLanguage(c.language);
        const QString code = QString::fromLatin1(c.code);
        CurrencyPartsList list({{code, QStringLiteral("1"), std::nullopt, 1}}, {DesignTokens::positive()}, 4);
        const QWidget* row = list.findChild<QWidget*>(QStringLiteral("currencyPart-") + code);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->accessibleName(), QString::fromUtf8(c.name)) << c.language.code().toStdString() << ' ' << c.code;
    }
    EXPECT_EQ(pennrook::currency::Currency::displayName(QStringLiteral("ZZZ"), AppLanguage::ru), QStringLiteral("ZZZ"));
    EXPECT_EQ(pennrook::currency::Currency::displayName(QStringLiteral("idr"), AppLanguage::ru), QStringLiteral("Индонезийская рупия"));
    store.setLanguage(AppLanguage::en);
}

}  // namespace currencyTilesTest
