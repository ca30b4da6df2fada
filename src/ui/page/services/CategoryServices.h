#pragma once

#include "model/categories/CategoryFilter.h"
#include "model/document/SpendingEntry.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class QDialog;
class QWidget;

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features {

// What the categories area lends the others: adding a category from a form, the transactions
// page's filter and the manager settings shows.
class CategoryServices {
public:
    static constexpr const char* kName = "categories";
    static constexpr bool kRequired = true;
    virtual ~CategoryServices() = default;

    // The sheet that adds a custom category; it calls `onAdded` with the new name once added.
    virtual QDialog* addCategorySheet(app::AreaContext& app, bool income, std::function<void(const QString&)> onAdded,
                                      QWidget* parent) const = 0;
    // The sheet that picks the categories the transactions page counts, over the period's entries
    // (and, on request, every entry); not yet shown.
    virtual QDialog* filterSheet(app::AreaContext& app, QList<model::categories::CategoryFilterEntry> periodEntries,
                                 std::function<QList<model::categories::CategoryFilterEntry>()> allEntries,
                                 const QString& periodLabel, model::SpendingType kind, QWidget* parent) const = 0;
    // The editor of the categories and their order, as settings shows it.
    virtual QWidget* manager(app::AreaContext& app, QWidget* parent) const = 0;
};

}  // namespace pennrook::features
