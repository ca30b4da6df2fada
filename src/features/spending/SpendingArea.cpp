#include "features/spending/SpendingArea.h"

#include "features/spending/SpendingComparisonSheet.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::spending {

void registerArea(features::Registry& registry)
{
    using features::transactions::FormServices;
    registry.provide(&FormServices::entryForm, "entryForm",
                     [](QWidget* parent, app::AppActions& model, features::transactions::EntryFormSeed seed) -> QDialog* {
                         return features::spending::makeEntryForm(parent, model, std::move(seed));
                     });
    registry.provide(&FormServices::openComparison, "openComparison",
                     [](QWidget* parent, app::AppActions& model, QList<model::spending::SpendingDisplayEntry> entries,
                        QList<model::spending::SpendingDisplayEntry> previous, model::SpendingType type,
                        features::transactions::ComparisonLabels labels) -> QDialog* {
                         return features::spending::openComparisonSheet(parent, model, std::move(entries),
                                                                        std::move(previous), type, std::move(labels));
                     });
}

}  // namespace pennrook::areas::spending
