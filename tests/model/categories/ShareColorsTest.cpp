#include "model/categories/ShareColors.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace shareColorsTest {

using pennrook::model::categories::distinctShareColorIndices;

struct ShareColorsCase {
    const char* name;
    QList<int> own;
    int paletteSize;
    QList<int> shown;
};

TEST(ShareColors, EachShareOfABarShowsItsOwnColourUnlessAnEarlierOneHasIt)
{
    const ShareColorsCase cases[] = {
        {"no shares", {}, 8, {}},
        {"distinct colours are kept", {1, 0, 3, 7}, 8, {1, 0, 3, 7}},
        // Cash, savings, property, stock: property has savings' colour and takes the first one
        // no share has.
        {"second of a pair moves", {1, 0, 0, 3}, 8, {1, 0, 2, 3}},
        {"the first share keeps its colour", {0, 0}, 8, {0, 1}},
        // The free colour skips 1, which a later share has of its own.
        {"a later share's own colour is left to it", {0, 0, 1}, 8, {0, 2, 1}},
        {"two pairs", {0, 7, 0, 7}, 8, {0, 7, 1, 2}},
        {"three alike", {4, 4, 4}, 8, {4, 0, 1}},
        {"every colour used once", {0, 0, 1, 2}, 4, {0, 3, 1, 2}},
        // Five shares in four colours cannot all differ: the last one keeps its own.
        {"more shares than colours", {0, 0, 1, 2, 3}, 4, {0, 0, 1, 2, 3}},
    };
    for (const ShareColorsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> shown = distinctShareColorIndices(c.own, c.paletteSize);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(distinctShareColorIndices(c.own, c.paletteSize), shown);
        if (c.own.size() <= c.paletteSize) { EXPECT_EQ(QSet<int>(shown.begin(), shown.end()).size(), shown.size()); }
    }
}

}  // namespace shareColorsTest
