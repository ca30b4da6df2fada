#include "model/assets/KeptNetWorthParts.h"

namespace pennrook::model::assets {

const NetWorthParts& KeptNetWorthParts::of(const AppData& data, const Rates& rates)
{
    return m_kept.get(Sources{rates, {data.assets}, {data.creditLines}, {data.installments}, {data.mortgages}},
                      [&](const Sources&) { return netWorthParts(data, *rates); });
}

KeptNetWorthParts& KeptNetWorthParts::shared()
{
    static KeptNetWorthParts kept;
    return kept;
}

}  // namespace pennrook::model::assets
