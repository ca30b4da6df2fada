// The bill form's working copy: its defaults, when it can save, the record it saves (trimmed, blank
// texts left out, the due fields the frequency uses, the paid marks kept).

#include "model/bills/BillForm.h"

#include "model/bills/BillPayments.h"

#include "currency/MoneyText.h"

#include <gtest/gtest.h>

namespace billFormTest {

using namespace pennrook;
using model::Bill;
using model::bills::BillFormState;
using model::BillFrequency;

// Rupiah without symbol or decimals: the display the form reads amounts in by default.
const currency::MoneyDisplay kIdr{};

namespace {

BillFormState typed(const char* name, const char* amount)
{
    BillFormState s = BillFormState::adding();
    s.name = QString::fromUtf8(name);
    s.amount.text = QString::fromLatin1(amount);
    return s;
}

}  // namespace

TEST(BillForm, AddingStartsMonthlyOnTheFifthForHousing)
{
    const BillFormState s = BillFormState::adding();
    EXPECT_EQ(s.frequency, BillFrequency::monthly);
    EXPECT_EQ(s.dueDay, 5);
    EXPECT_EQ(s.dueWeekday, 1);
    EXPECT_EQ(s.dueMonth, 1);
    EXPECT_EQ(s.category, "housing_utilities");
    EXPECT_TRUE(s.showsDuePicker);
    EXPECT_FALSE(s.showsPlatform || s.showsNotes || s.showsAllCategories || s.autoDebit);
    EXPECT_FALSE(s.canSave(kIdr));
}

TEST(BillForm, SavesOnlyANamedBillAboveZero)
{
    struct Case {
        const char* name;
        const char* amount;
        bool canSave;
    };
    const Case cases[] = {{"Power", "150000", true},  {" \t ", "150000", false}, {"Power", "0", false},
                          {"Power", "", false},       {"Power", "abc", false},   {"Power", "1,500", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.amount);
        EXPECT_EQ(typed(c.name, c.amount).canSave(kIdr), c.canSave);
    }
}

TEST(BillForm, RecordIsTrimmedAndTakesTheDueFieldsOfItsFrequency)
{
    BillFormState s = typed("  Netflix\t", "186000");
    s.platform = QStringLiteral(" \t ");
    s.notes = QStringLiteral("\n  shared with Dina \n");
    s.dueWeekday = 7;
    s.dueMonth = 2;
    s.dueDay = 31;
    s.frequency = BillFrequency::weekly;
    auto b = s.record(QStringLiteral("NEW"), kIdr);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->id, "NEW");
    EXPECT_EQ(b->name, "Netflix");
    EXPECT_EQ(b->amount, 186'000);
    EXPECT_FALSE(b->platform);
    EXPECT_EQ(b->notes, QStringLiteral("shared with Dina"));
    EXPECT_EQ(b->dueDay, 7);
    EXPECT_FALSE(b->dueMonth);
    EXPECT_FALSE(b->paidPeriods);
    s.frequency = BillFrequency::yearly;
    b = s.record(QStringLiteral("NEW"), kIdr);
    EXPECT_EQ(b->dueDay, 31);  // a day the month lacks is kept as picked
    EXPECT_EQ(b->dueMonth, 2);
    s.frequency = BillFrequency::monthly;
    s.notes = QStringLiteral(" \n ");
    b = s.record(QStringLiteral("NEW"), kIdr);
    EXPECT_EQ(b->dueDay, 31);
    EXPECT_FALSE(b->dueMonth);
    EXPECT_FALSE(b->notes);
}

TEST(BillForm, EditingKeepsWhatTheFormDoesNotShow)
{
    Bill stored;
    stored.id = QStringLiteral("b1");
    stored.name = QStringLiteral("Gym");
    stored.category = QStringLiteral("custom_gym");
    stored.amount = 250'000;
    stored.frequency = BillFrequency::weekly;
    stored.dueDay = 9;  // out of range for a weekday
    stored.platform = QStringLiteral("  ");
    stored.paidPeriods = QList<QString>{QStringLiteral("2026-03-02")};
    stored.ownerAccountId = 7;
    stored.autoDebitTransactionId = QStringLiteral("t1");
    const BillFormState s = BillFormState::editing(stored);
    EXPECT_EQ(s.dueWeekday, 7);
    EXPECT_EQ(s.dueDay, 5);
    EXPECT_TRUE(s.showsPlatform);  // a platform of blanks still opens its row
    EXPECT_FALSE(s.showsNotes);
    EXPECT_TRUE(s.canSave(kIdr));  // the untouched amount is the stored one
    EXPECT_TRUE(s.categories(nullptr).endsWith(QStringLiteral("custom_gym")));
    EXPECT_TRUE(s.visibleCategories(nullptr).contains(QStringLiteral("custom_gym")));
    EXPECT_EQ(s.visibleCategories(nullptr).size(), 7);
    const auto b = s.record(QStringLiteral("unused"), kIdr);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->id, "b1");
    EXPECT_EQ(b->amount, 250'000);
    EXPECT_EQ(b->paidPeriods, stored.paidPeriods);
    EXPECT_EQ(b->ownerAccountId, 7);
    EXPECT_EQ(b->autoDebitTransactionId, QStringLiteral("t1"));
    EXPECT_EQ(b->dueDay, 7);
}

// A form opened on a bill, saved after its auto-debit and its owner reached it from elsewhere (a
// sync): the save changes what the form shows and keeps what came.
TEST(BillForm, SavingAnOpenFormKeepsWhatReachedTheBillMeanwhile)
{
    Bill opened;
    opened.id = QStringLiteral("b1");
    opened.name = QStringLiteral("Gym");
    opened.category = QStringLiteral("health");
    opened.amount = 250'000;
    opened.dueDay = 5;
    opened.autoDebit = true;
    opened.paymentCreditLineId = QStringLiteral("c1");
    Bill meanwhile = opened;
    meanwhile.autoDebitTransactionId = QStringLiteral("t1");
    meanwhile.ownerAccountId = 7;
    model::AppData d;
    d.bills = {meanwhile};

    BillFormState s = BillFormState::editing(opened);
    s.name = QStringLiteral("Pool");
    const auto b = s.record(QStringLiteral("unused"), kIdr);
    ASSERT_TRUE(b);
    const model::AppData out = model::bills::savingBill(d, *b);

    ASSERT_EQ(out.bills.size(), 1);
    EXPECT_EQ(out.bills[0].name, QStringLiteral("Pool"));
    EXPECT_EQ(out.bills[0].autoDebitTransactionId, QStringLiteral("t1"));
    EXPECT_EQ(out.bills[0].ownerAccountId, 7);
}

}  // namespace billFormTest
