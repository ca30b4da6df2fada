// The bill form's working copy: its defaults, when it can save, the record it saves (trimmed, blank
// texts left out, the due fields the frequency uses, the paid marks kept).

#include "model/bills/BillForm.h"

#include "model/bills/BillPayments.h"

#include "support/RecordPatchCases.h"
#include "model/document/RecordPatch.h"
#include "model/document/AppData.h"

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

namespace {

const model::calendar::Clock kAt =
    model::calendar::Clock::fixed(QDateTime(QDate(2025, 3, 20), QTime(9, 30), QTimeZone::utc()), QTimeZone::utc());

// A bill filled in every field; `other` differs from it in each.
Bill filledBill(bool other)
{
    Bill b;
    b.id = QStringLiteral("b1");
    b.name = other ? QStringLiteral("Pool") : QStringLiteral("Gym");
    b.category = other ? QStringLiteral("subscriptions") : QStringLiteral("custom_gym");
    b.amount = other ? 300'000 : 250'000;
    b.frequency = other ? BillFrequency::monthly : BillFrequency::yearly;
    b.dueDay = other ? 20 : 15;
    b.dueMonth = other ? 4 : 3;
    b.autoDebit = !other;
    b.platform = other ? QStringLiteral("Tokopedia") : QStringLiteral("Gopay");
    b.paymentCreditLineId = other ? QStringLiteral("c2") : QStringLiteral("c1");
    b.autoDebitTransactionId = other ? QStringLiteral("t2") : QStringLiteral("t1");
    b.notes = other ? QStringLiteral("front desk") : QStringLiteral("card at the gate");
    b.paidPeriods = QList<QString>{other ? QStringLiteral("2024-03-15") : QStringLiteral("2023-03-15")};
    b.ownerAccountId = other ? 9 : 7;
    return b;
}

// The form's save: opened on `opened`, the one edit made or none, saved over a document that
// holds `inDocument` beside another bill.
std::expected<Bill, model::SaveOverRecordError> savedBill(const Bill& opened, const Bill& inDocument, bool withEdit)
{
    Bill neighbour = filledBill(true);
    neighbour.id = QStringLiteral("b0");
    model::AppData d;
    d.bills = {neighbour, inDocument};
    const BillFormState opening = BillFormState::editing(opened);
    BillFormState form = opening;
    if (withEdit) form.name = QStringLiteral("Fitness");
    const auto edits = model::bills::billFormEdits(opening, form, kIdr);
    if (!edits) return std::unexpected(model::SaveOverRecordError::recordDeleted);
    const model::SaveOverRecord out = model::bills::savingBillEdits(d, opened.id, *edits, kAt);
    if (!out) return std::unexpected(out.error());
    EXPECT_EQ(out->bills.size(), 2);
    EXPECT_EQ(out->bills[0], neighbour);
    EXPECT_EQ(out->spendingEntries, d.spendingEntries);
    return out->bills[1];
}

}  // namespace

// What reached the bill while its form was open (a period paid, its auto-debit, a new owner, an
// edit on another device) stays through the save, which changes only what the user changed.
TEST(BillForm, SavesOnlyWhatTheFormChanged)
{
    const Bill opened = filledBill(false);
    testsupport::expectSavesOnlyTheEdit(testsupport::FormSaveCheck<Bill>{
        .opened = opened,
        .other = filledBill(true),
        .save = [&](const Bill& inDocument, bool withEdit) { return savedBill(opened, inDocument, withEdit); },
        .edit = [](Bill& b) { b.name = QStringLiteral("Fitness"); },
    });
}

TEST(BillForm, ABillDeletedWhileItsFormWasOpenIsNotBroughtBack)
{
    const Bill opened = filledBill(false);
    const BillFormState opening = BillFormState::editing(opened);
    BillFormState form = opening;
    form.name = QStringLiteral("Fitness");
    model::AppData d;
    d.bills = {filledBill(true)};
    d.bills[0].id = QStringLiteral("b0");
    const model::SaveOverRecord out = model::bills::savingBillEdits(d, opened.id, *model::bills::billFormEdits(opening, form, kIdr), kAt);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), model::SaveOverRecordError::recordDeleted);
}

}  // namespace billFormTest
