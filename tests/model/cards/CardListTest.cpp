/*
 * Checks how credit lines are split into captioned groups, and how a used fraction becomes a whole
 * percentage.
 */
#include "model/cards/CardList.h"

#include <gtest/gtest.h>

#include <limits>

namespace cardListTest {

using namespace pennrook::model;

TEST(CardList, GroupsByKindInStoredOrderAndRoundsTheUse)
{
    auto line = [](const char* id, CreditLineType type) {
        CreditLine l;
        l.id = QString::fromLatin1(id);
        l.type = type;
        return l;
    };
    const QList<CreditLine> lines = {line("d1", CreditLineType::debitCard), line("c1", CreditLineType::creditCard),
                                     line("k1", CreditLineType::kta), line("c2", CreditLineType::creditCard),
                                     line("p1", CreditLineType::paylater)};
    // Group order does not follow the input: k1 is stored ahead of c2 yet lands in the last group.
    // Stored order holds only inside a group, so c2 follows c1.
    const auto groups = cards::cardGroups(lines);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].captionKey, QStringLiteral("cards.credit"));
    EXPECT_EQ(groups[0].lines[1].id, QStringLiteral("c2"));
    EXPECT_EQ(groups[2].lines[0].id, QStringLiteral("k1"));
    EXPECT_EQ(cards::cardGroups({line("d1", CreditLineType::debitCard)}).size(), 1);
    EXPECT_TRUE(cards::cardGroups({}).isEmpty());

    // 0.125 is exact in binary, so 12.5 is a true tie and must go up to 13. Results stay within 0
    // to 100, and NaN counts as 0.
    const std::pair<double, int> uses[] = {{0.125, 13}, {0.375, 38}, {0.004, 0}, {1.4, 100}, {-0.2, 0},
                                           {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& [fraction, percent] : uses) EXPECT_EQ(cards::cardPercentUsed(fraction), percent) << fraction;
}

}  // namespace cardListTest
