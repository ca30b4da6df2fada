// The assets page: empty, a first few holdings, and a household with sixty holdings in eight
// categories (followed shares, a dollar holding, a deposit, hand-valued things and debit cards in
// two currencies) and three months of category snapshots, shown now and for a past month.

#include "gallery/Gallery.h"

#include "features/assets/AssetsPage.h"
#include "gallery/pages/OfflineStore.h"
#include "ui/page/AssetCards.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QVBoxLayout>

#include <QtCore/QDate>

namespace pennrook::gallery::assetsShots {

namespace {

using model::AppData;
using model::Asset;
using model::AssetInstrument;
using model::CreditLine;
using model::CreditLineType;
using model::InstrumentKind;

const QDate kAssetsToday(2025, 3, 20);

QString assetsDay(int daysBack) { return model::dayKey(kAssetsToday.addDays(-daysBack)); }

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
    const struct {
        const char* category;
        double value;
    } mine[] = {{"property", 6'600'000'000}, {"savings", 985'000'000}, {"vehicle", 712'000'000}, {"investment", 548'000'000},
                {"bonds", 525'000'000},      {"jewellery", 221'000'000}, {"stock", 131'500'000}, {"cash", 96'400'000}};
    const char* days[] = {"2025-02-28", "2025-01-31", "2024-12-31"};
    QList<model::AssetCategorySnapshot> out;
    for (int month = 0; month < 3; ++month) {
        const double scale = 1.0 - 0.018 * month;
        for (const auto& m : mine)
            out.append({QString::fromLatin1(days[month]), QString::fromLatin1(m.category), m.value * scale, std::nullopt});
        // The partner's holdings, recorded a few days before the month's end.
        const QString partnerDay = QString::fromLatin1(days[month]).left(8) + QStringLiteral("25");
        out.append({partnerDay, QStringLiteral("savings"), 142'000'000 * scale, 7});
        out.append({partnerDay, QStringLiteral("vehicle"), 180'000'000 * scale, 7});
    }
    return out;
}

AppData household()
{
    QList<Asset> assets;
    const char* names[] = {"Emergency fund", "Holiday savings", "School fees", "Wedding fund", "Renovation", "Reserve"};
    for (int i = 0; i < 10; ++i)
        assets.append(handValued(QStringLiteral("sav%1").arg(i), QString::fromLatin1(names[i % 6]) + QStringLiteral(" %1").arg(i + 1),
                                 "savings", 12'500'000.0 * (i + 3), i * 3));
    const char* tickers[][2] = {{"BBCA.JK", "Bank Central Asia"}, {"BBRI.JK", "Bank Rakyat Indonesia"}, {"TLKM.JK", "Telkom Indonesia"},
                                {"ASII.JK", "Astra International"}, {"UNVR.JK", "Unilever Indonesia"}, {"ICBP.JK", "Indofood CBP"},
                                {"BMRI.JK", "Bank Mandiri"}, {"ANTM.JK", "Aneka Tambang"}, {"GOTO.JK", "GoTo Gojek Tokopedia"},
                                {"ADRO.JK", "Adaro Energy"}, {"KLBF.JK", "Kalbe Farma"}, {"INDF.JK", "Indofood Sukses Makmur"}};
    for (int i = 0; i < 12; ++i)
        assets.append(share(QStringLiteral("stk%1").arg(i), QString::fromLatin1(tickers[i][1]), tickers[i][0], 500.0 * (12 - i),
                            1'000.0 + 750.0 * i, i % 3));
    for (int i = 0; i < 8; ++i)
        assets.append(handValued(QStringLiteral("inv%1").arg(i), QStringLiteral("Mutual fund %1").arg(QChar(u'A' + i)), "investment",
                                 40'000'000.0 + 9'000'000.0 * i, 20 + i));
    Asset deposit = handValued(QStringLiteral("dep"), QStringLiteral("Time deposit 12 months"), "savings", 102'450'000, 0);
    deposit.pricing = model::AssetPricingMode::automatic;
    AssetInstrument d;
    d.kind = InstrumentKind::deposit;
    d.symbol = QStringLiteral("deposit:mandiri");
    d.ratePct = 4.75;
    d.startDate = assetsDay(190);
    d.maturityDate = model::dayKey(kAssetsToday.addDays(175));
    deposit.instrument = d;
    deposit.units = 100'000'000;
    assets.append(deposit);
    Asset dollars = handValued(QStringLiteral("usd"), QStringLiteral("US dollars"), "cash", 48'750'000, 0);
    dollars.pricing = model::AssetPricingMode::automatic;
    AssetInstrument fx;
    fx.kind = InstrumentKind::fx;
    fx.symbol = QStringLiteral("fx:USD");
    dollars.instrument = fx;
    dollars.units = 3'000;
    dollars.fxRate = 16'250;
    assets.append(dollars);
    for (int i = 0; i < 6; ++i)
        assets.append(handValued(QStringLiteral("bond%1").arg(i), QStringLiteral("Retail bond ORI0%1").arg(20 + i), "bonds",
                                 25'000'000.0 * (i + 1), 30 + i));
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
    document.assetCategoryHistory = householdHistory();
    return document.withCreditLines(
        {wallet("payroll", "BCA", "Tahapan Xpresi", 38'500'000), wallet("jago", "Jago", "Pocket", 6'200'000),
         wallet("travel", "Wise", "USD account", 13'000'000, QStringLiteral("USD")), wallet("daily", "Mandiri", "Livin'", 4'150'000)});
}

struct AssetsFixture : OfflineModel {
    AssetsFixture() : OfflineModel(QStringLiteral("gallery.assets.session"))
    {
        store.setDayClockForTesting(model::Clock::atDay(kAssetsToday));
    }
};

QWidget* assetsPage(const AppData& document)
{
    static AssetsFixture* const f = new AssetsFixture;
    // The shots after these draw with the rates they found: the page's rates last as long as it.
    const currency::FxRates previous = currency::FxContext::shared().rates();
    useRupiahRates(kAssetsToday, {{QStringLiteral("USD"), 16'250}});
    f->store.replaceState(document);
    auto* p = new features::assets::AssetsPage(f->model, f->store);
    p->setMinimumHeight(1120);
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
        if (open) {
            f.primary = AssetCardAction{QStringLiteral("View details"), {}};
            f.secondary = AssetCardAction{QStringLiteral("Edit"), {}};
        }
        auto* card = new AssetValueCard(f, details);
        card->setFixedSize(420, 176);
        return card;
    };
    grid->addWidget(value(QStringLiteral("#895A00"), {QStringLiteral("chart.line.uptrend.xyaxis"), {}, QStringLiteral("BBCA.JK")},
                          QStringLiteral("Bank Central Asia"), QStringLiteral("1,500 shares × 9,275"), QStringLiteral("13,912,500"),
                          QStringLiteral("11%"), AssetValueCard::Change{QStringLiteral("+4.2%"), true}, true,
                          new features::AssetCardStats({{QStringLiteral("Cost"), QStringLiteral("13,350,000")},
                                                        {QStringLiteral("Unrealized gain"), QStringLiteral("+562,500")},
                                                        {QStringLiteral("Updated"), QStringLiteral("2 days ago")}})),
                    0, 0);
    grid->addWidget(value(QStringLiteral("#A63F65"), {{}, QStringLiteral("$"), {}}, QStringLiteral("US dollars"),
                          QStringLiteral("$3,000.00 · $1 = Rp16,250"), QStringLiteral("48,750,000"), std::nullopt,
                          AssetValueCard::Change{QStringLiteral("-0.35%"), false}, true,
                          new features::AssetCardNote(QStringLiteral("Updated Mar 18 · Manual"))),
                    0, 1);
    grid->addWidget(value(QStringLiteral("#2C69B3"), {}, QStringLiteral("Apartment in Kemang"), QStringLiteral("Valued by the agent"),
                          QStringLiteral("1,850,000,000"), QStringLiteral("89%"), std::nullopt, false, nullptr),
                    1, 0);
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

void addAssetsPageShots(Registry& registry)
{
    const QSize size(1320, 1180);
    const QString area = QStringLiteral("assets");
    const QString view = QStringLiteral("page");
    registry.addScreen(area, view, QStringLiteral("empty"), size, [] { return assetsPage(AppData::empty()); });
    registry.addScreen(area, view, QStringLiteral("three-assets"), size, [] { return assetsPage(fewAssets()); });
    registry.addScreen(area, view, QStringLiteral("sixty-assets"), size, [] { return assetsPage(household()); });
    registry
        .addScreen(area, view, QStringLiteral("stocks-open"), size, [] { return assetsPage(household()); })
        .prepare = [](QWidget* w) {
        auto* p = static_cast<features::assets::AssetsPage*>(w);
        p->selectCategory(QStringLiteral("stock"));
    };
    registry.addScreen(area, view, QStringLiteral("sixty-assets-rightToLeft"), size, [] { return assetsPage(household()); })
        .direction = Qt::RightToLeft;
    registry.addScreen(area, QStringLiteral("cards"), QStringLiteral("states"), QSize(940, 560), assetCardStates);
    registry
        .addScreen(area, view, QStringLiteral("past-month"), size, [] { return assetsPage(household()); })
        .prepare = [](QWidget* w) {
        static_cast<features::assets::AssetsPage*>(w)->selectPeriodKey(QStringLiteral("2025-01"));
    };
}

const Registration registration(addAssetsPageShots);

}  // namespace

}  // namespace pennrook::gallery::assetsShots
