#pragma once

#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryLooks.h"
#include "model/document/Categories.h"
#include "locale/AppLanguage.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace pennrook::model {
struct CreditLine;
}  // namespace pennrook::model

namespace pennrook::model::categories {

// The renames of built-in categories of the document currently shown. The data store copies the
// document's `builtInCategoryOverrides` here whenever it installs a document, and a change of the
// active local account (a sign-out, another account signed in) empties it; the views hand what it holds to the labels below (in `CategoryLooks`). It tells
// when the renames change: a rename synchronised from another computer changes no record a view
// shows, only the labels, so views that show labels redraw on `overridesChanged`.
class CategoryOverridesStore : public QObject {
    Q_OBJECT
public:
    CategoryOverridesStore();
    static CategoryOverridesStore& shared();

    BuiltInCategoryOverrides overrides() const;
    // Announces only a real change.
    void setOverrides(const BuiltInCategoryOverrides& overrides);

Q_SIGNALS:
    void overridesChanged();

private:
    mutable QMutex m_mutex;
    BuiltInCategoryOverrides m_overrides;
};

// The one name of what was saved without a category (or, inside a category, without a
// subcategory): "Uncategorized". Every list, sheet, chart, snapshot and notice that names the
// empty key names it by this, so that a charge reads the same wherever it is counted.
QString uncategorisedLabel(locale::AppLanguage language);

// The text shown for a category key of a kind: the user's rename in any language; else, in
// English or Indonesian, the built-in name; else the translation under "categoryLabel.<kind>.<key>";
// else the English name; else the key itself (a custom category is its own name). The empty key of
// an expense or an income is `uncategorisedLabel`, whatever a rename says.
QString categoryLabel(CategoryKind kind, const QString& key, locale::AppLanguage language,
                      const BuiltInCategoryOverrides& renames);
// The same with the renames of `looks`.
QString categoryLabel(CategoryKind kind, const QString& key, locale::AppLanguage language, const CategoryLooks& looks);
QString expenseCategoryLabel(const QString& key, locale::AppLanguage language, const CategoryLooks& looks);
QString incomeCategoryLabel(const QString& key, locale::AppLanguage language, const CategoryLooks& looks);
QString assetCategoryLabel(const QString& key, locale::AppLanguage language, const CategoryLooks& looks);

// Labels of the stored card types and bill frequencies (no renames).
QString creditLineTypeLabel(const QString& rawType, locale::AppLanguage language);
// "Cash" for a cash wallet, else the label of the line's type.
QString typeLabel(const CreditLine& line, locale::AppLanguage language);
QString creditLineTypeShortLabel(const QString& rawType, locale::AppLanguage language);
QString billFrequencyLabel(const QString& rawFrequency, locale::AppLanguage language);

}  // namespace pennrook::model::categories
