// The built-in card reward presets. Data only.

#include "model/rewards/RewardsCatalog.h"

using namespace Qt::StringLiterals;

namespace pennrook::model::rewards {

namespace {

// Converts to an empty optional of whatever type the column has, so the compiler accepts it in any
// cell after the id. Nothing but its position tells which value is absent, and a row with one
// `none` too many or too few can still compile with its values shifted.
constexpr std::nullopt_t none = std::nullopt;

// Gives every number in the table the same type, an engaged optional. `n(0)` therefore holds a
// value, and in the fee column it means something else than `none`: `bca-kki` has a known fee of
// 0, while the fee of `bca-visa-infinite-emerald`-like rows with `none` is unknown.
std::optional<double> n(double v)
{
    return v;
}

// The list counterpart of `n`, used in the two category columns. It is engaged even for an empty
// list, so a row without category limits or doubling is written with `none`, not with an empty
// `l`.
std::optional<QStringList> l(QStringList v)
{
    return v;
}

}  // namespace

// The list is built on the first call and lives until the program ends. Its initialisation is
// thread-safe, as for every function-local static, and being const it never reallocates
// afterwards. `byID` relies on that, since it hands out pointers to these very elements.
const QList<RewardsCatalogEntry>& RewardsCatalogEntry::all()
{
    // Each row fills the members of `RewardsCatalogEntry` by position, so the columns follow the
    // order of declaration: id, amount per award, points awarded, doubled categories, cashback
    // percent, monthly cashback cap, cashback categories, annual fee. Reordering the members
    // without the rows would mix up neighbours of equal type unnoticed. For example,
    // `danamon-world-business` reads as 3 points per 2500, nothing doubled, 5 percent cashback
    // without a cap, for housing_utilities, and an unknown fee. The rate is in percent, so 0.5 is
    // half a percent and not a half. Points and cashback may stand in one row, and ids must be
    // unique.
    static const QList<RewardsCatalogEntry> presets = {
        {u"bca-blibli-mastercard"_s, n(10000), n(1), l({u"travel_entertainment"_s}), none, none, none, n(125000)},
        {u"bca-everyday-card"_s, n(1000), n(3), none, none, none, none, n(125000)},
        {u"bca-tiket-mastercard"_s, n(200), n(1), l({u"travel_entertainment"_s}), none, none, none, n(125000)},
        {u"bca-blibli-tiket-mastercard"_s, none, none, none, n(1), none, l({u"travel_entertainment"_s}), n(125000)},
        {u"bca-unionpay"_s, n(10000), n(1), none, none, none, none, n(125000)},
        {u"bca-sq-signature"_s, n(13500), n(1), none, none, none, none, n(500000)},
        {u"bca-amex"_s, n(200), n(1), none, none, none, none, n(12000000)},
        {u"bca-sq-infinite"_s, n(10800), n(1), none, none, none, none, n(1000000)},
        {u"bca-world-mastercard"_s, n(1000), n(2), none, none, none, none, n(1000000)},
        {u"bca-precious-jcb"_s, n(1000), n(2), none, none, none, none, n(450000)},
        {u"bca-platinum-mastercard"_s, n(1000), n(3), none, none, none, none, n(250000)},
        {u"bca-platinum-batik"_s, n(1000), n(3), none, none, none, none, n(250000)},
        {u"bca-black"_s, n(1000), n(2), none, none, none, none, n(450000)},
        {u"bca-kki"_s, none, none, none, none, none, none, n(0)},
        {u"bca-black-titanium"_s, n(1000), n(2), none, none, none, none, n(450000)},
        {u"bca-sq-pps-club"_s, n(5000), n(1), none, none, none, none, n(1000000)},
        {u"bri-platinum-mastercard"_s, n(100000), n(1), none, none, none, none, n(600000)},
        {u"bri-tokopedia-card"_s, none, none, none, n(0.5), n(1500000), none, none},
        {u"bri-easycard"_s, none, none, none, n(2), none, l({u"foods_groceries"_s}), none},
        {u"bri-jcb-platinum"_s, n(100000), n(1), l({u"travel_entertainment"_s}), none, none, none, n(300000)},
        {u"bri-nex"_s, n(10000), n(100), none, none, none, none, n(0)},
        {u"bri-ovo-u-card"_s, none, none, none, n(0.2), none, none, n(0)},
        {u"bri-paper-space"_s, none, none, none, none, none, none, n(0)},
        {u"bri-paper-universe"_s, n(100000), n(12), none, none, none, none, n(2400000)},
        {u"bri-samsung-visa-platinum"_s, none, none, none, n(0.3), none, none, n(300000)},
        {u"bri-samsung-visa-signature"_s, none, none, none, n(0.5), n(2000000), none, n(600000)},
        {u"bri-touch"_s, n(100000), n(2), l({u"foods_groceries"_s}), none, none, none, n(90000)},
        {u"bri-traveloka-paylater"_s, none, none, none, n(0.5), none, none, n(0)},
        {u"bri-prioritas-visa-infinite"_s, n(20000), n(1), none, n(5), none, l({u"healthcare_insurance"_s}), none},
        {u"bri-wonderful-indonesia"_s, none, none, none, n(0.1), none, none, n(600000)},
        {u"bri-world-access"_s, n(100000), n(1), none, none, none, none, n(1000000)},
        {u"mandiri-bonvoy"_s, n(20000), n(3), l({u"travel_entertainment"_s}), none, none, none, n(750000)},
        {u"mandiri-shopee"_s, none, none, none, n(0.5), none, l({u"foods_groceries"_s}), n(300000)},
        {u"mandiri-skyz"_s, n(20000), n(1), none, none, none, none, n(300000)},
        {u"mandiri-traveloka"_s, n(20000), n(100), l({u"travel_entertainment"_s}), none, none, none, n(500000)},
        {u"mandiri-traveloka-2"_s, n(20000), n(100), l({u"travel_entertainment"_s}), none, none, none, n(500000)},
        {u"mandiri-golf-platinum"_s, n(20000), n(1), none, none, none, none, n(600000)},
        {u"mandiri-golf-signature"_s, n(20000), n(1), none, none, none, none, n(1500000)},
        {u"mandiri-mypertamina"_s, n(20000), n(1), l({u"transportation"_s}), none, none, none, n(400000)},
        {u"mandiri-platinum"_s, n(20000), n(1), none, none, none, none, none},
        {u"mandiri-plus-card"_s, n(20000), n(1), none, none, none, none, none},
        {u"mandiri-prioritas-credit"_s, n(20000), n(1), none, none, none, none, n(0)},
        {u"mandiri-visa-signature"_s, n(20000), n(1), none, none, none, none, n(900000)},
        {u"mandiri-tzu-chi"_s, n(20000), n(1), none, none, none, none, n(0)},
        {u"mandiri-world-elite"_s, n(20000), n(1), none, none, none, none, n(0)},
        {u"mandiri-world-elite-heritage"_s, n(20000), n(1), none, none, none, none, n(0)},
        {u"bni-mapclub"_s, n(10000), n(10), l({u"tech_electronics"_s}), none, none, none, n(600000)},
        {u"bni-garuda-signature"_s, n(12000), n(1), none, none, none, none, n(800000)},
        {u"bni-telkomsel-gold"_s, n(10000), n(1), none, none, none, none, n(0)},
        {u"bni-titanium"_s, n(2500), n(1), none, none, none, none, n(500000)},
        {u"bni-jcb-ultimate"_s, n(33333), n(1), none, none, none, none, n(1000000)},
        {u"bni-lotte-mart"_s, n(2500), n(3), none, n(3), n(2000000), none, n(0)},
        {u"bni-mastercard-world"_s, n(25000), n(1), l({u"travel_entertainment"_s, u"transportation"_s}), none, none, none, n(1000000)},
        {u"bni-mypertamina"_s, n(1250), n(1), none, n(8), none, l({u"transportation"_s}), n(0)},
        {u"bni-visa-infinite-emerald"_s, n(10000), n(1), none, none, none, none, none},
        {u"bni-visa-platinum"_s, n(2500), n(1), none, none, none, none, n(600000)},
        {u"maybank-mu"_s, n(10000), n(1), none, none, none, none, n(600000)},
        {u"maybank-platinum"_s, n(10000), n(1), none, none, none, none, n(600000)},
        {u"mega-travel-card"_s, n(7500), n(1), none, none, none, none, n(750000)},
        {u"mega-syariah-card"_s, none, none, none, n(1.5), n(1000000), l({u"travel_entertainment"_s}), n(0)},
        {u"cimb-niaga-accor-all"_s, n(50000), n(2.5), l({u"travel_entertainment"_s}), none, none, none, n(3000000)},
        {u"cimb-jcb-ultimate"_s, n(1000), n(1), none, none, none, none, n(3000000)},
        {u"cimb-private-wealth"_s, n(1000), n(1), none, none, none, none, none},
        {u"cimb-world-cathay"_s, n(12500), n(1), none, none, none, none, n(1500000)},
        {u"cimb-preferred-visa-infinite"_s, n(1250), n(1), none, n(1), none, none, n(1500000)},
        {u"cimb-platinum-mastercard"_s, n(2000), n(1), none, none, none, none, n(350000)},
        {u"cimb-visa-travel-platinum"_s, n(2000), n(1), l({u"travel_entertainment"_s}), none, none, none, none},
        {u"cimb-jcb-platinum"_s, n(3333), n(1), none, none, none, none, n(350000)},
        {u"danamon-amex"_s, n(2500), n(1), none, none, none, none, none},
        {u"danamon-jcb-precious"_s, n(2500), n(1), none, none, none, none, none},
        {u"danamon-world-mastercard"_s, n(2500), n(1), none, none, none, none, none},
        {u"danamon-paylight"_s, n(2500), n(1), none, none, none, none, none},
        {u"danamon-platinum-visa"_s, n(2500), n(1), none, none, none, none, none},
        {u"danamon-visa-grab"_s, n(2500), n(1), l({u"transportation"_s}), none, none, none, n(450000)},
        {u"danamon-visa-infinite"_s, n(2500), n(1), none, none, none, none, none},
        {u"danamon-world-business"_s, n(2500), n(3), none, n(5), none, l({u"housing_utilities"_s}), none},
        {u"danamon-world-elite"_s, n(2500), n(8), none, none, none, none, n(6000000)},
        {u"permata-airasia-platinum"_s, n(10000), n(1), l({u"travel_entertainment"_s}), none, none, none, none},
        {u"permata-shoppingcard"_s, none, none, none, n(5), n(300000), none, none},
        {u"permata-jcb-ultimate"_s, n(10000), n(1), l({u"foods_groceries"_s}), none, none, none, n(3000000)},
        {u"permata-kki"_s, none, none, none, none, none, none, n(0)},
        {u"permata-black-world"_s, n(2000), n(1), l({u"travel_entertainment"_s}), none, none, none, n(1000000)},
        {u"permata-reward-card"_s, n(2000), n(1), l({u"travel_entertainment"_s}), none, none, none, none},
        {u"permata-me-credit"_s, n(2000), n(1), none, none, none, none, n(300000)},
        {u"ocbc-90n"_s, n(12000), n(1), none, none, none, none, n(1000000)},
        {u"ocbc-1st"_s, n(10000), n(1), none, none, none, none, none},
        {u"ocbc-nyala-platinum"_s, none, none, none, n(10), n(100000), none, n(600000)},
        {u"ocbc-pet-lovers-platinum"_s, none, none, none, n(10), n(50000), none, none},
        {u"ocbc-platinum"_s, n(10000), n(1), none, none, none, none, none},
        {u"ocbc-titanium"_s, n(10000), n(1), none, none, none, none, none},
        {u"ocbc-voyage"_s, n(12000), n(1), none, none, none, none, none},
        {u"jenius-forest-green"_s, n(10000), n(1), none, none, none, none, n(500000)},
        {u"jenius-mystic-green"_s, n(10000), n(1), none, none, none, none, n(500000)},
        {u"jenius-platinum-blue"_s, n(10000), n(1), none, none, none, none, n(500000)},
        {u"uob-privimiles"_s, n(12000), n(1), none, none, none, none, n(1000000)},
        {u"uob-zenith"_s, n(8800), n(1), none, none, none, none, n(3500000)},
        {u"uob-garuda"_s, n(12000), n(1), l({u"travel_entertainment"_s}), none, none, none, n(800000)},
        {u"uob-preferred"_s, n(1000), n(1), l({u"foods_groceries"_s}), none, none, none, n(750000)},
        {u"uob-tmrw"_s, none, none, none, n(1), n(200000), l({u"foods_groceries"_s, u"transportation"_s}), none},
        {u"dbs-live-fresh"_s, n(10000), n(1), none, n(5), n(300000), none, n(400000)},
        {u"dbs-signature-travel"_s, n(9000), n(1), none, none, none, none, n(1000000)},
        {u"dbs-vantage"_s, n(7500), n(1), none, none, none, none, n(5000000)},
        {u"dbs-visa-travel-platinum"_s, n(13500), n(1), none, none, none, none, n(750000)},
        {u"dbs-z-visa-platinum"_s, none, none, none, none, none, none, none},
    };
    // A reference to the one shared list is returned, so a call copies nothing. A caller that
    // stores the result by value gets a list whose elements must not be assumed to have the same
    // addresses as the pointers from `byID`.
    return presets;
}

// Looks the id up by exact, case-sensitive match in an index over `all()`. The pointer belongs to
// the static list: callers must not delete it, and it stays valid until static objects are
// destroyed. A result other than nullptr says only that the card is in the table, not that it
// earns anything: `dbs-z-visa-platinum` is found, yet all its optional values are absent.
const RewardsCatalogEntry* RewardsCatalogEntry::byID(const QString& id)
{
    // The lambda runs once, on the first lookup, and later calls use the finished hash. Because it
    // calls `all()` while the index is still being initialised, the list is complete before the
    // index is, and so is destroyed after it; the stored pointers never outlive their targets. For
    // the same reason `all()` must not call `byID`, which would enter this initialisation again.
    static const QHash<QString, const RewardsCatalogEntry*> index = [] {
        QHash<QString, const RewardsCatalogEntry*> out;
        // The loop variable has to be a reference: with a copy, `&e` would point at a temporary
        // gone after each pass. `insert` replaces the value of an existing key, so if two rows
        // shared an id, the later one would be found here while `all()` still listed both.
        for (const RewardsCatalogEntry& e : all()) out.insert(e.id, &e);
        return out;
    }();
    // `value` leaves the hash unchanged when the id is unknown and returns the given default, so
    // concurrent lookups only read the index once it is built.
    return index.value(id, nullptr);
}

}  // namespace pennrook::model::rewards
