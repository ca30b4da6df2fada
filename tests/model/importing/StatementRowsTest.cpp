// Statement rows: amounts and their signs, descriptions, noise, records over several lines and the
// card a row belongs to.

#include "model/importing/StatementParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace statementRowsTest {

using namespace pennrook::model;
namespace SP = pennrook::model::importing;

TEST(StatementRows, AmountTexts)
{
    // With both separators present the last one marks the decimals: 1.234,56 reads as 1234.56.
    // With one separator the digits after it decide: 45.000 has three and is grouping, 12,5 has
    // one and is a decimal. Four digits fit neither reading, so 12.3456 gives NaN.
    const struct {
        const char* text;
        double value;  // NaN: not an amount
    } cases[] = {
        {"1,234.56", 1234.56}, {"1.234,56", 1234.56},   {"45.000", 45'000},   {"45,000", 45'000},
        {"12,5", 12.5},        {"1.234.567,89", 1234567.89}, {" 7\t", 7},   {"1.234.56", NAN},
        {"12.3456", NAN},      {"1,234,5678", NAN},     {"", NAN},            {"1.234,567", NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double value = SP::parseStatementAmount(QString::fromUtf8(c.text));
        // NaN is unequal even to itself, so a refused text has to be tested with isnan and not by
        // comparison.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(StatementRows, OneLineRows)
{
    // Money spent is positive and money paid back negative, whether the sign comes as CR, a minus
    // on either side or a full pair of brackets. Where several amounts end the row, the last one
    // counts: USD 12.50 15,500 193.750 gives 193,750, and the columns before it stay out of the
    // description.
    const struct {
        const char* text;
        const char* description;  // empty: no row
        double amount;
    } cases[] = {
        {"05/01 GRAB FOOD JAKARTA 45.000", "GRAB FOOD JAKARTA", 45'000},
        {"05/01 GRAB FOOD JAKARTA 45.000 CR", "GRAB FOOD JAKARTA", -45'000},
        {"05/01 PAYMENT THANK YOU (1.500.000)", "PAYMENT THANK YOU", -1'500'000},
        {"05/01 PAYMENT THANK YOU (1.500.000", "", 0},
        {"05/01 PAYMENT THANK YOU 1.500.000)", "", 0},
        {"05/01 PAYMENT THANK YOU (1.500.000-", "", 0},
        {"05/01 PAYMENT THANK YOU -1.500.000", "PAYMENT THANK YOU", -1'500'000},
        {"05/01 PAYMENT THANK YOU 1.500.000-", "PAYMENT THANK YOU", -1'500'000},
        {"05/01 PAYMENT THANK YOU CR 1.500.000", "PAYMENT THANK YOU", -1'500'000},
        {"05/01 REFUND \u22121.500.000", "REFUND", -1'500'000},
        {"05/01 PURCHASE +1.500.000", "PURCHASE", 1'500'000},
        {"05/01 PURCHASE 1.500.000 DB", "PURCHASE", 1'500'000},
        {"05/01 TOKO ABC Rp 45.000", "TOKO ABC", 45'000},
        {"05/01 TOKO ABC IDR 0.00 45.000", "TOKO ABC", 45'000},
        {"05/01 AMAZON USD 12.50 15,500 193.750", "AMAZON", 193'750},
        {"05/01 06/01 GRAB   FOOD 45.000", "GRAB FOOD", 45'000},
        {"05/01 SALDO AWAL 1.000.000", "", 0},
        {"05/01 TOTAL TAGIHAN 2.000.000", "", 0},
        {"05/01 12345 45.000", "", 0},
        {"05/01 GRAB 0,00", "", 0},
        {"05/01 GRAB 2.000.000.000.000", "", 0},
        {"5/1 A 9", "", 0},  // shorter than eight characters
        {"31/02 GRAB 45.000", "", 0},
        {"GRAB FOOD 45.000", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The row text has just day and month, day first, so the year is passed in: 05/01 becomes
        // 2024-01-05.
        const auto row = SP::parseRow(QString::fromUtf8(c.text), 2024);
        if (!*c.description) {
            EXPECT_FALSE(row.has_value());
            continue;
        }
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->date, u"2024-01-05");
        EXPECT_EQ(row->description, QString::fromUtf8(c.description));
        EXPECT_EQ(row->amount, c.amount);
    }
}

TEST(StatementRows, NoiseLines)
{
    for (const char* text : {"", "Halaman 2 dari 5", "Tanggal Transaksi Keterangan Jumlah", "SALDO AWAL 1.000.000",
                             "Minimum Payment 50.000", "www.bank.example"})
        EXPECT_TRUE(SP::isNoiseLine(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(SP::isNoiseLine(QStringLiteral("05/01 GRAB 45.000")));
}

TEST(StatementRows, StatementWithRolloverRecordsAndCards)
{
    // The period ends in January 2024, so the December row falls in 2023. A masked card number
    // holds for the rows after it until the next one. HOTEL has too many lines before its amount
    // and ANOTHER SHOP meets a blank line, so neither becomes a row.
    const QStringList lines{
        "Periode 15/12/2023 - 14/01/2024",
        "XXXX XXXX XXXX 1234",
        "28 DES GRAB*FOOD",
        "JAKARTA 45.000",
        "02 JAN PAYMENT THANK YOU (1.500.000)",
        "Halaman 1 dari 2",
        "JAKARTA 10.000",
        "****5678",
        "05/01 TOKO ABC Rp 45.000",
        "06/01 HOTEL",
        "a",
        "b",
        "c",
        "99.000",
        "4111-XXXX-XXXX-9012",
        "07/01 ANOTHER SHOP",
        "",
        "1.000",
    };
    const int year = SP::inferYear(lines);
    ASSERT_EQ(year, 2024);
    const QList<SP::ParsedStatementRow> rows = SP::parseRows(lines, year);
    // The fourth field keeps the record's lines joined by a space, date and amount included, while
    // the description leaves both out.
    const QList<SP::ParsedStatementRow> expected{
        {"2023-12-28", "GRAB*FOOD JAKARTA", 45'000, "28 DES GRAB*FOOD JAKARTA 45.000", "1234"},
        {"2024-01-02", "PAYMENT THANK YOU", -1'500'000, "02 JAN PAYMENT THANK YOU (1.500.000)", "1234"},
        {"2024-01-05", "TOKO ABC", 45'000, "05/01 TOKO ABC Rp 45.000", "5678"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(SP::parseRows({}, 2024).isEmpty());
}

}  // namespace statementRowsTest
