#pragma once

#include "model/document/SpendingEntry.h"
#include "model/spending/CardFormSeed.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features {

// What an entry form is opened with: the entry to edit (none for a new one), the type and line a new
// entry starts from, and, from the new-transaction sheet only, the hand-over of a card expense to the
// card transaction form.
struct EntryFormSeed {
    std::optional<model::SpendingEntry> entry;
    model::SpendingType type = model::SpendingType::expense;
    std::optional<QString> lineID;
    std::function<void(const QString& lineId, const model::spending::CardFormSeed& seed)> onMoreCardOptions;
};

// The texts a spending comparison is titled with.
struct ComparisonLabels {
    QString period;                   // the shown period
    QString versus;                   // "vs Last Month" …
    std::optional<QString> previous;  // the previous period, when there is one
};

// What the spending area lends the others: the manual entry form and the period comparison.
class SpendingServices {
public:
    static constexpr const char* kName = "spending";
    static constexpr bool kRequired = true;
    virtual ~SpendingServices() = default;

    // The manual entry form, not yet shown.
    virtual QDialog* entryForm(app::AreaContext& app, EntryFormSeed seed, QWidget* parent) const = 0;
    // The comparison of a period's entries with the previous period's, shown.
    virtual QDialog* openComparison(app::AreaContext& app, QList<model::spending::SpendingDisplayEntry> entries,
                                    QList<model::spending::SpendingDisplayEntry> previous, model::SpendingType type,
                                    ComparisonLabels labels, QWidget* parent) const = 0;
};

}  // namespace pennrook::features
