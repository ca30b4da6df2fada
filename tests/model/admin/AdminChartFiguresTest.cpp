/*
 * Checks the numbers and texts behind the admin charts: exchange quotes, money texts, metric
 * history, the error timeline and retention cells. A quote first has to yield a usable rate; the
 * currency display then uses that rate to convert and format amounts, and the metric bars and CSV
 * exports take the same display as an argument. Where no rate or finite number is available, the
 * expected result is an empty optional, a dash, an empty cell or a dropped bar, not a misleading
 * figure.
 */
#include "model/admin/AdminChartFigures.h"
#include "model/admin/AdminDisplayCurrency.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace adminChartFiguresTest {

using namespace pennrook::model::admin;
using pennrook::platform::decodeJson;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QDateTime utc(int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()); }

// The defaults describe a quote that yields a rate, so a case in the table below can spoil a
// single field and show that this field alone takes the rate away.
AdminExchangeQuote quote(std::optional<double> price, const char* status = "ok", const char* symbol = "fx:USD",
                         const char* currency = "IDR")
{
    return {QString::fromLatin1(symbol), price, QString::fromLatin1(currency), QStringLiteral("server"), std::nullopt,
            QString::fromLatin1(status)};
}

// Three displays shared by the tests: rupiah needs no quote, dollars divide by 16250, and dollars
// without a quote cannot convert at all.
const AdminCurrencyDisplay kIdr{AdminCurrency::idr, std::nullopt};
const AdminCurrencyDisplay kUsd{AdminCurrency::usd, quote(16250)};
const AdminCurrencyDisplay kUsdNoQuote{AdminCurrency::usd, std::nullopt};

TEST(AdminChartFigures, UsableRatesOnly)
{
    struct Case {
        AdminExchangeQuote quote;
        std::optional<double> rate;
    };
    // A stale quote still gives its rate, while the status "error" withholds it despite a good
    // price. The price has to be finite and above zero, since amounts are divided by it. Symbol
    // and currency are compared with case, so "fx:usd" and "idr" both fail.
    const Case cases[] = {
        {quote(16250), 16250},
        {quote(16250, "stale"), 16250},
        {quote(16250, "error"), std::nullopt},
        {quote(0), std::nullopt},
        {quote(-1), std::nullopt},
        {quote(kInf), std::nullopt},
        {quote(std::nullopt), std::nullopt},
        {quote(16250, "ok", "fx:usd"), std::nullopt},
        {quote(16250, "ok", "fx:USD", "idr"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.quote.usdRate(), c.rate);

    // The text without "source" fails to decode as a whole. With "source" present, a missing price
    // is tolerated: the quote decodes, but has no rate.
    EXPECT_FALSE(decodeJson<AdminExchangeQuote>(R"({"symbol": "fx:USD", "currency": "IDR", "status": "ok"})").has_value());
    const auto noPrice = decodeJson<AdminExchangeQuote>(R"({"symbol": "fx:USD", "currency": "IDR", "source": "s", "status": "ok"})");
    ASSERT_TRUE(noPrice.has_value());
    EXPECT_EQ(noPrice->usdRate(), std::nullopt);
    // Encoding and decoding must return an equal quote, including the fields that are unset here.
    pennrook::platform::JsonWriter writer;
    kUsd.quote->encode(writer);
    EXPECT_EQ(decodeJson<AdminExchangeQuote>(writer.finish().value()), *kUsd.quote);
    // Raw currency codes are matched with case, unlike the original currency passed to format()
    // below, where "usd" is accepted.
    EXPECT_EQ(adminCurrencyFromRaw(QStringLiteral("usd")), std::nullopt);
}

TEST(AdminChartFigures, MoneyTextsInTheDisplayCurrency)
{
    struct Case {
        const char* name;
        AdminCurrencyDisplay display;
        std::optional<double> amount;
        bool showsCode;
        std::optional<double> original;
        std::optional<QString> originalCurrency;
        const char* text;
    };
    // Amounts come in as rupiah, so 16250 * 1234.5 shows as $1,234.50. An original charge in
    // dollars replaces the conversion when dollars are displayed: 12.5 gives $12.50 even without a
    // quote. On the rupiah display the charge is ignored, and an infinite charge falls back to the
    // converted amount, 32500 / 16250 = 2.
    const Case cases[] = {
        {"rupiah", kIdr, 1234567.8, false, {}, {}, "1,234,568"},
        {"rupiah with code", kIdr, 1234567.8, true, {}, {}, "1,234,568 IDR"},
        {"negative rupiah", kIdr, -1234.6, false, {}, {}, "-1,235"},
        {"ties to even", kIdr, 2.5, false, {}, {}, "2"},
        {"dollars", kUsd, 16250 * 1234.5, false, {}, {}, "$1,234.50"},
        {"negative dollars", kUsd, -16250 * 12.5, false, {}, {}, "-$12.50"},
        {"no quote", kUsdNoQuote, 10000, false, {}, {}, "—"},
        {"no quote with code", kUsdNoQuote, 10000, true, {}, {}, "— USD"},
        {"not finite", kIdr, kNaN, false, {}, {}, "—"},
        {"charged in dollars", kUsdNoQuote, 10000, false, 12.5, QStringLiteral("usd"), "$12.50"},
        {"charged in dollars, shown in rupiah", kIdr, 10000, false, 12.5, QStringLiteral("usd"), "10,000"},
        {"charge not finite", kUsd, 16250 * 2, false, kInf, QStringLiteral("USD"), "$2.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.display.format(c.amount, c.showsCode, c.original, c.originalCurrency), QString::fromUtf8(c.text));
    }
    // Rupiah amounts pass through unchanged, negative ones too, but a value that is not finite
    // converts to nothing in either case of need for a quote.
    EXPECT_EQ(kIdr.convert(-5), -5);
    EXPECT_EQ(kIdr.convert(kNaN), std::nullopt);
    EXPECT_EQ(kUsd.convert(32500), 2);
    EXPECT_EQ(kUsdNoQuote.convert(32500), std::nullopt);

    // The compact form does not convert: 1234 on the dollar display is $1.2K, so callers have to
    // pass a value already in the display currency. The minus sign comes after the dollar sign
    // here, whereas format() puts it before.
    EXPECT_EQ(kIdr.formatCompact(1234), QStringLiteral("1.2K"));
    EXPECT_EQ(kUsd.formatCompact(1234), QStringLiteral("$1.2K"));
    EXPECT_EQ(kIdr.formatCompact(15000000), QStringLiteral("15M"));
    EXPECT_EQ(kUsd.formatCompact(0.25), QStringLiteral("$0.25"));
    EXPECT_EQ(kUsd.formatCompact(-1234), QStringLiteral("$-1.2K"));
    EXPECT_EQ(kIdr.formatCompact(999), QStringLiteral("999"));
    EXPECT_EQ(kIdr.formatCompact(kInf), QStringLiteral("—"));

    // Here the amount is in the currency named beside it and is converted towards the display:
    // 1234567.8 / 16250 gives $75.97, and in the other direction 12 * 16250 gives 195,000 IDR. The
    // currency name is accepted in lower case.
    EXPECT_EQ(kIdr.formatOriginal(1234567.8, QStringLiteral("idr")), QStringLiteral("1,234,568 IDR"));
    EXPECT_EQ(kUsd.formatOriginal(1234567.8, QStringLiteral("IDR")), QStringLiteral("$75.97 USD"));
    EXPECT_EQ(kUsd.formatOriginal(12.5, QStringLiteral("USD")), QStringLiteral("$12.50 USD"));
    EXPECT_EQ((AdminCurrencyDisplay{AdminCurrency::idr, quote(16250)}.formatOriginal(12, QStringLiteral("USD"))),
              QStringLiteral("195,000 IDR"));
    // With no currency the bare number is shown without a code, and with no amount there is no
    // text at all. For a currency that is neither rupiah nor dollars, only a non-empty text is
    // required.
    EXPECT_EQ(kIdr.formatOriginal(12.5, std::nullopt), QStringLiteral("12.5"));
    EXPECT_EQ(kIdr.formatOriginal(std::nullopt, QStringLiteral("USD")), std::nullopt);
    EXPECT_FALSE(kIdr.formatOriginal(12.5, QStringLiteral("eur")).value_or(QString()).isEmpty());

    EXPECT_EQ(kIdr.csvColumns(), (QStringList{"IDR", "", ""}));
    // Holding a quote is not enough to fill the rate column; the display has to be in dollars,
    // because rupiah figures were not converted with it.
    EXPECT_EQ((AdminCurrencyDisplay{AdminCurrency::idr, quote(16250)}.csvColumns()), (QStringList{"IDR", "", ""}));
    EXPECT_EQ(kUsd.csvColumns(), (QStringList{"USD", "16250.0", ""}));
    // The shortest text that reads back to the same number, in plain digits for amounts (a whole
    // number keeps ".0"), in the exponent form only far outside them.
    const struct {
        double value;
        const char* text;
    } decimals[] = {
        {16250.5, "16250.5"}, {100000, "100000.0"}, {3, "3.0"}, {0, "0.0"}, {-2500000, "-2500000.0"},
        {1234567890123.25, "1234567890123.25"}, {0.1, "0.1"}, {0.0001, "0.0001"}, {1e-5, "1e-05"},
        {1e16, "1e+16"}, {kNaN, "nan"},
    };
    // The switch to exponents lies between 0.0001 and 1e-05 at the small end, and 1e16 is already
    // past it at the large end.
    for (const auto& d : decimals) EXPECT_EQ(adminShortestDecimal(d.value), QString::fromLatin1(d.text)) << d.text;
}

TEST(AdminChartFigures, MetricHistory)
{
    // The middle point has no usable value, which separates the functions that keep such a point
    // from those that drop it.
    const QList<AdminMetricPoint> points{{utc(2025, 3, 1), 16250}, {utc(2025, 3, 2), kNaN}, {utc(2025, 3, 3), 32500}};
    // The selection holds the hovered date, then the pinned one. With neither, the latest point is
    // displayed.
    EXPECT_EQ(adminDisplayedPoint(points, {}), points[2]);
    EXPECT_EQ(adminDisplayedPoint(points, {std::nullopt, utc(2025, 3, 1)}), points[0]);
    EXPECT_EQ(adminDisplayedPoint(points, {utc(2025, 4, 1), std::nullopt}), points[2]);  // no such point: the latest
    EXPECT_EQ(adminDisplayedPoint({}, {}), std::nullopt);

    // The flag marks a money metric. Without it all three points stay, the NaN included; with it
    // the values are converted, 16250 to 1 and 32500 to 2, and the point that cannot be converted
    // is left out. Without a rate no bar remains.
    EXPECT_EQ(adminMetricBars(points, false, kUsdNoQuote).size(), 3);
    EXPECT_EQ(adminMetricBars(points, true, kUsd), (QList<AdminMetricPoint>{{utc(2025, 3, 1), 1}, {utc(2025, 3, 3), 2}}));
    EXPECT_TRUE(adminMetricBars(points, true, kUsdNoQuote).isEmpty());

    // The apostrophe before "=Sign-ups" keeps a spreadsheet from reading the name as a formula.
    // The number -1.5 gets none, so it stays readable as a value.
    EXPECT_EQ(adminMetricHistoryCsv({{utc(2025, 3, 1), 3}, {utc(2025, 3, 2), -1.5}}, QStringLiteral("=Sign-ups"), false, kIdr),
              QStringLiteral("\"date_utc\",\"value\",\"metric\"\r\n\"2025-03-01\",\"3.0\",\"'=Sign-ups\"\r\n"
                             "\"2025-03-02\",\"-1.5\",\"'=Sign-ups\"\r\n"));
    // Unlike the bars, the export keeps the row of the NaN day and leaves both value cells empty,
    // so the date is not lost. The rate is repeated on each row.
    EXPECT_EQ(adminMetricHistoryCsv(points.mid(0, 2), QStringLiteral("Revenue"), true, kUsd),
              QStringLiteral("\"date_utc\",\"value_idr_estimate\",\"value_display_estimate\",\"display_currency\","
                             "\"fx_idr_per_usd\",\"fx_as_of\",\"metric\"\r\n"
                             "\"2025-03-01\",\"16250.0\",\"1.0\",\"USD\",\"16250.0\",\"\",\"Revenue\"\r\n"
                             "\"2025-03-02\",\"\",\"\",\"USD\",\"16250.0\",\"\",\"Revenue\"\r\n"));
}

TEST(AdminChartFigures, ErrorTimelineCoversThirtyUtcDays)
{
    // Late in the day on purpose: the window counts whole UTC days and includes today, so it runs
    // from 2 March to 31 March.
    const QDateTime now = utc(2025, 3, 31, 23);
    const auto days = adminErrorTimelineDays({{"2025-03-30", 2},
                                              {"2025-03-30T10:00:00Z", 3},
                                              {"2025-02-01", 9},  // before the 30 days
                                              {"garbage", 4},
                                              {"2025-03-02", 1}},
                                             now);
    ASSERT_EQ(days.size(), 30);
    EXPECT_EQ(days.first().date, utc(2025, 3, 2));
    EXPECT_EQ(days.first().count, 1);
    EXPECT_EQ(days.last().date, utc(2025, 3, 31));
    // Index 28 is 30 March, where the plain date and the timestamp fall on the same day: 2 + 3 =
    // 5.
    EXPECT_EQ(days[28].count, 5);
    qint64 total = 0;
    for (const auto& d : days) total += d.count;
    // 5 + 1 = 6: the 9 from before the window and the 4 with an unreadable date are not counted
    // anywhere.
    EXPECT_EQ(total, 6);

    // A selected date gives that day's readout only if it is among the days; 2 January is not, so
    // the general line returns.
    EXPECT_EQ(adminErrorTimelineReadout(days, {}), QStringLiteral("All sources · last 30 days · UTC"));
    EXPECT_TRUE(adminErrorTimelineReadout(days, {std::nullopt, utc(2025, 3, 2)}).endsWith(QStringLiteral(" · 1 errors")));
    EXPECT_EQ(adminErrorTimelineReadout(days, {std::nullopt, utc(2025, 1, 2)}), QStringLiteral("All sources · last 30 days · UTC"));

    const auto quiet = adminErrorTimelineDays({}, now);
    const QString csv = adminErrorTimelineCsv(quiet);
    // One header and 30 rows, each ended by a line break: days without errors are written as 0,
    // not skipped.
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 31);
    EXPECT_TRUE(csv.startsWith(QStringLiteral("\"date_utc\",\"errors_all_sources\"\r\n\"2025-03-02\",\"0\"\r\n")));
}

TEST(AdminChartFigures, RetentionCells)
{
    struct Case {
        std::optional<qint64> percent;
        double opacity;
        const char* text;
    };
    // The opacity is the percentage held within 0 to 100, times 0.45: 20% gives 0.09, 120% stays
    // at 0.45 and -5% at 0. The text is not held to that range and shows the figure as it came.
    const Case cases[] = {{100, 0.45, "100%"}, {120, 0.45, "120%"}, {-5, 0, "-5%"}, {20, 0.09, "20%"}, {std::nullopt, 0, "—"}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(adminRetentionCellOpacity(c.percent), c.opacity);
        EXPECT_EQ(adminRetentionCellText(c.percent), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(adminRetentionCellTooltip(QStringLiteral("Mar 2025"), 2, 45), QStringLiteral("Mar 2025 · M2: 45%"));
    EXPECT_EQ(adminRetentionCellTooltip(QStringLiteral("Mar 2025"), 0, std::nullopt), QStringLiteral("Mar 2025 · M0: Unavailable"));
}

}  // namespace adminChartFiguresTest
