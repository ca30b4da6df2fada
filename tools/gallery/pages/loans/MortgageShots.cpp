// The loans page with no mortgage, one and twelve, the mortgage detail with paid and unpaid months
// and its schedule in full, and the mortgage sheets: the form, the rate schedule with a paid period
// split at the last paid month, and an extra principal payment.

#include "gallery/Gallery.h"

#include "features/loans/LoanFormRows.h"
#include "features/loans/LoansPage.h"
#include "features/loans/MortgageDetail.h"
#include "features/loans/MortgageFormSheet.h"
#include "features/loans/PrepaymentSheet.h"
#include "features/loans/RateScheduleSheet.h"
#include "gallery/pages/OfflineStore.h"
#include "model/loans/MortgageChanges.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QDate>

namespace pennrook::gallery::mortgageShots {

namespace {

using model::AppData;
using model::Mortgage;
using model::MortgagePrepayment;
using model::MortgageRateType;
using model::MortgageSchedulePeriod;
namespace Changes = model::loans;

// Fills a store with sample mortgages and registers the page, detail and sheet screens drawn from
// it. The first mortgage is taken through the model's own change functions, so its schedule, paid
// months and extra payment are real records, while the others are plain values set in a loop.
// Every factory resets the shared store with loansFixture before it builds a widget. Some screens
// also carry a prepare step that types into the finished widget, finding its fields by object
// name.
const QDate kLoansToday(2025, 3, 20);

// The timestamp and the clock both stand on kLoansToday and have to move together, so that changes
// are stamped on the day they are judged against.
Changes::MortgageContext loansContext()
{
    return {QStringLiteral("2025-03-20T03:00:00Z"), {}, model::calendar::Clock::atDay(kLoansToday)};
}

// The remaining balance starts equal to the loan, as if nothing had been repaid. Callers lower it
// themselves or let the change functions do so.
Mortgage loansMortgage(const QString& id, const QString& name, const QString& bank, double loan, double monthly)
{
    Mortgage m;
    m.id = id;
    m.propertyName = name;
    m.bankName = bank;
    m.originalLoan = loan;
    m.remainingBalance = loan;
    m.monthlyInstallment = monthly;
    m.interestRate = 3.75;
    m.tenorMonths = 180;
    m.dueDay = 25;
    return m;
}

// A house on a two-rate schedule from January 2024, paid through February 2025, with an extra
// principal payment last year and one this month.
AppData withHouse(AppData d, const QString& id, const QString& name)
{
    d.mortgages.append(loansMortgage(id, name, QStringLiteral("BCA"), 850'000'000, 6'350'000));
    // The two periods cover the whole term: 36 + 144 = 180 months, the tenor that loansMortgage
    // sets.
    const QList<MortgageSchedulePeriod> tiers{
        {QStringLiteral("Fixed 3 years"), 36, 3.75, 6'350'000, MortgageRateType::fixed},
        {QStringLiteral("Floating"), 144, 10.5, 8'950'000, MortgageRateType::floating}};
    // The schedule has to be saved before the ticks and the extra payment, which build on it. Each
    // of these steps falls back to the unchanged document when the model refuses the change, so a
    // refused step shows up as a missing part of the picture and not as an error.
    d = Changes::savingMortgageSchedule(d, id, QStringLiteral("2024-01-25"), 25, tiers, loansContext()).value_or(d);
    // Month 1 is January 2024, so month 14 is February 2025, the last due date before kLoansToday.
    for (int month = 1; month <= 14; ++month)
        d = Changes::togglingMortgageMonthPaid(d, id, QStringLiteral("m%1").arg(month), false, loansContext()).value_or(d);
    MortgagePrepayment bonus;
    bonus.id = id + QStringLiteral("-bonus");
    bonus.date = QStringLiteral("2025-02-25");
    bonus.principal = 25'000'000;
    bonus.penaltyRate = 1;
    // The amount is written out to match the rate: 1 percent of 25,000,000 is 250,000.
    bonus.penaltyAmount = 250'000;
    d = Changes::addingMortgagePrepayment(d, id, bonus, loansContext()).value_or(d);
    return d;
}

// The result holds exactly count mortgages, with the house at position 0 and the loop's mortgage i
// at position i.
AppData loansDocument(int count)
{
    AppData d;
    if (count == 0) return d;
    d = withHouse(d, QStringLiteral("home"), QStringLiteral("Rumah Bintaro"));
    const char* names[] = {"Apartemen Kemang", "Ruko Serpong", "Villa Ubud", "Rumah Depok", "Kos Jogja", "Gudang Cikarang",
                           "Rumah Ibu", "Apartemen SCBD", "Tanah Bogor", "Rumah Malang", "Studio Bandung"};
    const char* banks[] = {"Mandiri", "BTN", "BNI", "CIMB Niaga", "BRI", "Permata"};
    for (int i = 1; i < count; ++i) {
        // The loan and instalment sums are done in int before they become double. At i = 11 the
        // loan is 1,125,000,000, and the sum still fits up to i = 24, at 2,100,000,000. The
        // remainders keep the name and bank lookups inside their arrays for any i.
        Mortgage m = loansMortgage(QStringLiteral("m%1").arg(i), QString::fromUtf8(names[(i - 1) % 11]),
                                   QString::fromUtf8(banks[i % 6]), 300'000'000 + 75'000'000 * i, 2'900'000 + 400'000 * i);
        // Spreads the balances from 20 to 90 percent of the loan. At i = 1 it is 375,000,000 x
        // 0.27 = 101,250,000, and at i = 11 the remainder is 0, which gives 20 percent.
        m.remainingBalance = m.originalLoan * (0.2 + 0.07 * (i % 11));
        // Positions 3, 7 and 11 pay weekly. The weekly amount is taken from the monthly one before
        // that is cleared: at i = 3, 4,100,000 / 4 = 1,025,000.
        if (i % 4 == 3) {
            m.paymentFrequency = model::MortgagePaymentFrequency::weekly;
            m.weeklyInstallment = m.monthlyInstallment / 4;
            m.monthlyInstallment = 0;
            m.dueDay = 5;
        }
        d.mortgages.append(m);
    }
    return d;
}

struct LoansFixture : OfflineModel {
    LoansFixture() : OfflineModel(QStringLiteral("gallery.loans.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kLoansToday));
    }
};

// Reloads the one store all these screens share, so the count passed last decides what every
// widget built on it sees.
LoansFixture& loansFixture(int count)
{
    static LoansFixture* const f = new LoansFixture;
    useRupiahRates(kLoansToday, {{QStringLiteral("USD"), 16'250}});
    f->store.replaceState(loansDocument(count));
    return *f;
}

// The page fills the window it is shown in.
QWidget* loansPage(int count, int height)
{
    LoansFixture& f = loansFixture(count);
    auto* p = new features::loans::LoansPage(f.model, f.model, f.model, f.store, f.context.services().cards());
    p->setMinimumHeight(height);
    return p;
}

// Resets the store to the single house as a side effect, then returns a copy of it. Use it only in
// screens that load one mortgage, since it would drop the other eleven.
Mortgage galleryHouse() { return loansFixture(1).store.state()->mortgages.first(); }

void addMortgageShots(Registry& registry)
{
    const QSize size(1320, 1380);
    const QString area = QStringLiteral("loans");
    registry.addScreen(area, QStringLiteral("page"), QStringLiteral("empty"), QSize(1320, 760), [] { return loansPage(0, 700); });
    registry.addScreen(area, QStringLiteral("page"), QStringLiteral("one-mortgage"), size, [] { return loansPage(1, 1320); });
    registry.addScreen(area, QStringLiteral("page"), QStringLiteral("twelve-mortgages"), QSize(1320, 1700),
                       [] { return loansPage(12, 1640); });
    registry.addScreen(area, QStringLiteral("page"), QStringLiteral("one-mortgage-rightToLeft"), size, [] {
        return loansPage(1, 1320);
    }).direction = Qt::RightToLeft;
    // The second rate period pinned and listed in full: every month still unpaid.
    registry
        .addScreen(area, QStringLiteral("detail"), QStringLiteral("floating-period-all-rows"), QSize(900, 1900),
                   [] {
                       LoansFixture& f = loansFixture(1);
                       auto* d = new features::loans::MortgageDetail(f.model, f.store, galleryHouse());
                       // Position 1 is the floating period. It begins with month 37, and the
                       // fourteen paid months all lie in the first 36.
                       d->selectPeriod(1);
                       d->setShowsAllRows(true);
                       return d;
                   });
    registry.addScreen(area, QStringLiteral("detail"), QStringLiteral("paid-window"), QSize(900, 1500), [] {
        LoansFixture& f = loansFixture(1);
        return new features::loans::MortgageDetail(f.model, f.store, galleryHouse());
    });
    registry.addScreen(area, QStringLiteral("mortgage-form"), QStringLiteral("add"), QSize(), [] {
        LoansFixture& f = loansFixture(1);
        return new features::loans::MortgageFormSheet(f.model, f.store, f.context.services().cards(), std::nullopt);
    });
    registry.addScreen(area, QStringLiteral("mortgage-form"), QStringLiteral("edit"), QSize(), [] {
        LoansFixture& f = loansFixture(1);
        return new features::loans::MortgageFormSheet(f.model, f.store, f.context.services().cards(), galleryHouse());
    });
    // Terms whose schedule would leave part of the loan unpaid: the sheet says so under its fields.
    registry
        .addScreen(area, QStringLiteral("mortgage-form"), QStringLiteral("short-installment"), QSize(),
                   [] {
                       LoansFixture& f = loansFixture(1);
                       return new features::loans::MortgageFormSheet(f.model, f.store, f.context.services().cards(), std::nullopt);
                   })
        .prepare = [](QWidget* w) {
        w->findChild<ui::EntryHeroAmount*>(QStringLiteral("mortgageInstallment"))->setText(QStringLiteral("10,000,000"));
        w->findChild<ui::EntryNameField*>(QStringLiteral("propertyName"))->setText(QStringLiteral("Apartemen Kemang"));
        w->findChild<features::loans::LoanTextToken*>(QStringLiteral("bankName"))->setText(QStringLiteral("Mandiri"));
        w->findChild<ui::EntryMoneyRow*>(QStringLiteral("originalLoan"))->setText(QStringLiteral("500,000,000"));
        w->findChild<ui::EntryMoneyRow*>(QStringLiteral("remainingBalance"))->setText(QStringLiteral("450,000,000"));
        w->findChild<ui::EntryTextRow*>(QStringLiteral("interestRate"))->setText(QStringLiteral("7.5"));
        w->findChild<ui::EntryTextRow*>(QStringLiteral("tenorMonths"))->setText(QStringLiteral("36"));
    };
    registry.addScreen(area, QStringLiteral("rate-schedule"), QStringLiteral("paid-split"), QSize(), [] {
        LoansFixture& f = loansFixture(1);
        return new features::loans::RateScheduleSheet(f.model, f.store, galleryHouse());
    });
    registry.addScreen(area, QStringLiteral("rate-schedule"), QStringLiteral("build"), QSize(), [] {
        LoansFixture& f = loansFixture(12);
        // Takes the mortgage straight from the store because galleryHouse would reload it with
        // one. Position 3 is a weekly mortgage that has had no rate schedule saved.
        return new features::loans::RateScheduleSheet(f.model, f.store, f.store.state()->mortgages[3]);
    });
    registry
        .addScreen(area, QStringLiteral("prepayment"), QStringLiteral("lower-payment"), QSize(),
                   [] {
                       LoansFixture& f = loansFixture(1);
                       auto* sheet = new features::loans::PrepaymentSheet(f.model, f.store, galleryHouse());
                       // Both sections are opened here so that the penalty and fee fields are
                       // showing before the prepare step fills them.
                       sheet->setShowsPenalty(true);
                       sheet->setShowsFees(true);
                       return sheet;
                   })
        .prepare = [](QWidget* w) {
        w->findChild<ui::EntryHeroAmount*>(QStringLiteral("prepaymentPrincipal"))->setText(QStringLiteral("50,000,000"));
        w->findChild<ui::EntryTextRow*>(QStringLiteral("penaltyRate"))->setText(QStringLiteral("1,5"));
        w->findChild<ui::EntryMoneyRow*>(QStringLiteral("otherFees"))->setText(QStringLiteral("500,000"));
        auto* sheet = static_cast<features::loans::PrepaymentSheet*>(w);
        // The input is read after the first three fields are typed, so writing it back changes
        // only the effect.
        model::loans::PrepaymentInput in = sheet->input();
        in.effect = model::MortgagePrepaymentEffect::lowerPayment;
        sheet->setInput(in);
        // Typed last, because the input written back above was read before this amount was
        // entered.
        w->findChild<ui::EntryMoneyRow*>(QStringLiteral("revisedInstallment"))->setText(QStringLiteral("7,900,000"));
    };
    registry.addScreen(area, QStringLiteral("prepayment"), QStringLiteral("empty"), QSize(), [] {
        LoansFixture& f = loansFixture(1);
        return new features::loans::PrepaymentSheet(f.model, f.store, galleryHouse());
    });
}

const Registration registration(addMortgageShots);

}  // namespace

}  // namespace pennrook::gallery::mortgageShots
