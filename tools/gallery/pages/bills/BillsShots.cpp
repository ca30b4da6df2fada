// The bills page: empty, a small household of three bills, and a household of forty bills with a
// mortgage and an installment plan; a bill overdue; the detail sheet and the form. Drawn from
// generated documents on a fixed day.

#include "gallery/Gallery.h"

#include "features/bills/BillDetailSheet.h"
#include "features/bills/BillFormSheet.h"
#include "features/bills/BillsPage.h"
#include "gallery/pages/OfflineStore.h"
#include "model/bills/BillsSections.h"
#include "platform/UserDefaults.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QDate>

namespace pennrook::gallery::billsShots {

namespace {

using model::AppData;
using model::Bill;
using model::BillFrequency;

// Builds sample documents of bills, loads them into offline stores that live as long as the
// program, and hands the gallery functions that create the page, the detail sheet and the form
// over them. Paid periods are counted back from the day set here and the stores' clock is pinned
// to the same day, so the pictures do not depend on the real date. Control runs from the
// registration at the bottom to addBillsShots, and from the functions registered there through
// fixture() to a store. Screens that ask for the same household share one fixture, and with it any
// change made to its store.
const QDate kBillsToday(2026, 3, 10);

// Paid periods are written oldest first as day keys, one per past month, with the due day cut to
// the month's length: 31 would become 28 in February 2026. Due day 20 with four months back gives
// 2025-11-20 to 2026-02-20. With no payment at all, paidPeriods keeps the value a new Bill has.
Bill galleryBill(const QString& id, const QString& name, const QString& category, double amount, qint64 dueDay,
                 int paidMonthsBack, bool paidThisMonth)
{
    Bill b;
    b.id = id;
    b.name = name;
    b.category = category;
    b.amount = amount;
    b.dueDay = dueDay;
    QList<QString> periods;
    for (int back = paidMonthsBack; back >= 1; --back) {
        const QDate month = kBillsToday.addMonths(-back);
        periods.append(model::calendar::dayKey(QDate(month.year(), month.month(), std::min<int>(int(dueDay), month.daysInMonth()))));
    }
    // Year and month are written out, so they have to move together with kBillsToday. March has 31
    // days, which is why the due day is not cut here.
    if (paidThisMonth) periods.append(model::calendar::dayKey(QDate(2026, 3, int(dueDay))));
    if (!periods.isEmpty()) b.paidPeriods = periods;
    return b;
}

// On the 10th the electricity due on the 20th is still to come, the internet due on the 8th is two
// days late and Netflix, due on the 3rd, is paid. The internet bill has to stay second: bills[1]
// is changed below and opened again by the edit form.
AppData smallHousehold()
{
    AppData d = AppData::empty();
    d.bills = {galleryBill(QStringLiteral("pln"), QStringLiteral("Listrik PLN"), QStringLiteral("housing_utilities"), 650'000,
                           20, 4, false),
               galleryBill(QStringLiteral("net"), QStringLiteral("Internet rumah"), QStringLiteral("internet_data"), 385'000, 8,
                           4, false),
               galleryBill(QStringLiteral("netflix"), QStringLiteral("Netflix"), QStringLiteral("subscriptions"), 186'000, 3, 4,
                           true)};
    d.bills[1].autoDebit = true;
    d.bills[1].platform = QStringLiteral("Biznet");
    return d;
}

AppData largeHousehold()
{
    AppData d = AppData::empty();
    struct Row {
        const char* name;
        const char* category;
        double amount;
    };
    const Row rows[] = {
        {"Listrik PLN", "housing_utilities", 720'000},   {"PDAM air", "housing_utilities", 160'000},
        {"Internet rumah", "internet_data", 385'000},     {"Pulsa Telkomsel", "internet_data", 150'000},
        {"Netflix", "subscriptions", 186'000},            {"Spotify", "subscriptions", 54'990},
        {"YouTube Premium", "subscriptions", 59'000},     {"iCloud+", "subscriptions", 45'000},
        {"BPJS Kesehatan", "healthcare_insurance", 450'000}, {"Asuransi jiwa", "healthcare_insurance", 850'000},
        {"Sekolah Raka", "baby_kids", 2'750'000},         {"Les piano", "baby_kids", 600'000},
        {"Iuran RT", "housing_utilities", 100'000},       {"Keamanan komplek", "housing_utilities", 150'000},
        {"Gym", "healthcare_insurance", 420'000},         {"Parkir kantor", "transportation", 300'000},
        {"Cicilan motor", "transportation", 1'150'000},   {"Arisan keluarga", "social_family", 500'000},
        {"Kirim ke Ibu", "social_family", 2'000'000},     {"Katering", "foods_groceries", 1'400'000},
    };
    // Counts bills across both loops, so 20 rows in two copies give ids b0 to b39; the patterns
    // below are all taken from it.
    int i = 0;
    for (const Row& r : rows) {
        for (int copy = 0; copy < 2; ++copy, ++i) {
            const QString name = copy == 0 ? QString::fromUtf8(r.name) : QString::fromUtf8(r.name) + QStringLiteral(" (kos)");
            // Due days move in steps of 11 within 1 to 28, days that all months have. A bill due
            // before the 10th is paid unless i divides by three: b8, due on the 5th, is paid,
            // while b3, due on the 6th, is overdue.
            Bill b = galleryBill(QStringLiteral("b%1").arg(i), name, QString::fromLatin1(r.category),
                                 r.amount * (copy == 0 ? 1 : 0.6), 1 + (i * 11) % 28, 6 + i % 7, (i * 11) % 28 + 1 < 10 && i % 3 != 0);
            // Picks b4, b13, b22 and b31, which fall due in August, September, October and
            // November.
            if (i % 9 == 4) {
                b.frequency = BillFrequency::yearly;
                b.dueMonth = 4 + i % 8;
            }
            if (i % 5 == 2) b.autoDebit = true;
            d.bills.append(b);
        }
    }
    model::Mortgage home;
    home.id = QStringLiteral("home");
    home.propertyName = QStringLiteral("Rumah Bintaro");
    home.bankName = QStringLiteral("BTN");
    home.originalLoan = 900'000'000;
    home.remainingBalance = 612'000'000;
    home.monthlyInstallment = 7'450'000;
    home.interestRate = 7.25;
    home.tenorMonths = 180;
    home.dueDay = 12;
    // The figures agree with each other: 18,000,000 in parts of 1,500,000 is twelve months, six of
    // them (September to February) are paid, and the six left make up the remaining 9,000,000.
    model::Installment phone;
    phone.id = QStringLiteral("phone");
    phone.name = QStringLiteral("Laptop kerja");
    phone.provider = QStringLiteral("Kredivo");
    phone.totalAmount = 18'000'000;
    phone.remainingBalance = 9'000'000;
    phone.monthlyInstallment = 1'500'000;
    phone.remainingMonths = 6;
    phone.dueDay = 18;
    phone.firstPaymentMonth = QStringLiteral("2025-09");
    d.mortgages = {home};
    d.installments = {phone};
    return d;
}

struct BillsFixture : OfflineModel {
    explicit BillsFixture(const AppData& document) : OfflineModel(QStringLiteral("gallery.bills.session"))
    {
        // The store has to take its day from the constant the paid periods were counted from; on
        // another day the late internet bill would not be two days late.
        store.setDayClockForTesting(model::calendar::Clock::atDay(kBillsToday));
        store.replaceState(document);
    }
};

// The first call builds all three households, and they are never deleted, so pages may keep
// references into them. Rates and the loans setting are put back on each call, so that nothing
// left by an earlier screen or run shows in the picture. Any number but 0 and 1 gives the large
// household.
BillsFixture& fixture(int which)
{
    static BillsFixture* const empty = new BillsFixture(AppData::empty());
    static BillsFixture* const small = new BillsFixture(smallHousehold());
    static BillsFixture* const large = new BillsFixture(largeHousehold());
    useRupiahRates(kBillsToday, {});
    platform::UserDefaults::standard().remove(model::bills::kShowLoansInBillsKey);
    return which == 0 ? *empty : which == 1 ? *small : *large;
}

QWidget* page(int which)
{
    BillsFixture& f = fixture(which);
    auto* p = new features::bills::BillsPage(f.model, f.model, f.model, f.model, f.store, f.context.services().cards());
    // Both heights are 40 less than the screen heights registered below, 1500 and 1120; change
    // them in pairs.
    p->setMinimumHeight(which == 2 ? 1460 : 1080);
    return p;
}

void addBillsShots(Registry& registry)
{
    const QSize size(1320, 1120);
    registry.addScreen(QStringLiteral("bills"), QStringLiteral("page"), QStringLiteral("empty"), size, [] { return page(0); });
    registry.addScreen(QStringLiteral("bills"), QStringLiteral("page"), QStringLiteral("three"), size, [] { return page(1); });
    registry.addScreen(QStringLiteral("bills"), QStringLiteral("page"), QStringLiteral("forty-loans"), QSize(1320, 1500),
                       [] { return page(2); });
    // An overdue bill opened out of the stack, and a day chosen in the calendar.
    registry
        .addScreen(QStringLiteral("bills"), QStringLiteral("page"), QStringLiteral("overdue-open"), size,
                   [] { return page(1); })
        .prepare = [](QWidget* w) {
        // The cast is unchecked and relies on this entry's own function returning a BillsPage. Day
        // 8 is the due day of the unpaid internet bill.
        auto* p = static_cast<features::bills::BillsPage*>(w);
        p->selectDay(8);
    };
    registry
        .addScreen(QStringLiteral("bills"), QStringLiteral("page"), QStringLiteral("forty-rightToLeft"), QSize(1320, 1500),
                   [] { return page(2); })
        .direction = Qt::RightToLeft;
    registry.addScreen(QStringLiteral("bills"), QStringLiteral("detail"), QStringLiteral("paid-history"), QSize(), [] {
        BillsFixture& f = fixture(1);
        return features::bills::makeBillDetailSheet(nullptr, f.model, f.store, f.context.services().cards(), QStringLiteral("net"), {}, {});
    });
    registry.addScreen(QStringLiteral("bills"), QStringLiteral("form"), QStringLiteral("add"), QSize(), [] {
        BillsFixture& f = fixture(1);
        return features::bills::makeBillFormSheet(nullptr, f.model, f.store, f.context.services().cards(), std::nullopt);
    });
    registry.addScreen(QStringLiteral("bills"), QStringLiteral("form"), QStringLiteral("edit"), QSize(), [] {
        BillsFixture& f = fixture(1);
        return features::bills::makeBillFormSheet(nullptr, f.model, f.store, f.context.services().cards(), f.store.state()->bills[1]);
    });
}

// Constructed while the program starts; nothing else in this namespace refers to addBillsShots.
const Registration registration(addBillsShots);

}  // namespace

}  // namespace pennrook::gallery::billsShots
