/*
 * Checks that the hotel table has four entries and that a lookup needs the exact id.
 */
#include "model/rewards/HotelLoyaltyProgram.h"

#include <gtest/gtest.h>

namespace hotelLoyaltyProgramTest {

using pennrook::model::rewards::HotelLoyaltyProgram;

TEST(HotelLoyaltyProgram, FindsByExactId)
{
    ASSERT_EQ(HotelLoyaltyProgram::all().size(), 4);
    EXPECT_EQ(HotelLoyaltyProgram::all().first().id, "marriott_bonvoy");
    const HotelLoyaltyProgram* hilton = HotelLoyaltyProgram::find(QStringLiteral("hilton_honors"));
    ASSERT_NE(hilton, nullptr);
    EXPECT_EQ(hilton->name, "Hilton Honors");
    EXPECT_EQ(hilton->brand, "Hilton");
    // Wrong case, a partial id, an empty id and an airline's id all give null, so callers must
    // test the result.
    for (const char* miss : {"Hilton_honors", "hilton", "", "krisflyer"})
        EXPECT_EQ(HotelLoyaltyProgram::find(QLatin1String(miss)), nullptr) << miss;
}

}  // namespace hotelLoyaltyProgramTest
