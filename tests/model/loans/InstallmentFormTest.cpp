/*
 * Follows an installment plan through its edit form: a stored plan opens as a draft of texts, the
 * texts are read back into amounts and months, and the result becomes a record or a set of edits
 * laid over a document. The issue messages, the can-save check and the record function all judge
 * the same draft and have to agree on a field that does not read. Saving by edits compares the
 * draft as opened with the draft as it stands, so the opening draft must be kept until the save.
 */
#include "model/loans/InstallmentForm.h"

#include "support/RecordPatchCases.h"
#include "model/document/RecordPatch.h"
#include "model/document/AppData.h"

#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"
#include "locale/NumberText.h"

#include <gtest/gtest.h>

#include <functional>

namespace installmentFormTest {

using namespace pennrook::model;
namespace Form = pennrook::model::loans;
using pennrook::currency::MoneyDisplay;

namespace {

const MoneyDisplay kIdr{};  // IDR at rate 1
// A fixed day keeps the results independent of when the tests run. Its month, June 2025, is what a
// draft falls back to when the stored first month does not read.
const QDate kToday(2025, 6, 15);

// QLatin1String turns each byte into one character, so these arguments must be ASCII. Provider and
// total stay empty, and an empty months text means the term is to be derived.
Form::InstallmentDraft draft(const char* remaining, const char* monthly, const char* months = "")
{
    Form::InstallmentDraft d;
    d.name = QStringLiteral("Laptop");
    d.remainingText = QLatin1String(remaining);
    d.monthlyText = QLatin1String(monthly);
    d.monthsText = QLatin1String(months);
    return d;
}

}  // namespace

TEST(InstallmentForm, ReadsAmountsWithGroupingCommasOnly)
{
    EXPECT_EQ(Form::readInstallmentAmount(QStringLiteral("1,500,000"), kIdr), 1'500'000);
    // The exponent form is refused although it is a valid number to most parsers; an empty field
    // gives the same empty result, so a caller cannot tell the two apart from this value alone.
    EXPECT_EQ(Form::readInstallmentAmount(QStringLiteral("1.5e6"), kIdr), std::nullopt);
    EXPECT_EQ(Form::readInstallmentAmount(QString(), kIdr), std::nullopt);
    EXPECT_EQ(Form::installmentAmountText(1'500'000, kIdr), QStringLiteral("1,500,000"));
    EXPECT_EQ(Form::installmentAmountText(1250.5, kIdr), QStringLiteral("1,250.5"));
}

TEST(InstallmentForm, TermIsDerivedUnlessTyped)
{
    // Derived is the term worked out from the two amounts, whatever has been typed; entered is the
    // term a save would use, which is the typed one if there is any text and the derived one
    // otherwise.
    struct Case {
        const char* remaining;
        const char* monthly;
        const char* typed;
        std::optional<qint64> derived;
        std::optional<qint64> entered;
    };
    // In the first row 1,000,000 / 300,000 = 3.33, which rounds up to 4, and with nothing typed
    // the entered term is also 4. A typed text that does not read leaves the entered term empty
    // and does not fall back to the derived 4, so a typing mistake cannot pass unseen.
    const Case cases[] = {
        {"1000000", "300000", "", 4, 4},     // 3.33 rounds up
        {"0", "100000", "", 0, 0},
        {"0", "100000", "12", 0, 12},        // a typed term wins whatever the amounts say
        {"100,000,000,000", "1", "", 1200, 1200},  // held to 1,200 months
        {"-300000", "100000", "", std::nullopt, std::nullopt},  // a balance below zero is refused
        {"1000000", "0", "", std::nullopt, std::nullopt},
        {"1000000", "300000", "\u0664", 4, std::nullopt},  // numerals that are not ASCII digits do not read
        {"1000000", "300000", "9999", 4, std::nullopt},     // beyond what the document keeps
        {"1000000", "300000", "1,200", 4, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << " / " << c.monthly << " / " << c.typed);
        Form::InstallmentDraft d = draft(c.remaining, c.monthly);
        // Set again from UTF-8 because one row holds a numeral outside ASCII, which draft() would
        // split into two characters.
        d.monthsText = QString::fromUtf8(c.typed);
        EXPECT_EQ(Form::derivedInstallmentMonths(d, kIdr), c.derived);
        EXPECT_EQ(Form::enteredInstallmentMonths(d, kIdr), c.entered);
    }
}

TEST(InstallmentForm, CanSaveNeedsNameRemainingAndPositiveMonthly)
{
    EXPECT_TRUE(Form::canSaveInstallment(draft("1,500,000", "500,000"), kIdr));
    // The remaining text here is one that does not read, while the next two cases read well and
    // fail on the monthly amount's range: it has to be above zero.
    EXPECT_FALSE(Form::canSaveInstallment(draft("1.5e6", "500,000"), kIdr));
    EXPECT_FALSE(Form::canSaveInstallment(draft("1000", "0"), kIdr));
    EXPECT_FALSE(Form::canSaveInstallment(draft("1000", "-5"), kIdr));
    Form::InstallmentDraft blank = draft("1000", "100");
    // A name of blanks and tabs counts as no name, so the text has to be trimmed before it is
    // tested.
    blank.name = QStringLiteral(" \t ");
    EXPECT_FALSE(Form::canSaveInstallment(blank, kIdr));
}

// Every field is read by the one reading of typed amounts and refused beside itself, in the
// user's words, before the document's own check could refuse the save.
TEST(InstallmentForm, FieldsThatCannotBeSavedSayWhy)
{
    // Set before the table is built, because the expected messages are made there as text and must
    // be in the same language as those the form returns later.
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    using pennrook::locale::AmountIssue;
    using pennrook::locale::amountIssueText;
    const auto money = Form::installmentAmountRule(kIdr);
    // A message on the figures names its field, since one message serves the remaining balance,
    // the total and the term. The monthly amount has its own message and gives the bare reason.
    const auto figures = [](const char16_t* field, const QString& why) {
        return pennrook::locale::fieldIssueMessage(field, why);
    };
    // The expected value for the other message is empty in each row, so a row also shows that the
    // fault is not reported in two places.
    struct Case {
        const char* what;
        std::function<void(Form::InstallmentDraft&)> type;
        std::optional<QString> monthly;
        std::optional<QString> figures;
    };
    // The comma in 1,5 is read as grouping, and a group needs three digits, so the reason given is
    // grouping and not a wrong decimal. The term is measured against its own rule, the amounts
    // against the money rule.
    const Case cases[] = {
        {"remaining below zero", [](Form::InstallmentDraft& d) { d.remainingText = QStringLiteral("-5"); }, std::nullopt,
         figures(u"installments.remaining", amountIssueText(AmountIssue::negative, money))},
        {"decimal comma", [](Form::InstallmentDraft& d) { d.remainingText = QStringLiteral("1,5"); }, std::nullopt,
         figures(u"installments.remaining", amountIssueText(AmountIssue::grouping, money))},
        {"total below zero", [](Form::InstallmentDraft& d) { d.totalText = QStringLiteral("-1"); }, std::nullopt,
         figures(u"installments.totalLoanLabel", amountIssueText(AmountIssue::negative, money))},
        {"term beyond the document", [](Form::InstallmentDraft& d) { d.monthsText = QStringLiteral("9999"); }, std::nullopt,
         figures(u"installments.remainingTermLabel", amountIssueText(AmountIssue::tooLarge, Form::installmentTermRule()))},
        {"term below zero", [](Form::InstallmentDraft& d) { d.monthsText = QStringLiteral("-5"); }, std::nullopt,
         figures(u"installments.remainingTermLabel", amountIssueText(AmountIssue::negative, Form::installmentTermRule()))},
        {"monthly exponent", [](Form::InstallmentDraft& d) { d.monthlyText = QStringLiteral("1e309"); },
         amountIssueText(AmountIssue::notANumber, money), std::nullopt},
        {"monthly zero", [](Form::InstallmentDraft& d) { d.monthlyText = QStringLiteral("0"); },
         amountIssueText(AmountIssue::zero, money), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form::InstallmentDraft d = draft("1,000,000", "100,000");
        // The draft must be savable before the change, otherwise the refusal further down could
        // come from something other than the one field typed.
        ASSERT_TRUE(Form::canSaveInstallment(d, kIdr));
        c.type(d);
        EXPECT_EQ(Form::installmentMonthlyIssue(d, kIdr), c.monthly);
        EXPECT_EQ(Form::installmentFiguresIssue(d, kIdr), c.figures);
        EXPECT_FALSE(Form::canSaveInstallment(d, kIdr));
        // The record function refuses by itself, so a caller that skips the can-save check still
        // gets no record with a bad figure in it.
        EXPECT_EQ(Form::installmentRecord(d, std::nullopt, QStringLiteral("NEW"), kIdr), std::nullopt);
    }
    // Nothing typed yet says nothing.
    EXPECT_EQ(Form::installmentMonthlyIssue(draft("", ""), kIdr), std::nullopt);
    EXPECT_EQ(Form::installmentFiguresIssue(draft("", ""), kIdr), std::nullopt);

    // A stored balance with cents opens as text a rupiah field would refuse; untouched, it saves as stored.
    Installment stored;
    stored.id = QStringLiteral("P1");
    stored.name = QStringLiteral("Phone");
    stored.totalAmount = 1'250.5;
    stored.remainingBalance = 1'250.5;
    stored.monthlyInstallment = 100;
    stored.remainingMonths = 13;
    const Form::InstallmentDraft opened = Form::installmentDraftFor(stored, kToday, kIdr);
    EXPECT_EQ(opened.remainingText, QStringLiteral("1,250.5"));
    EXPECT_EQ(Form::installmentFiguresIssue(opened, kIdr), std::nullopt);
    ASSERT_TRUE(Form::canSaveInstallment(opened, kIdr));
    EXPECT_EQ(Form::installmentRecord(opened, stored, QStringLiteral("NEW"), kIdr)->remainingBalance, 1'250.5);
}

TEST(InstallmentForm, NewPlanRecord)
{
    // Covers what is tidied on the way into a record: blanks around the name go, a blank provider
    // becomes a dash, and the due day is held to 1 through 31, so 40 is stored as 31 and 0 as 1.
    Form::InstallmentDraft d = draft("1000000", "300000");
    d.name = QStringLiteral("  Laptop\t");
    d.provider = QStringLiteral("   ");
    d.dueDay = 40;
    // Without a stored plan the id passed in is taken; when a plan is edited, its own id stays and
    // this argument is ignored.
    const auto saved = Form::installmentRecord(d, std::nullopt, QStringLiteral("NEW"), kIdr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, QStringLiteral("NEW"));
    EXPECT_EQ(saved->name, QStringLiteral("Laptop"));
    EXPECT_EQ(saved->provider, QStringLiteral("-"));
    EXPECT_EQ(saved->totalAmount, 1'000'000);  // an empty total falls back to the remaining balance
    EXPECT_EQ(saved->remainingMonths, 4);
    EXPECT_EQ(saved->dueDay, 31);
    EXPECT_EQ(saved->firstPaymentMonth, std::nullopt);
    EXPECT_EQ(saved->schedulePaidIds, std::nullopt);
    // The year and month count once this flag is set; before that the record has no first month.
    // The month is written with two digits, so 2025 and 3 become 2025-03.
    d.hasFirstPayment = true;
    d.firstYear = 2025;
    d.firstMonth = 3;
    d.dueDay = 0;
    const auto withMonth = Form::installmentRecord(d, std::nullopt, QStringLiteral("NEW"), kIdr);
    EXPECT_EQ(withMonth->firstPaymentMonth, QStringLiteral("2025-03"));
    EXPECT_EQ(withMonth->dueDay, 1);
    EXPECT_EQ(Form::installmentRecord(draft("x", "300000"), std::nullopt, QStringLiteral("NEW"), kIdr), std::nullopt);
}

TEST(InstallmentForm, EditingRoundTripsTheStoredPlan)
{
    // Paid weeks, the owner and the notes of payments are not typed in the form. They are filled
    // here so that the comparison at the end fails if a save drops one of them.
    Installment stored;
    stored.id = QStringLiteral("P1");
    stored.name = QStringLiteral("Phone");
    stored.provider = QStringLiteral("-");
    stored.totalAmount = 12'000'000;
    stored.remainingBalance = 9'000'000;
    stored.monthlyInstallment = 1'000'000;
    stored.remainingMonths = 9;
    stored.dueDay = 5;
    // A month with one digit is read as 7 and written back as 07, which is the one difference the
    // expected record allows.
    stored.firstPaymentMonth = QStringLiteral("2025-7");
    stored.paymentCreditLineId = QStringLiteral("debit");  // not offered by the token, kept anyway
    stored.schedulePaidIds = QList<QString>{QStringLiteral("2025-07-w1")};
    stored.ownerAccountId = 7;
    stored.schedulePaymentWeeks = QMap<QString, QList<QString>>{{QStringLiteral("installment-P1-m1"), {}}};

    const Form::InstallmentDraft d = Form::installmentDraftFor(stored, kToday, kIdr);
    EXPECT_EQ(d.provider, QString());  // "-" shows as an empty field
    EXPECT_EQ(d.remainingText, QStringLiteral("9,000,000"));
    EXPECT_TRUE(d.hasFirstPayment);
    EXPECT_EQ(d.firstYear, 2025);
    EXPECT_EQ(d.firstMonth, 7);
    Installment expected = stored;
    expected.firstPaymentMonth = QStringLiteral("2025-07");
    EXPECT_EQ(Form::installmentRecord(d, stored, QStringLiteral("NEW"), kIdr), expected);

    // A first month that does not read starts hidden at today's month.
    stored.firstPaymentMonth = QStringLiteral("2025");
    const Form::InstallmentDraft unread = Form::installmentDraftFor(stored, kToday, kIdr);
    EXPECT_FALSE(unread.hasFirstPayment);
    EXPECT_EQ(std::pair(unread.firstYear, unread.firstMonth), std::pair(2025, 6));
    // The reader splits the text at the dashes and needs exactly two numbers, without checking the
    // month's range. In 2025-x-03 the part that is no number is dropped and 2025 and 3 remain;
    // 2025-03-01 has three numbers and gives nothing.
    EXPECT_EQ(Form::readFirstPaymentMonth(QStringLiteral("2025-13")), std::pair(2025, 13));
    EXPECT_EQ(Form::readFirstPaymentMonth(QStringLiteral("2025-x-03")), std::pair(2025, 3));
    EXPECT_EQ(Form::readFirstPaymentMonth(QStringLiteral("2025-03-01")), std::nullopt);
}

namespace {

// A plan filled in every field; `other` differs from it in each.
Installment filledPlan(bool other)
{
    Installment p;
    // The id is the same in both variants because it is what ties the versions of one plan
    // together. A field added to Installment needs two different values here, or the save check
    // cannot notice that its change was lost.
    p.id = QStringLiteral("P1");
    p.name = other ? QStringLiteral("Phone") : QStringLiteral("Laptop");
    p.provider = other ? QStringLiteral("Akulaku") : QStringLiteral("Kredivo");
    p.totalAmount = other ? 8'000'000 : 12'000'000;
    p.remainingBalance = other ? 4'000'000 : 9'000'000;
    p.monthlyInstallment = other ? 500'000 : 1'000'000;
    p.remainingMonths = other ? 8 : 9;
    p.dueDay = other ? 20 : 5;
    p.schedulePaidIds = QList<QString>{other ? QStringLiteral("2025-06-w1") : QStringLiteral("2025-05-w1")};
    p.firstPaymentMonth = other ? QStringLiteral("2025-02") : QStringLiteral("2025-01");
    p.paymentCreditLineId = other ? QStringLiteral("c2") : QStringLiteral("c1");
    p.ownerAccountId = other ? 9 : 7;
    p.schedulePaymentWeeks = QMap<QString, QList<QString>>{{other ? QStringLiteral("pay-2") : QStringLiteral("pay-1"), {}}};
    return p;
}

// The form's save: opened on `opened`, the one edit made or none, saved over a document that
// holds `inDocument` beside another plan.
std::expected<Installment, SaveOverRecordError> savedPlan(const Installment& opened, const Installment& inDocument, bool withEdit)
{
    // The neighbour has an id of its own and stands first, so the save has to find the plan by id
    // and not by position, and has to leave the order as it is.
    Installment neighbour = filledPlan(true);
    neighbour.id = QStringLiteral("P0");
    AppData d;
    d.installments = {neighbour, inDocument};
    // The form is opened on the plan as it was then, while the document may by now hold a changed
    // version. The edits come from opening against form alone, so a field that changed in the
    // document does not count as an edit.
    const Form::InstallmentDraft opening = Form::installmentDraftFor(opened, kToday, kIdr);
    Form::InstallmentDraft form = opening;
    // Must stay the same change as the edit function handed to the check in
    // SavesOnlyWhatTheFormChanged, since the expected record is made with that one.
    if (withEdit) form.name = QStringLiteral("Work laptop");
    const auto edits = Form::installmentFormEdits(opening, form, kIdr);
    // A form that gives no edits is passed on as an error as well, so the check on the result
    // fails instead of reading an empty value.
    if (!edits) return std::unexpected(SaveOverRecordError::recordDeleted);
    const SaveOverRecord out = Form::savingInstallmentEdits(d, opened.id, *edits);
    if (!out) return std::unexpected(out.error());
    EXPECT_EQ(out->installments.size(), 2);
    EXPECT_EQ(out->installments[0], neighbour);
    return out->installments[1];
}

}  // namespace

// Whatever reached the plan while its form was open (a week paid from a reminder, a sync, another
// window) stays through the save, and the save changes only what the user changed.
TEST(InstallmentForm, SavesOnlyWhatTheFormChanged)
{
    const Installment opened = filledPlan(false);
    // The save is given as a function so that the shared check can run it over different versions
    // of the document. It captures opened, so the form starts from the same plan each time.
    testsupport::expectSavesOnlyTheEdit(testsupport::FormSaveCheck<Installment>{
        .opened = opened,
        .other = filledPlan(true),
        .save = [&](const Installment& inDocument, bool withEdit) { return savedPlan(opened, inDocument, withEdit); },
        .edit = [](Installment& p) { p.name = QStringLiteral("Work laptop"); },
    });
}

TEST(InstallmentForm, APlanDeletedWhileItsFormWasOpenIsNotBroughtBack)
{
    const Installment opened = filledPlan(false);
    const Form::InstallmentDraft opening = Form::installmentDraftFor(opened, kToday, kIdr);
    Form::InstallmentDraft form = opening;
    form.name = QStringLiteral("Work laptop");
    Installment other = filledPlan(true);
    other.id = QStringLiteral("P0");
    AppData d;
    d.installments = {other};
    // The draft reads well, so there are edits to dereference. The failure has to come from the
    // document, which no longer has a plan with this id.
    const SaveOverRecord out = Form::savingInstallmentEdits(d, opened.id, *Form::installmentFormEdits(opening, form, kIdr));
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), SaveOverRecordError::recordDeleted);
    // Adding needs no existing record and puts the plan at the end, so the edit path is the one
    // that must refuse a missing plan.
    EXPECT_EQ(Form::addingInstallment(d, opened).installments.last(), opened);
}

}  // namespace installmentFormTest
