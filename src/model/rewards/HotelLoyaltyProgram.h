#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model::rewards {

// The hotel loyalty programmes into which card rewards can be converted and whose balances the
// user keeps by hand. Fixed in the program; their ids appear in the document as the `catalogId`
// of miles and balance redemptions.
struct HotelLoyaltyProgram {
    QString id;
    QString name;
    QString brand;

    bool operator==(const HotelLoyaltyProgram&) const = default;

    static const QList<HotelLoyaltyProgram>& all();
    // The programme with exactly this id (case-sensitive), or nullptr.
    static const HotelLoyaltyProgram* find(const QString& id);
};

}  // namespace pennrook::model::rewards
