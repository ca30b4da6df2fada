/*
 * Holds the fixed table of hotel programmes and finds an entry by comparing ids from the front.
 */
#include "model/rewards/HotelLoyaltyProgram.h"

namespace pennrook::model::rewards {

const QList<HotelLoyaltyProgram>& HotelLoyaltyProgram::all()
{
    // Built on the first call and never changed afterwards, so the pointers `find` hands out into
    // it stay good for the rest of the run.
    static const QList<HotelLoyaltyProgram> programmes = {
        {QStringLiteral("marriott_bonvoy"), QStringLiteral("Marriott Bonvoy"), QStringLiteral("Marriott")},
        {QStringLiteral("accor_live_limitless"), QStringLiteral("Accor Live Limitless"), QStringLiteral("Accor")},
        {QStringLiteral("hilton_honors"), QStringLiteral("Hilton Honors"), QStringLiteral("Hilton")},
        {QStringLiteral("ihg_one_rewards"), QStringLiteral("IHG One Rewards"), QStringLiteral("IHG")},
    };
    return programmes;
}

const HotelLoyaltyProgram* HotelLoyaltyProgram::find(const QString& id)
{
    for (const HotelLoyaltyProgram& p : all())
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace pennrook::model::rewards
