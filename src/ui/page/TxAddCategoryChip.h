#pragma once

#include "ui/entry/EntryChips.h"

#include <QtCore/QPointer>

#include <functional>

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features::transactions {

// Offers to add a custom category of the kind; the new name comes back through `onAdded`.
class TxAddCategoryChip : public ui::EntryExtraChip {
    Q_OBJECT
public:
    TxAddCategoryChip(app::AreaContext& app, bool income, std::function<void(const QString&)> onAdded,
                      QWidget* parent = nullptr);

private:
    void open();
    app::AreaContext& m_app;
    bool m_income;
    std::function<void(const QString&)> m_onAdded;
};

}  // namespace pennrook::features::transactions
