// The short texts and dates of the transaction forms and rows.

#include "currency/MoneyText.h"
#include "model/TestDocuments.h"
#include "model/transactions/TransactionTexts.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace transactionTextsTest {

using namespace pennrook::model;
using namespace testdocs;
namespace Texts = pennrook::model::transactions;
using pennrook::locale::AppLanguage;

// Covers the way from a stored day text to a date and to its labels. A day that the calendar does
// not have must be refused, not moved on to the next month.
TEST(TransactionTexts, DayKeysReadAsDaysWithoutRollingOver)
{
    EXPECT_EQ(Texts::dateFromDayKey(u"2026-01-05"), QDate(2026, 1, 5));
    EXPECT_EQ(Texts::dateFromDayKey(u"2026-01-05T23:59:59Z"), QDate(2026, 1, 5));  // ten characters count
    // Month and day need no leading zero.
    EXPECT_EQ(Texts::dateFromDayKey(u"2026-1-5"), QDate(2026, 1, 5));
    // The texts cover a missing day, an empty text, letters for the year, a month above and one
    // below the range, and a day the month lacks. With rolling over, "2025-02-30" would turn into
    // 2 March.
    for (const char* bad : {"2026-01", "", "abcd-01-05", "2026-13-01", "2025-02-30", "2025-00-10"})
        EXPECT_FALSE(Texts::dateFromDayKey(QString::fromLatin1(bad))) << bad;

    EXPECT_EQ(Texts::longDayLabel(QStringLiteral("2026-01-05"), AppLanguage::en), QStringLiteral("Monday, 5 Jan 2026"));
    EXPECT_EQ(Texts::longDayLabel(QStringLiteral("2026-01-05"), AppLanguage::id), QStringLiteral("Senin, 5 Jan 2026"));
    // May is used because it is spelt differently in the two languages, May and Mei; Jan reads the
    // same in both and would not show that the language was applied.
    EXPECT_EQ(Texts::shortDayLabel(QStringLiteral("2025-05-05"), AppLanguage::en), QStringLiteral("5 May"));
    EXPECT_EQ(Texts::shortDayLabel(QStringLiteral("2025-05-05"), AppLanguage::id), QStringLiteral("5 Mei"));
    // The other languages write the day in their own order and case.
    EXPECT_EQ(Texts::longDayLabel(QStringLiteral("2025-03-20"), AppLanguage::ja), QString::fromUtf8("2025年3月20日木曜日"));
    EXPECT_EQ(Texts::longDayLabel(QStringLiteral("2025-03-20"), AppLanguage::es), QString::fromUtf8("jueves, 20 de mar de 2025"));
    EXPECT_EQ(Texts::shortDayLabel(QStringLiteral("2025-03-20"), AppLanguage::zhHans), QString::fromUtf8("3月20日"));
    // A stored value that names no real day is shown as it is.
    for (const char* shown : {"someday", "2025-02-30", "2025-13-01"}) {
        // The last two texts have the shape of a day key, so this also shows that the label does
        // not correct them to a neighbouring date.
        EXPECT_EQ(Texts::longDayLabel(QLatin1String(shown), AppLanguage::en), QLatin1String(shown));
        EXPECT_EQ(Texts::shortDayLabel(QLatin1String(shown), AppLanguage::en), QLatin1String(shown));
    }
}

TEST(TransactionTexts, TimestampsInTheLocalZone)
{
    // Jakarta is seven hours ahead of UTC the whole year round, so the expected values do not
    // depend on the season or on the zone of the machine.
    const QTimeZone jakarta("Asia/Jakarta");
    // 17:05 UTC plus seven hours is 00:05 on the next day, so the day has to be taken after the
    // conversion, not cut from the text. The extra parentheses around the pair keep the macro from
    // splitting it at its comma.
    EXPECT_EQ(Texts::timestampDayAndTime(QStringLiteral("2025-05-05T17:05:00Z"), jakarta),
              (std::pair{QStringLiteral("2025-05-06"), QStringLiteral("00:05")}));
    // Seconds and fractions are accepted and dropped, not rounded: 07:05:09.250 becomes 14:05.
    EXPECT_EQ(Texts::timestampDayAndTime(QStringLiteral("2025-05-05T07:05:09.250Z"), jakarta),
              (std::pair{QStringLiteral("2025-05-05"), QStringLiteral("14:05")}));
    EXPECT_FALSE(Texts::timestampDayAndTime(QStringLiteral("2025-05-05T07:05:00"), jakarta));  // no zone
    // Text that is no timestamp gives no value at all, so a caller has to handle the empty result.
    EXPECT_FALSE(Texts::timestampDayAndTime(QStringLiteral("yesterday"), jakarta));
}

// The hint is the upper-case code alone unless there is something to convert: a foreign currency
// with a known rate and a positive amount in plain notation.
TEST(TransactionTexts, ForeignAmountHint)
{
    // USD is the one currency with a rate here, so JPY below stands for a currency that cannot be
    // converted.
    const auto r = rates({{"USD", 16'000}});
    EXPECT_EQ(Texts::foreignAmountHint(QStringLiteral("idr"), QStringLiteral("10"), r), QStringLiteral("IDR"));
    EXPECT_EQ(Texts::foreignAmountHint(QStringLiteral("jpy"), QStringLiteral("10"), r), QStringLiteral("JPY"));
    EXPECT_EQ(Texts::foreignAmountHint(QStringLiteral("usd"), QStringLiteral("0"), r), QStringLiteral("USD"));
    EXPECT_EQ(Texts::foreignAmountHint(QStringLiteral("usd"), QStringLiteral("-3"), r), QStringLiteral("USD"));
    // Exponent notation is not read as an amount, although a general number parser would take it
    // as 1000.
    EXPECT_EQ(Texts::foreignAmountHint(QStringLiteral("usd"), QStringLiteral("1e3"), r), QStringLiteral("USD"));
    // The comma is a thousands separator: the text reads as 1234.5, and times 16,000 that is
    // 19,752,000 in the base currency.
    EXPECT_EQ(Texts::foreignAmountHint(QStringLiteral("usd"), QStringLiteral("1,234.5"), r),
              QStringLiteral("USD \u00B7 \u2248 ") + pennrook::currency::formatMoney(1234.5 * 16'000));
}

TEST(TransactionTexts, InitialsAndRowNotes)
{
    // An empty first text counts as absent, so the second one supplies the letter.
    EXPECT_EQ(Texts::accountInitial(QString(), QStringLiteral("budi")), QStringLiteral("B"));
    // The first text wins when both are given, and upper-casing has to work beyond ASCII.
    EXPECT_EQ(Texts::accountInitial(QStringLiteral("\u00e9lodie@example.com"), QStringLiteral("x")), QStringLiteral("\u00c9"));
    EXPECT_EQ(Texts::accountInitial(std::nullopt, std::nullopt), QStringLiteral("?"));
    // The partner's badge, in the history rows and on the detail sheet alike.
    EXPECT_EQ(Texts::partnerInitial(QStringLiteral("siti")), QStringLiteral("S"));
    EXPECT_EQ(Texts::partnerInitial(QStringLiteral("\u00e9lodie")), QStringLiteral("\u00c9"));
    EXPECT_EQ(Texts::partnerInitial(QString()), QStringLiteral("?"));

    // The notes compared below are English texts, and the language store is shared by the whole
    // process, so the language is set here and not taken from whatever ran before.
    pennrook::locale::LanguageStore::shared().setLanguage(AppLanguage::en);
    // Builds a row with nothing but the three values that decide the note, in the order fee,
    // reimbursed amount, pending.
    const auto note = [](std::optional<double> fee, std::optional<double> back, bool pending) {
        spending::SpendingDisplayEntry e;
        e.setAdminFee(fee);
        e.setReimbursedAmount(back);
        e.reimbursedPending = pending;
        return Texts::entryAmountNote(e);
    };
    const QString m = pennrook::currency::formatMoney(5'000);
    // With both a fee and a reimbursement, the pending flag decides: the payback is named while it
    // is awaited, otherwise the fee is. A pending amount of zero does not count as awaited, and
    // the reimbursement shows once no fee is in the way.
    EXPECT_EQ(note(5'000, 5'000, true), m + QStringLiteral(" awaiting payback"));
    EXPECT_EQ(note(5'000, 0.0, true), QStringLiteral("+") + m + QStringLiteral(" admin"));
    EXPECT_EQ(note(5'000, 5'000, false), QStringLiteral("+") + m + QStringLiteral(" admin"));
    EXPECT_EQ(note(std::nullopt, 5'000, false), m + QStringLiteral(" reimbursed"));
    // A fee of zero counts like no fee, so the row gets no note instead of "+0 admin".
    EXPECT_FALSE(note(0.0, std::nullopt, false));
}

TEST(TransactionTexts, CardPickerDetail)
{
    pennrook::locale::LanguageStore::shared().setLanguage(AppLanguage::en);
    AppData d;
    // A limit of 1,000,000 with 1,200,000 charged leaves -200,000.
    CreditLine card = line("card", CreditLineType::creditCard, 1'000'000,
                           {tx(QStringLiteral("a"), QStringLiteral("2025-01-01"), 1'200'000)});
    CreditLine debit = line("debit", CreditLineType::debitCard, 500'000,
                            {tx(QStringLiteral("b"), QStringLiteral("2025-01-01"), 200'000)});
    d.creditLines = {card, debit};
    // Without a document there is no detail, even though the card itself is passed in.
    EXPECT_FALSE(Texts::cardPickerDetail(card, std::nullopt, {}));
    // Over its limit: a negative remaining amount, not floored.
    EXPECT_EQ(Texts::cardPickerDetail(card, d, {}),
              QStringLiteral("Left ") + pennrook::currency::formatMoney(-200'000));
    // For a debit card the same kind of subtraction is worded as a balance: 500,000 - 200,000 =
    // 300,000.
    EXPECT_EQ(Texts::cardPickerDetail(debit, d, {}), QStringLiteral("Balance ") + pennrook::currency::formatMoney(300'000));
}

}  // namespace transactionTextsTest
