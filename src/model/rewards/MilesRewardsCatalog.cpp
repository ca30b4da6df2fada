/*
 * Answers which loyalty programmes a known card product converts into, and at what rate, from a
 * table built into the code. The table is written as groups of card ids sharing one preset list,
 * then flattened on first use into a hash keyed by card id. The public lookup reads that hash and
 * hands back a list, which is empty for an id the table lacks. After the hash is built nothing
 * changes it, so lookups need no setup call and no particular order.
 */
#include "model/rewards/MilesRewardsCatalog.h"

#include <QtCore/QHash>

namespace pennrook::model::rewards {

using namespace Qt::StringLiterals;

namespace {

// One row of the source table, used just while the hash is being built. Lookups go through the
// flattened hash instead, so a card id placed here has to match the caller's id exactly, including
// case and hyphens.
struct Group {
    QList<QString> cardIds;
    QList<MilesRewardsCatalogEntry> presets;
};

// Card products that share one list of presets are listed together.
const QHash<QString, QList<MilesRewardsCatalogEntry>>& milesTable()
{
    // A function-local static is initialised once, on the first call, and C++ makes concurrent
    // first calls wait for that to finish. The lambda keeps the groups and the half-built hash out
    // of reach, so callers see just the finished const table.
    static const QHash<QString, QList<MilesRewardsCatalogEntry>> byCard = [] {
        // Each row pairs its card ids with presets of programme id and units per mile, so a
        // smaller number is a better rate. A rate of 20.0 / 21.0 means 20 points buy 21 miles:
        // 1000 points give 1050. The operands must stay floating point, because 20 / 21 in
        // integers would be 0, and a rate of 0 yields no miles.
        const Group groups[] = {
        {{u"bca-everyday-card"_s, u"bca-unionpay"_s, u"bca-amex"_s, u"bca-world-mastercard"_s, u"bca-precious-jcb"_s, u"bca-platinum-mastercard"_s, u"bca-platinum-batik"_s, u"bca-black"_s, u"bca-black-titanium"_s},
         {{u"krisflyer"_s, 200}, {u"garudamiles"_s, 200}, {u"jalmiles"_s, 250}, {u"airasiarewards"_s, 80}, {u"linkmiles"_s, 180}}},
        {{u"bri-platinum-mastercard"_s, u"bri-jcb-platinum"_s, u"bri-nex"_s, u"bri-touch"_s, u"bri-world-access"_s, u"bri-prioritas-visa-infinite"_s},
         {{u"garudamiles"_s, 10}}},
        {{u"mandiri-skyz"_s, u"mandiri-traveloka"_s, u"mandiri-traveloka-2"_s, u"mandiri-golf-platinum"_s, u"mandiri-golf-signature"_s, u"mandiri-mypertamina"_s, u"mandiri-platinum"_s, u"mandiri-plus-card"_s, u"mandiri-prioritas-credit"_s, u"mandiri-visa-signature"_s, u"mandiri-tzu-chi"_s, u"mandiri-world-elite"_s, u"mandiri-world-elite-heritage"_s},
         {{u"garudamiles"_s, 2}, {u"krisflyer"_s, 3}, {u"asiamiles"_s, 3}, {u"anamileageclub"_s, 3}}},
        {{u"bni-visa-infinite-emerald"_s, u"bni-jcb-ultimate"_s, u"bni-mastercard-world"_s},
         {{u"garudamiles"_s, 10}}},
        {{u"bni-titanium"_s, u"bni-visa-platinum"_s, u"bni-lotte-mart"_s, u"bni-mypertamina"_s, u"bni-telkomsel-gold"_s, u"bni-mapclub"_s},
         {{u"garudamiles"_s, 15}}},
        {{u"cimb-jcb-ultimate"_s, u"cimb-private-wealth"_s, u"cimb-world-cathay"_s, u"cimb-preferred-visa-infinite"_s, u"cimb-platinum-mastercard"_s, u"cimb-visa-travel-platinum"_s, u"cimb-jcb-platinum"_s, u"cimb-niaga-syariah"_s, u"cimb-niaga-world-mastercard"_s},
         {{u"krisflyer"_s, 3}, {u"garudamiles"_s, 3}, {u"asiamiles"_s, 3}, {u"airasiarewards"_s, 1}}},
        {{u"danamon-jcb-precious"_s, u"danamon-world-mastercard"_s, u"danamon-platinum-visa"_s, u"danamon-visa-grab"_s, u"danamon-visa-infinite"_s, u"danamon-world-business"_s, u"danamon-world-elite"_s, u"danamon-amex"_s, u"danamon-paylight"_s},
         {{u"garudamiles"_s, 15}, {u"krisflyer"_s, 20}}},
        {{u"permata-black-world"_s, u"permata-reward-card"_s, u"permata-me-credit"_s, u"permata-jcb-ultimate"_s},
         {{u"garudamiles"_s, 5}, {u"krisflyer"_s, 5}}},
        {{u"dbs-signature-travel"_s, u"dbs-vantage"_s, u"dbs-visa-travel-platinum"_s, u"dbs-z-visa-platinum"_s, u"dbs-live-fresh"_s},
         {{u"krisflyer"_s, 1}, {u"garudamiles"_s, 1}, {u"asiamiles"_s, 1}}},
        {{u"maybank-platinum"_s, u"maybank-mu"_s, u"maybank-bmw-visa-infinite"_s, u"maybank-mini-visa-infinite"_s},
         {{u"krisflyer"_s, 1}, {u"garudamiles"_s, 1}, {u"asiamiles"_s, 1}, {u"enrich"_s, 1}, {u"airasiarewards"_s, 1}}},
        {{u"bca-sq-signature"_s},
         {{u"krisflyer"_s, 1}}},
        {{u"bca-sq-infinite"_s},
         {{u"krisflyer"_s, 1}}},
        {{u"bca-sq-pps-club"_s},
         {{u"krisflyer"_s, 1}}},
        {{u"bni-garuda-signature"_s},
         {{u"garudamiles"_s, 1}}},
        {{u"uob-garuda"_s},
         {{u"garudamiles"_s, 1}}},
        {{u"permata-airasia-platinum"_s},
         {{u"airasiarewards"_s, 1}}},
        {{u"mandiri-bonvoy"_s},
         {{u"marriott_bonvoy"_s, 1}}},
        {{u"cimb-niaga-accor-all"_s},
         {{u"accor_live_limitless"_s, 1}}},
        {{u"bri-paper-universe"_s},
         {{u"garudamiles"_s, 1}}},
        {{u"bri-wonderful-indonesia"_s},
         {{u"garudamiles"_s, 1}, {u"airasiarewards"_s, 1}}},
        {{u"jenius-forest-green"_s, u"jenius-mystic-green"_s, u"jenius-platinum-blue"_s},
         {{u"garudamiles"_s, 1.25}}},
        {{u"ocbc-voyage"_s},
         {{u"krisflyer"_s, 1}, {u"garudamiles"_s, 20.0 / 21.0}}},
        {{u"ocbc-90n"_s},
         {{u"krisflyer"_s, 1}, {u"garudamiles"_s, 20.0 / 21.0}}},
        {{u"ocbc-1st"_s, u"ocbc-platinum"_s, u"ocbc-titanium"_s},
         {{u"krisflyer"_s, 3}, {u"garudamiles"_s, 20.0 / 7.0}}},
        {{u"uob-privimiles"_s},
         {{u"krisflyer"_s, 8}, {u"asiamiles"_s, 8}, {u"garudamiles"_s, 8}, {u"airasiarewards"_s, 8}}},
        {{u"uob-zenith"_s},
         {{u"krisflyer"_s, 1}, {u"garudamiles"_s, 1}, {u"asiamiles"_s, 1}, {u"airasiarewards"_s, 1}}},
        {{u"uob-preferred"_s},
         {{u"krisflyer"_s, 8}, {u"asiamiles"_s, 8}, {u"garudamiles"_s, 8}, {u"airasiarewards"_s, 8}}},
        };
        // Flattening gives one entry per card id, so a lookup costs one hash access rather than a
        // scan of the groups.
        QHash<QString, QList<MilesRewardsCatalogEntry>> t;
        // Inserting replaces an existing key. If an id were listed in two groups, the later
        // group's presets would win and the two lists would not be merged.
        for (const Group& g : groups)
            for (const QString& id : g.cardIds) t.insert(id, g.presets);
        return t;
    }();
    // The reference stays valid after the call because the hash has static storage.
    return byCard;
}

}  // namespace

QList<MilesRewardsCatalogEntry> MilesRewardsCatalogEntry::presets(const QString& cardId)
{
    // An unknown id yields a default-constructed, empty list and adds nothing to the table. For
    // "bri-nex" the result is one entry, garudamiles at 10. The order of the presets is the order
    // written in the group.
    return milesTable().value(cardId);
}

}  // namespace pennrook::model::rewards
