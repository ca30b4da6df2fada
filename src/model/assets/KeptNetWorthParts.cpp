/*
 * Lends out the kept net worth sums, calling `netWorthParts` again once the rates or one of the
 * four lists has changed.
 */
#include "model/assets/KeptNetWorthParts.h"

#include "model/document/AppData.h"

namespace pennrook::model::assets {

const NetWorthParts& KeptNetWorthParts::of(const AppData& data, const Rates& rates)
{
    return m_kept.get(Sources{rates, {data.assets}, {data.creditLines}, {data.installments}, {data.mortgages}},
                      [&](const Sources&) { return netWorthParts(data, *rates); });
}

}  // namespace pennrook::model::assets
