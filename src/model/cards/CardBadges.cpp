/*
 * Maps the card stack styles to their stored text and localized titles, and picks the badge text
 * for one card. Reading a stored style compares against the same switch that writes it, so the two
 * directions cannot drift apart.
 */
#include "model/cards/CardBadges.h"

#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/calendar/DueDates.h"
#include "model/cards/CardInspection.h"
#include "locale/Localize.h"

namespace pennrook::model::cards {

const QList<CardStackStyle>& allStackStyles()
{
    static const QList<CardStackStyle> styles = {CardStackStyle::compact, CardStackStyle::expanded,
                                                 CardStackStyle::spotlight, CardStackStyle::byBank};
    return styles;
}

QString stackStyleRawValue(CardStackStyle style)
{
    switch (style) {
    case CardStackStyle::compact: return QStringLiteral("compact");
    case CardStackStyle::expanded: return QStringLiteral("expanded");
    case CardStackStyle::spotlight: return QStringLiteral("spotlight");
    case CardStackStyle::byBank: return QStringLiteral("byBank");
    }
    return QStringLiteral("compact");
}

std::optional<CardStackStyle> stackStyleFromRaw(const QString& raw)
{
    // A new style must also be added to allStackStyles(): its text could be written without that,
    // but never read back here. The comparison is case-sensitive, so "Compact" gives none.
    for (CardStackStyle style : allStackStyles())
        if (stackStyleRawValue(style) == raw) return style;
    return std::nullopt;
}

QString stackStyleTitle(CardStackStyle style)
{
    switch (style) {
    case CardStackStyle::compact: return locale::localize(u"cards.styleCompact");
    case CardStackStyle::expanded: return locale::localize(u"cards.styleExpanded");
    case CardStackStyle::spotlight: return locale::localize(u"cards.styleSpotlight");
    case CardStackStyle::byBank: return locale::localize(u"cards.styleByBank");
    }
    return QString();
}

QString cardDueBadge(const CreditLine& line, locale::AppLanguage language, const calendar::Clock& clock)
{
    // A debit card leaves before its due state is computed, so the day stored on its line never
    // reaches the badge.
    if (line.type == CreditLineType::debitCard) return categories::typeLabel(line, language);
    return dueBadgeText(dueState(line, clock));
}

}  // namespace pennrook::model::cards
