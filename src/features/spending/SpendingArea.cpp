/*
 * Puts one shared object behind the SpendingServices interface into the registry, so that pages
 * open the entry form and the comparison through it. Both overrides keep no state and only pass
 * their arguments on, moving the lists, the seed and the labels.
 */
#include "features/spending/SpendingArea.h"

#include "features/spending/SpendingComparisonSheet.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "ui/page/Registry.h"
#include "ui/page/services/SpendingServices.h"

namespace pennrook::areas::spending {

namespace {

class SpendingArea final : public features::SpendingServices {
public:
    QDialog* entryForm(app::AreaContext& app, features::EntryFormSeed seed, QWidget* parent) const override
    {
        // Comes back not yet shown, and null while the app has no document, whereas
        // openComparison() returns a sheet it has already presented.
        return features::spending::makeEntryForm(parent, app, std::move(seed));
    }
    QDialog* openComparison(app::AreaContext& app, QList<model::spending::SpendingDisplayEntry> entries,
                            QList<model::spending::SpendingDisplayEntry> previous, model::SpendingType type,
                            features::ComparisonLabels labels, QWidget* parent) const override
    {
        return features::spending::openComparisonSheet(parent, app, std::move(entries), std::move(previous), type,
                                                       std::move(labels));
    }
};

}  // namespace

void registerArea(features::Registry& registry)
{
    registry.provide<features::SpendingServices>(std::make_shared<SpendingArea>());
}

}  // namespace pennrook::areas::spending
