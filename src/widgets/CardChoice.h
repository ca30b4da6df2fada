#pragma once

#include "shared/WidgetSnapshot.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::widgets {

// A card the user can pick for a remaining-limit widget: the snapshot card's id and its name.
struct CardEntity {
    QString id;
    QString name;
    bool operator==(const CardEntity&) const = default;
};

// The snapshot's cards as choices, in the snapshot's order (none without a snapshot).
QList<CardEntity> cardEntities(const std::optional<shared::WidgetSnapshot>& snapshot);
// The choices whose id is exactly one of `ids`, in the snapshot's order. A stored id is outside
// input (a configuration file, another program): it only ever selects among the snapshot's cards.
QList<CardEntity> cardEntitiesFor(const std::optional<shared::WidgetSnapshot>& snapshot, const QStringList& ids);
// The first card, proposed when nothing is chosen.
std::optional<CardEntity> defaultCardEntity(const std::optional<shared::WidgetSnapshot>& snapshot);
// The bank and product name, trimmed of horizontal blanks at both ends.
QString cardEntityName(const QString& bankName, const QString& productName);

// One moment of a remaining-limit widget: the snapshot and the card chosen for the placed widget.
struct CardEntry {
    QDateTime date;
    std::optional<shared::WidgetSnapshot> snapshot;
    std::optional<QString> cardId;
};

// The snapshot's cards with the chosen card first; an id no card has leaves the snapshot's order.
QList<shared::WidgetSnapshot::Card> orderedCards(const shared::WidgetSnapshot& snapshot,
                                                 const std::optional<QString>& cardId);

}  // namespace pennrook::widgets
