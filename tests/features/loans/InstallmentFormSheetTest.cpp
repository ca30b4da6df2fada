// The installment form as a user fills it: the derived term, the provider stored as "-", the
// first payment month row, the cards it offers, and what a save of a new or an edited plan stores.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/loans/InstallmentFormSheet.h"
#include "features/loans/LoanFormRows.h"
#include "features/loans/LoanRowPill.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "locale/NumberText.h"
#include "locale/Localize.h"
#include "ui/page/services/AreaServices.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace installmentFormSheetTest {

using namespace featuretest;
using features::loans::InstallmentFormSheet;

namespace {

class InstallmentFormSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 20)));
        model::AppData d = testlite::withCategories({testlite::card("visa"), testlite::card("debit", model::CreditLineType::debitCard)});
        install(d);
    }
    InstallmentFormSheet* sheet(std::optional<model::Installment> existing = std::nullopt)
    {
        auto* s = new InstallmentFormSheet(*model, store(), areaContext().services().cards(), std::move(existing));
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->show();
        return s;
    }
};

QStringList menuTitles(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) out.append(a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

}  // namespace

TEST_F(InstallmentFormSheetTest, NewPlanDerivesItsTermAndSavesWithoutProvider)
{
    InstallmentFormSheet* s = sheet();
    EXPECT_FALSE(s->canSave());
    EXPECT_EQ(s->termPrompt(), QStringLiteral("6"));
    s->nameField()->setText(QStringLiteral("  Laptop "));
    s->remainingRow()->setText(QStringLiteral("1000000"));
    s->monthlyField()->setText(QStringLiteral("300000"));
    EXPECT_TRUE(s->canSave());
    EXPECT_EQ(s->termPrompt(), QStringLiteral("4"));
    EXPECT_TRUE(s->monthlyCaption().endsWith(locale::localize(u"loans.months", {{u"count", QStringLiteral("4")}})));

    QPointer<InstallmentFormSheet> alive(s);
    s->save();
    ASSERT_TRUE(eventually([&] { return store().state()->installments.size() == 1; }));
    const model::Installment saved = store().state()->installments.first();
    EXPECT_EQ(saved.name, QStringLiteral("Laptop"));
    EXPECT_EQ(saved.provider, QStringLiteral("-"));
    EXPECT_EQ(saved.remainingMonths, 4);
    EXPECT_EQ(saved.dueDay, 10);
    EXPECT_EQ(saved.id.size(), 36);
    EXPECT_EQ(saved.id, saved.id.toUpper());
    EXPECT_FALSE(saved.firstPaymentMonth);
    EXPECT_TRUE(eventually([&] { return !alive || !alive->isVisible(); }));
}

TEST_F(InstallmentFormSheetTest, RefusedSaveKeepsTheSheetOpen)
{
    model->setLocked(true);
    model->setDemo(false);  // outside demonstration mode a locked app cannot edit
    InstallmentFormSheet* s = sheet();
    s->nameField()->setText(QStringLiteral("Laptop"));
    s->remainingRow()->setText(QStringLiteral("1000000"));
    s->monthlyField()->setText(QStringLiteral("300000"));
    s->save();
    EXPECT_TRUE(eventually([&] { return !s->saving(); }));
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(store().state()->installments.isEmpty());
    s->close();
}

TEST_F(InstallmentFormSheetTest, EditingKeepsThePlanAndItsPaidWeeks)
{
    model::Installment stored;
    stored.id = QStringLiteral("P1");
    stored.name = QStringLiteral("Phone");
    stored.provider = QStringLiteral("-");
    stored.totalAmount = 12'000'000;
    stored.remainingBalance = 9'000'000;
    stored.monthlyInstallment = 1'000'000;
    stored.remainingMonths = 9;
    stored.dueDay = 5;
    stored.firstPaymentMonth = QStringLiteral("2025-7");
    stored.paymentCreditLineId = QStringLiteral("debit");
    stored.schedulePaidIds = QList<QString>{QStringLiteral("2025-07-w1")};
    model::AppData d = *store().state();
    d.installments = {stored};
    install(d);

    InstallmentFormSheet* s = sheet(stored);
    EXPECT_EQ(s->providerToken()->text(), QString());
    ASSERT_NE(s->firstPaymentRow(), nullptr);
    EXPECT_EQ(s->firstPaymentChip(), nullptr);
    // Only credit cards are offered; the stored debit card stays chosen.
    EXPECT_EQ(menuTitles(s->cardToken()->menu()).size(), 3);
    s->nameField()->setText(QStringLiteral("Work phone"));
    s->save();
    ASSERT_TRUE(eventually([&] { return store().state()->installments.first().name == QStringLiteral("Work phone"); }));
    // Only the name changed: the first month stays as stored, never rewritten by the form.
    model::Installment expected = stored;
    expected.name = QStringLiteral("Work phone");
    EXPECT_EQ(store().state()->installments, QList<model::Installment>{expected});
}

// A plan deleted while its form was open is not brought back: the save stores nothing, and the
// sheet stays open saying why.
TEST_F(InstallmentFormSheetTest, SavingADeletedPlanSaysSoAndSavesNothing)
{
    model::Installment stored;
    stored.id = QStringLiteral("P1");
    stored.name = QStringLiteral("Phone");
    stored.provider = QStringLiteral("-");
    stored.totalAmount = 12'000'000;
    stored.remainingBalance = 9'000'000;
    stored.monthlyInstallment = 1'000'000;
    stored.remainingMonths = 9;
    stored.dueDay = 5;
    model::AppData d = *store().state();
    d.installments = {stored};
    install(d);

    InstallmentFormSheet* s = sheet(stored);
    d.installments.clear();
    install(d);
    s->nameField()->setText(QStringLiteral("Work phone"));
    s->save();
    EXPECT_TRUE(eventually([&] { return !s->saving(); }));
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(store().state()->installments.isEmpty());
    EXPECT_EQ(s->monthlyIssue()->text(), locale::localize(u"forms.recordDeleted"));
    s->close();
}

TEST_F(InstallmentFormSheetTest, FirstPaymentMonthComesAndGoes)
{
    InstallmentFormSheet* s = sheet();
    ASSERT_NE(s->firstPaymentChip(), nullptr);
    EXPECT_EQ(s->firstPaymentRow(), nullptr);
    s->setHasFirstPayment(true);
    ASSERT_NE(s->firstPaymentRow(), nullptr);
    EXPECT_EQ(s->firstPaymentChip(), nullptr);
    // Six years up to this one; choosing March of 2022.
    const QStringList years = menuTitles(s->firstYearMenu());
    EXPECT_EQ(years, (QStringList{"2020", "2021", "2022", "2023", "2024", "2025"}));
    s->firstYearMenu()->actions()[2]->trigger();
    s->firstMonthMenu()->actions()[2]->trigger();
    EXPECT_EQ(s->draft().firstYear, 2022);
    EXPECT_EQ(s->draft().firstMonth, 3);
    Q_EMIT s->firstPaymentRow()->removeRequested();
    EXPECT_FALSE(s->draft().hasFirstPayment);
    EXPECT_NE(s->firstPaymentChip(), nullptr);
}

// After a very long name, the rows below it are where they were: a click on one takes the keys
// there, its digits go into it and not into the name, and the due day's menu opens.
TEST_F(InstallmentFormSheetTest, ALongNameLeavesTheRowsBelowItToTheirClicks)
{
    InstallmentFormSheet* s = sheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s));
    const QString name(2'000, QLatin1Char('n'));
    QApplication::clipboard()->setText(name);
    s->nameField()->field()->setFocus();
    QTest::keyClick(s->nameField()->field(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(s->nameField()->text(), name);
    QTest::qWait(50);
    // A click where the user sees the field: on whatever stands there in the sheet.
    const auto clickAt = [s](QWidget* shown) {
        const QPoint at = shown->mapTo(s, shown->rect().center());
        QWidget* under = s->childAt(at);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(s, at));
    };
    const struct {
        const char* what;
        QLineEdit* field;
    } rows[] = {{"remaining", s->remainingRow()->field()}, {"total", s->totalRow()->field()}, {"term", s->termRow()->field()}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        clickAt(r.field);
        EXPECT_TRUE(r.field->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        EXPECT_EQ(r.field->text(), QStringLiteral("12"));
        EXPECT_EQ(s->nameField()->text(), name);
    }
    clickAt(s->dueDayRow()->menuLabel());
    EXPECT_TRUE(eventually([] { return QApplication::activePopupWidget() != nullptr; }));
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// The number rows keep what was typed, so the form can say why it cannot save it: a row that
// dropped characters would turn "-5" into 5, "1.2.3" into 1.23 and "12345" into 1234 unseen.
TEST_F(InstallmentFormSheetTest, NumberRowsKeepWhatIsTyped)
{
    features::loans::LoanDigitsRow digits(QStringLiteral("Term"), QStringLiteral("6"));
    features::loans::LoanDecimalRow decimal(QStringLiteral("Rate"), QStringLiteral("0"), QStringLiteral("%"));
    const char* const cases[] = {"12a3", "12345", "-5", "1.5", "3,5", "1.2.3", "12,345.67", "\u0663\u0664"};
    for (const char* typed : cases) {
        const QString text = QString::fromUtf8(typed);
        digits.field()->setText(text);
        decimal.field()->setText(text);
        EXPECT_EQ(digits.text(), text) << typed;
        EXPECT_EQ(decimal.text(), text) << typed;
    }
}

// What the form cannot save is said beside the field as it is typed, before the document's own
// check would refuse the save in its words: a remaining balance below zero, a term beyond what the
// document keeps, an amount with an exponent.
TEST_F(InstallmentFormSheetTest, FieldsSayWhyTheyCannotBeSaved)
{
    InstallmentFormSheet* s = sheet();
    s->nameField()->setText(QStringLiteral("Laptop"));
    s->remainingRow()->setText(QStringLiteral("1000000"));
    s->monthlyField()->setText(QStringLiteral("300000"));
    ASSERT_TRUE(s->canSave());
    EXPECT_TRUE(s->monthlyIssue()->isHidden());
    EXPECT_TRUE(s->figuresIssue()->isHidden());

    const auto rupiah = locale::AmountRule::nonNegative(0);
    s->remainingRow()->setText(QStringLiteral("-5"));
    EXPECT_FALSE(s->canSave());
    EXPECT_EQ(s->figuresIssue()->text(),
              locale::fieldIssueMessage(u"installments.remaining", locale::amountIssueText(locale::AmountIssue::negative, rupiah)));
    s->remainingRow()->setText(QStringLiteral("1000000"));

    s->termRow()->setText(QStringLiteral("9999"));
    EXPECT_EQ(s->termRow()->text(), QStringLiteral("9999"));
    EXPECT_FALSE(s->canSave());
    EXPECT_EQ(s->figuresIssue()->text(),
              locale::fieldIssueMessage(u"installments.remainingTermLabel",
                                        locale::localize(u"amount.atMost", {{u"largest", QStringLiteral("1,200")}})));
    s->termRow()->setText(QString());
    EXPECT_TRUE(s->figuresIssue()->isHidden());

    s->monthlyField()->setText(QStringLiteral("1e309"));
    EXPECT_FALSE(s->canSave());
    EXPECT_EQ(s->monthlyIssue()->text(), locale::amountIssueText(locale::AmountIssue::notANumber, rupiah));
    s->close();
}

TEST_F(InstallmentFormSheetTest, CardTokenWithoutCardsOffersNoneAlone)
{
    features::loans::LoanCardToken token(areaContext().services().cards());
    token.setState({}, QStringLiteral("gone"));
    EXPECT_EQ(menuTitles(token.menu()), QStringList{locale::localize(u"common.none")});
    EXPECT_EQ(token.title(), locale::localize(u"loans.sourceCardLabel"));
    token.menu()->actions().first()->trigger();
    EXPECT_EQ(token.selection(), std::nullopt);
}

TEST(LoanRowPill, PrecedenceIsPaidThenDueThenNext)
{
    using Tone = model::loans::LoanRowPillLook::Tone;
    const model::calendar::Clock clock = model::calendar::Clock::atDay(QDate(2025, 3, 20));
    const auto en = locale::AppLanguage::en;
    struct Case {
        bool paid;
        const char* date;
        bool isNext;
        bool implied;
        std::optional<Tone> tone;
    };
    const Case cases[] = {
        {true, "2025-03-01", true, false, Tone::success},
        {true, "2025-03-01", false, true, Tone::neutral},
        {false, "2025-03-19", true, false, Tone::danger},  // overdue beats next
        {false, "2025-03-20", false, false, Tone::danger},
        {false, "2025-03-27", true, false, Tone::accent},
        {false, "2025-03-27", false, false, std::nullopt},
        {false, "not a day", true, false, Tone::accent},
        {false, "not a day", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto pill = model::loans::loanRowPill(c.paid, QLatin1String(c.date), c.isNext, c.implied, en, clock);
        SCOPED_TRACE(c.date);
        EXPECT_EQ(pill ? std::optional(pill->tone) : std::nullopt, c.tone);
    }
}

}  // namespace installmentFormSheetTest
