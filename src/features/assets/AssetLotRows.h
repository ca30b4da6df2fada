#pragma once

#include "model/assets/HoldingDetail.h"
#include "ui/CardRows.h"
#include "ui/tokens/Assets.h"

namespace pennrook::features::assets {

// The rounded card of a holding's lots, newest first, as high as all of them: a plus tile for a
// purchase and a minus tile for a sale, the kind and date over the detail line, and the lot's
// amount; each row's texts come from the pure lot row. A click asks to edit a lot, the context
// menu to edit or delete it.
class AssetLotRows : public ui::CardRowsOf<model::assets::LotRowTexts> {
    Q_OBJECT
public:
    static constexpr double kRowHeight = ui::DesignTokens::assets::rowHeight;

    explicit AssetLotRows(QWidget* parent = nullptr);
};

}  // namespace pennrook::features::assets
