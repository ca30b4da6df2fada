#pragma once

#include "locale/AppLanguage.h"
#include "model/calendar/Clock.h"
#include "model/document/CreditLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::cards {

// How the wallet pages lay out a stack of cards; stored by its raw text under "cards.stackStyle".
enum class CardStackStyle { compact, expanded, spotlight, byBank };

inline const QString kStackStylePreferenceKey = QStringLiteral("cards.stackStyle");
const QList<CardStackStyle>& allStackStyles();
QString stackStyleRawValue(CardStackStyle style);
// Exactly one of the four raw values; any other text gives none (the holder then uses compact).
std::optional<CardStackStyle> stackStyleFromRaw(const QString& raw);
QString stackStyleTitle(CardStackStyle style);

// The short text a card tile or the inspector shows about the card's next payment: paid, due
// today, due in some days (the inspector's due state), or for a debit card its kind in `language`.
QString cardDueBadge(const CreditLine& line, locale::AppLanguage language,
                     const calendar::Clock& clock = calendar::Clock::system());

}  // namespace pennrook::model::cards
