// The assets page: empty, a first few holdings, and a household with sixty holdings in eight
// categories (followed shares, a dollar holding, a deposit, hand-valued things and debit cards in
// two currencies) and three months of category snapshots, shown now and for a past month.

#include "gallery/Gallery.h"

#include "features/assets/AssetsPage.h"
#include "features/assets/PortfolioPage.h"
#include "model/assets/PriceUpdates.h"
#include "settings/AutoPriceSettings.h"
#include "ui/page/PriceReview.h"
#include "gallery/pages/OfflineStore.h"
#include "features/assets/AssetCards.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QVBoxLayout>

#include <QtCore/QDate>
#include <QtCore/QTimeZone>

namespace pennrook::gallery::assetsShots {

namespace {

using model::AppData;
using model::Asset;
using model::AssetInstrument;
using model::CreditLine;
using model::CreditLineType;
using model::InstrumentKind;

// The fixed day the fixtures count from: assetsDay(), the stores' clocks and the quotes read it,
// so relative ages in the pictures stay put. The snapshot days in householdHistory() and the month
// chosen for the past-month screen are written out, so moving this date means moving those as
// well.
const QDate kAssetsToday(2025, 3, 20);

// Counts back from the fixed day, so 0 gives 2025-03-20 and 12 gives 2025-03-08.
QString assetsDay(int daysBack) { return model::calendar::dayKey(kAssetsToday.addDays(-daysBack)); }

// The base of the asset builders: share() and followedHolding() start from its result and then
// switch pricing to automatic. updatedBack is in days before the fixed day.
Asset handValued(const QString& id, const QString& name, const char* category, double value, int updatedBack,
                 std::optional<QString> notes = std::nullopt)
{
    Asset a;
    a.id = id;
    a.name = name;
    a.category = QString::fromLatin1(category);
    a.value = value;
    a.notes = std::move(notes);
    a.updatedAt = assetsDay(updatedBack);
    return a;
}

// The value is worked out from units and price, so the two can't disagree: 1,500 units at 9,275
// give 13,912,500. Despite its name, changeDays is the age of the price in days; a fraction is cut
// off. It moves lastPriceAt, while updatedAt stays on the fixed day.
Asset share(const QString& id, const QString& name, const char* symbol, double units, double price, double changeDays = 0)
{
    Asset a = handValued(id, name, "stock", units * price, 0);
    a.pricing = model::AssetPricingMode::automatic;
    AssetInstrument i;
    i.kind = InstrumentKind::stockId;
    i.symbol = QString::fromLatin1(symbol);
    i.name = name;
    a.instrument = i;
    a.units = units;
    a.lastPrice = price;
    a.lastPriceCurrency = QStringLiteral("IDR");
    a.lastPriceAt = assetsDay(int(changeDays)) + QStringLiteral("T02:15:00Z");
    return a;
}

// Without a currency argument the field stays empty; the travel wallet passes USD. The creation
// day, 400 days back, is 2024-02-14 and so lies before the oldest snapshot.
CreditLine wallet(const char* id, const char* bank, const char* product, double limit, std::optional<QString> currency = std::nullopt)
{
    CreditLine l;
    l.id = QString::fromLatin1(id);
    l.type = CreditLineType::debitCard;
    l.bankName = QString::fromLatin1(bank);
    l.productName = QString::fromLatin1(product);
    l.totalLimit = limit;
    l.currency = std::move(currency);
    l.last4 = QStringLiteral("4821");
    l.createdAt = assetsDay(400) + QStringLiteral("T03:00:00Z");
    return l;
}

// One asset dominates on purpose of scale: 1,850,000,000 out of 2,078,912,500 is about 89 percent,
// the badge that the closed card in assetCardStates() shows. The note has a second line, and the
// wallet list is explicitly empty.
AppData fewAssets()
{
    return AppData::empty()
        .withAssets({handValued(QStringLiteral("home"), QStringLiteral("Apartment in Kemang"), "property", 1'850'000'000, 40,
                                QStringLiteral("Valued by the agent\nSecond line")),
                     handValued(QStringLiteral("car"), QStringLiteral("Family car"), "vehicle", 215'000'000, 12),
                     share(QStringLiteral("bbca"), QStringLiteral("Bank Central Asia"), "BBCA.JK", 1'500, 9'275)})
        .withCreditLines({});
}

// Month-end snapshots of the last three months, the user's and a partner's: the summary card
// compares with February and can go back to December.
QList<model::AssetCategorySnapshot> householdHistory()
{
    // These are the February amounts, chosen against what household() holds now: property has
    // since gone from 6.6 to 6.75 billion, vehicles have dropped from 712 to 700 million, and
    // bonds stand at 525 million in both. Changing a value series in household() changes these
    // comparisons.
    const struct {
        const char* category;
        double value;
    } mine[] = {{"property", 6'600'000'000}, {"savings", 985'000'000}, {"vehicle", 712'000'000}, {"investment", 548'000'000},
                {"bonds", 525'000'000},      {"jewellery", 221'000'000}, {"stock", 131'500'000}, {"cash", 96'400'000}};
    // Newest first, because the scale below shrinks with the index. The loop bound of 3 has to
    // match the length of this list.
    const char* days[] = {"2025-02-28", "2025-01-31", "2024-12-31"};
    QList<model::AssetCategorySnapshot> out;
    for (int month = 0; month < 3; ++month) {
        // Gives 1.0, 0.982 and 0.964, so older months are smaller and the history shows growth:
        // property is 6,600,000,000 in February and 6,362,400,000 in December.
        const double scale = 1.0 - 0.018 * month;
        for (const auto& m : mine)
            out.append({QString::fromLatin1(days[month]), QString::fromLatin1(m.category), m.value * scale, std::nullopt});
        // The partner's holdings, recorded a few days before the month's end.
        const QString partnerDay = QString::fromLatin1(days[month]).left(8) + QStringLiteral("25");
        // The last field tells the rows apart: 7 for the partner, empty for the user. left(8)
        // keeps "2025-02-" of the day, so these rows fall on the 25th of the same month as the
        // user's. The December savings row comes to 136,888,000.
        out.append({partnerDay, QStringLiteral("savings"), 142'000'000 * scale, 7});
        out.append({partnerDay, QStringLiteral("vehicle"), 180'000'000 * scale, 7});
    }
    return out;
}

// Ids are a prefix for the group plus the loop index, which keeps them unique over the whole list.
// The amounts come from simple series, so the pictures are the same on each run, and the category
// totals can be checked by hand against householdHistory().
AppData household()
{
    QList<Asset> assets;
    const char* names[] = {"Emergency fund", "Holiday savings", "School fees", "Wedding fund", "Renovation", "Reserve"};
    // Six names serve ten holdings, and the number at the end keeps them distinct: index 6 wraps
    // round to "Emergency fund 7", worth 112,500,000 and updated 18 days back.
    for (int i = 0; i < 10; ++i)
        assets.append(handValued(QStringLiteral("sav%1").arg(i), QString::fromLatin1(names[i % 6]) + QStringLiteral(" %1").arg(i + 1),
                                 "savings", 12'500'000.0 * (i + 3), i * 3));
    const char* tickers[][2] = {{"BBCA.JK", "Bank Central Asia"}, {"BBRI.JK", "Bank Rakyat Indonesia"}, {"TLKM.JK", "Telkom Indonesia"},
                                {"ASII.JK", "Astra International"}, {"UNVR.JK", "Unilever Indonesia"}, {"ICBP.JK", "Indofood CBP"},
                                {"BMRI.JK", "Bank Mandiri"}, {"ANTM.JK", "Aneka Tambang"}, {"GOTO.JK", "GoTo Gojek Tokopedia"},
                                {"ADRO.JK", "Adaro Energy"}, {"KLBF.JK", "Kalbe Farma"}, {"INDF.JK", "Indofood Sukses Makmur"}};
    // Units fall while prices climb, from 6,000 at 1,000 to 500 at 9,250, so the rows differ in
    // both figures. i % 3 spreads the price ages over 0, 1 and 2 days.
    for (int i = 0; i < 12; ++i)
        assets.append(share(QStringLiteral("stk%1").arg(i), QString::fromLatin1(tickers[i][1]), tickers[i][0], 500.0 * (12 - i),
                            1'000.0 + 750.0 * i, i % 3));
    // The letter is counted up from A, giving funds A to H, worth 40 to 103 million.
    for (int i = 0; i < 8; ++i)
        assets.append(handValued(QStringLiteral("inv%1").arg(i), QStringLiteral("Mutual fund %1").arg(QChar(u'A' + i)), "investment",
                                 40'000'000.0 + 9'000'000.0 * i, 20 + i));
    // Start and maturity are 190 days back and 175 days ahead, together the 365 days that the name
    // promises: 2024-09-11 to 2025-09-11. Roughly half the term has run, and the value stands
    // 2,450,000 above the principal.
    Asset deposit = handValued(QStringLiteral("dep"), QStringLiteral("Time deposit 12 months"), "savings", 102'450'000, 0);
    deposit.pricing = model::AssetPricingMode::automatic;
    AssetInstrument d;
    d.kind = InstrumentKind::deposit;
    d.symbol = QStringLiteral("deposit:mandiri");
    d.ratePct = 4.75;
    d.startDate = assetsDay(190);
    d.maturityDate = model::calendar::dayKey(kAssetsToday.addDays(175));
    deposit.instrument = d;
    // For a deposit the units hold the principal, not a count of pieces.
    deposit.units = 100'000'000;
    assets.append(deposit);
    Asset dollars = handValued(QStringLiteral("usd"), QStringLiteral("US dollars"), "cash", 48'750'000, 0);
    dollars.pricing = model::AssetPricingMode::automatic;
    AssetInstrument fx;
    fx.kind = InstrumentKind::fx;
    fx.symbol = QStringLiteral("fx:USD");
    dollars.instrument = fx;
    // 3,000 dollars at 16,250 make the 48,750,000 given as the value above. The same rate is
    // installed by assetsPage(), so the amount, this rate and that one have to change together.
    dollars.units = 3'000;
    dollars.fxRate = 16'250;
    assets.append(dollars);
    // The six bonds rise in steps of 25 million and add up to 525 million.
    for (int i = 0; i < 6; ++i)
        assets.append(handValued(QStringLiteral("bond%1").arg(i), QStringLiteral("Retail bond ORI0%1").arg(20 + i), "bonds",
                                 25'000'000.0 * (i + 1), 30 + i));
    // Just the first property carries a note. The explicit std::optional is needed because a plain
    // string and std::nullopt have no common type for the conditional.
    for (int i = 0; i < 5; ++i)
        assets.append(handValued(QStringLiteral("prop%1").arg(i), QStringLiteral("Property %1").arg(i + 1), "property",
                                 450'000'000.0 * (i + 1), 60 + i, i == 0 ? std::optional(QStringLiteral("Rented out")) : std::nullopt));
    for (int i = 0; i < 5; ++i)
        assets.append(handValued(QStringLiteral("veh%1").arg(i), QStringLiteral("Vehicle %1").arg(i + 1), "vehicle",
                                 35'000'000.0 * (i + 2), 15 + i));
    for (int i = 0; i < 8; ++i)
        assets.append(handValued(QStringLiteral("jew%1").arg(i), QStringLiteral("Gold jewellery %1").arg(i + 1), "jewellery",
                                 6'500'000.0 * (i + 1), 50 + i));
    // 56 assets and four debit cards: sixty holdings in eight categories.
    AppData document = AppData::empty().withAssets(assets);
    // Has to be set before the wallets are added, since the document that withCreditLines() makes
    // from this one is returned at once.
    document.assetCategoryHistory = householdHistory();
    return document.withCreditLines(
        {wallet("payroll", "BCA", "Tahapan Xpresi", 38'500'000), wallet("jago", "Jago", "Pocket", 6'200'000),
         wallet("travel", "Wise", "USD account", 13'000'000, QStringLiteral("USD")), wallet("daily", "Mandiri", "Livin'", 4'150'000)});
}

// Pins the store's day to the fixed date, so that it agrees with the days written into the assets.
// The session name differs from those of the other fixtures.
struct AssetsFixture : OfflineModel {
    AssetsFixture() : OfflineModel(QStringLiteral("gallery.assets.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kAssetsToday));
    }
};

// The page screens without a price service share one fixture, built on the first call and never
// destroyed, so its context and store outlive the pages that use them. A call replaces the whole
// document, which means the next page takes over the store from the one before it.
QWidget* assetsPage(const AppData& document)
{
    static AssetsFixture* const f = new AssetsFixture;
    // The shots after these draw with the rates they found: the page's rates last as long as it.
    const currency::FxRates previous = currency::FxContext::shared().rates();
    // The old rates must already be saved here, as this call overwrites the shared ones. Rates and
    // document are both in place before the page is built.
    useRupiahRates(kAssetsToday, {{QStringLiteral("USD"), 16'250}});
    f->store.replaceState(document);
    auto* p = new features::assets::AssetsPage(f->context, f->store);
    p->setMinimumHeight(1120);
    // The rates are captured by value and the handler doesn't touch the page, which is already
    // being torn down when destroyed is emitted. Restoring works as intended when one page is gone
    // before the next is built; otherwise the later page would save the earlier page's rates as
    // the previous ones.
    QObject::connect(p, &QObject::destroyed, [previous] {
        currency::FxContext::shared().update([&](const currency::FxRates&) { return previous; });
    });
    return p;
}

// The kit's asset cards on their own: a followed holding with a rising pill and its figures, a
// hand-valued one with a falling pill and a badge-less note, a closed card with a badge, and two
// pick cards, one whole with its rows.
QWidget* assetCardStates()
{
    using features::AssetCardAction;
    using features::AssetCardMark;
    using features::AssetValueCard;
    // The cards are made from literal texts, with no store or rates behind them. Two columns of
    // 420 with a gap of 20 take 860 of the 940 units of width registered for this screen, and the
    // rest is left for margins.
    auto* board = new QWidget;
    auto* grid = new QGridLayout(board);
    grid->setSpacing(20);
    const auto value = [](const QString& hex, features::AssetTileContent tile, const QString& name, const QString& subtitle,
                          const QString& amount, std::optional<QString> badge, std::optional<AssetValueCard::Change> change,
                          bool open, QWidget* details) {
        AssetValueCard::Fields f;
        f.face.hex = hex;
        f.face.mark = AssetCardMark::rings();
        f.tile = std::move(tile);
        f.name = name;
        f.subtitle = subtitle;
        f.amount = amount;
        f.badge = std::move(badge);
        f.change = std::move(change);
        f.showsDetails = open;
        // The two buttons go with an open card, and their second field is left empty, so they are
        // there to be drawn. The closed card gets neither buttons nor details.
        if (open) {
            f.primary = AssetCardAction{QStringLiteral("View details"), {}};
            f.secondary = AssetCardAction{QStringLiteral("Edit"), {}};
        }
        auto* card = new AssetValueCard(f, details);
        card->setFixedSize(420, 176);
        return card;
    };
    // The figures belong together and should be changed as a set: 13,912,500 less the cost of
    // 13,350,000 is the gain of 562,500, which is 4.2 percent of the cost.
    grid->addWidget(value(QStringLiteral("#895A00"), {QStringLiteral("chart.line.uptrend.xyaxis"), {}, QStringLiteral("BBCA.JK")},
                          QStringLiteral("Bank Central Asia"), QStringLiteral("1,500 shares × 9,275"), QStringLiteral("13,912,500"),
                          QStringLiteral("11%"), AssetValueCard::Change{QStringLiteral("+4.2%"), true}, true,
                          new features::AssetCardStats({{QStringLiteral("Cost"), QStringLiteral("13,350,000")},
                                                        {QStringLiteral("Unrealized gain"), QStringLiteral("+562,500")},
                                                        {QStringLiteral("Updated"), QStringLiteral("2 days ago")}})),
                    0, 0);
    // The tile shows a text sign in its second field in place of a symbol name or ticker. This
    // card has a change but no badge, the reverse of the closed card below.
    grid->addWidget(value(QStringLiteral("#A63F65"), {{}, QStringLiteral("$"), {}}, QStringLiteral("US dollars"),
                          QStringLiteral("$3,000.00 · $1 = Rp16,250"), QStringLiteral("48,750,000"), std::nullopt,
                          AssetValueCard::Change{QStringLiteral("-0.35%"), false}, true,
                          new features::AssetCardNote(QStringLiteral("Updated Mar 18 · Manual"))),
                    0, 1);
    grid->addWidget(value(QStringLiteral("#2C69B3"), {}, QStringLiteral("Apartment in Kemang"), QStringLiteral("Valued by the agent"),
                          QStringLiteral("1,850,000,000"), QStringLiteral("89%"), std::nullopt, false, nullptr),
                    1, 0);
    // Both pick cards get the same rows and texts; whole sets the flag and the height, 176 against
    // 96. The amount is the sum of the savings in household(), 937,500,000 plus the deposit's
    // 102,450,000, and about 10 percent of that household's total.
    const auto pick = [](const QString& hex, const QString& name, bool whole) {
        features::AssetPickCard::Fields f;
        f.hex = hex;
        f.mark = AssetCardMark::rings();
        f.systemImage = QStringLiteral("building.columns");
        f.name = name;
        f.subtitle = QStringLiteral("3 assets");
        f.amount = QStringLiteral("1,039,950,000");
        f.badge = QStringLiteral("10%");
        f.isWhole = whole;
        auto* card = new features::AssetPickCard(
            f, new features::AssetPickRows({{QStringLiteral("Time deposit"), QStringLiteral("102,450,000")},
                                            {QStringLiteral("Emergency fund"), QStringLiteral("62,500,000")},
                                            {QStringLiteral("School fees"), QStringLiteral("37,500,000")}}));
        card->setFixedSize(420, whole ? 176 : 96);
        return card;
    };
    auto* picks = new QWidget;
    auto* column = new QVBoxLayout(picks);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(pick(QStringLiteral("#137654"), QStringLiteral("Savings"), false));
    column->addWidget(pick(QStringLiteral("#655DA3"), QStringLiteral("Savings"), true));
    grid->addWidget(picks, 1, 1);
    return board;
}

// Screens are registered as functions that build a widget, not as finished widgets. That matters
// because the pages share a fixture and the global rates, so building one changes what the others
// would see.
void addAssetsPageShots(Registry& registry)
{
    const QSize size(1320, 1180);
    const QString area = QStringLiteral("assets");
    const QString view = QStringLiteral("page");
    registry.addScreen(area, view, QStringLiteral("empty"), size, [] { return assetsPage(AppData::empty()); });
    registry.addScreen(area, view, QStringLiteral("three-assets"), size, [] { return assetsPage(fewAssets()); });
    registry.addScreen(area, view, QStringLiteral("sixty-assets"), size, [] { return assetsPage(household()); });
    // addScreen() hands back the entry, whose prepare step is set here and receives the built
    // widget. The static_cast holds because this entry's function returns what assetsPage() made,
    // an AssetsPage; a different builder would need a different cast.
    registry
        .addScreen(area, view, QStringLiteral("stocks-open"), size, [] { return assetsPage(household()); })
        .prepare = [](QWidget* w) {
        auto* p = static_cast<features::assets::AssetsPage*>(w);
        // The key has to be the category text that share() writes, "stock".
        p->selectCategory(QStringLiteral("stock"));
    };
    // Cash: the dollar holding and the debit cards, each on its own card's face.
    registry
        .addScreen(area, view, QStringLiteral("cash-open"), size, [] { return assetsPage(household()); })
        .prepare = [](QWidget* w) {
        static_cast<features::assets::AssetsPage*>(w)->selectCategory(QStringLiteral("cash"));
    };
    registry.addScreen(area, view, QStringLiteral("sixty-assets-rightToLeft"), size, [] { return assetsPage(household()); })
        .direction = Qt::RightToLeft;
    registry.addScreen(area, QStringLiteral("cards"), QStringLiteral("states"), QSize(940, 560), assetCardStates);
    // Picks the month of the 2025-01-31 snapshots and the partner's of 2025-01-25, where amounts
    // are scaled by 0.982: property reads 6,481,200,000 for the user.
    registry
        .addScreen(area, view, QStringLiteral("past-month"), size, [] { return assetsPage(household()); })
        .prepare = [](QWidget* w) {
        static_cast<features::assets::AssetsPage*>(w)->selectPeriodKey(QStringLiteral("2025-01"));
    };
}

// Stands below kAssetsToday because constants in one file are initialised in order of definition,
// so the date exists before this constructor runs.
const Registration registration(addAssetsPageShots);

// ---- Prices: the portfolio, the review of new prices, the automatic-price settings -------------

// A price service that reaches nothing: quotes, mode and refresh state as a picture needs them,
// the review list computed as the real service computes it.
class GalleryPrices : public app::PriceQuotes {
public:
    const QuoteMap& quotes() const override { return m_quotes; }
    // Completes at once and ignores the symbols, so a refresh leaves the quotes, the fetch time
    // and the failure text as the fixture set them.
    QCoro::Task<> refresh(QStringList) override { co_return; }
    std::optional<QDateTime> lastFetch() const override { return fetchedAt; }
    std::optional<QString> lastFailure() const override { return failure; }
    Mode mode() const override { return reviewMode ? Mode::review : Mode::direct; }
    // Hand-valued assets are skipped, and a symbol held twice is listed once, in sorted order. The
    // instrument is read without a check, so an asset that counts as automatically priced must
    // have one.
    QStringList symbolsToFetch(const QList<Asset>& assets) const override
    {
        QStringList out;
        for (const Asset& a : assets)
            if (a.isAutoPriced()) out.append(a.instrument->symbol);
        out.sort();
        out.removeDuplicates();
        return out;
    }
    // Worked out afresh from the assets passed in and the stored quotes, so the list follows the
    // document: a holding has to be stored at a value other than its quoted one to show a change.
    // The day is the fixed one, not today's.
    QList<model::assets::PendingUpdate> pendingUpdates(const QList<Asset>& assets) const override
    {
        return model::assets::pendingUpdates(assets, m_quotes, {}, model::calendar::dayKey(kAssetsToday), {});
    }
    // Adds to what is there without clearing it; a quote for a symbol already present replaces the
    // earlier one.
    void setQuoteList(const QList<model::assets::Quote>& list)
    {
        for (const auto& q : list) m_quotes.insert(q.symbol, q);
    }

    // Set by the builders before they create a widget and put back when it is destroyed. The
    // service is shared, so a flag left on would show up in the next screen.
    bool reviewMode = false;
    std::optional<QDateTime> fetchedAt;
    std::optional<QString> failure;

private:
    QuoteMap m_quotes;
};

// The quote time is 02:15 UTC on the fixed day, the same moment PricesFixture gives as its last
// fetch. The symbol must equal the holding's instrument symbol exactly, prefix included, for the
// two to meet.
model::assets::Quote galleryQuote(const char* symbol, InstrumentKind kind, double price, const char* currency,
                                        std::optional<double> changePct, const char* status = "ok")
{
    model::assets::Quote q;
    q.symbol = QString::fromLatin1(symbol);
    q.kind = kind;
    q.price = price;
    q.currency = QString::fromLatin1(currency);
    q.changePct = changePct;
    q.status = QString::fromLatin1(status);
    q.asOf = assetsDay(0) + QStringLiteral("T02:15:00Z");
    return q;
}

// Unlike share(), this takes the value as given and doesn't set lastPrice or fxRate, since a coin,
// a deposit and a dollar share are not valued by the same product. Callers that need a rate add it
// afterwards.
Asset followedHolding(const QString& id, const QString& name, InstrumentKind kind, const char* symbol, double units, double value,
                      const char* category, std::optional<double> lotPrice = std::nullopt)
{
    Asset a = handValued(id, name, category, value, 0);
    a.pricing = model::AssetPricingMode::automatic;
    AssetInstrument i;
    i.kind = kind;
    i.symbol = QString::fromLatin1(symbol);
    i.name = name;
    a.instrument = i;
    a.units = units;
    a.lastPriceAt = assetsDay(0) + QStringLiteral("T02:15:00Z");
    // One lot covers all the units, bought 120 days back on 2024-11-20. The first share, 1,500
    // units at 8,400, thus cost 12,600,000 against a value of 13,912,500. Without a lot price the
    // lots stay unset, which gives the page holdings with no recorded cost.
    if (lotPrice) {
        model::AssetLot lot;
        lot.id = id + QStringLiteral("-lot");
        lot.date = assetsDay(120);
        lot.units = units;
        lot.price = *lotPrice;
        a.lots = QList<model::AssetLot>{lot};
    }
    return a;
}

// Shares, coins, gold, a fund, dollars and a deposit, some bought through recorded lots.
AppData portfolioHoldings()
{
    Asset deposit = followedHolding(QStringLiteral("dep"), QStringLiteral("Time deposit 12 months"), InstrumentKind::deposit,
                                    "deposit:mandiri", 100'000'000, 102'450'000, "savings");
    // Bought in dollars: its lot's cost converts at the holding's rate.
    Asset apple = followedHolding(QStringLiteral("aapl"), QStringLiteral("Apple"), InstrumentKind::stockUs, "AAPL", 12, 44'850'000,
                                  "stock", 185);
    // The lot's 12 units at 185 dollars are 2,220 dollars, or 36,075,000 at this rate, against a
    // stored value of 44,850,000.
    apple.fxRate = 16'250;
    return AppData::empty().withAssets({
        followedHolding(QStringLiteral("bbca"), QStringLiteral("Bank Central Asia"), InstrumentKind::stockId, "stock:BBCA.JK", 1'500,
                        13'912'500, "stock", 8'400),
        followedHolding(QStringLiteral("tlkm"), QStringLiteral("Telkom Indonesia"), InstrumentKind::stockId, "stock:TLKM.JK", 4'000,
                        11'200'000, "stock", 3'150),
        followedHolding(QStringLiteral("bbri"), QStringLiteral("Bank Rakyat Indonesia"), InstrumentKind::stockId, "stock:BBRI.JK", 2'500,
                        10'250'000, "stock"),
        apple,
        followedHolding(QStringLiteral("btc"), QStringLiteral("Bitcoin"), InstrumentKind::crypto, "crypto:bitcoin", 0.021, 32'340'000,
                        "investment"),
        followedHolding(QStringLiteral("eth"), QStringLiteral("Ethereum"), InstrumentKind::crypto, "crypto:ethereum", 0.45, 25'875'000,
                        "investment"),
        followedHolding(QStringLiteral("gold"), QStringLiteral("Antam gold"), InstrumentKind::gold, "gold:antam", 25, 41'250'000,
                        "investment", 1'350'000),
        followedHolding(QStringLiteral("fund"), QStringLiteral("Money market fund"), InstrumentKind::fund, "fund:manual:pasar-uang", 15'000,
                        27'300'000, "investment"),
        followedHolding(QStringLiteral("usd"), QStringLiteral("US dollars"), InstrumentKind::fx, "fx:USD", 3'000, 48'750'000, "cash"),
        deposit,
    });
}

// Holds the store and the price service together, so the portfolio, the review sheet and the
// review banner draw on the same quotes.
struct PricesFixture : OfflineModel {
    PricesFixture() : OfflineModel(QStringLiteral("gallery.prices.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kAssetsToday));
        // The symbols match those in portfolioHoldings(). The fund and the deposit have no quote
        // here, one quote is marked stale, and the changes include rises, falls and zero, so the
        // rows come out in different states.
        prices.setQuoteList({galleryQuote("stock:BBCA.JK", InstrumentKind::stockId, 9'450, "IDR", 1.9),
                             galleryQuote("stock:TLKM.JK", InstrumentKind::stockId, 2'730, "IDR", -2.5),
                             galleryQuote("stock:BBRI.JK", InstrumentKind::stockId, 4'100, "IDR", 0.0, "stale"),
                             galleryQuote("AAPL", InstrumentKind::stockUs, 229.5, "USD", 0.8),
                             galleryQuote("crypto:bitcoin", InstrumentKind::crypto, 1'610'000'000, "IDR", 3.4),
                             galleryQuote("crypto:ethereum", InstrumentKind::crypto, 57'500'000, "IDR", -1.2),
                             galleryQuote("gold:antam", InstrumentKind::gold, 1'650'000, "IDR", 0.3),
                             galleryQuote("fx:USD", InstrumentKind::fx, 16'250, "IDR", 0.1)});
        prices.fetchedAt = QDateTime(kAssetsToday, QTime(2, 15), QTimeZone::utc());
    }
    GalleryPrices prices;
};

// Built on first use and never destroyed. The destroyed handlers call this again instead of
// capturing a reference, and what they reset is seen by the next builder.
PricesFixture& pricesFixture()
{
    static PricesFixture* const f = new PricesFixture;
    return *f;
}

// Does not set the review mode: it counts on the builders that switch it on to have switched it
// off again.
QWidget* portfolioPage(const AppData& document, std::optional<QString> failure = std::nullopt)
{
    PricesFixture& f = pricesFixture();
    const currency::FxRates previous = currency::FxContext::shared().rates();
    useRupiahRates(kAssetsToday, {{QStringLiteral("USD"), 16'250}});
    f.store.replaceState(document);
    // Assigned on each call, so a page built without a failure also clears an earlier text.
    f.prices.failure = std::move(failure);
    auto* p = new features::assets::PortfolioPage(f.context, f.store, f.prices);
    p->setMinimumHeight(1120);
    // Undoes both changes to shared state, the rates and the failure text, so the refresh-failed
    // picture doesn't leak into later ones.
    QObject::connect(p, &QObject::destroyed, [previous] {
        currency::FxContext::shared().update([&](const currency::FxRates&) { return previous; });
        pricesFixture().prices.failure.reset();
    });
    return p;
}

// The same holdings with their values as last applied: the new quotes move five of them.
AppData reviewedHoldings()
{
    AppData d = portfolioHoldings();
    const struct {
        const char* id;
        double stored;
    } before[] = {{"bbca", 13'500'000}, {"tlkm", 11'600'000}, {"aapl", 44'000'000}, {"btc", 31'200'000}, {"gold", 41'000'000}};
    // Matched by id, and just the value is replaced; units and lots stay. The first share is
    // stored at 13,500,000 while 1,500 units at the new quote of 9,450 make 14,175,000. The second
    // falls, from 11,600,000 to 10,920,000. Holdings not in the table keep values that already
    // agree with their quote, or have none.
    for (Asset& a : d.assets)
        for (const auto& b : before)
            if (a.id == QLatin1String(b.id)) a.value = b.stored;
    return d;
}

QWidget* reviewSheet()
{
    PricesFixture& f = pricesFixture();
    f.store.replaceState(reviewedHoldings());
    // Switched on before the sheet is created, so the sheet finds the review mode from the start.
    f.prices.reviewMode = true;
    auto* sheet = new features::PriceReviewSheet(f.model, f.store, f.prices);
    QObject::connect(sheet, &QObject::destroyed, [] { pricesFixture().prices.reviewMode = false; });
    return sheet;
}

// Combines the two set-ups: rates installed and restored as in assetsPage(), and the shared price
// service in review mode, passed to the page as a third argument. Both are put back when the page
// goes.
QWidget* assetsPageInReview()
{
    PricesFixture& f = pricesFixture();
    const currency::FxRates previous = currency::FxContext::shared().rates();
    useRupiahRates(kAssetsToday, {{QStringLiteral("USD"), 16'250}});
    f.store.replaceState(reviewedHoldings());
    f.prices.reviewMode = true;
    auto* p = new features::assets::AssetsPage(f.context, f.store, f.prices);
    p->setMinimumHeight(1120);
    QObject::connect(p, &QObject::destroyed, [previous] {
        currency::FxContext::shared().update([&](const currency::FxRates&) { return previous; });
        pricesFixture().prices.reviewMode = false;
    });
    return p;
}

// The settings section reads the document through the model: demonstration data hold it.
struct AutoPricesFixture {
    // Runs after the members below are initialised, so the client, the folder and the model are
    // ready. The store must be filled before showDemo(), because the move leaves this pointer
    // empty.
    AutoPricesFixture()
    {
        auto store = std::make_unique<store::AppDataStore>(offline.client, offline.effects, folder.path());
        store->setDayClockForTesting(model::calendar::Clock::atDay(kAssetsToday));
        store->replaceState(reviewedHoldings());
        model.showDemo(std::move(store));
    }
    // Members are built in the order they are declared, and the later ones take references to the
    // earlier: session needs the client, model needs both, context needs model. Reordering them
    // would hand out references to objects not yet built.
    OfflineStore offline{QStringLiteral("gallery.autoPrices.session")};
    QTemporaryDir folder;
    server::SessionStore session{offline.client};
    app::AppModel model{offline.client, session, offline.effects};
    program::ModelContext context{model};
};

// Uses two fixtures: the document comes from the model in AutoPricesFixture, while quotes and mode
// come from the shared price service. Hence the mode is reset here too.
QWidget* autoPriceSection(bool review)
{
    static AutoPricesFixture* const f = new AutoPricesFixture;
    PricesFixture& p = pricesFixture();
    p.prices.reviewMode = review;
    auto* page = new settings::AutoPriceSettings(f->context, p.prices);
    // Sized here because its screens are registered with an empty size.
    page->resize(720, 1180);
    QObject::connect(page, &QObject::destroyed, [] { pricesFixture().prices.reviewMode = false; });
    return page;
}

void addPriceShots(Registry& registry)
{
    const QSize size(1320, 1180);
    const QString area = QStringLiteral("assets");
    registry.addScreen(area, QStringLiteral("portfolio"), QStringLiteral("empty"), size, [] { return portfolioPage(AppData::empty()); });
    registry.addScreen(area, QStringLiteral("portfolio"), QStringLiteral("holdings"), size,
                       [] { return portfolioPage(portfolioHoldings()); });
    // Runs on the built page, so the document and quotes are loaded before the coins are selected.
    // The cast relies on portfolioPage() returning a PortfolioPage.
    registry
        .addScreen(area, QStringLiteral("portfolio"), QStringLiteral("crypto-open"), size, [] { return portfolioPage(portfolioHoldings()); })
        .prepare = [](QWidget* w) { static_cast<features::assets::PortfolioPage*>(w)->selectKind(InstrumentKind::crypto); };
    registry.addScreen(area, QStringLiteral("portfolio"), QStringLiteral("refresh-failed"), size, [] {
        return portfolioPage(portfolioHoldings(), QStringLiteral("The price server could not be reached."));
    });
    registry
        .addScreen(area, QStringLiteral("portfolio"), QStringLiteral("holdings-rightToLeft"), size,
                   [] { return portfolioPage(portfolioHoldings()); })
        .direction = Qt::RightToLeft;
    // The empty size sets no dimensions for the sheet, unlike the full-page screens here.
    registry.addScreen(area, QStringLiteral("priceReview"), QStringLiteral("sheet"), {}, reviewSheet);
    registry.addScreen(area, QStringLiteral("page"), QStringLiteral("review-banner"), size, assetsPageInReview);
    registry.addScreen(QStringLiteral("settings"), QStringLiteral("autoPrices"), QStringLiteral("prices-in-use"), {},
                       [] { return autoPriceSection(false); });
    registry.addScreen(QStringLiteral("settings"), QStringLiteral("autoPrices"), QStringLiteral("review"), {},
                       [] { return autoPriceSection(true); });
}

const Registration priceRegistration(addPriceShots);

}  // namespace

}  // namespace pennrook::gallery::assetsShots
