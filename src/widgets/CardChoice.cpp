/*
 * Turns the snapshot's cards into named choices for a picker and puts the chosen card in front for
 * drawing. The lookup by id and the default both go through the full list of choices, so names and
 * order agree between them. Nothing is kept between calls.
 */
#include "widgets/CardChoice.h"

namespace pennrook::widgets {

namespace {

// Covers tabs and Unicode space separators, the no-break space among them, but not line breaks,
// which stay in a name.
bool isHorizontalBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

}  // namespace

QString cardEntityName(const QString& bankName, const QString& productName)
{
    // Joining first lets the trim drop the separator when one part is empty: "Alpha" and "" give
    // "Alpha". Blanks inside the name stay.
    const QString joined = bankName + u' ' + productName;
    qsizetype begin = 0;
    qsizetype end = joined.size();
    while (begin < end && isHorizontalBlank(joined[begin])) ++begin;
    while (end > begin && isHorizontalBlank(joined[end - 1])) --end;
    return joined.mid(begin, end - begin);
}

QList<CardEntity> cardEntities(const std::optional<shared::WidgetSnapshot>& snapshot)
{
    QList<CardEntity> out;
    if (!snapshot) return out;
    for (const auto& card : snapshot->cards) out.append({card.id, cardEntityName(card.bankName, card.productName)});
    return out;
}

QList<CardEntity> cardEntitiesFor(const std::optional<shared::WidgetSnapshot>& snapshot, const QStringList& ids)
{
    QList<CardEntity> out;
    // Walking the cards rather than `ids` means a repeated id adds no second entry and an unknown
    // one adds nothing.
    for (const CardEntity& entity : cardEntities(snapshot))
        if (ids.contains(entity.id, Qt::CaseSensitive)) out.append(entity);
    return out;
}

std::optional<CardEntity> defaultCardEntity(const std::optional<shared::WidgetSnapshot>& snapshot)
{
    const QList<CardEntity> all = cardEntities(snapshot);
    if (all.isEmpty()) return std::nullopt;
    return all.first();
}

QList<shared::WidgetSnapshot::Card> orderedCards(const shared::WidgetSnapshot& snapshot,
                                                 const std::optional<QString>& cardId)
{
    QList<shared::WidgetSnapshot::Card> chosen;
    QList<shared::WidgetSnapshot::Card> rest;
    for (const auto& card : snapshot.cards) {
        if (cardId && card.id == *cardId) chosen.append(card);
        else rest.append(card);
    }
    // Both lists keep the snapshot's order and no card is dropped: with B chosen, A, B, C becomes
    // B, A, C.
    return chosen + rest;
}

}  // namespace pennrook::widgets
