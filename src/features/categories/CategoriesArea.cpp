/*
 * Builds the category screens that other code asks for through the CategoryServices interface: the
 * sheet that adds a category, the sheet that filters transactions, and the manager. The class
 * holds no state, so each call makes a new widget for the given parent. Only adding has a second
 * step here: the sheet's save callback runs addCategoryFromForm, which stores the category and
 * then reports its name. registerArea puts an instance into the registry.
 */
#include "features/categories/CategoriesArea.h"

#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryManagerSettings.h"
#include "features/categories/CategoryViewSupport.h"
#include "features/categories/TransactionsCategoryFilterSheet.h"
#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "interface/CategoryActions.h"
#include "model/categories/CategoryChanges.h"
#include "model/categories/CategoryIconChoices.h"
#include "ui/KitText.h"
#include "ui/page/Registry.h"
#include "ui/page/services/CategoryServices.h"

#include <QtCore/QPointer>

#include <memory>

namespace pennrook::areas::categories {

namespace {

// The name the category was stored under goes back to the form that asked, and only while the
// editor is still open: a form closed meanwhile took the editor with it.
QCoro::Task<bool> addCategoryFromForm(features::categories::CategoryViewParts parts, model::categories::CategoryKind kind,
                                      QString name, QString symbol, qint64 colorIndex,
                                      std::function<void(const QString&)> onAdded,
                                      std::shared_ptr<QPointer<QDialog>> editor)
{
    app::CategoryActions* actions = parts.actions();
    if (!actions) co_return false;
    // Worked out before the call below moves name away; afterwards there would be nothing
    // dependable to report.
    const QString stored = model::categories::trimmedCategoryName(name);
    const bool added = co_await actions->addCategory(std::move(name), kind, std::move(symbol), colorIndex);
    if (!added) co_return false;
    // The pointer is read only after the wait, since the sheet can be destroyed while the add
    // runs. The category exists by then either way, so the result is true even when nobody is
    // told.
    if (*editor && onAdded) onAdded(stored);
    co_return true;
}

class CategoriesArea final : public features::CategoryServices {
public:
    QDialog* addCategorySheet(app::AreaContext& app, bool income, std::function<void(const QString&)> onAdded,
                              QWidget* parent) const override
    {
        // The save callback goes into the sheet's constructor, so it has to exist before the sheet
        // does. It shares this pointer, which is empty at first, is filled in once the sheet is
        // made, and turns null when the sheet is destroyed.
        auto editor = std::make_shared<QPointer<QDialog>>();
        features::categories::CategoryEditSheet::Inputs inputs;
        inputs.title = ui::kitText(QStringLiteral("categories.addCategory"));
        inputs.initialIcon = model::categories::fallbackCategoryIcon();
        const auto kind = income ? model::categories::CategoryKind::income : model::categories::CategoryKind::expense;
        inputs.onSave = [parts = features::categories::categoryViewParts(app), kind, onAdded = std::move(onAdded),
                         editor](QString name, QString symbol, qint64 colorIndex) {
            // The lambda is not mutable, so onAdded is copied on each call and is still there when
            // the user saves again after a refusal.
            return features::categories::asSheetSave(
                addCategoryFromForm(parts, kind, std::move(name), std::move(symbol), colorIndex, onAdded, editor));
        };
        auto* sheet = new features::categories::CategoryEditSheet(std::move(inputs), parent);
        *editor = sheet;
        return sheet;
    }
    QDialog* filterSheet(app::AreaContext& app, QList<model::categories::CategoryFilterEntry> periodEntries,
                         std::function<QList<model::categories::CategoryFilterEntry>()> allEntries, const QString& periodLabel,
                         model::SpendingType kind, QWidget* parent) const override
    {
        return new features::categories::TransactionsCategoryFilterSheet(features::categories::categoryViewParts(app),
                                                                         std::move(periodEntries), std::move(allEntries),
                                                                         periodLabel, kind, parent);
    }
    QWidget* manager(app::AreaContext& app, QWidget* parent) const override
    {
        return new features::categories::CategoryManagerSettings(features::categories::categoryViewParts(app), parent);
    }
};

}  // namespace

void registerArea(features::Registry& registry)
{
    registry.provide<features::CategoryServices>(std::make_shared<CategoriesArea>());
}

}  // namespace pennrook::areas::categories
