// The asset form in each of its modes (a typed value, a currency holding, a followed share with its
// quote and lots, a bond, a deposit and a hand-priced fund) and the instrument picker with hits.
// The form reads a price service of its own here, so the quotes drawn never reach other pictures.

#include "gallery/Gallery.h"

#include "features/assets/AssetFormSheet.h"
#include "features/assets/InstrumentPickerSheet.h"
#include "gallery/pages/OfflineStore.h"

#include <QtCore/QDate>

namespace pennrook::gallery::assetFormShots {

namespace {

using model::AppData;
using model::Asset;
using model::AssetInstrument;
using model::InstrumentKind;

// Registers the pictures of the asset form, one for each kind of holding, and of the instrument
// picker with a list of hits. A shared fixture holds a document with six holdings, and a form is
// opened by looking up one of them by id, or with no holding at all for a new one. The fixture
// also owns the price service given to each form, with a single quote in it. The picker needs no
// fixture, as its hits are handed to it directly.
const QDate kAssetFormToday(2025, 3, 20);

// The part all holdings have in common; with nothing more it is an asset whose value was typed.
// Names are read as UTF-8, while ids and categories must be plain Latin-1.
Asset assetFormHolding(const char* id, const char* name, const char* category, double value)
{
    Asset a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromUtf8(name);
    a.category = QString::fromLatin1(category);
    a.value = value;
    a.updatedAt = QStringLiteral("2025-03-18T02:15:00Z");
    return a;
}

// Adds an instrument and units to the basic holding. The instrument takes the holding's name and
// the pricing is automatic, so a holding that differs, such as the currency one, has to change
// both afterwards. The value is taken as given, not worked out from the units.
Asset assetFormFollowed(const char* id, const char* name, const char* category, InstrumentKind kind, const char* symbol,
                        double units, double value)
{
    Asset a = assetFormHolding(id, name, category, value);
    a.instrument = AssetInstrument{kind, QString::fromLatin1(symbol), QString::fromUtf8(name)};
    a.units = units;
    a.pricing = model::AssetPricingMode::automatic;
    return a;
}

AppData assetFormDocument()
{
    // 1,500 units at the last price of 9,275 make the 13,912,500 given here; the lots below lead
    // to the same units.
    Asset bbca = assetFormFollowed("bbca", "Bank Central Asia", "stock", InstrumentKind::stockId, "BBCA.JK", 1'500, 13'912'500);
    bbca.lastPrice = 9'275;
    bbca.lastPriceCurrency = QStringLiteral("IDR");
    bbca.notes = QStringLiteral("Dividend reinvested each spring");
    QList<model::AssetLot> lots;
    // The lots add up to the holding: 1,000 and 700 bought, 200 sold, 1,500 left. All three tuples
    // must have the same types, which is why the units are written as 1000.0: an int in one of
    // them would stop the list from compiling.
    for (const auto& [id, date, units, price] : {std::tuple{"b1", "2024-02-12", 1000.0, 8'950.0},
                                                 std::tuple{"b2", "2024-09-03", 700.0, 10'125.0},
                                                 std::tuple{"s1", "2025-01-20", 200.0, 9'800.0}}) {
        model::AssetLot lot;
        lot.id = QString::fromLatin1(id);
        lot.date = QString::fromLatin1(date);
        // The first letter of the id decides the kind: s1 is a sale, b1 and b2 are purchases. A
        // new sale therefore needs an id that begins with s.
        lot.type = QByteArray(id).startsWith('s') ? model::AssetLotKind::sell : model::AssetLotKind::buy;
        lot.units = units;
        lot.price = price;
        lots.append(lot);
    }
    bbca.lots = lots;

    Asset usd = assetFormFollowed("usd", "Travel dollars", "cash", InstrumentKind::fx, "fx:USD", 1'250, 20'312'500);
    // Here the instrument is named by its currency code, while the holding keeps its own name.
    usd.instrument->name = QStringLiteral("USD");
    usd.pricing = model::AssetPricingMode::manual;
    // Rupiah for one dollar: 1,250 dollars at 16,250 make the value of 20,312,500.
    usd.manualPrice = 16'250;

    // A bond carries its terms on the instrument: the yearly rate, both dates and the months
    // between coupons, here 1 for a monthly coupon.
    Asset ori = assetFormFollowed("ori", "ORI025", "bonds", InstrumentKind::bond, "ORI025T3", 50'000'000, 50'500'000);
    ori.instrument->ratePct = 6.25;
    ori.instrument->startDate = QStringLiteral("2024-10-15");
    ori.instrument->maturityDate = QStringLiteral("2027-10-15");
    ori.instrument->couponMonths = 1;

    Asset deposit = assetFormFollowed("deposit", "Deposito Mandiri", "savings", InstrumentKind::deposit, "deposit", 100'000'000,
                                      100'800'000);
    // Only a rate and a start are given; unlike the bond above, this deposit gets no maturity
    // date.
    deposit.instrument->ratePct = 4.5;
    deposit.instrument->startDate = QStringLiteral("2025-01-02");

    Asset fund = assetFormFollowed("fund", "Sucorinvest Money Market", "investment", InstrumentKind::fund,
                                   "fund:manual:5B1D2F0A-1C34-4E8B-9A77-2D1F6C0B9E11", 12'500.5, 20'163'306);
    fund.instrument->unit = QStringLiteral("unit");
    fund.manualPrice = 1'612.93;
    fund.manualPriceAt = QStringLiteral("2025-03-18");

    return AppData::empty().withAssets(
        {assetFormHolding("home", "Apartment in Kemang", "property", 1'850'000'000), bbca, usd, ori, deposit, fund});
}

// A quote in rupiah with a fixed time. An empty `change` leaves the daily change unknown, which is
// not the same as 0%.
model::assets::Quote assetFormQuote(const char* symbol, double price, std::optional<double> change)
{
    model::assets::Quote q;
    q.symbol = QString::fromLatin1(symbol);
    q.price = price;
    q.currency = QStringLiteral("IDR");
    q.changePct = change;
    q.asOf = QStringLiteral("2025-03-20T02:15:00Z");
    q.source = QStringLiteral("IDX");
    return q;
}

// Runs in demonstration mode, with the clock held on the fixed day.
struct AssetFormFixture : OfflineModel {
    AssetFormFixture() : OfflineModel(QStringLiteral("gallery.assetForm.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kAssetFormToday));
        model.setDemo(true);
        model::assets::QuoteMap quotes;
        // The key must equal both the symbol in the quote and the one on the share in the
        // document; no other holding here has a quote.
        quotes.insert(QStringLiteral("BBCA.JK"), assetFormQuote("BBCA.JK", 9'275, 1.37));
        prices.setQuotes(quotes);
    }
    // Quotes kept to this fixture: neither the shared rates nor the shared quotes see them.
    store::PriceService prices{client, QString(), nullptr, nullptr};
};

// The fixture is made once and kept to the end of the program, but its document is replaced on
// each call, so every form starts from the same six holdings.
AssetFormFixture& assetFormFixture()
{
    static AssetFormFixture* const f = new AssetFormFixture;
    f->store.replaceState(assetFormDocument());
    return *f;
}

// Returns a copy of the holding with that id, or nothing. Asking for the fixture puts the document
// back once more, which does no harm here because the new one holds the same data.
std::optional<Asset> assetFormStored(const char* id)
{
    for (const Asset& a : assetFormFixture().store.state()->assets)
        if (a.id == QLatin1String(id)) return a;
    return std::nullopt;
}

// A null id opens the form for a new asset. An id that is not in the document ends up the same
// way, without an error, so a misspelled id shows as an empty form in the picture.
QWidget* assetFormFor(const char* id)
{
    AssetFormFixture& f = assetFormFixture();
    return new features::assets::AssetFormSheet(f.context, f.store, id ? assetFormStored(id) : std::nullopt, std::nullopt,
                                                false, nullptr, &f.prices);
}

// Answers each search with no result, so the picker keeps the hits it was given. The texts are
// taken by value, so the coroutine owns them for as long as it runs.
QCoro::Task<std::optional<QList<model::assets::InstrumentHit>>> assetFormNoSearch(QString, QString)
{
    co_return std::nullopt;
}

QWidget* assetFormPicker()
{
    using Hit = model::assets::InstrumentHit;
    auto* picker = new features::assets::InstrumentPickerSheet(true, std::nullopt, [](QString q, QString k) {
        return assetFormNoSearch(std::move(q), std::move(k));
    });
    // The fields are given by position, so their order must follow that of InstrumentHit. The last
    // two hits are ways to enter a holding by hand and have neither currency nor price, which
    // leaves those fields empty instead of 0.
    picker->showResults(QStringLiteral("bank"),
                        {Hit{QStringLiteral("BBCA.JK"), InstrumentKind::stockId, QStringLiteral("Bank Central Asia"),
                             QStringLiteral("BBCA \u00B7 IDX"), QStringLiteral("IDR"), {}, 9'275},
                         Hit{QStringLiteral("BBRI.JK"), InstrumentKind::stockId, QStringLiteral("Bank Rakyat Indonesia"),
                             QStringLiteral("BBRI \u00B7 IDX"), QStringLiteral("IDR"), {}, 4'060},
                         Hit{QStringLiteral("BAC"), InstrumentKind::stockUs, QStringLiteral("Bank of America"),
                             QStringLiteral("BAC \u00B7 NYSE"), QStringLiteral("USD"), {}, 41.27},
                         Hit{QStringLiteral("fund:manual"), InstrumentKind::fund, QStringLiteral("A fund I price myself"),
                             QStringLiteral("Type its NAV by hand"), {}, {}, {}},
                         Hit{QStringLiteral("deposit"), InstrumentKind::deposit, QStringLiteral("Bank deposit"),
                             QStringLiteral("Principal \u00B7 rate \u00B7 dates"), {}, {}, {}}});
    return picker;
}

void addAssetFormShots(Registry& registry)
{
    const QString area = QStringLiteral("assets");
    const QString form = QStringLiteral("form");
    registry.addScreen(area, form, QStringLiteral("manual"), QSize(), [] { return assetFormFor("home"); });
    registry.addScreen(area, form, QStringLiteral("new"), QSize(), [] { return assetFormFor(nullptr); });
    registry.addScreen(area, form, QStringLiteral("currency"), QSize(), [] { return assetFormFor("usd"); });
    registry.addScreen(area, form, QStringLiteral("market"), QSize(), [] { return assetFormFor("bbca"); });
    // Same holding as the picture before; only the direction of the entry that addScreen returns
    // is changed.
    registry.addScreen(area, form, QStringLiteral("market-rightToLeft"), QSize(), [] { return assetFormFor("bbca"); })
        .direction = Qt::RightToLeft;
    registry.addScreen(area, form, QStringLiteral("bond"), QSize(), [] { return assetFormFor("ori"); });
    registry.addScreen(area, form, QStringLiteral("deposit"), QSize(), [] { return assetFormFor("deposit"); });
    registry.addScreen(area, form, QStringLiteral("fund"), QSize(), [] { return assetFormFor("fund"); });
    // The builder is passed by name, as it takes no arguments; it is called when the picture is
    // made, not here.
    registry.addScreen(area, QStringLiteral("picker"), QStringLiteral("hits"), QSize(), assetFormPicker);
}

// Hands the list of shots to the gallery at start-up; the forms themselves are built later.
const Registration registration(addAssetFormShots);

}  // namespace

}  // namespace pennrook::gallery::assetFormShots
