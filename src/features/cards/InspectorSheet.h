#pragma once

#include <QtCore/QString>

#include <optional>

namespace pennrook::features {

// The adjustment or money-moving sheet the card inspector shows, at most one at a time. Its raw
// value is its identity.
enum class InspectorSheet { limit, balance, points, cashback, importStatement, exchange, transfer, topUp };

QString rawValue(InspectorSheet sheet);
// Exactly one of the raw values (case-sensitive), else none.
std::optional<InspectorSheet> inspectorSheetFromRaw(const QString& raw);

}  // namespace pennrook::features
