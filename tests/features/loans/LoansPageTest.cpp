// The loans page and the mortgage detail as a user reaches them: the list and its selection, a
// request from another page, paying and unpaying a month, the extra principal payments and the
// mortgage sheets, all against a demonstration document that changes at once.

#include "features/FeaturesTestSupport.h"

#include "features/loans/LoanCard.h"
#include "features/loans/LoanFormRows.h"
#include "features/loans/LoansPage.h"
#include "features/loans/MortgageDetail.h"
#include "features/loans/MortgageDetailParts.h"
#include "features/loans/MortgageFormSheet.h"
#include "features/loans/PrepaymentSheet.h"
#include "features/loans/RateScheduleSheet.h"
#include "currency/MoneyText.h"
#include "model/document/KeptResultsOwner.h"
#include "model/loans/KeptLoanRows.h"
#include "ui/entry/EntryChips.h"
#include "model/loans/LoanTexts.h"
#include "locale/AmountDisplayStore.h"
#include "locale/NumberText.h"
#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageForms.h"
#include "model/loans/MortgageScheduleRows.h"
#include "ui/Motion.h"
#include "ui/entry/EntryHints.h"
#include "locale/Localize.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "locale/LanguageStore.h"
#include "ui/page/services/AreaServices.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace loansPageTest {

using namespace featuretest;
using features::loans::LoansPage;
using features::loans::MortgageDetail;
using model::AppData;
using model::Mortgage;
using model::MortgagePrepayment;
namespace Changes = model::loans;

namespace {

const QDate kLoansTestToday(2025, 3, 20);

Changes::MortgageContext loansTestContext() { return {QStringLiteral("2025-03-20T03:00:00Z"), {}, model::calendar::Clock::atDay(kLoansTestToday)}; }

Mortgage plainMortgage(const char* id, const char* name)
{
    Mortgage m;
    m.id = QLatin1String(id);
    m.propertyName = QLatin1String(name);
    m.bankName = QStringLiteral("BCA");
    m.originalLoan = 24'000'000;
    m.remainingBalance = 24'000'000;
    m.monthlyInstallment = 1'000'000;
    m.tenorMonths = 24;
    m.dueDay = 25;
    return m;
}

// Two periods of 12 months without interest from January 2025, months 1 and 2 paid.
AppData scheduledDocument()
{
    AppData d = AppData::empty();
    d.mortgages = {plainMortgage("home", "Home"), plainMortgage("flat", "Flat")};
    const QList<model::MortgageSchedulePeriod> tiers{
        {QStringLiteral("Fixed"), 12, 0, 1'000'000, model::MortgageRateType::fixed},
        {QStringLiteral("Floating"), 12, 0, 1'000'000, model::MortgageRateType::floating}};
    d = Changes::savingMortgageSchedule(d, QStringLiteral("home"), QStringLiteral("2025-01-25"), 25, tiers, loansTestContext()).value();
    for (const char* month : {"m1", "m2"})
        d = Changes::togglingMortgageMonthPaid(d, QStringLiteral("home"), QLatin1String(month), false, loansTestContext()).value();
    return d;
}

class LoansViews : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        store().setDayClockForTesting(model::calendar::Clock::atDay(kLoansTestToday));
        // The changes run on the same day as the pages: a schedule is saved as of that day.
        model->setClockForTesting(model::calendar::Clock::atDay(kLoansTestToday));
        install(scheduledDocument());
    }
    const Mortgage& stored(const char* id)
    {
        for (const Mortgage& m : store().state()->mortgages)
            if (m.id == QLatin1String(id)) return m;
        static const Mortgage none;
        return none;
    }
    QStringList cardTitles(const LoansPage& page)
    {
        QStringList titles;
        for (auto* card : page.cards()) titles.append(card->content().title);
        return titles;
    }
};

}  // namespace

TEST_F(LoansViews, ListKeepsStoredOrderAndTheSelectionFallsBackToTheFirst)
{
    LoansPage page(*model, *model, *model, store(), areaContext().services().cards());
    EXPECT_EQ(cardTitles(page), (QStringList{QStringLiteral("Home"), QStringLiteral("Flat")}));
    EXPECT_EQ(page.detail()->mortgage().id, QStringLiteral("home"));

    page.select(QStringLiteral("flat"));
    EXPECT_EQ(page.detail()->mortgage().id, QStringLiteral("flat"));
    EXPECT_TRUE(page.cards()[1]->content().isSelected);
    EXPECT_FALSE(page.cards()[0]->content().isSelected);

    // The shown mortgage deleted: the first one is shown; the last one deleted: the invitation.
    page.askToDelete(stored("flat"));
    ASSERT_NE(page.deleteConfirmation(), nullptr);
    page.deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return store().state()->mortgages.size() == 1; }));
    EXPECT_EQ(page.detail()->mortgage().id, QStringLiteral("home"));
    ASSERT_TRUE(run(model->deleteMortgage(stored("home"))));
    EXPECT_EQ(page.detail(), nullptr);
    EXPECT_TRUE(page.cards().isEmpty());
    auto* add = page.findChild<QAbstractButton*>(QStringLiteral("addMortgage"));
    ASSERT_NE(add, nullptr);
    add->click();
    EXPECT_EQ(model->addForm(), app::AddForm::mortgage);
}

TEST_F(LoansViews, FocusRequestSelectsAMortgageAndLeavesOtherIdsForTheInstallmentsPage)
{
    for (const auto& [request, selected, cleared] : {std::tuple{"flat", "flat", true}, {"plan-7", "home", false}}) {
        model->setFocusLoanID(QLatin1String(request));
        LoansPage page(*model, *model, *model, store(), areaContext().services().cards());
        page.show();
        EXPECT_EQ(page.detail()->mortgage().id, QLatin1String(selected)) << request;
        EXPECT_EQ(!model->focusLoanID().has_value(), cleared) << request;
        model->setFocusLoanID(std::nullopt);
    }
}

TEST_F(LoansViews, ScheduleRowsPayAndUnpayAMonthOnceAtATime)
{
    MortgageDetail detail(*model, store(), stored("home"));
    auto* list = detail.scheduleList();
    ASSERT_NE(list, nullptr);
    // The window of six begins two before the first unpaid month (month 3).
    ASSERT_EQ(list->rows().size(), 6);
    EXPECT_EQ(list->rows().first().id, QStringLiteral("m1"));
    EXPECT_EQ(list->pillText(0), QStringLiteral("Paid"));

    const auto row3 = list->rows()[2];
    ASSERT_FALSE(row3.paid);
    detail.togglePaid(row3);
    detail.togglePaid(row3);  // a second click while the first runs starts nothing
    ASSERT_TRUE(eventually([&] { return detail.updatingRows().isEmpty(); }));
    EXPECT_EQ(stored("home").remainingBalance, 21'000'000);
    detail.setMortgage(stored("home"));
    const auto shownAt = [&](const char* id) {
        const auto& rows = detail.scheduleList()->rows();
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].id == QLatin1String(id)) return i;
        return qsizetype(-1);
    };
    // The window stays where the user sees it (the rows do not slide under the pointer); the first
    // unpaid month is now the next payment.
    EXPECT_EQ(detail.scheduleList()->rows().first().id, QStringLiteral("m1"));
    EXPECT_EQ(detail.scheduleList()->pillText(shownAt("m3")), QStringLiteral("Paid"));
    EXPECT_EQ(detail.scheduleList()->pillText(shownAt("m4")), QStringLiteral("Next payment"));

    // A click from a screen that still shows month 3 unpaid changes nothing.
    detail.togglePaid(row3);
    ASSERT_TRUE(eventually([&] { return detail.updatingRows().isEmpty(); }));
    EXPECT_EQ(stored("home").remainingBalance, 21'000'000);

    // Unpaying it gives the principal back and removes its record.
    detail.togglePaid(detail.scheduleList()->rows()[shownAt("m3")]);
    ASSERT_TRUE(eventually([&] { return stored("home").remainingBalance == 22'000'000; }));
    for (const auto& e : store().state()->spendingEntries) EXPECT_NE(e.id, QStringLiteral("mortgage-home-m3"));
}

// The next payment's split of principal and interest is shown whole beside its button, on more
// lines where its words run long (Russian), and never under the button.
TEST_F(LoansViews, TheNextPaymentsSplitShowsWholeBesideItsButton)
{
    for (const auto language : {pennrook::locale::AppLanguage::en, pennrook::locale::AppLanguage::ru}) {
        pennrook::locale::LanguageStore::shared().setLanguage(language);
        MortgageDetail detail(*model, store(), stored("home"));
        detail.resize(760, 900);
        detail.show();
        QCoreApplication::processEvents();
        auto* split = detail.findChild<pennrook::ui::ThemedLabel*>(QStringLiteral("nextPaymentSplit"));
        auto* mark = detail.findChild<QWidget*>(QStringLiteral("markNextPaid"));
        ASSERT_NE(split, nullptr);
        ASSERT_NE(mark, nullptr);
        // Whole: on one line as wide as its text, or wrapped and as high as its lines.
        if (split->wordWrap()) EXPECT_GE(split->height(), split->heightForWidth(split->width())) << int(language);
        else EXPECT_GE(split->width(), split->sizeHint().width()) << int(language);
        const QRect splitBox(split->mapTo(&detail, QPoint(0, 0)), split->size());
        const QRect markBox(mark->mapTo(&detail, QPoint(0, 0)), mark->size());
        EXPECT_FALSE(splitBox.intersects(markBox)) << int(language);
    }
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
}

TEST_F(LoansViews, PeriodSelectionPinsAndUnpinsAndShowAllListsThePeriod)
{
    MortgageDetail detail(*model, store(), stored("home"));
    EXPECT_EQ(detail.activePeriodIndex(), 0);
    detail.setShowsAllRows(true);
    EXPECT_EQ(detail.scheduleList()->rows().size(), 12);
    detail.selectPeriod(1);
    EXPECT_EQ(detail.selectedPeriodIndex(), 1);
    EXPECT_FALSE(detail.showsAllRows());
    EXPECT_EQ(detail.scheduleList()->rows().first().id, QStringLiteral("m13"));
    detail.selectPeriod(0);  // the current month's period: unpinned
    EXPECT_EQ(detail.selectedPeriodIndex(), std::nullopt);
    // Another mortgage starts with fresh view state.
    detail.selectPeriod(1);
    detail.setMortgage(stored("flat"));
    EXPECT_EQ(detail.selectedPeriodIndex(), std::nullopt);
    EXPECT_NE(detail.findChild<QWidget*>(QStringLiteral("noDetailedSchedule")), nullptr);
}

// On screen the active dot springs to the chosen period and back; the choice itself (and the list
// it shows) is made at once. A tap that leaves the active period where it is, or motion reduced,
// moves nothing.
TEST_F(LoansViews, PeriodChoiceSpringsOnScreenUnlessMotionIsReduced)
{
    MortgageDetail detail(*model, store(), stored("home"));
    detail.resize(700, 1200);
    detail.show();
    QCoreApplication::processEvents();
    const auto lines = [&] { return detail.periodList()->lines(); };
    for (const bool reduced : {false, true}) {
        ScopedReduceMotion motion(reduced);
        struct Step {
            qint64 tap;
            qint64 active;
            bool moves;
        } const steps[] = {{1, 1, true}, {1, 1, false}, {0, 0, true}};
        for (const Step& step : steps) {
            detail.selectPeriod(step.tap);
            QCoreApplication::processEvents();  // the list made anew shows
            EXPECT_EQ(detail.activePeriodIndex(), step.active) << reduced << step.tap;
            ASSERT_EQ(lines().size(), 2);
            EXPECT_EQ(lines()[step.active].active, true) << reduced << step.tap;
            EXPECT_EQ(lines()[1 - step.active].active, false) << reduced << step.tap;
            EXPECT_EQ(detail.periodList()->selectionMotion()->isRunning(), step.moves && !reduced) << reduced << step.tap;
            detail.periodList()->selectionMotion()->finish();
        }
    }
}

TEST_F(LoansViews, PrepaymentRulesAndRemovalRestoreTheSchedule)
{
    const QList<model::loans::MortgageMonthlyRow> before = store().kept().of<model::loans::KeptLoanRows>().mortgageRows(stored("home"), store().dayClock());
    struct Case {
        const char* what;
        QDate date;
        const char* principal;
        bool saved;
    };
    const Case cases[] = {
        {"before the last paid month", QDate(2025, 2, 24), "1,000,000", false},
        {"above the balance", QDate(2025, 3, 1), "23,000,000", false},
        {"on the last paid month's day", QDate(2025, 2, 25), "2,000,000", true},
    };
    for (const Case& c : cases) {
        features::loans::PrepaymentSheet sheet(*model, store(), stored("home"));
        model::loans::PrepaymentInput in = sheet.input();
        in.date = c.date;
        in.principalText = QLatin1String(c.principal);
        sheet.setInput(in);
        ASSERT_TRUE(sheet.canSave()) << c.what;
        EXPECT_EQ(run(sheet.save()), c.saved) << c.what;
        EXPECT_EQ(sheet.error().isEmpty(), c.saved) << c.what;
    }
    const Mortgage withExtra = stored("home");
    ASSERT_EQ(withExtra.prepayments->size(), 1);
    EXPECT_EQ(withExtra.remainingBalance, 20'000'000);
    EXPECT_NE(store().kept().of<model::loans::KeptLoanRows>().mortgageRows(withExtra, store().dayClock()), before);

    MortgageDetail detail(*model, store(), withExtra);
    detail.askToRemovePrepayment(withExtra.prepayments->first());
    ASSERT_NE(detail.openConfirmation(), nullptr);
    detail.openConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return !stored("home").prepayments || stored("home").prepayments->isEmpty(); }));
    EXPECT_EQ(stored("home").remainingBalance, 22'000'000);
    EXPECT_EQ(store().kept().of<model::loans::KeptLoanRows>().mortgageRows(stored("home"), store().dayClock()), before);
    for (const auto& e : store().state()->spendingEntries) EXPECT_FALSE(e.id.startsWith(QStringLiteral("mortgage-prepayment-")));
}

TEST_F(LoansViews, RateScheduleSheetLocksPaidMonthsAndSavesARateChange)
{
    features::loans::RateScheduleSheet sheet(*model, store(), stored("home"));
    ASSERT_EQ(sheet.drafts().size(), 3);
    EXPECT_TRUE(sheet.drafts()[0].locked);
    EXPECT_EQ(sheet.drafts()[0].months, QStringLiteral("2"));
    EXPECT_FALSE(sheet.drafts()[1].locked);
    EXPECT_EQ(sheet.findChildren<QWidget*>(QStringLiteral("bookedHistory")).size(), 1);
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("scheduleDates"))->isEnabled());

    // A period that does not read is refused and the drafts stay as typed.
    auto fewer = sheet.drafts()[1];
    fewer.months = QStringLiteral("0");
    sheet.editDraft(1, fewer);
    EXPECT_FALSE(run(sheet.save()));
    EXPECT_FALSE(sheet.error().isEmpty());

    // A rate reads as every typed number does: "4,5" is refused beside its period, "4.5" saves.
    auto changed = sheet.drafts()[1];
    changed.months = QStringLiteral("10");
    changed.rate = QStringLiteral("4,5");
    sheet.editDraft(1, changed);
    const auto issues = sheet.findChildren<ui::EntryIssueLine*>(QStringLiteral("periodIssue"));
    ASSERT_EQ(issues.size(), 3);
    EXPECT_EQ(issues[1]->text(),
              locale::fieldIssueMessage(u"loans.rateAnnual", locale::amountIssueText(locale::AmountIssue::grouping,
                                                                                     model::loans::mortgageRateRule())));
    EXPECT_FALSE(run(sheet.save()));
    changed.rate = QStringLiteral("4.5");
    sheet.editDraft(1, changed);
    EXPECT_TRUE(issues[1]->isHidden());
    ASSERT_TRUE(run(sheet.save()));
    const auto& periods = stored("home").schedule->periods;
    ASSERT_EQ(periods.size(), 3);
    EXPECT_EQ(periods[1].rate, 4.5);
    EXPECT_EQ(stored("home").schedule->paidIds.size(), 8);
}

// Two rate schedule sheets open on one mortgage (or this one and another device): each keeps the
// tier the other changed.
TEST_F(LoansViews, RateScheduleSheetKeepsATierChangedMeanwhile)
{
    features::loans::RateScheduleSheet first(*model, store(), stored("home"));
    features::loans::RateScheduleSheet second(*model, store(), stored("home"));
    ASSERT_EQ(second.drafts().size(), 3);
    auto last = second.drafts()[2];
    last.rate = QStringLiteral("7");
    second.editDraft(2, last);
    ASSERT_TRUE(run(second.save()));

    auto middle = first.drafts()[1];
    middle.rate = QStringLiteral("4.5");
    first.editDraft(1, middle);
    ASSERT_TRUE(run(first.save()));
    const auto& periods = stored("home").schedule->periods;
    ASSERT_EQ(periods.size(), 3);
    EXPECT_EQ(periods[1].rate, 4.5);
    EXPECT_EQ(periods[2].rate, 7);
}

// The rate schedule and prepayment sheets of a mortgage deleted while they were open save nothing
// and say that it was deleted.
TEST_F(LoansViews, MortgageChangeSheetsOverADeletedMortgageSayWhy)
{
    const Mortgage home = stored("home");
    features::loans::RateScheduleSheet schedule(*model, store(), home);
    features::loans::PrepaymentSheet prepayment(*model, store(), home);
    AppData gone = *store().state();
    gone.mortgages.removeIf([](const Mortgage& m) { return m.id == QStringLiteral("home"); });
    install(gone);

    auto changed = schedule.drafts()[1];
    changed.rate = QStringLiteral("4.5");
    schedule.editDraft(1, changed);
    EXPECT_FALSE(run(schedule.save()));
    EXPECT_EQ(schedule.error(), locale::localize(u"forms.recordDeleted"));

    model::loans::PrepaymentInput in = prepayment.input();
    in.date = QDate(2025, 3, 1);
    in.principalText = QStringLiteral("1,000,000");
    prepayment.setInput(in);
    EXPECT_FALSE(run(prepayment.save()));
    EXPECT_EQ(prepayment.error(), locale::localize(u"forms.recordDeleted"));
    EXPECT_EQ(store().state()->mortgages, gone.mortgages);
}

// A schedule built today starts on the bank's first due day from today on, so no month of it is
// overdue the moment it is saved; a first payment date between due days is said to fall on the next
// one, and periods that would leave part of the loan unpaid are said to.
TEST_F(LoansViews, RateScheduleStartsOnTheFirstDueDayAndSaysWhatItLeavesUnpaid)
{
    Mortgage fresh = plainMortgage("new", "Villa");
    fresh.originalLoan = 500'000'000;
    fresh.remainingBalance = 450'000'000;
    fresh.interestRate = 7.5;
    fresh.tenorMonths = 36;
    fresh.monthlyInstallment = 10'000'000;
    fresh.dueDay = 5;  // today, the 20th, is past March's
    AppData d = *store().state();
    d.mortgages.append(fresh);
    install(d);

    features::loans::RateScheduleSheet sheet(*model, store(), stored("new"));
    EXPECT_EQ(sheet.firstPaymentDate(), QDate(2025, 4, 5));
    EXPECT_EQ(sheet.datesHint(), locale::localize(u"loans.rateEditorIntro"));
    // 36 installments of 10 million leave part of the 450 million owed.
    EXPECT_TRUE(sheet.termsWarning().contains(QStringLiteral("36"))) << sheet.termsWarning().toStdString();

    auto* date = sheet.findChild<ui::EntryDateToken*>(QStringLiteral("firstPaymentDate"));
    ASSERT_NE(date, nullptr);
    date->setDate(kLoansTestToday);
    EXPECT_EQ(sheet.scheduleStart(), QDate(2025, 4, 5));
    EXPECT_NE(sheet.datesHint(), locale::localize(u"loans.rateEditorIntro"));

    auto enough = sheet.drafts()[0];
    enough.monthlyAmount = QStringLiteral("14,000,000");
    sheet.editDraft(0, enough);
    EXPECT_TRUE(sheet.termsWarning().isEmpty());
    ASSERT_TRUE(run(sheet.save()));
    EXPECT_EQ(stored("new").schedule->startDate, QStringLiteral("2025-04-05"));
    const auto rows = store().kept().of<model::loans::KeptLoanRows>().mortgageRows(stored("new"), store().dayClock());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().date, QStringLiteral("2025-04-05"));
    EXPECT_FALSE(model::loans::loanDueBadge(rows.first().date, locale::AppLanguage::en, model::calendar::Clock::atDay(kLoansTestToday)));
    // The schedule is of what is owed: 7.5 % a year of 450 million for the first month.
    EXPECT_EQ(rows.first().interest, 2'812'500);
}

// The mortgage form says when the schedule its terms make would not repay the loan, and says
// nothing of terms that do.
TEST_F(LoansViews, MortgageFormSaysWhenItsTermsWouldNotRepayTheLoan)
{
    features::loans::MortgageFormSheet add(*model, store(), areaContext().services().cards(), std::nullopt);
    model::loans::MortgageInput in = add.input();
    in.propertyName = QStringLiteral("Villa");
    in.bankName = QStringLiteral("BNI");
    in.originalLoanText = QStringLiteral("500,000,000");
    in.remainingBalanceText = QStringLiteral("450,000,000");
    in.interestText = QStringLiteral("7.5");
    in.tenorText = QStringLiteral("36");
    in.monthlyText = QStringLiteral("14,000,000");
    add.setInput(in);
    EXPECT_TRUE(add.termsWarning().isEmpty());
    in.monthlyText = QStringLiteral("2,000,000");  // less than the first month's interest
    add.setInput(in);
    EXPECT_TRUE(add.termsWarning().contains(currency::formatMoney(2'812'500))) << add.termsWarning().toStdString();
    EXPECT_TRUE(add.canSave());  // said, not refused
    in.monthlyText = QStringLiteral("16,000,000");
    in.remainingBalanceText = QStringLiteral("600,000,000");
    add.setInput(in);
    EXPECT_EQ(add.termsWarning(), locale::localize(u"mac.remainingAboveOriginal"));
}

// Save stays grey until a new mortgage has its property's name and its bank; once its installment
// is typed the sheet says which one it still lacks, as the transaction form does, and says nothing
// more once both are there.
TEST_F(LoansViews, MortgageFormSaysWhichNameItLacksBeforeItCanSave)
{
    features::loans::MortgageFormSheet add(*model, store(), areaContext().services().cards(), std::nullopt);
    add.show();
    const auto type = [&](const char* name, const QString& text) {
        QLineEdit* field = nullptr;
        for (QWidget* w : add.findChildren<QWidget*>(QString::fromLatin1(name)))
            if (!field) field = w->findChild<QLineEdit*>();
        ASSERT_TRUE(field) << name;
        field->setFocus();
        QTest::keyClicks(field, text);
    };
    const auto* missing = add.findChild<ui::KitLabel*>(QStringLiteral("mortgageMissingName"));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isVisible());  // nothing typed yet: nothing to say
    // The rows under the line stay where they are as it comes and goes.
    const auto* frequency = add.findChild<QWidget*>(QStringLiteral("mortgageFrequency"));
    ASSERT_TRUE(frequency);
    const auto rowsAt = [&] {
        QCoreApplication::processEvents();
        return frequency->mapTo(&add, QPoint(0, 0));
    };
    const QPoint before = rowsAt();
    type("remainingBalance", QStringLiteral("300000000"));
    type("tenorMonths", QStringLiteral("120"));
    type("mortgageInstallment", QStringLiteral("3000000"));
    EXPECT_FALSE(add.canSave());
    EXPECT_TRUE(missing->isVisible());
    EXPECT_EQ(rowsAt(), before);
    EXPECT_EQ(missing->text(), locale::localize(u"loans.enterPropertyName"));
    type("propertyName", QStringLiteral("Villa"));
    EXPECT_FALSE(add.canSave());
    EXPECT_EQ(missing->text(), locale::localize(u"loans.enterBank"));
    type("bankName", QStringLiteral("BNI"));
    EXPECT_TRUE(add.canSave());
    EXPECT_FALSE(missing->isVisible());
    EXPECT_EQ(rowsAt(), before);
}

// A rate above 100 % is refused, as every rate of the loan sheets is, and the sheet says so under
// its figures; 100 itself saves.
TEST_F(LoansViews, MortgageFormRefusesARateAbove100AndSaysSo)
{
    features::loans::MortgageFormSheet add(*model, store(), areaContext().services().cards(), std::nullopt);
    add.show();
    model::loans::MortgageInput in = add.input();
    in.propertyName = QStringLiteral("Villa");
    in.bankName = QStringLiteral("BNI");
    in.remainingBalanceText = QStringLiteral("300,000,000");
    in.tenorText = QStringLiteral("120");
    in.monthlyText = QStringLiteral("3,000,000");
    const auto* issue = add.findChild<ui::EntryIssueLine*>(QStringLiteral("mortgageFiguresIssue"));
    ASSERT_TRUE(issue);
    for (const auto& [rate, saves] : {std::pair{"180", false}, std::pair{"100", true}, std::pair{"7.5", true}}) {
        in.interestText = QString::fromLatin1(rate);
        add.setInput(in);
        EXPECT_EQ(add.canSave(), saves) << rate;
        EXPECT_EQ(issue->isVisible(), !saves) << rate;
        if (!saves) {
            EXPECT_TRUE(issue->text().startsWith(locale::localize(u"loans.interestRateOptional"))) << issue->text().toStdString();
        }
    }
}

TEST_F(LoansViews, MortgageFormAddsAndEditsWithoutTouchingTheSchedule)
{
    features::loans::MortgageFormSheet add(*model, store(), areaContext().services().cards(), std::nullopt);
    EXPECT_FALSE(add.canSave());
    model::loans::MortgageInput in = add.input();
    in.propertyName = QStringLiteral("Villa");
    in.bankName = QStringLiteral("BNI");
    in.remainingBalanceText = QStringLiteral("300,000,000");
    in.tenorText = QStringLiteral("120");
    in.monthlyText = QStringLiteral("3,000,000");
    add.setInput(in);
    ASSERT_TRUE(add.canSave());
    ASSERT_TRUE(run(add.save()));
    ASSERT_EQ(store().state()->mortgages.size(), 3);
    const Mortgage villa = store().state()->mortgages.last();
    EXPECT_EQ(villa.id.size(), 36);
    EXPECT_EQ(villa.originalLoan, 300'000'000);

    const Mortgage home = stored("home");
    features::loans::MortgageFormSheet edit(*model, store(), areaContext().services().cards(), home);
    in = edit.input();
    in.propertyName = QStringLiteral("Home in town");
    in.monthlyText = QStringLiteral("1,200,000");
    edit.setInput(in);
    ASSERT_TRUE(run(edit.save()));
    EXPECT_EQ(store().state()->mortgages.first().propertyName, QStringLiteral("Home in town"));
    EXPECT_EQ(store().state()->mortgages.first().schedule, home.schedule);
}

// A mortgage deleted while its form was open (here or on a partner's computer) is not brought back:
// the save stores nothing, and the sheet stays open saying why.
TEST_F(LoansViews, MortgageFormOverADeletedMortgageSaysSoAndSavesNothing)
{
    const Mortgage home = stored("home");
    features::loans::MortgageFormSheet edit(*model, store(), areaContext().services().cards(), home);
    edit.show();
    AppData gone = *store().state();
    gone.mortgages.removeIf([](const Mortgage& m) { return m.id == QStringLiteral("home"); });
    install(gone);
    model::loans::MortgageInput in = edit.input();
    in.propertyName = QStringLiteral("Home in town");
    edit.setInput(in);
    EXPECT_FALSE(run(edit.save()));
    EXPECT_EQ(store().state()->mortgages, gone.mortgages);
    EXPECT_TRUE(edit.isVisible());
    const auto* issue = edit.findChild<ui::EntryIssueLine*>(QStringLiteral("mortgageInstallmentIssue"));
    ASSERT_NE(issue, nullptr);
    EXPECT_EQ(issue->text(), locale::localize(u"forms.recordDeleted"));
}

TEST_F(LoansViews, MortgageFormTakesTheBankAndAPayingCardFromItsTokens)
{
    AppData d = scheduledDocument();
    const std::pair<const char*, model::CreditLineType> lines[] = {{"visa", model::CreditLineType::creditCard},
                                                                    {"later", model::CreditLineType::paylater},
                                                                    {"debit", model::CreditLineType::debitCard},
                                                                    {"kta", model::CreditLineType::kta}};
    for (const auto& [id, type] : lines) {
        model::CreditLine line;
        line.id = QLatin1String(id);
        line.type = type;
        line.bankName = QStringLiteral("Bank");
        line.productName = QLatin1String(id);
        d.creditLines.append(line);
    }
    install(d);

    features::loans::MortgageFormSheet add(*model, store(), areaContext().services().cards(), std::nullopt);
    model::loans::MortgageInput in = add.input();
    in.propertyName = QStringLiteral("Villa");
    in.remainingBalanceText = QStringLiteral("300,000,000");
    in.tenorText = QStringLiteral("120");
    in.monthlyText = QStringLiteral("3,000,000");
    add.setInput(in);
    EXPECT_FALSE(add.canSave());  // no bank yet
    auto* bank = add.findChild<features::loans::LoanTextToken*>(QStringLiteral("bankName"));
    ASSERT_NE(bank, nullptr);
    bank->setText(QStringLiteral("BNI"));
    EXPECT_TRUE(add.canSave());

    // Only credit and debit cards can pay a mortgage, after "None".
    auto* card = add.findChild<features::loans::LoanCardToken*>(QStringLiteral("mortgageCard"));
    ASSERT_NE(card, nullptr);
    QList<QAction*> offered;
    for (QAction* a : card->menu()->actions())
        if (!a->isSeparator()) offered.append(a);
    ASSERT_EQ(offered.size(), 3);
    EXPECT_TRUE(offered[1]->text().contains(QStringLiteral("visa")));
    EXPECT_TRUE(offered[2]->text().contains(QStringLiteral("debit")));
    offered[2]->trigger();
    ASSERT_TRUE(run(add.save()));
    const Mortgage saved = store().state()->mortgages.last();
    EXPECT_EQ(saved.bankName, QStringLiteral("BNI"));
    EXPECT_EQ(saved.paymentCreditLineId, QStringLiteral("debit"));
}

}  // namespace loansPageTest
