#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model::rewards {

// A built-in reward preset of a catalogue card: what the card form fills in when the user picks
// that card. Amounts are in rupiah. An explicit annual fee of 0 means "no fee" and differs from an
// absent fee (unknown).
struct RewardsCatalogEntry {
    QString id;
    std::optional<double> pointsPerAmount;
    std::optional<double> pointsAwarded;
    std::optional<QStringList> doubleCategories;
    std::optional<double> cashbackRatePercent;
    std::optional<double> cashbackMonthlyCap;
    std::optional<QStringList> cashbackCategories;
    std::optional<double> annualFeeIDR;

    bool operator==(const RewardsCatalogEntry&) const = default;

    // The 104 presets in table order.
    static const QList<RewardsCatalogEntry>& all();
    // The preset of a catalogue card id, or nullptr.
    static const RewardsCatalogEntry* byID(const QString& id);
};

}  // namespace pennrook::model::rewards
