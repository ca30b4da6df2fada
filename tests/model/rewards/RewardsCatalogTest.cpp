/*
 * Checks the table of card presets by its size, its two ends and a few sample entries, and the
 * lookup that finds an entry by its id.
 */
#include "model/rewards/RewardsCatalog.h"

#include <gtest/gtest.h>

namespace rewardsCatalogTest {

using pennrook::model::rewards::RewardsCatalogEntry;

TEST(RewardsCatalog, PresetsByIdentifier)
{
    const auto& all = RewardsCatalogEntry::all();
    // Adding or removing a preset means changing this number and the one for the distinct ids.
    ASSERT_EQ(all.size(), 104);
    EXPECT_EQ(all.first().id, "bca-blibli-mastercard");
    EXPECT_EQ(all.last().id, "dbs-z-visa-platinum");
    QSet<QString> ids;
    // A repeated id would collapse in the set and leave fewer than 104, and a lookup by id could
    // then reach only one of the two.
    for (const auto& e : all) ids.insert(e.id);
    EXPECT_EQ(ids.size(), 104);

    const RewardsCatalogEntry* bni = RewardsCatalogEntry::byID(QStringLiteral("bni-mastercard-world"));
    ASSERT_NE(bni, nullptr);
    EXPECT_EQ(bni->pointsPerAmount, std::optional(25000.0));
    EXPECT_EQ(bni->doubleCategories, std::optional(QStringList{"travel_entertainment", "transportation"}));
    EXPECT_EQ(bni->annualFeeIDR, std::optional(1000000.0));

    const RewardsCatalogEntry* cimb = RewardsCatalogEntry::byID(QStringLiteral("cimb-niaga-accor-all"));
    ASSERT_NE(cimb, nullptr);
    EXPECT_EQ(cimb->pointsAwarded, std::optional(2.5));

    const RewardsCatalogEntry* tmrw = RewardsCatalogEntry::byID(QStringLiteral("uob-tmrw"));
    ASSERT_NE(tmrw, nullptr);
    EXPECT_EQ(tmrw->cashbackRatePercent, std::optional(1.0));
    EXPECT_EQ(tmrw->cashbackMonthlyCap, std::optional(200000.0));
    EXPECT_EQ(tmrw->cashbackCategories, std::optional(QStringList{"foods_groceries", "transportation"}));
    // An absent fee and a fee of 0 are different values: this entry states none, while the next
    // one states 0.
    EXPECT_EQ(tmrw->annualFeeIDR, std::nullopt);
    EXPECT_EQ(RewardsCatalogEntry::byID(QStringLiteral("bca-kki"))->annualFeeIDR, std::optional(0.0));
    EXPECT_EQ(RewardsCatalogEntry::byID(QStringLiteral("nope")), nullptr);
}

}  // namespace rewardsCatalogTest
