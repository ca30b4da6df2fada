#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/loans/MortgageForms.h"
#include "model/loans/RateScheduleDrafts.h"
#include "model/document/AppData.h"

#include "locale/LanguageStore.h"
#include "locale/NumberText.h"

#include <gtest/gtest.h>

namespace rateScheduleDraftsTest {

using namespace pennrook::model;
namespace Drafts = pennrook::model::loans;
namespace Forms = pennrook::model::loans;
namespace Changes = pennrook::model::loans;
using pennrook::currency::MoneyDisplay;

namespace {

const calendar::Clock kDraftsClock = calendar::Clock::atDay(QDate(2025, 6, 15));

MoneyDisplay idr() { return {}; }
// A display currency in which a rupiah amount is rarely exact at cents.
MoneyDisplay usd() { return {QStringLiteral("USD"), 1.0 / 16'250, true, true}; }

QString counterId()
{
    static int n = 0;
    return QStringLiteral("D%1").arg(++n);
}

Changes::MortgageContext draftsContext() { return {QStringLiteral("2025-06-15T03:00:00Z"), {}, kDraftsClock}; }

// Two tiers of 12 months (1,000,003 a month, then floating at 9 %), months 1 to `paid` paid.
AppData twoTierDocument(qint64 paid)
{
    Mortgage m;
    m.id = QStringLiteral("home");
    m.propertyName = QStringLiteral("Home");
    m.originalLoan = 20'000'000;
    m.remainingBalance = 20'000'000;
    AppData d;
    d.mortgages = {m};
    const QList<MortgageSchedulePeriod> tiers{{QStringLiteral("Fixed 1y"), 12, 6.5, 1'000'003, MortgageRateType::fixed},
                                             {QStringLiteral("Floating"), 12, 9, 1'100'007, std::nullopt}};
    d = Changes::savingMortgageSchedule(d, QStringLiteral("home"), QStringLiteral("2025-01-25"), 25, tiers, draftsContext()).value();
    for (qint64 month = 1; month <= paid; ++month)
        d = Changes::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m%1").arg(month), false, draftsContext()).value();
    return d;
}

}  // namespace

TEST(RateScheduleDrafts, TierAcrossTheLastPaidMonthSplitsIntoALockedAndAnEditableHalf)
{
    struct Case {
        qint64 paid;
        QList<std::pair<QString, bool>> drafts;  // months, locked
    };
    const Case cases[] = {
        {0, {{"12", false}, {"12", false}}},
        {5, {{"5", true}, {"7", false}, {"12", false}}},
        {12, {{"12", true}, {"12", false}}},  // ends exactly at the last paid month: whole and locked
        {14, {{"12", true}, {"2", true}, {"10", false}}},
    };
    for (const Case& c : cases) {
        const Mortgage m = twoTierDocument(c.paid).mortgages.first();
        const QList<Drafts::RateDraft> drafts = Drafts::initialRateDrafts(m, idr(), counterId);
        ASSERT_EQ(drafts.size(), c.drafts.size()) << c.paid;
        for (qsizetype i = 0; i < drafts.size(); ++i) {
            EXPECT_EQ(drafts[i].months, c.drafts[i].first) << c.paid << " draft " << i;
            EXPECT_EQ(drafts[i].locked, c.drafts[i].second) << c.paid << " draft " << i;
        }
        // Both halves keep the tier's terms; a tier stored without a type reads it from its label.
        EXPECT_EQ(drafts.last().type, MortgageRateType::floating);
        EXPECT_EQ(drafts.last().rate, QStringLiteral("9"));
    }
    const QList<Drafts::RateDraft> split = Drafts::initialRateDrafts(twoTierDocument(5).mortgages.first(), idr(), counterId);
    EXPECT_EQ(split[0].label, split[1].label);
    EXPECT_EQ(split[0].monthlyAmount, QStringLiteral("1,000,003"));
    EXPECT_EQ(split[1].monthlyAmount, split[0].monthlyAmount);
    EXPECT_NE(split[0].id, split[1].id);
}

TEST(RateScheduleDrafts, RateChangeAfterPaymentsIsSavedInAnyDisplayCurrency)
{
    // At the dollar rate the stored instalments show rounded to cents; read back from that text
    // they would differ from the stored values and the app would refuse the paid months.
    for (const MoneyDisplay& display : {idr(), usd()}) {
        const AppData d = twoTierDocument(5);
        const Mortgage& m = d.mortgages.first();
        QList<Drafts::RateDraft> drafts = Drafts::initialRateDrafts(m, display, counterId);
        ASSERT_EQ(drafts.size(), 3);
        drafts[1].rate = QStringLiteral("7.25");  // the unpaid rest of the first tier gets a new rate
        const auto periods = Drafts::ratePeriodsToSave(drafts, m.schedule->startDate, 25, m, display);
        ASSERT_TRUE(periods.has_value()) << display.code.toStdString();
        EXPECT_EQ((*periods)[0].monthlyAmount, 1'000'003);
        EXPECT_EQ((*periods)[0].rate, 6.5);
        EXPECT_EQ((*periods)[1].rate, 7.25);
        const auto saved = Changes::savingMortgageSchedule(d, m.id, m.schedule->startDate, 25, *periods, draftsContext());
        ASSERT_TRUE(saved.has_value()) << display.code.toStdString();
        EXPECT_EQ(saved->mortgages.first().schedule->periods[1].rate, 7.25);
    }
    // A paid tier whose instalment the user did retype is read from the text, and refused.
    const AppData d = twoTierDocument(5);
    const Mortgage& m = d.mortgages.first();
    QList<Drafts::RateDraft> drafts = Drafts::initialRateDrafts(m, idr(), counterId);
    drafts[0].monthlyAmount = QStringLiteral("1,000,000");
    const auto periods = Drafts::ratePeriodsToSave(drafts, m.schedule->startDate, 25, m, idr());
    ASSERT_TRUE(periods.has_value());
    EXPECT_FALSE(Changes::savingMortgageSchedule(d, m.id, m.schedule->startDate, 25, *periods, draftsContext()).has_value());
}

TEST(RateScheduleDrafts, ADraftSaysWhichFieldCannotBeSaved)
{
    namespace L = pennrook::locale;
    L::LanguageStore::shared().setLanguage(L::AppLanguage::en);
    const auto said = [](const char16_t* field, L::AmountIssue issue, const L::AmountRule& rule) {
        return L::fieldIssueMessage(field, L::amountIssueText(issue, rule));
    };
    const auto money = L::AmountRule::positive(0);
    struct Case {
        const char* what;
        std::function<void(Drafts::RateDraft&)> type;
        std::optional<QString> says;
    };
    const Case cases[] = {
        {"as added", [](Drafts::RateDraft&) {}, std::nullopt},
        {"decimal comma", [](Drafts::RateDraft& d) { d.rate = QStringLiteral("3,75"); },
         said(u"loans.rateAnnual", L::AmountIssue::grouping, Forms::mortgageRateRule())},
        {"rate above 100", [](Drafts::RateDraft& d) { d.rate = QStringLiteral("100.01"); },
         said(u"loans.rateAnnual", L::AmountIssue::tooLarge, Forms::mortgageRateRule())},
        {"no months", [](Drafts::RateDraft& d) { d.months = QStringLiteral("0"); },
         said(u"loans.durationMonths", L::AmountIssue::zero, L::AmountRule::count(600, false))},
        {"months beyond the schedule", [](Drafts::RateDraft& d) { d.months = QStringLiteral("9999"); },
         said(u"loans.durationMonths", L::AmountIssue::tooLarge, L::AmountRule::count(600, false))},
        {"installment exponent", [](Drafts::RateDraft& d) { d.monthlyAmount = QStringLiteral("1e6"); },
         said(u"loans.monthlyInstallment", L::AmountIssue::notANumber, money)},
    };
    for (const Case& c : cases) {
        Drafts::RateDraft d = Drafts::newRateDraft(QStringLiteral("n"));
        c.type(d);
        EXPECT_EQ(Drafts::rateDraftIssue(d, idr()), c.says) << c.what;
    }
}

TEST(RateScheduleDrafts, SaveChecksRefuseWhatTheSheetMustNotSend)
{
    const Mortgage paid = twoTierDocument(5).mortgages.first();
    const QString start = paid.schedule->startDate;
    const auto drafts = [&] { return Drafts::initialRateDrafts(paid, idr(), counterId); };
    struct Case {
        const char* what;
        std::function<void(QList<Drafts::RateDraft>&, QString&, qint64&)> change;
        bool saves;
    };
    const Case cases[] = {
        {"as opened", [](auto&, auto&, auto&) {}, true},
        {"600 months in all", [](auto& l, auto&, auto&) { l[2].months = QStringLiteral("588"); }, true},
        {"601 months", [](auto& l, auto&, auto&) { l[2].months = QStringLiteral("589"); }, false},
        {"rate 100", [](auto& l, auto&, auto&) { l[2].rate = QStringLiteral("100"); }, true},
        {"rate above 100", [](auto& l, auto&, auto&) { l[2].rate = QStringLiteral("100.01"); }, false},
        {"installment 0", [](auto& l, auto&, auto&) { l[2].monthlyAmount = QStringLiteral("0"); }, false},
        {"blank label", [](auto& l, auto&, auto&) { l[2].label = QStringLiteral(" \t"); }, false},
        {"months not a number", [](auto& l, auto&, auto&) { l[2].months = QString(); }, false},
        {"fewer months than paid", [](auto& l, auto&, auto&) { l.remove(1, 2); l[0].locked = false; l[0].months = QStringLiteral("4"); }, false},
        {"no periods", [](auto& l, auto&, auto&) { l.clear(); }, false},
        {"start moved while paid", [](auto&, auto& s, auto&) { s = QStringLiteral("2025-02-25"); }, false},
        {"due day moved while paid", [](auto&, auto&, auto& day) { day = 24; }, false},
    };
    for (const Case& c : cases) {
        QList<Drafts::RateDraft> list = drafts();
        QString startKey = start;
        qint64 day = 25;
        c.change(list, startKey, day);
        EXPECT_EQ(Drafts::ratePeriodsToSave(list, startKey, day, paid, idr()).has_value(), c.saves) << c.what;
    }
    // Without paid months the dates are free.
    const Mortgage unpaid = twoTierDocument(0).mortgages.first();
    EXPECT_TRUE(Drafts::ratePeriodsToSave(Drafts::initialRateDrafts(unpaid, idr(), counterId), QStringLiteral("2025-03-01"), 1, unpaid, idr()));
}

TEST(RateScheduleDrafts, OpeningWithoutAScheduleAndTheFromDates)
{
    Mortgage weekly;
    weekly.paymentFrequency = MortgagePaymentFrequency::weekly;
    weekly.weeklyInstallment = 250'000;
    weekly.tenorMonths = 0;
    weekly.dueDay = 3;
    const QList<Drafts::RateDraft> one = Drafts::initialRateDrafts(weekly, idr(), counterId);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].label, QStringLiteral("Fixed"));
    EXPECT_EQ(one[0].months, QStringLiteral("1"));
    EXPECT_EQ(one[0].rate, QStringLiteral("0"));
    EXPECT_EQ(one[0].monthlyAmount, QStringLiteral("1,000,000"));
    EXPECT_EQ(Drafts::initialBankDueDay(weekly), 5);

    // Due day 31 falls on the last day of February; a duration that does not read counts as 0.
    QList<Drafts::RateDraft> drafts{Drafts::newRateDraft(QStringLiteral("a")), Drafts::newRateDraft(QStringLiteral("b")),
                                Drafts::newRateDraft(QStringLiteral("c"))};
    drafts[0].months = QStringLiteral("1");
    drafts[1].months = QStringLiteral("x");
    const QDate start(2025, 1, 10);
    EXPECT_EQ(Drafts::rateEffectiveFromKey(drafts, 0, start, 31), QStringLiteral("2025-01-31"));
    EXPECT_EQ(Drafts::rateEffectiveFromKey(drafts, 1, start, 31), QStringLiteral("2025-02-28"));
    EXPECT_EQ(Drafts::rateEffectiveFromKey(drafts, 2, start, 31), QStringLiteral("2025-02-28"));
}

// Instalments fall on the bank's due day: a first payment named for a day past this month's due day
// is due next month, so a schedule made today never opens with an instalment already overdue.
TEST(RateScheduleDrafts, TheFirstInstallmentFallsOnTheFirstDueDayFromTheFirstPaymentDateOn)
{
    const struct {
        QDate firstPayment;
        qint64 dueDay;
        QDate due;
    } cases[] = {
        {QDate(2025, 12, 19), 5, QDate(2026, 1, 5)},   // the due day of December has passed
        {QDate(2025, 12, 5), 5, QDate(2025, 12, 5)},   // due today, not overdue
        {QDate(2025, 12, 3), 5, QDate(2025, 12, 5)},
        {QDate(2025, 2, 10), 31, QDate(2025, 2, 28)},  // the month's last day stands for the 31st
        {QDate(2025, 1, 31), 30, QDate(2025, 2, 28)},
        {QDate(2025, 12, 20), 15, QDate(2026, 1, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstPayment.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Drafts::firstMortgageDueDate(c.firstPayment, c.dueDay), c.due);
    }

    // A mortgage without a schedule opens on its first due day from today on (June 15: July 5).
    Mortgage fresh;
    fresh.dueDay = 5;
    EXPECT_EQ(Drafts::initialFirstPaymentDate(fresh, kDraftsClock.today()), QDate(2025, 7, 5));
    EXPECT_EQ(Drafts::mortgageScheduleStart(fresh, QDate(2025, 6, 20), 5), QDate(2025, 7, 5));
    // Once months are paid the stored start stands as it is, whatever its day.
    const Mortgage paid = twoTierDocument(1).mortgages.first();
    EXPECT_EQ(Drafts::mortgageScheduleStart(paid, QDate(2025, 1, 27), 25), QDate(2025, 1, 27));
}

}  // namespace rateScheduleDraftsTest
