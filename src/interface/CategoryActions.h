#pragma once

#include "interface/RecordSave.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model {
namespace categories { enum class CategoryKind; }
enum class SpendingType;
}  // namespace pennrook::model

namespace pennrook::app {

// What the category manager, its sheets and the spending filters do to the categories.
class CategoryActions {
public:
    virtual ~CategoryActions() = default;

    virtual QCoro::Task<bool> addCategory(QString name, model::categories::CategoryKind kind, QString iconName,
                                          qint64 colorIndex) = 0;
    virtual QCoro::Task<bool> deleteCategory(QString name, model::categories::CategoryKind kind) = 0;
    virtual QCoro::Task<bool> moveCategory(QString name, model::categories::CategoryKind kind, qint64 offset) = 0;
    virtual QCoro::Task<bool> renameBuiltInCategory(QString key, QString name, model::categories::CategoryKind kind,
                                                    QString iconName, qint64 colorIndex) = 0;
    virtual QCoro::Task<bool> resetBuiltInCategory(QString key, model::categories::CategoryKind kind) = 0;
    virtual QCoro::Task<bool> setCategoryCounted(QString category, model::SpendingType type, bool counted) = 0;
    // An own category renamed (its records with it); refused with `recordDeleted` when the category
    // is gone as the save finds the document, a blank name refused without a reason.
    virtual QCoro::Task<RecordSaveResult> renameCategory(model::categories::CategoryKind kind, QString from, QString to,
                                                         QString iconName, qint64 colorIndex) = 0;

    // The subcategories of an expense category. Names are trimmed of spaces and tabs, a blank one
    // refused; symbols and colours are stored under the subcategory after the change is saved (and,
    // for a rename to the same name, without one). A rename of a subcategory the list no longer
    // holds is refused with `recordDeleted`.
    virtual QCoro::Task<bool> addSubcategory(QString category, QString name, QString iconName,
                                             qint64 colorIndex) = 0;
    virtual QCoro::Task<RecordSaveResult> renameSubcategory(QString category, QString from, QString to, QString iconName,
                                                            qint64 colorIndex) = 0;
    virtual QCoro::Task<bool> deleteSubcategory(QString category, QString name) = 0;
    // The list in the given order, as long as it still holds the same names.
    virtual QCoro::Task<bool> saveSubcategoryOrder(QString category, QList<QString> order) = 0;

    virtual QCoro::Task<bool> setExcludedCategories() = 0;
    virtual QCoro::Task<bool> countCategoriesAgain(QList<QString> categories, model::SpendingType type) = 0;
    virtual QCoro::Task<bool> resetExcludedCategories() = 0;
};

}  // namespace pennrook::app
