/*
 * Holds the fixed table of airline programmes and turns a programme id into a name. `find`
 * searches the airlines only, while `milesProgramName` goes on to the hotel table, since a card's
 * rewards can move to either kind.
 */
#include "model/rewards/MilesProgramOption.h"

#include "model/rewards/HotelLoyaltyProgram.h"

namespace pennrook::model::rewards {

const QList<MilesProgramOption>& MilesProgramOption::all()
{
    // Cards store these ids, so changing one would leave the cards that hold it pointing at an
    // unknown programme. The airline rows and the list of programme choices follow this order.
    static const QList<MilesProgramOption> programmes{
        {QStringLiteral("krisflyer"), QStringLiteral("KrisFlyer"), QStringLiteral("Singapore Airlines")},
        {QStringLiteral("garudamiles"), QStringLiteral("GarudaMiles"), QStringLiteral("Garuda Indonesia")},
        {QStringLiteral("asiamiles"), QStringLiteral("Asia Miles"), QStringLiteral("Cathay Pacific")},
        {QStringLiteral("airasiarewards"), QStringLiteral("airasia MOVE Rewards"), QStringLiteral("AirAsia")},
        {QStringLiteral("avios"), QStringLiteral("Avios"), QStringLiteral("British Airways / Qatar Airways")},
        {QStringLiteral("enrich"), QStringLiteral("Enrich"), QStringLiteral("Malaysia Airlines")},
        {QStringLiteral("royalorchid"), QStringLiteral("Royal Orchid Plus"), QStringLiteral("Thai Airways")},
        {QStringLiteral("skywards"), QStringLiteral("Skywards"), QStringLiteral("Emirates")},
        {QStringLiteral("etihadguest"), QStringLiteral("Etihad Guest"), QStringLiteral("Etihad Airways")},
        {QStringLiteral("anamileageclub"), QStringLiteral("ANA Mileage Club"), QStringLiteral("All Nippon Airways")},
        {QStringLiteral("jalmiles"), QStringLiteral("JAL Miles"), QStringLiteral("Japan Airlines")},
        {QStringLiteral("linkmiles"), QStringLiteral("LinkMiles"), QStringLiteral("Citilink")},
    };
    return programmes;
}

const MilesProgramOption* MilesProgramOption::find(const QString& id)
{
    // The pointer leads into the static list above and stays good for the rest of the run.
    for (const MilesProgramOption& option : all())
        if (option.id == id) return &option;
    return nullptr;
}

QString milesProgramName(const QString& catalogId)
{
    // "krisflyer" gives "KrisFlyer", "hilton_honors" misses here and gives "Hilton Honors" from
    // the hotels, and an id found in neither comes back unchanged, so a label still has something
    // to show.
    if (const auto* airline = MilesProgramOption::find(catalogId)) return airline->name;
    if (const auto* hotel = HotelLoyaltyProgram::find(catalogId)) return hotel->name;
    return catalogId;
}

}  // namespace pennrook::model::rewards
