#pragma once

#include "interface/AppActions.h"
#include "ui/entry/EntryChips.h"

#include <QtCore/QPointer>

#include <functional>

namespace pennrook::features::transactions {

// Offers to add a custom category of the kind; the new name comes back through `onAdded`.
class TxAddCategoryChip : public ui::EntryExtraChip {
    Q_OBJECT
public:
    TxAddCategoryChip(app::AppActions* model, bool income, std::function<void(const QString&)> onAdded,
                      QWidget* parent = nullptr);

private:
    void open();
    QPointer<app::AppActions> m_model;
    bool m_income;
    std::function<void(const QString&)> m_onAdded;
};

}  // namespace pennrook::features::transactions
