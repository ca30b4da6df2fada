#include "model/capture/CaptureChanges.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

namespace captureChangesTest {

using namespace pennrook::model;
namespace CC = pennrook::model::capture;
using testdocs::line;

namespace {

const QString kStamp = QStringLiteral("2026-03-05T09:30:00Z");

capture::CapturedTransaction capture(SpendingType kind, std::optional<QString> lineId, std::optional<QString> category,
                            const char* description = "Warung")
{
    capture::CapturedTransaction c;
    c.id = QStringLiteral("C1");
    c.source = capture::CaptureSource::bankSMS;
    c.kind = kind;
    c.amount = 250'000;
    c.description = QLatin1String(description);
    c.date = QStringLiteral("2026-03-05");
    c.lineId = std::move(lineId);
    c.category = std::move(category);
    return c;
}

AppData document()
{
    AppData d;
    CreditLine usd = line(QStringLiteral("usdcard"));
    usd.currency = QStringLiteral("USD");
    d.creditLines = {line(QStringLiteral("credit"), CreditLineType::creditCard, 0,
                          {testdocs::tx(QStringLiteral("old"), QStringLiteral("2026-01-01"), 1)}),
                     line(QStringLiteral("debit"), CreditLineType::debitCard), usd};
    return d;
}

AppData save(const AppData& d, const capture::CapturedTransaction& c, const QString& code = QStringLiteral("IDR"),
             double base = 250'000, pennrook::currency::FxRates rates = {})
{
    const auto prepared = CC::prepareCapture(d, c, code, base, kStamp);
    EXPECT_TRUE(prepared);
    const auto saved = CC::savingCapture(d, *prepared, rates);
    EXPECT_TRUE(saved);
    return saved.value_or(d);
}

}  // namespace

TEST(CaptureSave, ACardChargeAppendedWithItsForeignAmount)
{
    const AppData d = document();
    const AppData out = save(d, capture(SpendingType::expense, QStringLiteral("credit"), QStringLiteral("food")));
    const Transaction& t = out.creditLines[0].transactions.last();
    EXPECT_EQ(t.id, QStringLiteral("capture-C1"));
    EXPECT_EQ(t.amount, 250'000);
    EXPECT_EQ(t.category, QStringLiteral("food"));
    EXPECT_EQ(t.createdAt, kStamp);
    EXPECT_FALSE(t.foreignCurrency.has_value());
    EXPECT_EQ(out.creditLines[0].transactions.first().id, QStringLiteral("old"));
    EXPECT_EQ(out.creditLines[1].transactions.storage(), d.creditLines[1].transactions.storage());

    capture::CapturedTransaction usd = capture(SpendingType::expense, QStringLiteral("usdcard"), std::nullopt, " \n");
    usd.amount = 10;
    pennrook::currency::FxRates rates;
    rates.today.insert(QStringLiteral("USD"), 16000);
    rates.todayDate = QStringLiteral("2026-03-05");
    const AppData foreign = save(d, usd, QStringLiteral("USD"), 160'000, rates);
    const Transaction& f = foreign.creditLines[2].transactions.last();
    EXPECT_EQ(f.amount, 160'000);
    EXPECT_EQ(f.foreignCurrency, QStringLiteral("USD"));
    EXPECT_EQ(f.foreignAmount, 10);
    EXPECT_EQ(f.currencyAmount, 10);
    EXPECT_EQ(f.description, capture::captureSourceLabel(capture::CaptureSource::bankSMS));
}

TEST(CaptureSave, SpendingEntriesAndDeposits)
{
    const AppData d = document();
    struct Case {
        const char* name;
        capture::CapturedTransaction capture;
        bool deposit;
    };
    const Case cases[] = {
        {"an expense on a line that is gone", capture(SpendingType::expense, QStringLiteral("gone"), QStringLiteral("food")), false},
        {"an income on a credit card", capture(SpendingType::income, QStringLiteral("credit"), QStringLiteral("salary")), false},
        {"an income without a line", capture(SpendingType::income, std::nullopt, QStringLiteral("salary")), false},
        {"an income on a debit card", capture(SpendingType::income, QStringLiteral("debit"), QStringLiteral("salary")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppData out = save(d, c.capture);
        ASSERT_EQ(out.spendingEntries.size(), 1);
        const SpendingEntry& e = out.spendingEntries.first();
        EXPECT_EQ(e.id, QStringLiteral("capture-C1"));
        EXPECT_EQ(e.type, c.capture.kind);
        EXPECT_EQ(e.amount, 250'000);
        EXPECT_EQ(e.description, QStringLiteral("Warung"));
        EXPECT_EQ(e.depositTransactionId.has_value(), c.deposit);
        if (c.deposit) {
            const Transaction& t = out.creditLines[1].transactions.last();
            EXPECT_EQ(t.id, QStringLiteral("capture-C1-deposit"));
            EXPECT_EQ(t.amount, -250'000);
            EXPECT_EQ(e.depositCreditLineId, QStringLiteral("debit"));
            EXPECT_EQ(e.depositTransactionId, t.id);
        }
    }
    // Without a description: the entry has none, the deposit says what it is.
    const AppData blank = save(d, capture(SpendingType::income, QStringLiteral("debit"), QStringLiteral("salary"), "  "));
    EXPECT_FALSE(blank.spendingEntries.first().description.has_value());
    EXPECT_FALSE(blank.creditLines[1].transactions.last().description.isEmpty());
    // A spending entry needs a category.
    EXPECT_FALSE(CC::prepareCapture(d, capture(SpendingType::expense, std::nullopt, std::nullopt), QStringLiteral("IDR"), 1, kStamp));
}

TEST(CaptureSave, TwoSavesOfOneCaptureWriteItOnce)
{
    const AppData d = document();
    for (const auto& c : {capture(SpendingType::expense, QStringLiteral("credit"), QStringLiteral("food")),
                          capture(SpendingType::income, QStringLiteral("debit"), QStringLiteral("salary"))}) {
        // Both prepared on the same document, as two saves waiting for the commit lock are.
        const auto first = CC::prepareCapture(d, c, QStringLiteral("IDR"), 250'000, kStamp);
        const auto second = CC::prepareCapture(d, c, QStringLiteral("IDR"), 250'000, kStamp);
        const AppData once = *CC::savingCapture(d, *first, {});
        const auto twice = CC::savingCapture(once, *second, {});
        ASSERT_TRUE(twice);
        EXPECT_EQ(*twice, once);
    }

    // The line of the charge deleted meanwhile: refused, so the capture is not marked saved.
    const auto prepared = CC::prepareCapture(d, capture(SpendingType::expense, QStringLiteral("credit"), QStringLiteral("food")),
                                      QStringLiteral("IDR"), 1, kStamp);
    AppData gone = d;
    gone.creditLines.removeFirst();
    EXPECT_FALSE(CC::savingCapture(gone, *prepared, {}));
}

}  // namespace captureChangesTest
