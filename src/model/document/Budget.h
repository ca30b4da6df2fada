#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

namespace pennrook::model {

// The amount allowed for one spending category (or, with `categoryKey` "__total__", for all
// spending) in one budget period. `month` holds the period key: "yyyy-MM" for a monthly budget,
// else the cycle's name, with "total:" in front for the overall budget.
struct Budget {
    QString id;
    QString categoryKey;
    QString month;
    double amount = 0;
    std::optional<qint64> ownerAccountId;
    std::optional<QString> currency;
    std::optional<double> currencyAmount;

    static inline const QString totalCategoryKey = QStringLiteral("__total__");
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<Budget, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const Budget&) const = default;
};

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::Budget);
