#pragma once

#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/CategoryViewSupport.h"
#include "features/categories/SubcategorySheet.h"
#include "model/categories/CategoryManagerTiles.h"
#include "ui/controls/KitButton.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::app {
}
namespace pennrook::ui {
class EntrySheetSwitch;
class GlassCircleButton;
class SectionHeading;
}  // namespace pennrook::ui

namespace pennrook::features::categories {

class CategoryEditSheet;

// One category of the manager's grid: its symbol on a tinted square, its name, and a badge in the
// top trailing corner; dimmed while the category is not counted.
class CategoryTileButton : public ui::KitButton {
    Q_OBJECT
public:
    CategoryTileButton(model::categories::CategoryTile tile, QWidget* parent = nullptr);
    const model::categories::CategoryTile& tile() const { return m_tile; }
    // Where the badge sits: 9 points in from the top trailing corner, as wide as its content
    // (a count above 9 with room on both sides); empty without a badge.
    QRectF badgeRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void menuRequested(const QPoint& globalPos);

protected:
    double shapeRadius() const override;
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct BadgeContent {
        QString text;
        QFont font;
        double width;
    };
    BadgeContent badgeContent() const;

    model::categories::CategoryTile m_tile;
};

// The tile that adds a category: a plus on a muted square inside a dashed outline.
class AddCategoryTile : public ui::KitButton {
    Q_OBJECT
public:
    explicit AddCategoryTile(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    double shapeRadius() const override;
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
};

// The categories page of the settings window: the categories of one kind at a time as a grid of
// tiles, where the user adds, renames, recolours, counts, deletes and reorders categories and opens
// an expense category's subcategories. It keeps only which kind it shows and which sheet is open;
// everything else is read from the document, the labels and the symbol and colour choices each time
// one of them changes.
class CategoryManagerSettings : public QWidget {
    Q_OBJECT
public:
    explicit CategoryManagerSettings(CategoryViewParts parts, QWidget* parent = nullptr);

    model::categories::CategoryKind kind() const { return m_kind; }
    void setKind(model::categories::CategoryKind kind);

    // What is on show, for tests and the gallery.
    QList<CategoryTileButton*> tiles() const { return m_tiles; }
    CategoryTileButton* tile(const QString& key) const;
    AddCategoryTile* addTile() const { return m_add; }
    ui::GlassCircleButton* reorderButton() const { return m_reorder; }
    ui::EntrySheetSwitch* kindSwitch() const { return m_switch; }

    // The sheet states: the target whose edit or subcategory sheet is open, whether the add or the
    // reorder sheet is, the key whose deletion is being confirmed.
    std::optional<model::categories::CategoryTarget> editing() const;
    std::optional<model::categories::CategoryTarget> subcategoriesFor() const;
    bool isAdding() const;
    bool isReordering() const;
    std::optional<QString> deleting() const;
    CategoryEditSheet* editSheet() const;
    SubcategorySheet* subcategorySheet() const { return m_subcategorySheet; }
    CategoryReorderSheet* reorderSheet() const { return m_reorderSheet; }
    QMessageBox* deleteConfirmation() const { return m_confirm; }

    // The actions of the page, as its controls run them.
    void press(const model::categories::CategoryTarget& target);
    QMenu* tileMenu(const model::categories::CategoryTarget& target);
    void openEdit(const model::categories::CategoryTarget& target);
    void openAdd();
    void openSubcategories(const model::categories::CategoryTarget& target);
    void openReorder();
    void confirmDelete(const QString& key);
    void setCounted(const QString& key, bool counted);

    // The own-category save: the rename of the category (and its records) with its new symbol and
    // colour. Answers whether the sheet may close.
    QCoro::Task<app::RecordSaveResult> renameCategory(QString oldName, QString name, QString symbol, qint64 colorIndex);

private:
    void rebuild();
    std::optional<model::AppData> document() const;
    QWidget* grid(const QList<model::categories::CategoryTile>& tiles, bool withAdd);

    CategoryViewParts m_parts;
    model::categories::CategoryKind m_kind = model::categories::CategoryKind::expense;
    ui::SectionHeading* m_heading;
    ui::GlassCircleButton* m_reorder;
    ui::EntrySheetSwitch* m_switch;
    QWidget* m_content;
    QWidget* m_body = nullptr;
    QList<CategoryTileButton*> m_tiles;
    AddCategoryTile* m_add = nullptr;

    std::optional<model::categories::CategoryTarget> m_editTarget;
    QPointer<CategoryEditSheet> m_editSheet;
    QPointer<CategoryEditSheet> m_addSheet;
    std::optional<model::categories::CategoryTarget> m_subcategoryTarget;
    QPointer<SubcategorySheet> m_subcategorySheet;
    QPointer<CategoryReorderSheet> m_reorderSheet;
    QString m_deletingKey;
    QPointer<QMessageBox> m_confirm;
};

}  // namespace pennrook::features::categories
