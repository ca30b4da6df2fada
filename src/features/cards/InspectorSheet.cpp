/*
 * Translates between inspector sheets and their raw texts, with one table serving both directions
 * so that they cannot drift apart.
 */
#include "features/cards/InspectorSheet.h"

#include <array>
#include <utility>

namespace pennrook::features {

namespace {

// A new InspectorSheet value needs a row here and a larger array size; without the row, rawValue()
// returns an empty string for it.
constexpr std::array<std::pair<InspectorSheet, const char*>, 8> kRaw{{
    {InspectorSheet::limit, "limit"},
    {InspectorSheet::balance, "balance"},
    {InspectorSheet::points, "points"},
    {InspectorSheet::cashback, "cashback"},
    {InspectorSheet::importStatement, "importStatement"},
    {InspectorSheet::exchange, "exchange"},
    {InspectorSheet::transfer, "transfer"},
    {InspectorSheet::topUp, "topUp"},
}};

}  // namespace

QString rawValue(InspectorSheet sheet)
{
    for (const auto& [s, raw] : kRaw)
        if (s == sheet) return QLatin1String(raw);
    return {};
}

std::optional<InspectorSheet> inspectorSheetFromRaw(const QString& raw)
{
    for (const auto& [s, text] : kRaw)
        if (raw == QLatin1String(text)) return s;
    return std::nullopt;
}

}  // namespace pennrook::features
