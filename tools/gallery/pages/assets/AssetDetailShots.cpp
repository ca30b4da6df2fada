// A holding's detail sheet (a followed share with its last 30 days and lots, a hand-priced fund, a
// typed asset), the purchase-lot form for a purchase, a sale and a typed holding's first lot, and
// the fund price entry with a price read from a picture.

#include "gallery/Gallery.h"

#include "interface/PriceQuotes.h"
#include "features/assets/AssetDetailSheet.h"
#include "features/assets/LotFormSheet.h"
#include "ui/page/AssetFaces.h"
#include "features/assets/NavEntrySheet.h"
#include "gallery/pages/OfflineStore.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/HoldingDetail.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QDate>
#include <QtWidgets/QLineEdit>

namespace pennrook::gallery::assetDetailShots {

namespace {

using model::AppData;
using model::Asset;
using model::AssetLot;
using model::AssetLotKind;

// Registers the pictures of a holding's detail sheet, of the form for one purchase or sale and of
// the fund price entry. All of them draw on one long-lived fixture, whose document is put back to
// three holdings and a wallet whenever a builder asks for it. Quotes and price history come from a
// small price service that answers from memory, passed to the detail sheet directly. The day is
// fixed here, and the dates of lots, prices and quotes are counted back from it.
const QDate kDetailToday(2025, 3, 20);

// Day key of the date so many days before the fixed day. Followed by a time of day it makes a full
// timestamp, as the quote and the share do.
QString detailDay(int daysBack) { return model::calendar::dayKey(kDetailToday.addDays(-daysBack)); }

// The quotes and the 30 days of prices the pictures show, answered at once.
class GalleryPrices : public app::PriceQuotes {
public:
    GalleryPrices()
    {
        model::assets::Quote q;
        // The quote is stored under this symbol, so it must be spelled exactly as in the
        // instrument of detailShare; otherwise a lookup by that symbol finds no quote.
        q.symbol = QStringLiteral("stock:BBCA");
        q.source = QStringLiteral("IDX");
        q.price = 9'275;
        q.currency = QStringLiteral("IDR");
        q.changePct = 1.37;
        q.asOf = detailDay(0) + QStringLiteral("T02:15:00Z");
        m_quotes.insert(q.symbol, q);
        // A month that dips and recovers past where it began.
        const double path[] = {8'900, 8'875, 8'950, 9'025, 8'975, 8'850, 8'800, 8'825, 8'900, 8'950,
                               9'000, 9'075, 9'050, 9'125, 9'100, 9'000, 8'950, 9'025, 9'100, 9'150,
                               9'125, 9'200, 9'175, 9'225, 9'250, 9'200, 9'225, 9'300, 9'250, 9'275};
        // The first price belongs to the oldest day: i = 0 is 29 days back, 2025-02-19, and i = 29
        // is the fixed day, whose 9,275 equals the quote. The bound must match the 30 prices
        // above.
        for (int i = 0; i < 30; ++i) m_points.append({detailDay(29 - i), path[i]});
    }
    const QuoteMap& quotes() const override { return m_quotes; }
    QCoro::Task<> refresh(QStringList) override { co_return; }
    bool isRefreshing() const override { return false; }
    // No value means that there is no answer to the search, which is different from an empty list
    // of hits.
    QCoro::Task<std::optional<QList<model::assets::InstrumentHit>>> searchInstruments(QString, QString) override
    {
        co_return std::nullopt;
    }
    // A copy for every sheet: QCoro moves from an lvalue given to co_return, so returning the
    // member itself would leave the next sheet (the dark picture after the light one) no days.
    QCoro::Task<QList<model::assets::PriceHistoryPoint>> history(QString, int) override
    {
        QList<model::assets::PriceHistoryPoint> points = m_points;
        co_return points;
    }
    std::optional<model::assets::Valuation> valuation(const Asset&) const override { return std::nullopt; }

private:
    QuoteMap m_quotes;
    QList<model::assets::PriceHistoryPoint> m_points;
};

// One purchase or sale, dated by its distance from the fixed day. Fee and note stay unset when
// left out, so a lot without a fee is not a lot with a fee of 0.
AssetLot detailLot(const char* id, int daysBack, AssetLotKind type, double units, double price, std::optional<double> fee = {},
                   std::optional<QString> note = {})
{
    AssetLot l;
    l.id = QString::fromLatin1(id);
    l.date = detailDay(daysBack);
    l.type = type;
    l.units = units;
    l.price = price;
    l.fee = fee;
    l.note = std::move(note);
    return l;
}

// The followed share. Units, value and last price are written out rather than worked out from the
// lots and the quote, so a change to one of them has to be carried through to the others by hand.
Asset detailShare()
{
    Asset a;
    a.id = QStringLiteral("bbca");
    a.name = QStringLiteral("Bank Central Asia");
    a.category = QStringLiteral("stock");
    a.updatedAt = detailDay(0);
    a.pricing = model::AssetPricingMode::automatic;
    model::AssetInstrument i;
    i.kind = model::InstrumentKind::stockId;
    i.symbol = QStringLiteral("stock:BBCA");
    i.name = a.name;
    a.instrument = i;
    // Agrees with the lots below: 1,000 and 800 bought, 300 sold, which leaves 1,500. At 9,275
    // each that is a value of 13,912,500.
    a.units = 1'500;
    a.value = 1'500 * 9'275;
    a.lastPrice = 9'275;
    a.lastPriceCurrency = QStringLiteral("IDR");
    a.lastPriceAt = detailDay(0) + QStringLiteral("T02:15:00Z");
    // Each fee is about 0.15% of its trade: 1,000 units at 8,450 make 8,450,000, and the fee is
    // 12,675.
    a.lots = QList<AssetLot>{detailLot("l1", 210, AssetLotKind::buy, 1'000, 8'450, 12'675),
                             detailLot("l2", 95, AssetLotKind::buy, 800, 8'900, 10'680, QStringLiteral("Dividend reinvested")),
                             detailLot("l3", 12, AssetLotKind::sell, 300, 9'150, 4'118)};
    return a;
}

// A fund priced by hand, so its price has a date of its own, three days back, and no quote stands
// behind it.
Asset detailFund()
{
    Asset a;
    a.id = QStringLiteral("fund");
    a.name = QStringLiteral("Money market fund Sucorinvest");
    a.category = QStringLiteral("investment");
    a.updatedAt = detailDay(3);
    a.pricing = model::AssetPricingMode::manual;
    model::AssetInstrument i;
    i.kind = model::InstrumentKind::fund;
    i.symbol = QStringLiteral("fund:manual:4F1C");
    i.name = a.name;
    a.instrument = i;
    a.units = 12'480.5521;
    a.manualPrice = 1'876.95;
    a.manualPriceAt = detailDay(3);
    // Rounded to whole rupiah: 12,480.5521 units at 1,876.95 come to about 23,425,372.26, stored
    // as 23,425,372. The units must be set before this line, since value() throws on an empty
    // optional.
    a.value = std::round(a.units.value() * 1'876.95);
    return a;
}

// Has neither instrument, units nor lots: its value is simply the typed amount, dated 40 days
// back.
Asset detailHouse()
{
    Asset a;
    a.id = QStringLiteral("home");
    a.name = QStringLiteral("Apartment in Kemang");
    a.category = QStringLiteral("property");
    a.value = 1'850'000'000;
    a.updatedAt = detailDay(40);
    a.notes = QStringLiteral("Valued by the agent");
    return a;
}

// The account a purchase can be paid from. lotForm chooses it by its id, so the two must stay the
// same.
model::CreditLine detailWallet()
{
    model::CreditLine l;
    l.id = QStringLiteral("payroll");
    l.type = model::CreditLineType::debitCard;
    l.bankName = QStringLiteral("BCA");
    l.productName = QStringLiteral("Tahapan Xpresi");
    l.totalLimit = 38'500'000;
    l.last4 = QStringLiteral("4821");
    l.createdAt = detailDay(400) + QStringLiteral("T03:00:00Z");
    return l;
}

struct DetailFixture : OfflineModel {
    DetailFixture() : OfflineModel(QStringLiteral("gallery.assetdetail.session"))
    {
        // Gives the store the same day as the sample dates, so that ages and date limits do not
        // move with the real calendar.
        store.setDayClockForTesting(model::calendar::Clock::atDay(kDetailToday));
        // Outside demonstration mode, so that the sheet asks for (and shows) its prices.
        model.setDemo(false);
    }
    GalleryPrices prices;
};

// Returns the one fixture, made on the first call and never destroyed, so its destructors do not
// run at program exit. Rates and document are set again on every call; a sheet that is still open
// works on the same store and gets the fresh document too.
DetailFixture& detailFixture()
{
    static DetailFixture* const f = new DetailFixture;
    useRupiahRates(kDetailToday, {{QStringLiteral("USD"), 16'250}});
    f->store.replaceState(AppData::empty()
                              .withAssets({detailShare(), detailFund(), detailHouse()})
                              .withCreditLines({detailWallet()}));
    return *f;
}

// The id must be one of the three in the document: bbca, fund or home.
QWidget* detailSheet(const char* id)
{
    DetailFixture& f = detailFixture();
    return new features::assets::AssetDetailSheet(f.context, f.store, QString::fromLatin1(id), nullptr, &f.prices);
}

// Without a lot this is the form for a new purchase, filled in below as if typed. With a lot it
// edits that one, and only then is there a delete action.
QWidget* lotForm(std::optional<AssetLot> lot)
{
    using features::assets::LotFormSheet;
    DetailFixture& f = detailFixture();
    LotFormSheet::Inputs inputs;
    inputs.asset = detailShare();
    inputs.currentPrice = 9'275;
    inputs.currency = QStringLiteral("IDR");
    inputs.lot = lot;
    inputs.debitCards = {detailWallet()};
    // Save and delete report false without touching the store, so using the form cannot alter the
    // document that other pictures share.
    inputs.onSave = [](AssetLot) -> QCoro::Task<bool> { co_return false; };
    if (lot) inputs.onDelete = []() -> QCoro::Task<bool> { co_return false; };
    auto* sheet = new LotFormSheet(std::move(inputs), f.store.dayClock());
    if (!lot) {
        sheet->unitsRow()->field()->setText(QStringLiteral("200"));
        // Takes the 9,275 given as currentPrice above, which makes 1,855,000 for the 200 units.
        sheet->useCurrentPrice();
        sheet->setWallet(QStringLiteral("payroll"));
        // The fee row is opened before its field is filled. The amount follows the 0.15% of the
        // lots: 1,855,000 gives 2,782.5.
        sheet->showFee(true);
        // As the field shows it once typed: it groups the digits as they come.
        sheet->feeRow()->field()->setText(QStringLiteral("2,782"));
    }
    return sheet;
}

// The first transaction of a holding whose 500 shares were typed, bought from another account:
// the form says the typed shares give way to the transactions.
QWidget* firstLotOfTypedHolding()
{
    using features::assets::LotFormSheet;
    DetailFixture& f = detailFixture();
    LotFormSheet::Inputs inputs;
    inputs.asset = detailShare();
    // Removes the lots altogether instead of leaving an empty list, so that the 500 units set next
    // are all that is known of the holding.
    inputs.asset.lots.reset();
    inputs.asset.units = 500;
    inputs.currentPrice = 9'275;
    inputs.currency = QStringLiteral("IDR");
    inputs.debitCards = {detailWallet()};
    inputs.onSave = [](AssetLot) -> QCoro::Task<bool> { co_return false; };
    auto* sheet = new LotFormSheet(std::move(inputs), f.store.dayClock());
    sheet->unitsRow()->field()->setText(QStringLiteral("300"));
    sheet->useCurrentPrice();
    return sheet;
}

void addAssetDetailShots(Registry& registry)
{
    const QString area = QStringLiteral("assets");
    const QString detail = QStringLiteral("detail");
    registry.addScreen(area, detail, QStringLiteral("market-holding"), QSize(), [] { return detailSheet("bbca"); });
    registry.addScreen(area, detail, QStringLiteral("hand-priced-fund"), QSize(), [] { return detailSheet("fund"); });
    registry.addScreen(area, detail, QStringLiteral("manual"), QSize(), [] { return detailSheet("home"); });
    // addScreen returns the entry it added, so the direction can be set for this picture alone;
    // the sheet is built just as for the left-to-right one.
    registry.addScreen(area, detail, QStringLiteral("market-holding-rightToLeft"), QSize(), [] { return detailSheet("bbca"); })
        .direction = Qt::RightToLeft;

    const QString lot = QStringLiteral("lot");
    registry.addScreen(area, lot, QStringLiteral("buy"), QSize(), [] { return lotForm(std::nullopt); });
    registry.addScreen(area, lot, QStringLiteral("sell"), QSize(), [] {
        // The same sale as l3 in detailShare, id included, with a note added, so the form edits a
        // lot that the holding really has.
        return lotForm(detailLot("l3", 12, AssetLotKind::sell, 300, 9'150, 4'118, QStringLiteral("Rebalancing")));
    });
    registry.addScreen(area, lot, QStringLiteral("first-of-typed-holding"), QSize(), [] { return firstLotOfTypedHolding(); });

    registry.addScreen(area, QStringLiteral("nav"), QStringLiteral("read-price"), QSize(), [] {
        DetailFixture& f = detailFixture();
        auto* sheet = new features::assets::NavEntrySheet(f.context, f.store, QStringLiteral("fund"));
        // The lines are written with a point for thousands and a comma for decimals: 1.881,2043 is
        // 1,881.2043, near the stored 1,876.95. The date and the yearly return are further numbers
        // in the text that are not the price.
        sheet->takeReadText({QStringLiteral("Sucorinvest Money Market Fund"), QStringLiteral("NAV/Unit 19.03.2025 1.881,2043"),
                             QStringLiteral("Return 1Y 4,82%")});
        // Must follow takeReadText, since there is no read price to use before it.
        sheet->useReadNav();
        return static_cast<QWidget*>(sheet);
    });
}

// Runs during start-up and is the only link between these builders and the gallery.
const Registration registration(addAssetDetailShots);

}  // namespace

}  // namespace pennrook::gallery::assetDetailShots
