/*
 * Checks the stored history of daily rates: what today's quotes and fetched points may add to it,
 * and what survives being written as JSON and read back. Both ways of adding return whether
 * anything changed. The last test covers the colour places given to currencies in a list.
 */
#include "currency/CurrencyPalette.h"
#include "currency/FxHistoryData.h"
#include "platform/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fxHistoryDataTest {

using namespace pennrook::currency;

TEST(FxHistoryData, RecordsTodaysQuotes)
{
    FxHistoryData h;
    // The code after the prefix is stored in capitals, so fx:usd lands under USD. BBCA has no fx:
    // prefix and is passed over.
    const FxQuoteMap quotes{{QStringLiteral("fx:usd"), {16250, {}}}, {QStringLiteral("BBCA"), {200, {}}}};
    EXPECT_TRUE(h.record(quotes, QStringLiteral("2025-03-10")));
    EXPECT_EQ(h.rates.value(QStringLiteral("USD")).value(QStringLiteral("2025-03-10")), 16250);
    EXPECT_EQ(h.rates.size(), 1);
    // The same price on the same day changes nothing, so the result is false.
    EXPECT_FALSE(h.record(quotes, QStringLiteral("2025-03-10")));

    // A later price of the same day replaces it; unusable prices are never recorded.
    EXPECT_TRUE(h.record({{QStringLiteral("fx:USD"), {16260, QStringLiteral("stale")}}}, QStringLiteral("2025-03-10")));
    EXPECT_EQ(h.rates.value(QStringLiteral("USD")).value(QStringLiteral("2025-03-10")), 16260);
    for (const std::optional<double> bad : {std::optional<double>(), std::optional<double>(0), std::optional<double>(-1),
                                            std::optional<double>(NAN), std::optional<double>(INFINITY)}) {
        const FxQuoteMap q{{QStringLiteral("fx:EUR"), {bad, {}}}};
        EXPECT_FALSE(h.record(q, QStringLiteral("2025-03-10")));
        EXPECT_TRUE(todayRates(q).isEmpty());
    }
    // A refused price must not leave an empty entry for its currency either.
    EXPECT_FALSE(h.rates.contains(QStringLiteral("EUR")));
}

TEST(FxHistoryData, FetchedPointsNeverOverwriteAKnownDay)
{
    FxHistoryData h;
    h.rates[QStringLiteral("USD")].insert(QStringLiteral("2025-03-10"), 16250);
    // Timestamps are cut to their day. The 10th is known and keeps 16250 instead of taking 1, the
    // 9th is added, and the 0 on the 8th is dropped; one added day is enough for true.
    EXPECT_TRUE(h.addPoints(QStringLiteral("USD"), {{QStringLiteral("2025-03-10T00:00:00Z"), 1},
                                                    {QStringLiteral("2025-03-09T00:00:00Z"), 16190},
                                                    {QStringLiteral("2025-03-08"), 0}}));
    EXPECT_EQ(h.rates.value(QStringLiteral("USD")).value(QStringLiteral("2025-03-10")), 16250);
    EXPECT_EQ(h.rates.value(QStringLiteral("USD")).value(QStringLiteral("2025-03-09")), 16190);
    EXPECT_FALSE(h.rates.value(QStringLiteral("USD")).contains(QStringLiteral("2025-03-08")));
    EXPECT_FALSE(h.addPoints(QStringLiteral("JPY"), {}));

    const auto lists = h.dayLists();
    ASSERT_EQ(lists.value(QStringLiteral("USD")).size(), 2);
    // The lists run from the oldest day, although the 9th was added after the 10th.
    EXPECT_EQ(lists.value(QStringLiteral("USD")).first().date, QStringLiteral("2025-03-09"));

    h.fetchedOn.insert(QStringLiteral("USD"), QStringLiteral("2025-03-10"));
    const auto bytes = pennrook::platform::encodeJson(h);
    ASSERT_TRUE(bytes);
    // The exact text matters here: rates come before fetchedOn, and whole rates have no decimal
    // point.
    EXPECT_EQ(*bytes, QByteArray(R"({"rates":{"USD":{"2025-03-09":16190,"2025-03-10":16250}},"fetchedOn":{"USD":"2025-03-10"}})"));
    EXPECT_EQ(pennrook::platform::decodeJson<FxHistoryData>(*bytes), h);
    // Both members are required, so a history without fetchedOn isn't read at all.
    EXPECT_FALSE(pennrook::platform::decodeJson<FxHistoryData>(R"({"rates":{}})"));
}

TEST(FxHistoryData, ADayWhoseRateNoFileCanHoldIsDroppedSoTheHistoryStillSaves)
{
    // 1e400 is beyond a double, and JSON has no way to write infinity, so keeping that day would
    // make every later save fail. The 0 can be written, so reading leaves it in.
    const auto read = pennrook::platform::decodeJson<FxHistoryData>(
        R"({"rates":{"USD":{"2025-03-09":1e400,"2025-03-10":16250,"2025-03-11":0}},"fetchedOn":{}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rates.value(QStringLiteral("USD")).keys(), (QList<QString>{"2025-03-10", "2025-03-11"}));
    EXPECT_TRUE(pennrook::platform::encodeJson(*read));
}

TEST(CurrencyPalette, StablePlacesAndANeutralMain)
{
    // Places come from the pool with the main currency left out: of IDR, USD and EUR, USD gets 0
    // and EUR 1. The result follows the order of the rows, and the IDR row has no place.
    const auto slots = currencyColorSlots({QStringLiteral("EUR"), QStringLiteral("IDR"), QStringLiteral("USD")},
                                          {QStringLiteral("IDR"), QStringLiteral("USD"), QStringLiteral("EUR")},
                                          QStringLiteral("IDR"));
    EXPECT_EQ(slots, (QList<std::optional<int>>{1, std::nullopt, 0}));
    // Without a pool the places follow the rows, so a currency can change colour between lists.
    EXPECT_EQ(currencyColorSlots({QStringLiteral("EUR"), QStringLiteral("USD")}, {}, QStringLiteral("IDR")),
              (QList<std::optional<int>>{0, 1}));
    QStringList nine;
    for (int i = 0; i < 9; ++i) nine.append(QStringLiteral("C%1").arg(i));
    // The ninth currency, at index 8, wraps round to the first colour.
    EXPECT_EQ(currencyColorSlots(nine, {}, QStringLiteral("IDR")).last(), 0);
    EXPECT_TRUE(currencyColorSlots({}, nine, QStringLiteral("IDR")).isEmpty());
    EXPECT_EQ(currencyPalette().size(), kCurrencyPaletteSize);
}

}  // namespace fxHistoryDataTest
