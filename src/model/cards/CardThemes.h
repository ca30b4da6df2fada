#pragma once

#include "model/document/CreditLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model::cards {

// The face of a card drawn in one of the themes: the three stops of its diagonal gradient, from the
// top leading corner, as "#RRGGBB". The app's cards, the widget snapshot and the bills without a
// brand of their own all draw from this one table.
const QList<QString>& cardThemeFace(CardTheme theme);

}  // namespace pennrook::model::cards
