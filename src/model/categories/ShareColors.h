#pragma once

#include <QtCore/QList>

namespace pennrook::model::categories {

// The palette indices the shares of one bar are drawn with, in the bar's order, given the index
// each share has of its own (its category's colour). Palettes are short and several categories
// share a colour, and a bar whose neighbours look alike cannot be read: so a share keeps its own
// index unless an earlier share of the bar already shows it, and then takes the first index below
// `paletteSize` that no share of the bar has or shows. Only a bar with more shares than colours,
// where every index is taken, leaves a share its own index beside an equal one. The answer depends
// on the list alone, so a bar redrawn with the same shares keeps its colours.
QList<int> distinctShareColorIndices(const QList<int>& own, int paletteSize);

}  // namespace pennrook::model::categories
