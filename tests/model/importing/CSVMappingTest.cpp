// Mapping CSV columns and converting rows into spending entries: suggested columns, amount and date
// cells, directions and transfers, rates, notes, identifiers and duplicates, and the merge.

#include "model/importing/CSVMapping.h"

#include "currency/FxRates.h"
#include "model/document/AppData.h"

#include <gtest/gtest.h>

namespace csvMappingTest {

using namespace pennrook::model;
using pennrook::currency::FxDay;
using pennrook::currency::FxRates;

namespace {

// Rows hold data only, without the header line. The failures checked below count the header as CSV
// row 1, so the first row given here is reported as "CSV row 2".
importing::CSVTable table(QStringList headers, QList<QStringList> rows)
{
    importing::CSVTable t;
    t.headers = std::move(headers);
    t.rows = std::move(rows);
    return t;
}

// Columns maps a field key to a zero-based column index. The file's currency and the main currency
// start out the same, so a test that needs them to differ changes one of them afterwards.
importing::CSVOptions options(QMap<QString, int> columns, QString main = QStringLiteral("IDR"))
{
    importing::CSVOptions o;
    o.columns = std::move(columns);
    o.dateOrder = QStringLiteral("ymd");
    o.decimal = QStringLiteral(".");
    o.currency = main;
    // Rupiah convert at 1. Any other main currency gets 0, so its rows need a day rate passed to
    // preview or a rate the test sets itself.
    o.rate = main == u"IDR" ? 1 : 0;
    o.main = main;
    return o;
}

const QMap<QString, int> kDateAmountType{{"date", 0}, {"amount", 1}, {"type", 2}};

// One known day, 15,000 rupiah to the dollar. Rows dated 2024-03-05 still convert with it, and so
// does one dated 2024-01-05, before that day, so tests need no rate for the exact date.
FxRates usdRates()
{
    FxRates rates;
    rates.days.insert(QStringLiteral("USD"), {FxDay{QStringLiteral("2024-03-01"), 15'000}});
    return rates;
}

}  // namespace

// The order of the aliases decides, not the order of the columns: "Date" in column 1 beats
// "Transaction Date" in column 0, which is taken when no better header exists. "Amount (IDR)"
// stays unmapped, so an alias followed by more text is no match.
TEST(CSVMapping, SuggestedColumnsFollowTheAliasesInOrder)
{
    const struct {
        QStringList headers;
        // The whole map is compared, so a field guessed without a matching header fails the case
        // just as a missing one does.
        QMap<QString, int> columns;
    } cases[] = {
        {{"Date", "Amount", "Category", "Note"}, {{"date", 0}, {"amount", 1}, {"category", 2}, {"description", 3}}},
        {{"Transaction Date", "Date"}, {{"date", 1}}},
        {{"Transaction Date", "Amount (IDR)"}, {{"date", 0}}},
        {{"Money Out", "Mata Uang", "Income/Expense", "Money In"}, {{"outflow", 0}, {"currency", 1}, {"type", 2}, {"inflow", 3}}},
        {{"Tanggal", "Jumlah", "Kategori", "Catatan", "Amount"}, {{"date", 0}, {"amount", 4}, {"category", 2}, {"description", 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers.join(u'|').toStdString());
        EXPECT_EQ(importing::suggestedOptions(table(c.headers, {}), QStringLiteral("idr")).columns, c.columns);
    }
    // Neither header matches an alias and there are no rows, which leaves the defaults. The
    // lower-case code must come back in capitals.
    const auto idr = importing::suggestedOptions(table({"a", "b"}, {}), QStringLiteral("idr"));
    EXPECT_EQ(idr.currency, u"IDR");
    EXPECT_EQ(idr.main, u"IDR");
    EXPECT_EQ(idr.rate, 1.0);
    EXPECT_EQ(idr.dateOrder, u"ymd");
    EXPECT_EQ(idr.decimal, u".");
    // A main currency other than rupiah has no rate that could be assumed, so the suggestion is 0
    // rather than 1.
    EXPECT_EQ(importing::suggestedOptions(table({"a", "b"}, {}), QStringLiteral("usd")).rate, 0.0);
}

// One telling cell can settle the format for the file: "13/04/2025" has no month 13, so
// "03/04/2025" beside it is read day first too. Where no cell settles it, slashed dates fall back
// to day first. A separator followed by exactly three digits counts as grouping, so "125.000"
// points to a decimal comma while "1,000" points to a decimal point.
TEST(CSVMapping, TheSuggestedFormatsAreTheOnesTheFilesCellsUse)
{
    const struct {
        const char* name;
        QList<QStringList> rows;  // date, amount
        const char* dateOrder;
        const char* decimal;
    } cases[] = {
        {"year first, plain amounts", {{"2025-03-04", "125000"}, {"2025-03-05", "-4500"}}, "ymd", "."},
        {"day first only reads one way", {{"13/04/2025", "125.000"}, {"03/04/2025", "90.500"}}, "dmy", ","},
        {"month first only reads one way", {{"04/13/2025", "1,250.50"}, {"04/03/2025", "12.5"}}, "mdy", "."},
        {"either way round, day first", {{"03/04/2025", "1.234,56"}}, "dmy", ","},
        {"grouping in threes after a comma", {{"2025-03-04", "1,000"}, {"2025-03-05", "25,000"}}, "ymd", "."},
        {"a comma decimal that is no grouping", {{"2025-03-04", "12,5"}}, "ymd", ","},
        {"mostly one style beats a few of the other", {{"2025-03-04", "12.50"}, {"2025-03-04", "7.25"}, {"2025-03-04", "3,5"}}, "ymd", "."},
        {"nothing to go by", {}, "ymd", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto suggested = importing::suggestedOptions(table({"Date", "Amount"}, c.rows), QStringLiteral("IDR"));
        EXPECT_EQ(suggested.dateOrder, QString::fromLatin1(c.dateOrder));
        EXPECT_EQ(suggested.decimal, QString::fromLatin1(c.decimal));
        // What is suggested reads every row of a file of one style.
        if (!c.rows.isEmpty() && !std::string_view(c.name).starts_with("mostly")) {
            // The mixed file is left out because its "3,5" cannot be read with a decimal point,
            // and one unreadable row fails the whole preview.
            EXPECT_TRUE(importing::preview(table({"Date", "Amount"}, c.rows), suggested, {}, {}).has_value());
        }
    }
}

TEST(CSVMapping, EachFormatChoiceShowsWhatItMakesOfACellWhereTheChoicesDisagree)
{
    // The first row reads alike under each choice and must be passed over. The second and third
    // rows both hold cells that read differently, so getting the second one back shows that the
    // search stops at the first difference.
    const auto t = table({"Date", "Amount"}, {{"2025-03-01", "500"}, {"03/04/2025", "125.000"}, {"13/04/2025", "1.5"}});
    const QMap<QString, int> columns{{"date", 0}, {"amount", 1}};
    // The first cell whose readings differ: "03/04/2025" (a year-first date reads alike every way).
    const auto ymd = importing::dateSample(t, columns, QStringLiteral("ymd"));
    const auto dmy = importing::dateSample(t, columns, QStringLiteral("dmy"));
    const auto mdy = importing::dateSample(t, columns, QStringLiteral("mdy"));
    ASSERT_TRUE(ymd && dmy && mdy);
    EXPECT_EQ(dmy->cell, u"03/04/2025");
    // The sample exists although its day is empty: year first cannot read this cell, and that is
    // itself what the choice has to show.
    EXPECT_EQ(ymd->day, std::nullopt);
    EXPECT_EQ(dmy->day, u"2025-04-03");
    EXPECT_EQ(mdy->day, u"2025-03-04");
    const auto point = importing::amountSample(t, columns, QStringLiteral("."));
    const auto comma = importing::amountSample(t, columns, QStringLiteral(","));
    ASSERT_TRUE(point && comma);
    EXPECT_EQ(point->cell, u"125.000");
    // With a decimal point the three zeros are a fraction, giving 125. With a decimal comma the
    // same point groups thousands, giving 125,000.
    EXPECT_EQ(point->amount, 125.0);
    EXPECT_EQ(comma->amount, 125000.0);
    // Nothing mapped, nothing filled: no sample.
    EXPECT_EQ(importing::dateSample(t, {}, QStringLiteral("ymd")), std::nullopt);
    // Here the amount column is mapped but its one cell is blank, which gives no sample either.
    EXPECT_EQ(importing::amountSample(table({"Date", "Amount"}, {{"2025-03-01", ""}}), columns, QStringLiteral(".")), std::nullopt);
}

// Groups after the first must have exactly three digits and the first at most three, so "1,23" and
// "1234,567.5" fail instead of being read loosely. Parentheses mean a negative amount, and
// ordinary, no-break and narrow spaces may group digits. The limit of 1e15 is inclusive: one more
// is out of range.
TEST(CSVMapping, AmountCellsInEitherStyle)
{
    const QString invalid = QStringLiteral("invalid amount; check the decimal separator");
    const struct {
        const char* cell;
        // The ";" case is neither style, yet a cell of digits and spaces still reads with it.
        const char* decimal;
        std::optional<double> value;
        // Set when no value is expected. The exact text matters, since a badly written amount and
        // one out of range are told apart by the message alone.
        QString failure;
    } cases[] = {
        {"1,234.56", ".", 1234.56, {}},
        {"1,23", ".", {}, invalid},
        {"1.234,56", ",", 1234.56, {}},
        {"50.000", ",", 50'000, {}},
        {"1.5", ",", {}, invalid},
        {"1\u00a0234,56", ",", 1234.56, {}},
        {" 12 345\u202f678 ", ";", 12'345'678, {}},
        {"(25,000)", ".", -25'000, {}},
        {"-25,000", ".", -25'000, {}},
        {"+7", ".", 7, {}},
        {"0.1234567", ".", {}, invalid},
        {"1234,567.5", ".", {}, invalid},
        {"Rp 45.000", ",", {}, invalid},
        {"", ".", {}, invalid},
        {"1e5", ".", {}, invalid},
        {"1,000,000,000,000,001", ".", {}, QStringLiteral("amount is out of range")},
        {"1,000,000,000,000,000", ".", 1e15, {}},
        {"\u0661\u0662", ".", {}, QStringLiteral("amount is out of range")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const auto read = importing::parseAmount(QString::fromUtf8(c.cell), QString::fromUtf8(c.decimal));
        if (c.value) {
            ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
            // Compared within a few units of rounding, because values such as 1234.56 have no
            // exact binary form.
            EXPECT_DOUBLE_EQ(*read, *c.value);
        } else {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error().message, c.failure);
        }
    }
}

// A cell that starts with the year reads the same under each order tried here, and a time after
// the date is dropped. The order matters for cells with the year last, where an unknown order such
// as "other" acts as day first.
TEST(CSVMapping, DateCellsByOrderAndCalendar)
{
    // This message is for a cell whose form the chosen order cannot read, such as "05/03/2024"
    // with year first.
    const QString order = QStringLiteral("invalid date; choose DD/MM/YYYY or MM/DD/YYYY, or use YYYY-MM-DD");
    // This one is for a cell that has a readable form but names no accepted day: 30 February, a
    // month 13, or the years 1899 and 2201. Month first with "13/25/2024" is refused, not quietly
    // turned round.
    const QString calendar = QStringLiteral("invalid calendar date");
    const struct {
        const char* cell;
        const char* dateOrder;
        QString result;  // a date, or the failure
    } cases[] = {
        {"2024-03-05", "mdy", "2024-03-05"},
        {"2024/3/5", "ymd", "2024-03-05"},
        {"2024-02-29T10:00:00+07:00", "dmy", "2024-02-29"},
        {"2024-02-29 10:00:00.5Z", "mdy", "2024-02-29"},
        {"05/03/2024", "dmy", "2024-03-05"},
        {"05/03/2024", "other", "2024-03-05"},
        {"05/03/2024", "mdy", "2024-05-03"},
        {"05/03/2024", "ymd", order},
        {"5.3.2024 08:15", "dmy", "2024-03-05"},
        {"2024-02-30", "ymd", calendar},
        {"2023-02-29", "ymd", calendar},
        {"31/04/2024", "dmy", calendar},
        {"13/25/2024", "mdy", calendar},
        {"1899-12-31", "ymd", calendar},
        {"2201-01-01", "ymd", calendar},
        {"5 March 2024", "dmy", order},
        {"\u0662\u0660\u0662\u0664-01-05", "ymd", QStringLiteral("invalid date")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const auto read = importing::parseDate(QString::fromUtf8(c.cell), QString::fromUtf8(c.dateOrder));
        // Dates and failure texts share one expected string. No failure text looks like a date, so
        // a case cannot pass through the wrong outcome.
        EXPECT_EQ(read.has_value() ? *read : read.error().message, c.result);
    }
}

TEST(CSVMapping, EntryIdIsFnv1aOverLengthPrefixedParts)
{
    // With no parts nothing is hashed, so the result is the 64-bit FNV-1a starting value.
    EXPECT_EQ(importing::entryId({}), u"cbf29ce484222325");
    // The digest is written out because entry ids are built from it: if the hashing changed, rows
    // imported earlier would get new ids and no longer be found as duplicates.
    EXPECT_EQ(importing::entryId({"a", "", "x y"}), u"59a164e6b0f622e5");
    // The length prefix keeps parts from running into each other.
    EXPECT_NE(importing::entryId({"a|1:b"}), importing::entryId({"a", "b"}));
}

// Without a type the sign decides: a minus or parentheses make an expense, a plain number an
// income. With a type the word decides, in either language and any case tried here, and the amount
// is stored without its sign. Transfers are counted and left out, so nine rows give six entries.
TEST(CSVMapping, DirectionsAmountsAndTransfers)
{
    const auto t = table({"Date", "Amount", "Type", "Payee"}, {
                                                                  {"2024-01-05", "-25,000", "", ""},
                                                                  {"2024-01-05", "25,000", "", ""},
                                                                  {"2024-01-05", "(25,000)", "", ""},
                                                                  {"2024-01-05", "-25", "Expense", ""},
                                                                  {"2024-01-05", "25", "EXPENSE", ""},
                                                                  {"2024-01-05", "25", "Pemasukan", ""},
                                                                  {"2024-01-05", "x", "Transfer out", ""},
                                                                  {"2024-01-05", "x", "Transaksi Antar Akun", ""},
                                                                  {"2024-01-05", "9", "", "TRANSFER : savings"},
                                                              });
    // The payee column has to be mapped for the last row, whose type is blank and which is known
    // as a transfer by its payee alone.
    auto o = options({{"date", 0}, {"amount", 1}, {"type", 2}, {"payee", 3}});
    const auto p = importing::preview(t, o, {}, {});
    ASSERT_TRUE(p.has_value()) << p.error().message.toStdString();
    EXPECT_EQ(p->transfers, 3);
    EXPECT_EQ(p->duplicates, 0);
    const std::pair<SpendingType, double> expected[] = {
        {SpendingType::expense, 25'000}, {SpendingType::income, 25'000}, {SpendingType::expense, 25'000},
        {SpendingType::expense, 25},     {SpendingType::expense, 25},    {SpendingType::income, 25},
    };
    ASSERT_EQ(p->entries.size(), std::size(expected));
    for (qsizetype i = 0; i < p->entries.size(); ++i) {
        EXPECT_EQ(p->entries[i].type, expected[i].first) << i;
        EXPECT_EQ(p->entries[i].amount, expected[i].second) << i;
        // No category column is mapped, so each entry falls back to "other".
        EXPECT_EQ(p->entries[i].category, u"other");
        // Rupiah rows in a rupiah file need no conversion and so carry no foreign currency.
        EXPECT_FALSE(p->entries[i].foreignCurrency.has_value());
    }
}

TEST(CSVMapping, OutflowAndInflowColumns)
{
    // Amount is mapped as well, on purpose: its cell holds "bad", which would fail the row if it
    // were read.
    const auto columns = QMap<QString, int>{{"date", 0}, {"outflow", 1}, {"inflow", 2}, {"amount", 3}};
    const struct {
        const char* outflow;
        const char* inflow;
        // Empty when the row must fail. Otherwise the direction comes from the column that holds
        // the money, and a 0 in the other column counts as unused.
        std::optional<SpendingType> type;
        // Two blank cells are reported as an amount that is not above zero, while a blank cell in
        // a single Amount column is an invalid amount, as the next test shows.
        QString failure;
    } cases[] = {
        {"10", "", SpendingType::expense, {}},
        {"0", "10", SpendingType::income, {}},
        {"10", "5", {}, QStringLiteral("CSV row 2: use one non-negative Outflow or Inflow per row")},
        {"-10", "", {}, QStringLiteral("CSV row 2: use one non-negative Outflow or Inflow per row")},
        {"", "", {}, QStringLiteral("CSV row 2: amount must be greater than zero")},
        {"1,5", "", {}, QStringLiteral("CSV row 2: invalid amount; check the decimal separator")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.outflow) + "/" + c.inflow);
        // The amount column is not read once outflow or inflow is mapped.
        const auto p = importing::preview(table({"D", "O", "I", "A"}, {{"2024-01-05", c.outflow, c.inflow, "bad"}}),
                                          options(columns), {}, {});
        if (c.type) {
            ASSERT_TRUE(p.has_value()) << p.error().message.toStdString();
            ASSERT_EQ(p->entries.size(), 1);
            EXPECT_EQ(p->entries[0].type, *c.type);
            EXPECT_EQ(p->entries[0].amount, 10);
        } else {
            ASSERT_FALSE(p.has_value());
            EXPECT_EQ(p.error().message, c.failure);
        }
    }
}

TEST(CSVMapping, FirstFailingRowEndsThePreview)
{
    // An empty failure marks the row that must pass.
    const struct {
        QStringList row;  // date, amount, type, currency
        QString failure;
    } cases[] = {
        {{"2024-01-05", "", "", ""}, QStringLiteral("CSV row 3: invalid amount; check the decimal separator")},
        {{"2024-01-05", "5", "Refund", ""},
         QStringLiteral("CSV row 3: unknown transaction type; use Income, Expense or Transfer")},
        {{"2024-01-05", "0", "expense", ""}, QStringLiteral("CSV row 3: amount must be greater than zero")},
        {{"2024-02-30", "5", "", ""}, QStringLiteral("CSV row 3: invalid calendar date")},
        {{"2024-01-05", "5", "", "US$"}, QStringLiteral("CSV row 3: currency US$ is not a three-letter code")},
        {{"2024-01-05", "5", "", "eur"},
         QStringLiteral("CSV row 3: no exchange rate for EUR: add your own rate in Settings › Currency")},
        {{"2024-01-05", "1,000,000,000,000", "", "USD"}, QStringLiteral("CSV row 3: converted amount is out of range")},
        // Transfers are recognised before anything else is read.
        {{"bad", "bad", "transfer", "bad"}, {}},
    };
    const QMap<QString, int> columns{{"date", 0}, {"amount", 1}, {"type", 2}, {"currency", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.join(u'|').toStdString());
        // A good row comes first, so the failing one is CSV row 3. This also shows that one bad
        // row yields an error and not the entries read before it.
        const auto t = table({"D", "A", "T", "C"}, {{"2024-01-04", "1", "", ""}, c.row});
        // The dollar row is dated before the known rate but still uses it: 1,000,000,000,000 at
        // 15,000 is 1.5e16, so the cell itself is readable and the converted amount is what goes
        // out of range.
        const auto p = importing::preview(t, options(columns), {}, usdRates());
        if (c.failure.isEmpty())
            EXPECT_TRUE(p.has_value());
        else
            EXPECT_EQ(p.has_value() ? QString() : p.error().message, c.failure);
    }

    // The table has no rows, so this failure comes from the mapping alone: Amount is mapped but
    // Date is not.
    const auto unmapped = importing::preview(table({"D", "A"}, {}), options({{"amount", 1}}), {}, {});
    EXPECT_EQ(unmapped.error().message, QStringLiteral("Map Date and Amount (or Outflow / Inflow) first."));
    // Date with Inflow is a sufficient mapping, which lets the check go on to the currency. " rp "
    // has two letters even without its spaces.
    auto badCurrency = options({{"date", 0}, {"inflow", 1}});
    badCurrency.currency = QStringLiteral(" rp ");
    EXPECT_EQ(importing::preview(table({"D", "A"}, {}), badCurrency, {}, {}).error().message,
              QStringLiteral("Enter a three-letter currency code."));
}

TEST(CSVMapping, RatesOfTheDayBeforeTheTypedRate)
{
    const QMap<QString, int> columns{{"date", 0}, {"amount", 1}, {"currency", 2}};
    auto o = options(columns, QStringLiteral("USD"));
    o.rate = 20'000;
    // The blank currency cell takes the file's currency, USD. The known rate wins over the typed
    // one: 2 × 15,000 = 30,000, where the typed 20,000 would have given 40,000.
    const auto known = importing::preview(table({"D", "A", "C"}, {{"2024-03-05", "-2", ""}}), o, {}, usdRates());
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->entries[0].amount, 30'000);
    EXPECT_EQ(known->entries[0].foreignCurrency, u"USD");
    // The foreign amount is stored without its sign, like the converted one, since the entry's
    // type already says which way the money went.
    EXPECT_EQ(known->entries[0].foreignAmount, 2.0);

    // Without any known rate, the typed rate serves the file's own currency only.
    o.currency = QStringLiteral("eur");
    // No day rate exists for EUR, so the typed rate applies: 2 × 20,000 = 40,000. The lower-case
    // code is accepted.
    const auto typed = importing::preview(table({"D", "A", "C"}, {{"2024-03-05", "-2", ""}}), o, {}, usdRates());
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->entries[0].amount, 40'000);
    // The row names GBP while the typed rate belongs to EUR, and the rates hold dollars only, so
    // the preview fails.
    const auto other = importing::preview(table({"D", "A", "C"}, {{"2024-03-05", "-2", "GBP"}}), o, {}, usdRates());
    EXPECT_FALSE(other.has_value());

    // Rupiah rows keep rupiah as their foreign amount when the display currency is another.
    const auto rupiah = importing::preview(table({"D", "A", "C"}, {{"2024-03-05", "-2", "idr"}}), o, {}, usdRates());
    ASSERT_TRUE(rupiah.has_value());
    EXPECT_EQ(rupiah->entries[0].amount, 2);
    EXPECT_EQ(rupiah->entries[0].foreignCurrency, u"IDR");
}

TEST(CSVMapping, NoteGathersPayeeDescriptionLooseColumnsAccountAndCurrency)
{
    // "Reference" and "Empty" are the loose columns. The first goes into the note under its
    // header, the second is left out because its cell is blank.
    const auto t = table({"Date", "Amount", "Payee", "Note", "Reference", "Account", "Currency", "Sub", "Empty"},
                         {{"2024-03-05", "-12.5", "Cafe", " Lunch ", "123", "BCA", "USD", "Coffee", " "},
                          {"2024-03-05", "7", "", "", "", "", "", "Salary bits", ""}});
    auto o = options({{"date", 0}, {"amount", 1}, {"payee", 2}, {"description", 3}, {"account", 5}, {"currency", 6},
                      {"subcategory", 7}},
                     QStringLiteral("EUR"));
    // The second row has no currency of its own and so is in EUR, for which no day rate exists.
    // Without this typed rate it would fail the preview.
    o.rate = 1;
    const auto p = importing::preview(t, o, {}, usdRates());
    ASSERT_TRUE(p.has_value()) << p.error().message.toStdString();
    ASSERT_EQ(p->entries.size(), 2);
    // The parts keep this order whatever the order of the columns, each trimmed. Currency and
    // amount close the note because USD is not the main currency, EUR.
    EXPECT_EQ(p->entries[0].description, QString::fromUtf8("Cafe · Lunch · Reference: 123 · [BCA] · USD 12.5"));
    EXPECT_EQ(p->entries[0].subcategory, u"Coffee");
    // An income's subcategory is dropped, and its mapped column stays out of the note.
    EXPECT_EQ(p->entries[1].type, SpendingType::income);
    EXPECT_FALSE(p->entries[1].subcategory.has_value());
    // The row is in the main currency and its other cells are blank, so there is no note at all
    // rather than an empty one.
    EXPECT_FALSE(p->entries[1].description.has_value());

    // Only the main currency changes; the file's own stays EUR. The ending therefore moves from
    // the dollar row to the euro row, now "EUR 7".
    o.main = QStringLiteral("USD");
    const auto inMain = importing::preview(t, o, {}, usdRates());
    EXPECT_EQ(inMain->entries[0].description, QString::fromUtf8("Cafe · Lunch · Reference: 123 · [BCA]"));
    EXPECT_EQ(inMain->entries[1].description, u"EUR 7");
}

TEST(CSVMapping, IdenticalRowsCountAndReimportsAreDuplicates)
{
    // Three rows are the same purchase once read: "5,000" and "5000" are one amount, and the case
    // of the type does not matter. The transfer between them takes no number.
    const auto t = table({"Date", "Amount", "Type"}, {{"2024-01-05", "5,000", "expense"},
                                                      {"2024-01-05", "5,000", "expense"},
                                                      {"2024-01-06", "1", "transfer"},
                                                      {"2024-01-05", "5000", "Expense"}});
    const auto o = options(kDateAmountType);
    const auto first = importing::preview(t, o, {}, {});
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->entries.size(), 3);
    // The amount enters the digest with six decimals, so the way it was written in the cell has no
    // effect on the id.
    const QString digest = importing::entryId({"2024-01-05", "expense", "other", "", "5000.000000", ""});
    // The number at the end counts equal rows within the file, so repeated purchases are all kept
    // instead of being dropped as copies of each other.
    EXPECT_EQ(first->entries[0].id, u"csv-" + digest + u"-1");
    EXPECT_EQ(first->entries[1].id, u"csv-" + digest + u"-2");
    EXPECT_EQ(first->entries[2].id, u"csv-" + digest + u"-3");

    // The count starts again at 1 in each preview, so the same file gives the same three ids and
    // all are found among the existing entries.
    const auto again = importing::preview(t, o, first->entries, {});
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->entries.isEmpty());
    EXPECT_EQ(again->duplicates, 3);
    // Transfers never become entries, so a second import counts them as transfers again and not as
    // duplicates.
    EXPECT_EQ(again->transfers, 1);

    // A foreign row's identifier uses its own amount and code, so a new rate does not make it new.
    auto usd = options(kDateAmountType, QStringLiteral("USD"));
    const auto t2 = table({"Date", "Amount", "Type"}, {{"2024-03-05", "2", "expense"}});
    const auto atOneRate = importing::preview(t2, usd, {}, usdRates());
    FxRates moved = usdRates();
    // The stored rupiah amount would now be 32,000 instead of 30,000, yet the row must still be
    // recognised.
    moved.days[QStringLiteral("USD")][0].rate = 16'000;
    const auto atAnother = importing::preview(t2, usd, atOneRate->entries, moved);
    EXPECT_EQ(atAnother->duplicates, 1);
    // A foreign row puts its own 2.000000 into the digest, not the converted 30,000, and adds the
    // currency code as a further part.
    EXPECT_EQ(atOneRate->entries[0].id,
              u"csv-" + importing::entryId({"2024-03-05", "expense", "other", "", "2.000000", "", "USD"}) + u"-1");
}

// Entries are matched by id. One whose id is already in the document is skipped whole, so its
// category is not added either: "Skipped" must turn up in no list.
TEST(CSVMapping, MergeAddsOnlyNewEntriesAndTheirNames)
{
    const auto entry = [](const char* id, SpendingType type, const char* category, std::optional<QString> sub = {}) {
        SpendingEntry e;
        e.id = QString::fromUtf8(id);
        e.type = type;
        e.category = QString::fromUtf8(category);
        e.subcategory = std::move(sub);
        e.amount = 1;
        e.date = QStringLiteral("2024-01-05");
        return e;
    };
    AppData document;
    document.spendingEntries = {entry("old", SpendingType::expense, "Pets")};
    // Starts at 0 so that the step to 1 after the merge can be seen.
    document.customCategories.spendingVersion = 0;
    document.customCategories.expense = {"Pets"};
    document.customCategories.asset = {"Art"};
    document.customSubcategories.insert(QStringLiteral("Pets"), {"Food"});

    const QList<SpendingEntry> incoming = {
        entry("old", SpendingType::expense, "Skipped"),
        entry("a", SpendingType::expense, "Pets", QStringLiteral("Vet")),
        entry("b", SpendingType::expense, "other"),
        entry("c", SpendingType::expense, "transportation", QStringLiteral("Fuel")),
        entry("d", SpendingType::income, "salary"),
        entry("e", SpendingType::income, "Side job"),
        entry("f", SpendingType::expense, "Pets", QStringLiteral("Food")),
        entry("g", SpendingType::income, "other"),
    };
    const AppData merged = importing::merge(incoming, document);
    QStringList ids;
    for (const SpendingEntry& e : merged.spendingEntries) ids << e.id;
    // Existing entries stay in front and new ones follow in the order they came in.
    EXPECT_EQ(ids, (QStringList{"old", "a", "b", "c", "d", "e", "f", "g"}));
    // Every name is added once, in order of first appearance, built-in keys ("transportation",
    // "salary") as well as the user's own.
    EXPECT_EQ(merged.customCategories.expense, (QList<QString>{"Pets", "other", "transportation"}));
    // Names are kept apart by type, so "other" is listed under income as well as under expense.
    EXPECT_EQ(merged.customCategories.income, (QList<QString>{"salary", "Side job", "other"}));
    // Asset categories have nothing to do with spending entries and stay as they were.
    EXPECT_EQ(merged.customCategories.asset, QList<QString>{"Art"});
    EXPECT_EQ(merged.customCategories.spendingVersion, 1);
    // "Food" was there already and is not repeated when entry "f" brings it again; "Vet" goes
    // after it.
    EXPECT_EQ(merged.customSubcategories.value("Pets"), (QList<QString>{"Food", "Vet"}));
    // A category that had no subcategories gets a list of its own with its first one.
    EXPECT_EQ(merged.customSubcategories.value("transportation"), QList<QString>{"Fuel"});
    EXPECT_EQ(merged.creditLines, document.creditLines);
}

}  // namespace csvMappingTest
