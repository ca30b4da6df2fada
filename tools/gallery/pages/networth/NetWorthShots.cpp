// The net worth page of a household without records, with three lines and half a year of month-end
// figures, and with twenty lines and two years of them, by month and by year.

#include "gallery/Gallery.h"

#include "features/networth/NetWorthPage.h"
#include "gallery/pages/OfflineStore.h"

#include <QtCore/QDate>

#include <cmath>

namespace pennrook::gallery::netWorthShots {

namespace {

using model::AppData;

// Draws the net worth page over three fixed households. Small builders make the assets, credit
// lines, mortgages and plans, and netWorthHistory makes up the past month-end figures. Each
// household has its own fixture with its own store, filled once when the fixture is made and not
// reloaded between shots. Factories should therefore change only the page they get from
// netWorthPage, because a change to a store would carry over into later shots of the same
// household.
const QDate kNetWorthShotToday(2025, 3, 20);

model::Asset netWorthAsset(const char* id, const char* name, const char* category, double value)
{
    model::Asset a;
    a.id = QString::fromUtf8(id);
    a.name = QString::fromUtf8(name);
    a.category = QString::fromUtf8(category);
    a.value = value;
    a.updatedAt = QStringLiteral("2025-03-18");
    return a;
}

model::CreditLine netWorthLine(const char* id, model::CreditLineType type, const char* bank, const char* product,
                               double limit, double spent)
{
    model::CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    l.totalLimit = limit;
    l.dueDay = 5;
    l.createdAt = QStringLiteral("2023-06-01");
    // A spent amount of zero leaves the line without transactions. Otherwise one transaction
    // stands for the whole amount, with an id made from the line's own, such as bca-1, so that it
    // differs from line to line.
    if (spent != 0) {
        model::Transaction t;
        t.id = l.id + QStringLiteral("-1");
        t.date = QStringLiteral("2025-03-12");
        t.createdAt = QStringLiteral("2025-03-12T09:30:00Z");
        t.description = QStringLiteral("Tokopedia");
        t.amount = spent;
        l.transactions = {t};
    }
    return l;
}

model::Mortgage netWorthMortgage(const char* id, const char* property, double remaining)
{
    model::Mortgage m;
    m.id = QString::fromUtf8(id);
    m.propertyName = QString::fromUtf8(property);
    m.bankName = QStringLiteral("BTN");
    m.remainingBalance = remaining;
    return m;
}

// The plan is tied to a credit line only when line is given, and the id must then be one of the
// household's lines.
model::Installment netWorthPlan(const char* id, const char* name, double remaining, const char* line = nullptr)
{
    model::Installment i;
    i.id = QString::fromUtf8(id);
    i.name = QString::fromUtf8(name);
    i.remainingBalance = remaining;
    if (line) i.paymentCreditLineId = QString::fromUtf8(line);
    return i;
}

// Month-end figures of the last `months` months, rising with a dip now and then.
QList<model::NetWorthSnapshot> netWorthHistory(int months, double end)
{
    QList<model::NetWorthSnapshot> history;
    for (int back = months; back >= 1; --back) {
        const QDate month = kNetWorthShotToday.addMonths(-back);
        // Only the year and month of the shifted date are used. The day comes from the length of
        // that month, which also takes care of leap years.
        const QString day = model::calendar::dayKey(QDate(month.year(), month.month(), month.daysInMonth()));
        // Each month back takes off 2.2 percent of end, every fifth month dips by 4 percent, and
        // the last term adds up to 1.2 percent of unevenness. With end at 880,000,000, one month
        // back gives 860,640,000 + 5,280,000 = 865,920,000, and two months back gives 841,280,000
        // - 35,200,000 + 10,560,000 = 816,640,000, the dip.
        const double trend = end * (1 - 0.022 * back) + (back % 5 == 2 ? -0.04 * end : 0) + (back % 3) * 0.006 * end;
        // Rounds to whole thousands so that the figures look like amounts and not like the result
        // of a formula.
        history.append({day, std::round(trend / 1'000) * 1'000, std::nullopt});
    }
    return history;
}

// Assets of 898,500,000 less the card's 3,250,000 make 895,250,000, a little above the last
// month-end figure of 865,920,000, so the history leads up to the present without a jump.
AppData netWorthThreeLines()
{
    return AppData::empty()
        .withAssets({netWorthAsset("tabungan", "Tabungan BCA", "savings", 48'500'000),
                     netWorthAsset("rumah", "Rumah Depok", "property", 850'000'000)})
        .withCreditLines({netWorthLine("bca", model::CreditLineType::creditCard, "BCA", "Everyday", 25'000'000, 3'250'000)})
        .withNetWorthHistory(netWorthHistory(6, 880'000'000));
}

AppData netWorthTwentyLines()
{
    using Type = model::CreditLineType;
    model::CreditLine mandiri = netWorthLine("mandiri", Type::creditCard, "Mandiri", "Signature", 40'000'000, 6'400'000);
    model::CreditLine mandiriGold = netWorthLine("mandiri-gold", Type::creditCard, "Mandiri", "Gold", 40'000'000, 1'150'000);
    // Both cards get the group id before they are copied into the document below. Setting it
    // afterwards would change only these local objects.
    mandiri.sharedLimitGroupId = mandiriGold.sharedLimitGroupId = QStringLiteral("mandiri-limit");
    // The wallet is an ordinary debit line with an empty product name, marked as cash before it is
    // copied into the document.
    model::CreditLine cash = netWorthLine("dompet", Type::debitCard, "Dompet", "", 1'500'000, 320'000);
    cash.cashWallet = true;
    AppData d = AppData::empty()
                    .withAssets({netWorthAsset("bca", "Tabungan BCA", "savings", 62'000'000),
                                 netWorthAsset("jenius", "Jenius Flexi Saver", "savings", 18'750'000),
                                 netWorthAsset("reksadana", "Reksa Dana Pasar Uang", "investment", 35'400'000),
                                 netWorthAsset("bbca", "Saham BBCA", "stock", 27'900'000),
                                 netWorthAsset("sbr", "SBR013", "bonds", 20'000'000),
                                 netWorthAsset("rumah", "Rumah Depok", "property", 850'000'000),
                                 netWorthAsset("mobil", "Honda Brio", "vehicle", 145'000'000),
                                 netWorthAsset("emas", "Emas Antam 25 g", "jewellery", 36'250'000),
                                 netWorthAsset("kamera", "Sony A7 IV", "electronic", 21'300'000)})
                    .withCreditLines({netWorthLine("bca-debit", Type::debitCard, "BCA", "Debit", 12'500'000, 2'150'000), cash,
                                      mandiri, mandiriGold,
                                      netWorthLine("bni", Type::creditCard, "BNI", "Style Titanium", 30'000'000, 4'875'000),
                                      netWorthLine("kredivo", Type::paylater, "Kredivo", "",
                                                   8'000'000, 1'240'000),
                                      netWorthLine("kta", Type::kta, "CIMB Niaga", "Xtra Dana", 50'000'000, 22'000'000)})
                    .withMortgages({netWorthMortgage("kpr-depok", "Rumah Depok", 412'000'000),
                                    netWorthMortgage("kpr-bandung", "Apartemen Bandung", 96'500'000)})
                    .withInstallments({netWorthPlan("laptop", "MacBook Air", 9'600'000, "bni"),
                                       netWorthPlan("motor", "Honda Vario", 14'200'000),
                                       netWorthPlan("kulkas", "Kulkas Sharp", 2'100'000, "bca-debit"),
                                       netWorthPlan("hp", "Samsung A55", 3'450'000)})
                    .withNetWorthHistory(netWorthHistory(24, 640'000'000));
    // The group's id must equal the one on the two Mandiri cards. Its 40,000,000 is the limit each
    // of them carries, held once for both.
    d.sharedLimitGroups = {model::SharedLimitGroup{QStringLiteral("mandiri-limit"), QStringLiteral("Mandiri shared limit"),
                                                   40'000'000, std::nullopt}};
    return d;
}

struct NetWorthFixture : OfflineModel {
    explicit NetWorthFixture(AppData document) : OfflineModel(QStringLiteral("gallery.networth.session"))
    {
        // The clock is set before the document goes in, so the store already stands on the fixed
        // day when it receives the records.
        store.setDayClockForTesting(model::calendar::Clock::atDay(kNetWorthShotToday));
        store.replaceState(std::move(document));
    }
};

enum class NetWorthDocument { empty, threeLines, twentyLines };

// The first call builds all three fixtures, whichever one is asked for, and they are kept for the
// whole run. Later calls only choose between them, so repeated shots of a household share one
// store.
NetWorthFixture& netWorthFixture(NetWorthDocument which)
{
    // The shared rates are left as they are: the household holds rupiah only, and the shots of
    // other areas drawn after these rely on the rates they find.
    static NetWorthFixture* const empty = new NetWorthFixture(AppData::empty());
    static NetWorthFixture* const three = new NetWorthFixture(netWorthThreeLines());
    static NetWorthFixture* const twenty = new NetWorthFixture(netWorthTwentyLines());
    switch (which) {
    case NetWorthDocument::empty: return *empty;
    case NetWorthDocument::threeLines: return *three;
    // Leaves the switch for the return below it, which gives the function a result on every path.
    // A new enumerator without a case of its own would also end up with the twenty lines.
    case NetWorthDocument::twentyLines: break;
    }
    return *twenty;
}

// The page is new on every call, so a selection, period or opened section set by one shot is not
// seen by the next, even though the store is shared.
features::networth::NetWorthPage* netWorthPage(NetWorthDocument which, int height = 900)
{
    NetWorthFixture& f = netWorthFixture(which);
    auto* page = new features::networth::NetWorthPage(f.model, f.model, f.store);
    page->setMinimumHeight(height);
    return page;
}

void addNetWorthShots(Registry& registry)
{
    using features::networth::NetWorthPage;
    const QSize size(1320, 1000);
    const QString area = QStringLiteral("networth");
    const QString page = QStringLiteral("page");
    registry.addScreen(area, page, QStringLiteral("empty"), size, [] { return netWorthPage(NetWorthDocument::empty); });
    registry.addScreen(area, page, QStringLiteral("three-lines"), size,
                       [] { return netWorthPage(NetWorthDocument::threeLines); });
    registry.addScreen(area, page, QStringLiteral("twenty-lines"), size,
                       [] { return netWorthPage(NetWorthDocument::twentyLines); });
    // An earlier month chosen, every section opened.
    registry
        .addScreen(area, page, QStringLiteral("twenty-lines-expanded"), QSize(1320, 1500),
                   [] {
                       NetWorthPage* p = netWorthPage(NetWorthDocument::twentyLines, 1400);
                       // July 2024 lies within the 24 months of history, which run from March 2023
                       // to February 2025.
                       p->select(QStringLiteral("2024-07"));
                       // A toggle flips a section, so this opens them only because the page has
                       // just been made with its sections closed.
                       for (auto section : {NetWorthPage::Classification::liquid, NetWorthPage::Classification::nonLiquid,
                                            NetWorthPage::Classification::liabilities})
                           p->toggle(section);
                       return p;
                   });
    registry.addScreen(area, page, QStringLiteral("yearly"), size, [] {
        NetWorthPage* p = netWorthPage(NetWorthDocument::twentyLines);
        // The period is switched first because the key that follows names a year, while the page's
        // monthly selection uses keys such as 2024-07.
        p->setPeriod(model::assets::HistoryPeriod::yearly);
        p->select(QStringLiteral("2024"));
        return p;
    });
    // Uses the same household in a little over half the width, with the taller page giving the
    // content room to run downwards.
    registry.addScreen(area, page, QStringLiteral("narrow"), QSize(760, 1500),
                       [] { return netWorthPage(NetWorthDocument::twentyLines, 1400); });
    registry.addScreen(area, page, QStringLiteral("twenty-lines-rightToLeft"), size, [] {
        return netWorthPage(NetWorthDocument::twentyLines);
    }).direction = Qt::RightToLeft;
}

const Registration registration(addNetWorthShots);

}  // namespace

}  // namespace pennrook::gallery::netWorthShots
