#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model::rewards {

// A miles conversion preset of a known card product: the loyalty programme its rewards convert into
// and the preset rate (points per mile with a points programme, else rupiah per mile).
struct MilesRewardsCatalogEntry {
    QString catalogId;
    double unitsPerMile = 0;

    bool operator==(const MilesRewardsCatalogEntry&) const = default;

    // The presets of a card product (the id of its reward preset); empty when it has none.
    static QList<MilesRewardsCatalogEntry> presets(const QString& cardId);
};

}  // namespace pennrook::model::rewards
