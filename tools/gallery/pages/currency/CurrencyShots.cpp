// The currency picker and the holdings, currency detail and exchange-rate sheets, drawn from a
// generated household that holds rupiah, US dollars, Singapore dollars and yen.

#include "gallery/Gallery.h"

#include "currency/FxContext.h"
#include "features/currency/CurrencyDetailSheet.h"
#include "features/currency/CurrencyHoldingsSheet.h"
#include "features/currency/CurrencyPicker.h"
#include "features/currency/ExchangeRateSheet.h"
#include "gallery/pages/OfflineStore.h"

#include <QtCore/QDate>

namespace pennrook::gallery::currencyShots {

namespace {

using model::AppData;
using model::Asset;
using model::AssetInstrument;
using model::AssetPricingMode;
using model::CreditLine;
using model::CreditLineType;
using model::InstrumentKind;
using model::Transaction;

// Read once as the program starts, so all dates in a run agree even if it passes midnight. It
// stands above the registration, as objects within one file are initialised from top to bottom.
const QDate kToday = QDate::currentDate();

// Counts backwards: day(1) is yesterday and day(0) is today.
QString day(int daysBack) { return kToday.addDays(-daysBack).toString(Qt::ISODate); }

// Amounts and the total limit are in rupiah, while currencyLimit and the second figure of each
// spending pair are in the wallet's own currency. The pairs have to agree with the rates in
// Fixture: 1,950,000 for 120 dollars is 16,250 each, and 483,200 for 40 Singapore dollars is
// 12,080 each.
CreditLine wallet(const char* id, const char* bank, const char* product, std::optional<QString> currency, double limit,
                  std::optional<double> currencyLimit, QList<std::pair<double, double>> spending)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = CreditLineType::debitCard;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    l.currency = std::move(currency);
    l.totalLimit = limit;
    l.currencyLimit = currencyLimit;
    l.dueDay = 1;
    l.createdAt = day(400);
    int n = 0;
    for (const auto& [amount, native] : spending) {
        Transaction t;
        // The number is appended to the wallet's id, as in cash-t1, so purchases of different
        // wallets do not clash. Their dates go back in steps of nine days: 9, 18 and so on.
        t.id = l.id + QStringLiteral("-t%1").arg(++n);
        t.date = day(n * 9);
        t.description = QStringLiteral("Purchase %1").arg(n);
        t.amount = amount;
        // A native amount of 0 stands for a purchase without one, and the field is then left unset
        // instead of being stored as zero.
        if (native) t.currencyAmount = native;
        l.transactions.append(t);
    }
    return l;
}

// The value is given by the caller and not worked out from the units, so whoever changes units,
// price or rate must change the value too. An asset without an instrument, such as the deposit,
// leaves the last three arguments out.
Asset holding(const char* id, const char* name, const char* category, double value, std::optional<AssetInstrument> instrument,
              std::optional<double> units = std::nullopt, std::optional<QString> priceCurrency = std::nullopt)
{
    Asset a;
    a.id = QString::fromUtf8(id);
    a.name = QString::fromUtf8(name);
    a.category = QString::fromUtf8(category);
    a.value = value;
    a.updatedAt = day(1);
    a.instrument = std::move(instrument);
    a.units = units;
    a.pricing = AssetPricingMode::automatic;
    a.lastPriceCurrency = std::move(priceCurrency);
    return a;
}

AppData household()
{
    // Made separately because wallet() has no argument for the cashWallet flag, which has to be
    // set before the list is put together.
    CreditLine cashWallet = wallet("cash", "Cash", "Wallet", std::nullopt, 2'400'000, std::nullopt, {{150'000, 0}});
    cashWallet.cashWallet = true;
    AppData d = AppData::empty().withCreditLines({
        wallet("bca", "BCA", "Tahapan Xpresi", std::nullopt, 48'500'000, std::nullopt, {{1'250'000, 0}, {385'000, 0}}),
        cashWallet,
        wallet("jenius-usd", "Jenius", "USD", QStringLiteral("USD"), 32'500'000, 2'000, {{1'950'000, 120}, {812'500, 50}}),
        wallet("dbs-sgd", "DBS", "Multi-Currency SGD", QStringLiteral("SGD"), 9'060'000, 750, {{483'200, 40}}),
    });
    // 500 notes at 16,250 give the value of 8,125,000.
    Asset usd = holding("usd-cash", "US dollar notes", "cash", 8'125'000,
                        AssetInstrument{InstrumentKind::fx, QStringLiteral("fx:USD"), QStringLiteral("US Dollar"), {}, {}, {}, {}, {}}, 500);
    usd.fxRate = 16250;
    // 50,000 yen at 107 give the value of 5,350,000.
    Asset yen = holding("yen-cash", "Yen for Osaka", "cash", 5'350'000,
                        AssetInstrument{InstrumentKind::fx, QStringLiteral("fx:JPY"), QStringLiteral("Japanese Yen"), {}, {}, {}, {}, {}}, 50'000);
    Asset apple = holding("aapl", "Apple Inc.", "stock", 30'456'687,
                          AssetInstrument{InstrumentKind::stockUs, QStringLiteral("AAPL"), QStringLiteral("Apple Inc."), {}, {}, {}, {}, {}}, 10,
                          QStringLiteral("USD"));
    // Ten units at 187.42 and a rate of 16,250.5 come to 30,456,687 rupiah after rounding. The
    // rate kept on the asset differs slightly from the day's 16,250.
    apple.lastPrice = 187.42;
    apple.fxRate = 16250.5;
    // The Singapore dollar at the user's own bank rate.
    d.currencyRates = QMap<QString, double>{{QStringLiteral("SGD"), 12150}};
    return d.withAssets({
        holding("bbca", "Bank Central Asia", "stock", 92'500'000,
                AssetInstrument{InstrumentKind::stockId, QStringLiteral("BBCA"), QStringLiteral("BCA"), {}, {}, {}, {}, {}}, 10'000, QStringLiteral("IDR")),
        apple,
        usd,
        yen,
        holding("antam", "Antam gold", "investment", 29'000'000,
                AssetInstrument{InstrumentKind::gold, QStringLiteral("gold:antam"), QStringLiteral("Antam"), {}, {}, {}, {}, {}}, 20, QStringLiteral("IDR")),
        holding("deposit", "Mandiri deposit", "savings", 50'000'000, std::nullopt),
    });
}

// A currency's quote in rupiah, as the price service holds one.
model::assets::Quote fxQuote(const char* code, double idr)
{
    // The symbol has the form fx:USD, the same as in the instruments of the household's cash
    // holdings, so that a quote can be matched with a holding.
    model::assets::Quote q;
    q.symbol = QStringLiteral("fx:") + QString::fromUtf8(code);
    q.kind = InstrumentKind::fx;
    q.source = QStringLiteral("gallery");
    q.price = idr;
    q.currency = QStringLiteral("IDR");
    q.status = QStringLiteral("ok");
    return q;
}

// The services behind the screens: a store holding the household, offline, and a price service
// with today's rates. Made once.
struct Fixture : OfflinePrices {
    // The base is constructed first, so the store and the price service that the body fills
    // already exist.
    Fixture() : OfflinePrices(QStringLiteral("gallery.session"))
    {
        store.replaceState(household());
        model::assets::QuoteMap quotes;
        // The won is left out here and in the rates below; the shot without a daily rate relies on
        // that.
        for (const auto& q : {fxQuote("USD", 16250), fxQuote("SGD", 12080), fxQuote("JPY", 107), fxQuote("EUR", 17650),
                              fxQuote("GBP", 20600), fxQuote("AUD", 10650), fxQuote("THB", 452)})
            quotes.insert(q.symbol, q);
        prices.setQuotes(quotes);
        // Works on a copy of the rates already held and returns it, so fields not set here keep
        // their values.
        currency::FxContext::shared().update([](const currency::FxRates& held) {
            currency::FxRates r = held;
            r.main = QStringLiteral("IDR");
            // The same own rate as in the household's currencyRates; the two must be changed
            // together.
            r.own = {{QStringLiteral("SGD"), 12150}};
            r.todayDate = kToday.toString(Qt::ISODate);
            // The same figures as the quotes above, but keyed by the bare currency code and not by
            // the fx: symbol. Keep both lists in step, or the screens would draw on two different
            // rates for one currency.
            r.today = {{QStringLiteral("USD"), 16250}, {QStringLiteral("SGD"), 12080}, {QStringLiteral("JPY"), 107},
                       {QStringLiteral("EUR"), 17650}, {QStringLiteral("GBP"), 20600}, {QStringLiteral("AUD"), 10650},
                       {QStringLiteral("THB"), 452}};
            // A month of history: the dollar and the yen a little cheaper at the start of the month.
            QHash<QString, QHash<QString, double>> days;
            // Covers 41 days, today included. At 0 days back each figure equals today's rate; at
            // 40 the dollar is 16,250 - 260 = 15,990, the Singapore dollar 11,960 and the yen 105.
            // The other currencies get a rate for today but no history.
            for (int back = 0; back <= 40; ++back) {
                days[QStringLiteral("USD")].insert(day(back), 16250 - back * 6.5);
                days[QStringLiteral("SGD")].insert(day(back), 12080 - back * 3.0);
                days[QStringLiteral("JPY")].insert(day(back), 107 - back * 0.05);
            }
            r.makeDays(days);
            return r;
        });
    }
};

// Built when the first screen is made, not when the screens are registered. All screens share it,
// so a change one of them makes to the store is seen by those after it.
Fixture& fixture()
{
    static Fixture* const f = new Fixture;  // lives as long as the program
    return *f;
}

void addCurrencyShots(Registry& registry)
{
    registry.addScreen(QStringLiteral("currency"), QStringLiteral("picker"), QStringLiteral("default"), QSize(), [] {
        return new features::CurrencyPicker(QStringLiteral("USD"), fixture().context(), false);
    });
    // The prepare step runs on the widget its own builder returned. The static_cast does no
    // checking, so the class named there must be the class the builder creates; the same holds for
    // the two holdings shots below.
    registry
        .addScreen(QStringLiteral("currency"), QStringLiteral("picker"), QStringLiteral("search"), QSize(),
                   [] { return new features::CurrencyPicker(QStringLiteral("SGD"), fixture().context(), false); })
        .prepare = [](QWidget* w) { static_cast<features::CurrencyPicker*>(w)->setSearch(QStringLiteral("dollar")); };
    registry.addScreen(QStringLiteral("currency"), QStringLiteral("holdings"), QStringLiteral("default"), QSize(), [] {
        return new features::CurrencyHoldingsSheet(fixture().context(), model::currency::HoldingsHistoryPeriod::monthly);
    });
    registry
        .addScreen(QStringLiteral("currency"), QStringLiteral("holdings"), QStringLiteral("dollar-open"), QSize(),
                   [] { return new features::CurrencyHoldingsSheet(fixture().context(), model::currency::HoldingsHistoryPeriod::yearly); })
        .prepare = [](QWidget* w) { static_cast<features::CurrencyHoldingsSheet*>(w)->toggleCard(QStringLiteral("USD")); };
    // Opens the card of the main currency, which Fixture sets to IDR.
    registry
        .addScreen(QStringLiteral("currency"), QStringLiteral("holdings"), QStringLiteral("main-open"), QSize(),
                   [] { return new features::CurrencyHoldingsSheet(fixture().context(), model::currency::HoldingsHistoryPeriod::monthly); })
        .prepare = [](QWidget* w) { static_cast<features::CurrencyHoldingsSheet*>(w)->toggleCard(QStringLiteral("IDR")); };
    registry.addScreen(QStringLiteral("currency"), QStringLiteral("detail"), QStringLiteral("dollar"), QSize(), [] {
        return new features::CurrencyDetailSheet(fixture().context(), QStringLiteral("USD"));
    });
    registry.addScreen(QStringLiteral("currency"), QStringLiteral("detail"), QStringLiteral("main"), QSize(), [] {
        return new features::CurrencyDetailSheet(fixture().context(), QStringLiteral("IDR"));
    });
    registry.addScreen(QStringLiteral("currency"), QStringLiteral("rate"), QStringLiteral("daily"), QSize(), [] {
        return new features::ExchangeRateSheet(fixture().context(), QStringLiteral("USD"));
    });
    // SGD is the one currency with an own rate, 12,150, which differs from the day's 12,080, so
    // the two can be told apart in the picture.
    registry.addScreen(QStringLiteral("currency"), QStringLiteral("rate"), QStringLiteral("own"), QSize(), [] {
        return new features::ExchangeRateSheet(fixture().context(), QStringLiteral("SGD"));
    });
    // KRW has neither a quote nor a rate in Fixture. Adding one there would turn this into an
    // ordinary daily rate shot.
    registry
        .addScreen(QStringLiteral("currency"), QStringLiteral("rate"), QStringLiteral("no-daily-rate"), QSize(),
                   [] { return new features::ExchangeRateSheet(fixture().context(), QStringLiteral("KRW")); });
}

// Must stay below kToday and the functions it leads to, since it is constructed during static
// initialisation.
const Registration registration(addCurrencyShots);

}  // namespace

}  // namespace pennrook::gallery::currencyShots
