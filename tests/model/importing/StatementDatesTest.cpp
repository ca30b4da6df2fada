// Statement dates: the shapes a line can start with, real calendar days, the statement's own date
// from its keyword lines, the year, and the month rollover of dates written without a year.

#include "model/importing/StatementParser.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace statementDatesTest {

using namespace pennrook::model;
namespace SP = pennrook::model::importing;

TEST(StatementDates, LeadingDatesInEveryShape)
{
    const struct {
        const char* text;
        // Counts January as 1, unlike the month of isoDate(), which counts from 0.
        std::optional<int> statementMonth;
        QString iso;  // empty: no leading date
        const char* rest;
        // Tells whether the year was written in the text. Only dates without one roll back: with
        // statement month 1, "28 DES" becomes 2023, while "28/12/2024" keeps its year.
        bool hasYear;
    } cases[] = {
        {"2024/1/5 GRAB", {}, "2024-01-05", "GRAB", true},
        {"05-01-24 GRAB", {}, "2024-01-05", "GRAB", true},
        {"05/01/2024 GRAB", {}, "2024-01-05", "GRAB", true},
        {"5 Agu 2024 GRAB", {}, "2024-08-05", "GRAB", true},
        {"05-AUG-24 GRAB", {}, "2024-08-05", "GRAB", true},
        {"5 Agustus 2024", {}, "2024-08-05", "", true},
        {"Jan 5, 2024 GRAB", {}, "2024-01-05", "GRAB", true},
        {"15/01 GRAB", {}, "2024-01-15", "GRAB", false},
        {"0501 GRAB", {}, "2024-01-05", "GRAB", false},
        {"05 JAN \tGRAB", {}, "2024-01-05", "GRAB", false},
        {"29/02 GRAB", {}, "2024-02-29", "GRAB", false},
        // Rollover: a month after the statement month belongs to the year before.
        {"28 DES GRAB", 1, "2023-12-28", "GRAB", false},
        {"02 JAN GRAB", 1, "2024-01-02", "GRAB", false},
        {"28/12/2024 GRAB", 1, "2024-12-28", "GRAB", true},
        // Days the calendar does not have; the first matching shape decides.
        {"31/04/2024 X", {}, {}, "", false},
        {"31 FEB GRAB", {}, {}, "", false},
        {"30/02 GRAB", {}, {}, "", false},
        {"2023-02-29 GRAB", {}, {}, "", false},
        {"05 TRANSFER 100.000", {}, {}, "", false},
        {"GRAB 05/01", {}, {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 2024 is the year given to dates without one. It is a leap year, so "29/02" is valid
        // until a rollover moves it to 2023, as in the check after the loop.
        const auto date = SP::leadingDate(QString::fromUtf8(c.text), 2024, c.statementMonth);
        if (c.iso.isEmpty()) {
            EXPECT_FALSE(date.has_value());
            continue;
        }
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(*date, (SP::LeadingDate{c.iso, QString::fromUtf8(c.rest), c.hasYear}));
    }
    // 29 February of a common year rolls back into nothing.
    EXPECT_FALSE(SP::leadingDate(QStringLiteral("29/02 GRAB"), 2024, 1).has_value());
}

TEST(StatementDates, DatesWithYearAnywhereInAText)
{
    EXPECT_EQ(SP::datesWithYear(QStringLiteral("Periode 15/12/2023 - 14/01/2024")),
              (QStringList{"2023-12-15", "2024-01-14"}));
    // Two of the four are left out: "12/01" has no year, and "A31/01/2024" follows directly on a
    // letter.
    EXPECT_EQ(SP::datesWithYear(QStringLiteral("from 5 Jan 2024, due Feb 20, 2024; 12/01 A31/01/2024")),
              (QStringList{"2024-01-05", "2024-02-20"}));
    // A month and year without a day are no date here, though readStatementDate() takes the same
    // line as the first of that month.
    EXPECT_TRUE(SP::datesWithYear(QStringLiteral("Billing period January 2024")).isEmpty());
    // Far into a long line, and with digits right after a date, as near its start.
    const QString filler = QStringLiteral("1 ").repeated(5000);
    // The filler puts 10,000 characters before the dates. The last one is not taken, because "12"
    // follows its day without a break.
    EXPECT_EQ(SP::datesWithYear(filler + QStringLiteral("Periode 15/12/2023 - 14/01/2024 2024-01-0512")),
              (QStringList{"2023-12-15", "2024-01-14"}));
}

TEST(StatementDates, StatementDateFromKeywordLines)
{
    // A period line gives its last date, since the statement closes then, and a print date line
    // its first. If the keyword line has no date, the next three lines are searched: with "a", "b"
    // and "c" between, the date is on the fourth and is not found. A dated line that also carries
    // an amount is a transaction and does not count.
    const struct {
        const char* name;
        QStringList lines;
        std::optional<QString> date;
    } cases[] = {
        {"period keeps its last date", {"BANK X", "Periode 15/12/2023 - 14/01/2024"}, "2024-01-14"},
        {"print date keeps its first", {"Tanggal Cetak 15 Januari 2024 s/d 20 Januari 2024"}, "2024-01-15"},
        {"date on the next line", {"Statement Date", "15/01/2024"}, "2024-01-15"},
        {"a transaction line is passed over", {"Statement Date", "15/01/2024 GRAB 45.000", "20/01/2024"}, "2024-01-20"},
        {"month and year", {"Billing period January 2024", "x", "y", "z", "01/02/2024"}, "2024-01-01"},
        {"no keyword", {"05/01/2024 GRAB 45.000"}, std::nullopt},
        {"keyword with a date beyond three lines", {"Statement Date", "a", "b", "c", "15/01/2024"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SP::readStatementDate(c.lines), c.date);
    }
    QStringList late(60, QStringLiteral("filler"));
    late << QStringLiteral("Statement Date 15/01/2024");
    EXPECT_FALSE(SP::readStatementDate(late).has_value());
}

TEST(StatementDates, YearFromDateKeywordDatedLineOrToday)
{
    EXPECT_EQ(SP::inferYear({"Periode 15/12/2023 - 14/01/2024"}), 2024);
    EXPECT_EQ(SP::inferYear({"Statement date: 2022 edition"}), 2022);
    // The keyword comes first in the other checks; without one, the first dated line decides, so
    // 2021 wins over 2022.
    EXPECT_EQ(SP::inferYear({"GRAB", "05/01/2021 GRAB 45.000", "05/01/2022 X"}), 2021);
    EXPECT_EQ(SP::inferYear({"05/01 GRAB 45.000"}), QDate::currentDate().year());
}

TEST(StatementDates, IsoDateRefusesDaysOutsideTheirMonth)
{
    // Months count from 0 here: 1 is February and 11 is December.
    EXPECT_EQ(SP::isoDate(2024, 1, 29), u"2024-02-29");
    EXPECT_EQ(SP::isoDate(2024, 11, 31), u"2024-12-31");
    EXPECT_FALSE(SP::isoDate(2024, 1, 31).has_value());
    // Month 3 is April, which has 30 days.
    EXPECT_FALSE(SP::isoDate(2024, 3, 31).has_value());
    EXPECT_FALSE(SP::isoDate(2024, 12, 1).has_value());
    // Month and day are valid here; it is the year 0 that is refused.
    EXPECT_FALSE(SP::isoDate(0, 0, 1).has_value());
}

}  // namespace statementDatesTest
