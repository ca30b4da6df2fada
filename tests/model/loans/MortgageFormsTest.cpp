/*
 * Checks the way from typed text to a stored mortgage or prepayment and back. An input struct
 * holds the raw texts; one set of functions says whether it can be saved, another gives the
 * message for a field that blocks it, and a third builds the record, or nothing when the input is
 * refused. Editing goes through a comparison of the form as opened with the form as left, and only
 * the differences are applied to the mortgage found by its id in the current document. The tests
 * start from a valid input and change one thing at a time, so a refusal can be traced to that
 * change.
 */
#include "model/loans/MortgageForms.h"

#include "model/loans/MortgageChanges.h"

#include "support/RecordPatchCases.h"
#include "model/document/RecordPatch.h"
#include "model/document/AppData.h"

#include "locale/LanguageStore.h"
#include "locale/NumberText.h"

#include <gtest/gtest.h>

#include <functional>

namespace mortgageFormsTest {

using namespace pennrook::model;
namespace Forms = pennrook::model::loans;
using pennrook::currency::MoneyDisplay;

namespace {

// The default display groups thousands with commas, which is why amounts here are typed and
// expected as "1,500,000".
MoneyDisplay formsIdr() { return {}; }

// A monthly mortgage that can be saved as it stands; the refusal tests rely on that, because
// otherwise their single change would prove nothing. The name carries outer blanks to show
// trimming, and the original loan, weekly amount and interest rate stay empty.
Forms::MortgageInput filledInput()
{
    Forms::MortgageInput in;
    in.propertyName = QStringLiteral("  Main House\t");
    in.bankName = QStringLiteral("BCA");
    in.remainingBalanceText = QStringLiteral("500,000,000");
    in.tenorText = QStringLiteral("120");
    in.monthlyText = QStringLiteral("6,500,000");
    return in;
}

}  // namespace

TEST(MortgageForm, NewMonthlyAndWeeklyMortgagesSaveOnlyTheChosenInstalment)
{
    Forms::MortgageInput in = filledInput();
    ASSERT_TRUE(Forms::canSaveMortgage(in, formsIdr()));
    const Mortgage monthly = *Forms::mortgageToSave(in, std::nullopt, QStringLiteral("NEW"), formsIdr());
    EXPECT_EQ(monthly.id, QStringLiteral("NEW"));
    EXPECT_EQ(monthly.propertyName, QStringLiteral("Main House"));
    EXPECT_EQ(monthly.originalLoan, 500'000'000);  // left empty: the balance
    EXPECT_EQ(monthly.monthlyInstallment, 6'500'000);
    EXPECT_EQ(monthly.weeklyInstallment, std::nullopt);
    // The input's own default, since the test never sets a due day.
    EXPECT_EQ(monthly.dueDay, 5);
    // An empty rate is stored as no rate, which is distinct from a rate of 0.
    EXPECT_EQ(monthly.interestRate, std::nullopt);

    // The monthly text stays filled from here on. Only the amount of the chosen frequency counts:
    // it can neither stand in for the missing weekly amount nor reach the saved record, where the
    // monthly instalment becomes 0.
    in.frequency = MortgagePaymentFrequency::weekly;
    EXPECT_FALSE(Forms::canSaveMortgage(in, formsIdr()));  // the weekly amount is still empty
    in.weeklyText = QStringLiteral("1,600,000");
    in.dueWeekday = 3;
    in.interestText = QStringLiteral("7,25");  // a comma groups thousands: refused, never 725 or 7.25
    EXPECT_FALSE(Forms::canSaveMortgage(in, formsIdr()));
    EXPECT_EQ(Forms::mortgageToSave(in, std::nullopt, QStringLiteral("NEW"), formsIdr()), std::nullopt);
    in.interestText = QStringLiteral("7.25");
    const Mortgage weekly = *Forms::mortgageToSave(in, std::nullopt, QStringLiteral("NEW"), formsIdr());
    EXPECT_EQ(weekly.monthlyInstallment, 0);
    EXPECT_EQ(weekly.weeklyInstallment, 1'600'000);
    // The same stored field holds the weekday for a weekly mortgage and the day of the month for a
    // monthly one, so it must be read together with the frequency.
    EXPECT_EQ(weekly.dueDay, 3);
    EXPECT_EQ(weekly.interestRate, 7.25);
}

TEST(MortgageForm, WhatKeepsTheSaveDisabled)
{
    // Each change is applied to a fresh copy of the valid input. In the last row the letter O
    // stands in place of two zeros, which must be refused and not skipped or read as a smaller
    // amount.
    const std::pair<const char*, std::function<void(Forms::MortgageInput&)>> cases[] = {
        {"blank name", [](auto& in) { in.propertyName = QStringLiteral(" \t "); }},
        {"no bank", [](auto& in) { in.bankName.clear(); }},
        {"no balance", [](auto& in) { in.remainingBalanceText.clear(); }},
        {"term 0", [](auto& in) { in.tenorText = QStringLiteral("0"); }},
        {"term not a number", [](auto& in) { in.tenorText = QStringLiteral("12a"); }},
        {"instalment 0", [](auto& in) { in.monthlyText = QStringLiteral("0"); }},
        {"letters", [](auto& in) { in.monthlyText = QStringLiteral("6,5OO,000"); }},
    };
    for (const auto& [what, change] : cases) {
        Forms::MortgageInput in = filledInput();
        change(in);
        EXPECT_FALSE(Forms::canSaveMortgage(in, formsIdr())) << what;
    }
}

TEST(MortgageForm, FieldsThatCannotBeSavedSayWhy)
{
    namespace L = pennrook::locale;
    // The messages compared below are localized, and the language lives in a shared store, so it
    // is set here and not left to whatever ran before.
    L::LanguageStore::shared().setLanguage(L::AppLanguage::en);
    const auto money = Forms::mortgageAmountRule(formsIdr());
    const auto said = [](const char16_t* field, L::AmountIssue issue, const L::AmountRule& rule) {
        return L::fieldIssueMessage(field, L::amountIssueText(issue, rule));
    };
    // Each row expects exactly one of the two messages. The instalment message is the bare reason,
    // while the message for the other figures also names the field it is about, as built by
    // `said`.
    struct Case {
        const char* what;
        std::function<void(Forms::MortgageInput&)> type;
        std::optional<QString> instalment;
        std::optional<QString> figures;
    };
    // The refusals differ in kind: "1e309" is not a number because exponents are not accepted,
    // "1,5" is a broken thousands group and not one and a half, and a term of 0 is told apart from
    // one that is too large.
    const Case cases[] = {
        {"instalment exponent", [](auto& in) { in.monthlyText = QStringLiteral("1e309"); },
         L::amountIssueText(L::AmountIssue::notANumber, money), std::nullopt},
        {"original below zero", [](auto& in) { in.originalLoanText = QStringLiteral("-5"); }, std::nullopt,
         said(u"loans.originalLoan", L::AmountIssue::negative, money)},
        {"balance with a decimal comma", [](auto& in) { in.remainingBalanceText = QStringLiteral("1,5"); }, std::nullopt,
         said(u"mac.remainingBalance", L::AmountIssue::grouping, money)},
        {"rate above 100", [](auto& in) { in.interestText = QStringLiteral("150"); }, std::nullopt,
         said(u"loans.interestRateOptional", L::AmountIssue::tooLarge, Forms::mortgageRateRule())},
        {"term beyond the document", [](auto& in) { in.tenorText = QStringLiteral("9999"); }, std::nullopt,
         said(u"loans.termMonths", L::AmountIssue::tooLarge, Forms::mortgageTermRule())},
        {"term 0", [](auto& in) { in.tenorText = QStringLiteral("0"); }, std::nullopt,
         said(u"loans.termMonths", L::AmountIssue::zero, Forms::mortgageTermRule())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forms::MortgageInput in = filledInput();
        c.type(in);
        // Checking both messages in every row also shows that a fault in one place does not raise
        // a message in the other. The save check and the builder must then refuse the same input.
        EXPECT_EQ(Forms::mortgageInstalmentIssue(in, formsIdr()), c.instalment);
        EXPECT_EQ(Forms::mortgageFiguresIssue(in, formsIdr()), c.figures);
        EXPECT_FALSE(Forms::canSaveMortgage(in, formsIdr()));
        EXPECT_EQ(Forms::mortgageToSave(in, std::nullopt, QStringLiteral("NEW"), formsIdr()), std::nullopt);
    }

    // The extra principal payment: the principal under its amount, the rest with their names.
    Forms::PrepaymentInput p;
    p.date = QDate(2025, 6, 15);
    p.principalText = QStringLiteral("0");
    EXPECT_EQ(Forms::principalIssue(p, formsIdr()), L::amountIssueText(L::AmountIssue::zero, money));
    p.principalText = QStringLiteral("1,000,000");
    // From here on each step repairs the previous fault before adding the next, so the expected
    // message can come from one field only.
    p.penaltyRateText = QStringLiteral("2,5");
    EXPECT_EQ(Forms::prepaymentIssue(p, formsIdr()), said(u"loans.bankPenalty", L::AmountIssue::grouping, Forms::mortgageRateRule()));
    EXPECT_FALSE(Forms::canSavePrepayment(p, formsIdr()));
    // A penalty of 0 is valid, unlike a principal of 0.
    p.penaltyRateText = QStringLiteral("0");
    p.otherFeesText = QStringLiteral("-1");
    EXPECT_EQ(Forms::prepaymentIssue(p, formsIdr()), said(u"loans.optionalFees", L::AmountIssue::negative, money));
    EXPECT_FALSE(Forms::canSavePrepayment(p, formsIdr()));
    // Fees are optional: the empty text passes, where "-1" was refused.
    p.otherFeesText.clear();
    EXPECT_EQ(Forms::prepaymentIssue(p, formsIdr()), std::nullopt);
    EXPECT_TRUE(Forms::canSavePrepayment(p, formsIdr()));
}

TEST(MortgageForm, EditingKeepsTheScheduleAndReopensAsStored)
{
    Mortgage stored;
    stored.id = QStringLiteral("A");
    stored.propertyName = QStringLiteral("Flat");
    stored.bankName = QStringLiteral("BNI");
    stored.originalLoan = 800'000'000;
    stored.remainingBalance = 1'500'000;
    stored.paymentFrequency = MortgagePaymentFrequency::weekly;
    stored.weeklyInstallment = 400'000;
    stored.interestRate = 6.5;
    stored.tenorMonths = 240;
    stored.dueDay = 6;
    stored.schedule = MortgageSchedule{QStringLiteral("2024-01-25"), 25, {}, {}, {}, {QStringLiteral("p0-m1-w1")}};
    stored.prepayments = QList<MortgagePrepayment>{MortgagePrepayment{QStringLiteral("P")}};
    stored.ownerAccountId = 7;
    Forms::MortgageInput in = Forms::mortgageInput(stored, formsIdr());
    EXPECT_EQ(in.remainingBalanceText, QStringLiteral("1,500,000"));
    EXPECT_EQ(in.interestText, QStringLiteral("6.5"));
    // The stored record never had a monthly amount set, and that opens as "0", not as an empty
    // text.
    EXPECT_EQ(in.monthlyText, QStringLiteral("0"));
    // The stored due day 6 of a weekly mortgage fills the weekday only. The day of the month keeps
    // its default of 5, so switching to monthly below saves 5 and does not turn a weekday into a
    // date.
    EXPECT_EQ(in.dueWeekday, 6);
    EXPECT_EQ(in.dueDay, 5);

    in.frequency = MortgagePaymentFrequency::monthly;
    in.monthlyText = QStringLiteral("2,000,000");
    // With a stored mortgage given, its id wins over the one passed in, and what the form does not
    // show (schedule, prepayments, owner) is carried over from it.
    const Mortgage saved = *Forms::mortgageToSave(in, stored, QStringLiteral("IGNORED"), formsIdr());
    EXPECT_EQ(saved.id, QStringLiteral("A"));
    EXPECT_EQ(saved.schedule, stored.schedule);
    EXPECT_EQ(saved.prepayments, stored.prepayments);
    EXPECT_EQ(saved.ownerAccountId, 7);
    EXPECT_EQ(saved.dueDay, 5);
    EXPECT_EQ(saved.weeklyInstallment, std::nullopt);

    // A stored day of the month out of range is brought back into it.
    stored.paymentFrequency = MortgagePaymentFrequency::monthly;
    for (const auto& [day, kept] : {std::pair{0, 1}, {40, 31}}) {
        stored.dueDay = day;
        EXPECT_EQ(Forms::mortgageToSave(Forms::mortgageInput(stored, formsIdr()), stored, {}, formsIdr())->dueDay, kept);
    }
}

namespace {

// A mortgage filled in every field; `other` differs from it in each (a monthly one: the form keeps
// the weekly instalment of a weekly mortgage only, so that row comes with the frequency).
Mortgage filledMortgage(bool other)
{
    Mortgage m;
    // Both variants share this id, so the other one can stand for the same mortgage after it
    // changed in the document.
    m.id = QStringLiteral("A");
    m.propertyName = other ? QStringLiteral("Villa") : QStringLiteral("Flat");
    m.bankName = other ? QStringLiteral("BNI") : QStringLiteral("BCA");
    m.originalLoan = other ? 800'000'000 : 600'000'000;
    m.remainingBalance = other ? 700'000'000 : 500'000'000;
    m.paymentFrequency = other ? MortgagePaymentFrequency::weekly : MortgagePaymentFrequency::monthly;
    m.monthlyInstallment = other ? 7'000'000 : 6'500'000;
    m.weeklyInstallment = other ? 1'750'000 : 1'625'000;
    m.interestRate = other ? 7.25 : 6.5;
    m.tenorMonths = other ? 180 : 120;
    // A weekday in the weekly variant, a day of the month in the monthly one.
    m.dueDay = other ? 3 : 25;
    m.schedule = other ? MortgageSchedule{QStringLiteral("2024-02-03"), 3, {MortgageSchedulePeriod{QStringLiteral("Float"), 180, 9, 7'000'000, MortgageRateType::floating}},
                                          {{1, 2}}, {{QStringLiteral("2024-02-03")}}, {QStringLiteral("p0-m1-w1")}}
                       : MortgageSchedule{QStringLiteral("2024-01-25"), 25, {MortgageSchedulePeriod{QStringLiteral("Fixed"), 120, 6.5, 6'500'000, MortgageRateType::fixed}},
                                          {{3, 4}}, {{QStringLiteral("2024-01-25")}}, {QStringLiteral("p0-m2-w1")}};
    m.prepayments = QList<MortgagePrepayment>{MortgagePrepayment{other ? QStringLiteral("Q") : QStringLiteral("P")}};
    m.paymentCreditLineId = other ? QStringLiteral("c2") : QStringLiteral("c1");
    m.ownerAccountId = other ? 9 : 7;
    return m;
}

// The form's save: opened on `opened`, the one edit made or none, saved over a document that
// holds `inDocument` beside another mortgage.
std::expected<Mortgage, SaveOverRecordError> savedMortgage(const Mortgage& opened, const Mortgage& inDocument, bool withEdit)
{
    Mortgage neighbour = filledMortgage(true);
    neighbour.id = QStringLiteral("B");
    AppData d;
    // The neighbour comes first, so a save that simply took the first mortgage would be caught:
    // the edited one has to be found by id and stay at index 1.
    d.mortgages = {neighbour, inDocument};
    const Forms::MortgageInput opening = Forms::mortgageInput(opened, formsIdr());
    Forms::MortgageInput form = opening;
    if (withEdit) form.bankName = QStringLiteral("Mandiri");
    // The edits come from comparing the two inputs, not from the document, so a field the user
    // left alone is not written even if the document now holds another value for it.
    const auto edits = Forms::mortgageFormEdits(opening, form, formsIdr());
    // A form that yields no edits object is reported with the same error as a missing record, so
    // this error alone does not tell the two apart.
    if (!edits) return std::unexpected(SaveOverRecordError::recordDeleted);
    const SaveOverRecord out = Forms::savingMortgageEdits(d, opened.id, *edits);
    if (!out) return std::unexpected(out.error());
    // EXPECT and not ASSERT, because the fatal checks return without a value and cannot be used in
    // a function that returns one.
    EXPECT_EQ(out->mortgages.size(), 2);
    EXPECT_EQ(out->mortgages[0], neighbour);
    return out->mortgages[1];
}

}  // namespace

// A month marked paid, a prepayment or a new rate schedule that reached the mortgage while its form
// was open (a sync, another window) stays through the save, which changes only what the user changed.
TEST(MortgageForm, SavesOnlyWhatTheFormChanged)
{
    const Mortgage opened = filledMortgage(false);
    // `save` runs the real path through the form, while `edit` states the same change directly on
    // a record to give the expected result. Both must set the same bank name; change one and the
    // other has to follow.
    testsupport::expectSavesOnlyTheEdit(testsupport::FormSaveCheck<Mortgage>{
        .opened = opened,
        .other = filledMortgage(true),
        .save = [&](const Mortgage& inDocument, bool withEdit) { return savedMortgage(opened, inDocument, withEdit); },
        .edit = [](Mortgage& m) { m.bankName = QStringLiteral("Mandiri"); },
    });
}

TEST(MortgageForm, AMortgageDeletedWhileItsFormWasOpenIsNotBroughtBack)
{
    const Mortgage opened = filledMortgage(false);
    const Forms::MortgageInput opening = Forms::mortgageInput(opened, formsIdr());
    Forms::MortgageInput form = opening;
    form.bankName = QStringLiteral("Mandiri");
    AppData d;
    // Only mortgage B is left in the document, so the edits for A find no target.
    d.mortgages = {filledMortgage(true)};
    d.mortgages[0].id = QStringLiteral("B");
    const SaveOverRecord out = Forms::savingMortgageEdits(d, opened.id, *Forms::mortgageFormEdits(opening, form, formsIdr()));
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), SaveOverRecordError::recordDeleted);
    // Adding is a separate operation that does append the record, so the refusal above comes from
    // saving edits and not from anything in the mortgage itself.
    EXPECT_EQ(Forms::addingMortgage(d, opened).mortgages.last(), opened);
}

TEST(PrepaymentForm, FiguresAndTheRecordSaved)
{
    Forms::PrepaymentInput in;
    in.date = QDate(2025, 6, 15);
    in.principalText = QStringLiteral("1,000,000");
    in.penaltyRateText = QStringLiteral("2.5");
    // 2.5% of 1,000,000 is a penalty of 25,000, and principal plus penalty gives 1,025,000 since
    // no fees are typed. The balance of 600,000 less the principal would be negative and is held
    // at 0.
    const Forms::PrepaymentFigures f = Forms::prepaymentFigures(in, 600'000, formsIdr());
    EXPECT_EQ(f.penaltyAmount, 25'000);
    EXPECT_EQ(f.totalCashOut, 1'025'000);
    EXPECT_EQ(f.principalAfter, 0);  // more than the balance: shown as 0, refused by the app

    // Halves of the penalty round away from zero; a rate that is not a number counts as 0.
    for (const auto& [principal, rate, penalty] : {std::tuple{"333", "1.5", 5.0}, {"50", "1", 1.0}, {"1000", "abc", 0.0}}) {
        // 333 at 1.5% is 4.995 and gives 5; 50 at 1% is exactly 0.5 and gives 1.
        in.principalText = QLatin1String(principal);
        in.penaltyRateText = QLatin1String(rate);
        EXPECT_EQ(Forms::prepaymentFigures(in, 0, formsIdr()).penaltyAmount, penalty) << principal << " at " << rate;
    }

    // The loop above leaves its last texts in the input, including the rate "abc", so both are set
    // again before saving.
    in.principalText = QStringLiteral("1,500,000");
    in.penaltyRateText = QStringLiteral("0");
    in.effect = MortgagePrepaymentEffect::lowerPayment;
    in.revisedText = QStringLiteral("4,000,000");
    // The second argument is the current day. A prepayment dated on that day is accepted; the
    // "tomorrow" row below shows that a later one is not.
    const auto saved = Forms::prepaymentToSave(in, QStringLiteral("2025-06-15"), QStringLiteral("P1"), formsIdr());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->date, QStringLiteral("2025-06-15"));
    EXPECT_EQ(saved->principal, 1'500'000);
    EXPECT_EQ(saved->revisedMonthlyAmount, 4'000'000);
    // The revised amount is still typed in, but it belongs to the lower payment effect only, so a
    // shorter term saves none.
    in.effect = MortgagePrepaymentEffect::shorterTerm;
    EXPECT_EQ(Forms::prepaymentToSave(in, QStringLiteral("2025-06-15"), QStringLiteral("P1"), formsIdr())->revisedMonthlyAmount,
              std::nullopt);

    // The input now has the shorter term effect, under which the revised amount is ignored. The
    // last row therefore has to switch the effect back as well as set the amount to 0, or it would
    // not be refused for that reason.
    const std::pair<const char*, std::function<void(Forms::PrepaymentInput&)>> refused[] = {
        {"rate 150", [](auto& x) { x.penaltyRateText = QStringLiteral("150"); }},
        {"negative rate", [](auto& x) { x.penaltyRateText = QStringLiteral("-1"); }},
        {"negative fees", [](auto& x) { x.otherFeesText = QStringLiteral("-5"); }},
        {"tomorrow", [](auto& x) { x.date = QDate(2025, 6, 16); }},
        {"lower instalment without amount", [](auto& x) { x.effect = MortgagePrepaymentEffect::lowerPayment; x.revisedText = QStringLiteral("0"); }},
    };
    for (const auto& [what, change] : refused) {
        Forms::PrepaymentInput x = in;
        change(x);
        EXPECT_EQ(Forms::prepaymentToSave(x, QStringLiteral("2025-06-15"), QStringLiteral("P1"), formsIdr()), std::nullopt) << what;
    }
}

}  // namespace mortgageFormsTest
