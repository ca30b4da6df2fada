#pragma once

#include "model/document/SpendingEntry.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features::transactions {

// The chips of the categories of a kind and, for the chosen category, of its subcategories.
class TxCategoryChips : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<void(std::optional<QString> category, std::optional<QString> subcategory)>;

    // Without the app (`app` none) no category can be added.
    TxCategoryChips(app::AreaContext* app, model::SpendingType kind, QWidget* parent = nullptr);
    // Everything the chips show; they rebuild only when it changed.
    void setState(model::SpendingType kind, const QStringList& categories, const std::optional<QString>& category,
                  const std::optional<QString>& subcategory, const QStringList& subcategories,
                  const std::optional<QString>& guessedBadge = std::nullopt, bool allowsClear = false);
    void setOnChange(Change change) { m_onChange = std::move(change); }
    bool showsAll() const { return m_showsAll; }

    // The keys drawn: the first six of seven or more unless all are shown, with the chosen key after
    // them when it is not among the six.
    static QStringList visibleCategories(const QStringList& categories, const std::optional<QString>& chosen,
                                         bool showsAll);

private:
    void rebuild();
    void choose(const QString& key);
    void toggleSubcategory(const QString& name);

    app::AreaContext* m_app = nullptr;
    model::SpendingType m_kind;
    QStringList m_categories;
    std::optional<QString> m_category;
    std::optional<QString> m_subcategory;
    QStringList m_subcategories;
    std::optional<QString> m_badge;
    bool m_allowsClear = false;
    bool m_showsAll = false;
    Change m_onChange;
    QVBoxLayout* m_rows;
};

}  // namespace pennrook::features::transactions
