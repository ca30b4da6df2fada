#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::spending {

// The values the card transaction form starts from when the user moves an expense being typed in
// the entry form over to it.
struct CardFormSeed {
    QString amountText;
    QString description;
    std::optional<QString> category;
    std::optional<QString> subcategory;
    QDate date;
    bool showAdminFee = false;
    QString adminFeeText;
    bool showReimbursed = false;
    QString reimbursedText;
    std::optional<QString> foreignCurrency;
    QString foreignAmountText;
    bool chargedEdited = false;
    bool operator==(const CardFormSeed&) const = default;
};

}  // namespace pennrook::model::spending
