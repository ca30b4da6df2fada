// Reading receipts: which line gives the total, the merchant, the date (real calendar days only)
// and the line items; and the capture a read receipt becomes.

#include "model/importing/ReceiptParser.h"

#include "model/calendar/Clock.h"

#include <gtest/gtest.h>

namespace receiptParserTest {

using namespace pennrook::model;
namespace RP = pennrook::model::importing;

TEST(ReceiptParser, TotalsByKeywordOrLargestAmount)
{
    // Dots group thousands, so "45.000" is 45,000. A grand total holds against a plain total that
    // follows it; between two plain totals the later one counts. When no keyword line gives a
    // usable amount, as with "Total 99", the largest remaining amount is taken and fromKeyword is
    // false. Cash lines stay out of that search: 100.000 in cash loses to 30.000 for coffee.
    const struct {
        const char* name;
        QStringList lines;
        std::optional<double> total;
        bool fromKeyword;
    } cases[] = {
        {"subtotal, tax and discount never total", {"Subtotal 50.000", "PPN 5.000", "Total Diskon 2.000", "TOTAL 55.000"},
         55'000, true},
        {"grand total beats a later total", {"Grand Total 45.000", "Total 40.000"}, 45'000, true},
        {"a later grand total wins", {"Total Bayar 45.000", "Grand Total 47.000"}, 47'000, true},
        {"the later of two plain totals", {"Total 40.000", "Total 42.000"}, 42'000, true},
        {"amount on the next line", {"TOTAL", "Rp 45.000"}, 45'000, true},
        {"small total amounts are passed over", {"Total 99", "Nasi 12.000", "Teh 8.000"}, 12'000, false},
        {"dates are no amounts", {"Total 2024-01-05", "Kopi 30.000"}, 30'000, false},
        {"largest of the lines without noise", {"Kopi 30.000", "Cash 100.000", "Roti 25.000"}, 30'000, false},
        {"nothing to read", {}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RP::ReceiptSummary s = RP::parseReceipt(c.lines);
        EXPECT_EQ(s.total, c.total);
        EXPECT_EQ(s.totalFromKeyword, c.fromKeyword);
    }
}

TEST(ReceiptParser, ItemsComeBeforeTheTotalLine)
{
    // Only two lines become items. "Nasi Goreng 2 x 25.000 50.000" keeps its last amount and loses
    // the quantity from its name; "A1" is not accepted as a name, "Karpet Besar" costs more than
    // the whole total of 58.000, and "Kerupuk" comes after the total line. The total itself stands
    // on the line below its keyword.
    const RP::ReceiptSummary s = RP::parseReceipt({"  TOKO MAJU JAYA\t", "Jl. Sudirman 12", "Nasi Goreng 2 x 25.000 50.000", "A1 12.000",
                                     "Es Teh Manis 8.000", "Karpet Besar 900.000", "TOTAL", "Rp 58.000", "Kerupuk 5.000"});
    EXPECT_EQ(s.merchant, u"Toko Maju Jaya");
    EXPECT_EQ(s.total, 58'000);
    const QList<capture::ReceiptItem> items{{"Nasi Goreng", 50'000}, {"Es Teh Manis", 8'000}};
    EXPECT_EQ(s.items, items);

    // Without a total line, a single item of the total's amount was the total.
    EXPECT_TRUE(RP::parseReceipt({"Kopi 1-2 30.000", "Rp 30.000"}).items.isEmpty());
    // With a keyword total the item may equal the total and stays. The "1-2" is part of the name,
    // neither a quantity nor a date.
    EXPECT_EQ(RP::parseReceipt({"Kopi 1-2 30.000", "Total 30.000"}).items, (QList<capture::ReceiptItem>{{"Kopi 1-2", 30'000}}));
    // The invisible direction controls must go before amounts are matched: one sits inside the
    // number, and "3", control, "0.000" has to read as 30.000.
    EXPECT_EQ(RP::parseReceipt({"Kopi\u202E Susu 30.000", "Total 3\u20660.000"}).items,
              (QList<capture::ReceiptItem>{{"Kopi Susu", 30'000}}));
}

TEST(ReceiptParser, MerchantFromTheFirstSixLines)
{
    // Address and tax number lines are passed over, and so is "Toko 123". In the fourth case the
    // name stands on line seven, just past the search, so there is no merchant. A line of nothing
    // but direction controls counts as empty, and the next line gives the name.
    const struct {
        QStringList lines;
        std::optional<QString> merchant;
    } cases[] = {
        {{"ABC", "Kopi 30.000"}, "ABC"},
        {{"Jl. Sudirman 12", "NPWP 01", "Warung Sate"}, "Warung Sate"},
        {{"Toko 123", "Indomaret Point"}, "Indomaret Point"},
        {{"1", "2", "3", "4", "5", "6", "Warung Sate"}, std::nullopt},
        // Direction controls would turn the amount shown after the name around.
        {{"\u202EWarung\u2067 Sate\u2069", "Kopi 30.000"}, "Warung Sate"},
        {{"\u200E\u202A\u202C", "Kopi\u202E Susu"}, "Kopi Susu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(u'|').toStdString());
        EXPECT_EQ(RP::parseReceipt(c.lines).merchant, c.merchant);
    }
}

TEST(ReceiptParser, DatesAreRealCalendarDays)
{
    // Slashed dates are read day first, so 05/03/2024 is 5 March. 12/25/24 cannot be, as there is
    // no month 25, and falls back to month first. 29 February passes for 2024 but not for 2023.
    const struct {
        const char* line;
        std::optional<QString> date;
    } cases[] = {
        {"05/03/2024 10:21", "2024-03-05"},
        {"12/25/24", "2024-12-25"},
        {"Tgl 2024-3-7", "2024-03-07"},
        {"7 Agustus 2024", "2024-08-07"},
        {"31 Des 2024", "2024-12-31"},
        {"31/02/2024", std::nullopt},
        {"29-02-23", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"31 Feb 2024", std::nullopt},
        {"29.02.24", "2024-02-29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RP::parseReceipt({QString::fromUtf8(c.line)}).date, c.date);
    }
    // The first line with a real day decides.
    EXPECT_EQ(RP::parseReceipt({"30/02/2024", "Kasir 3", "01/03/2024", "02/03/2024"}).date, u"2024-03-01");
}

TEST(ReceiptParser, CaptureTakesNoCurrencyAndGuessesFromTheDescription)
{
    // The guess should come from this list; "Warung Sate" below gets its first entry.
    const QList<QString> categories{QStringLiteral("foods_groceries"), QStringLiteral("transportation")};
    // A fixed day keeps the fallback date below independent of when the test runs.
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2026, 3, 5));
    // The full text goes along with the summary, so makeCapture() does see "US$" and "USD" and
    // must still leave the currency unset. The variable shares its name with the namespace; a name
    // before :: is looked up only among namespaces, types and templates, so
    // capture::CapturedTransaction still resolves.
    const auto capture = [&](const QStringList& lines) {
        return RP::makeCapture(RP::parseReceipt(lines), lines.join(u'\n'), categories, capture::CaptureSource::receipt, clock);
    };

    // A rupiah receipt naming another currency stays in the base currency.
    const capture::CapturedTransaction rupiah =
        capture({"Toko Buku Jaya", "Novel 85.000", "TOTAL 85.000", "Harga setara US$ 5.40", "Terima kasih"});
    EXPECT_EQ(rupiah.amount, 85'000);
    EXPECT_EQ(rupiah.currency, std::nullopt);
    EXPECT_EQ(capture({"Coffee Corner", "USD 12.50", "TOTAL 125.000"}).currency, std::nullopt);

    // The category comes from the description alone, never from the items.
    const capture::CapturedTransaction shop = capture({"Toko Buku Jaya", "Kopi Susu 25.000", "TOTAL 25.000"});
    EXPECT_EQ(shop.description, u"Toko Buku Jaya");
    // "Kopi Susu" is on the receipt as an item, but the shop's name alone suggests no category.
    EXPECT_EQ(shop.category, std::nullopt);
    EXPECT_FALSE(shop.categoryGuessed);
    EXPECT_EQ(shop.items.value_or(QList<capture::ReceiptItem>{}).size(), 1);
    const capture::CapturedTransaction warung = capture({"Warung Sate", "Es Teh 8.000", "TOTAL 8.000"});
    EXPECT_EQ(warung.category, u"foods_groceries");
    EXPECT_TRUE(warung.categoryGuessed);

    // Without merchant, date or items: an empty description, today and no item list.
    const capture::CapturedTransaction bare = capture({"Rp 30.000"});
    EXPECT_EQ(bare.source, capture::CaptureSource::receipt);
    EXPECT_EQ(bare.kind, SpendingType::expense);
    EXPECT_EQ(bare.description, QString());
    EXPECT_EQ(bare.date, u"2026-03-05");
    // No items means no list at all, not an empty one.
    EXPECT_EQ(bare.items, std::nullopt);
    EXPECT_EQ(bare.category, std::nullopt);
}

}  // namespace receiptParserTest
