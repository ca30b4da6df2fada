#include "features/categories/CategoriesArea.h"

#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryManagerSettings.h"
#include "features/categories/TransactionsCategoryFilterSheet.h"
#include "interface/AppActions.h"
#include "model/categories/CategoryChanges.h"
#include "model/categories/CategoryIconChoices.h"
#include "ui/KitText.h"
#include "ui/page/Registry.h"

#include <QtCore/QPointer>

#include <memory>

namespace pennrook::areas::categories {

namespace {

// The name the category was stored under goes back to the form that asked, and only while the
// editor is still open: a form closed meanwhile took the editor with it.
QCoro::Task<bool> addCategoryFromForm(QPointer<app::AppActions> model, model::categories::CategoryKind kind, QString name,
                                      QString symbol, qint64 colorIndex,
                                      std::function<void(const QString&)> onAdded,
                                      std::shared_ptr<QPointer<QDialog>> editor)
{
    if (!model) co_return false;
    const QString stored = model::categories::trimmedCategoryName(name);
    const bool added = co_await model->addCategory(std::move(name), kind, std::move(symbol), colorIndex);
    if (!added) co_return false;
    if (*editor && onAdded) onAdded(stored);
    co_return true;
}

// The category screens over the whole app, which the settings window and the transactions page
// still hand the services.
features::categories::CategoryViewParts partsOf(app::AppActions* model)  // TRANSITIONAL
{
    if (!model) return {};
    return {model, model, [guard = QPointer<app::AppActions>(model)] { return guard ? guard->document() : nullptr; }};
}

QDialog* addCategoryFromFormSheet(app::AppActions& model, bool income, std::function<void(const QString&)> onAdded,
                                  QWidget* parent)
{
    auto editor = std::make_shared<QPointer<QDialog>>();
    features::categories::CategoryEditSheet::Inputs inputs;
    inputs.title = ui::kitText(QStringLiteral("categories.addCategory"));
    inputs.initialIcon = model::categories::fallbackCategoryIcon();
    const auto kind = income ? model::categories::CategoryKind::income : model::categories::CategoryKind::expense;
    inputs.onSave = [target = QPointer<app::AppActions>(&model), kind, onAdded = std::move(onAdded),
                     editor](QString name, QString symbol, qint64 colorIndex) {
        return addCategoryFromForm(target, kind, std::move(name), std::move(symbol), colorIndex, onAdded, editor);
    };
    auto* sheet = new features::categories::CategoryEditSheet(std::move(inputs), parent);
    *editor = sheet;
    return sheet;
}

}  // namespace

void registerArea(features::Registry& registry)
{
    using features::transactions::FormServices;
    registry.provide(&FormServices::addCategorySheet, "addCategorySheet", addCategoryFromFormSheet);
    registry.provide(&FormServices::categoryFilterSheet, "categoryFilterSheet",
                     [](app::AppActions* model, QList<model::categories::CategoryFilterEntry> periodEntries,
                        std::function<QList<model::categories::CategoryFilterEntry>()> allEntries, const QString& periodLabel,
                        model::SpendingType kind, QWidget* parent) -> QDialog* {
                         return new features::categories::TransactionsCategoryFilterSheet(
                             partsOf(model), std::move(periodEntries), std::move(allEntries), periodLabel, kind, parent);
                     });
    registry.provide(&FormServices::categoryManager, "categoryManager",
                     [](app::AppActions* model, QWidget* parent) -> QWidget* {
                         return new features::categories::CategoryManagerSettings(partsOf(model), parent);
                     });
}

}  // namespace pennrook::areas::categories
