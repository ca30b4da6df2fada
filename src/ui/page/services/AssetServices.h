#pragma once

#include "model/document/Asset.h"
#include "model/document/CreditLine.h"

class QDialog;
class QWidget;

namespace pennrook::app {
class AreaContext;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::features {

// The asset forms another area opens: a transaction that paid for a lot or moved money to a plain
// asset edits them there.
class AssetServices {
public:
    static constexpr const char* kName = "assets";
    static constexpr bool kRequired = true;
    virtual ~AssetServices() = default;

    // The lot form for `lot` of `asset`, saving and deleting through the app; not yet shown.
    virtual QDialog* lotForm(app::AreaContext& app, app::DocumentView& store, const model::Asset& asset,
                             const model::AssetLot& lot, QWidget* parent) const = 0;
    // The transfer between a line and a plain asset that `transaction` of `line` made; not yet shown.
    virtual QDialog* plainAssetTransferForm(app::AreaContext& app, const model::CreditLine& line,
                                            const model::Transaction& transaction, const model::Asset& asset,
                                            QWidget* parent) const = 0;
};

}  // namespace pennrook::features
