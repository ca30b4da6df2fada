#pragma once

#include "model/spending/SpendingComparison.h"
#include "model/transactions/ReimbursementLinks.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntrySheet.h"
#include "ui/page/services/SpendingServices.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <optional>

class QVBoxLayout;

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features::spending {

// What the comparison shows besides its lists: the page's type and the labels of both periods.
using ComparisonLabels = features::ComparisonLabels;

// "March 2025 vs February 2025", or "March 2025 · vs Last Month" without a previous period.
QString comparisonSubtitle(const ComparisonLabels& labels);

// One comparison row: the key's symbol and name, its sum in both periods as two bars, the shown
// period's sum and a chip with the change.
class ComparisonRowButton : public ui::KitButton {
    Q_OBJECT
public:
    struct Look {
        QString name;
        QString systemImage;
        ui::AdaptiveColor color;
    };
    ComparisonRowButton(const model::spending::ComparisonRow& row, const Look& look, double scale,
                        model::SpendingType type, QWidget* parent = nullptr);
    const model::spending::ComparisonRow& row() const { return m_row; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return 0; }

private:
    model::spending::ComparisonRow m_row;
    Look m_look;
    double m_scale;
    model::SpendingType m_type;
};

// The entries of the entry level, for a list view.
class ComparisonEntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(QList<model::spending::SpendingDisplayEntry> entries);
    const model::spending::SpendingDisplayEntry& entry(int row) const { return m_entries.at(row); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<model::spending::SpendingDisplayEntry> m_entries;
};

class ComparisonEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The sheet that compares a period's spending (or income) with the period before: rows per
// category, then per subcategory of a chosen category, then the entries of one subcategory, each
// of which opens the transaction's detail sheet. It changes no data.
class SpendingComparisonSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    // Without the app (`app` none) an entry opens nothing, as in the gallery.
    SpendingComparisonSheet(app::AreaContext* app, QList<model::spending::SpendingDisplayEntry> entries,
                            QList<model::spending::SpendingDisplayEntry> previous, model::SpendingType type,
                            ComparisonLabels labels, QWidget* parent = nullptr);

    const model::spending::ComparisonSelection& selection() const { return m_selection; }
    void select(const QString& key);
    // Back by a breadcrumb: to the category level, or to the subcategory level.
    void backToCategories();
    void backToSubcategories();
    // Opens the detail sheet of an entry of the entry level.
    void openEntry(const model::spending::SpendingDisplayEntry& entry);
    QDialog* detailSheet() const { return m_detail; }
    QListView* entryList() const { return m_list; }

private:
    void rebuild();
    ComparisonRowButton::Look lookOf(const QString& key) const;

    app::AreaContext* m_app = nullptr;
    QList<model::spending::SpendingDisplayEntry> m_entries;
    QList<model::spending::SpendingDisplayEntry> m_previous;
    model::SpendingType m_type;
    ComparisonLabels m_labels;
    model::spending::ComparisonSelection m_selection;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QPointer<QListView> m_list;
    QPointer<QDialog> m_detail;
};

// Opens the comparison as a window-modal sheet on `parent`'s window.
SpendingComparisonSheet* openComparisonSheet(QWidget* parent, app::AreaContext& app,
                                             QList<model::spending::SpendingDisplayEntry> entries,
                                             QList<model::spending::SpendingDisplayEntry> previous, model::SpendingType type,
                                             ComparisonLabels labels);

}  // namespace pennrook::features::spending
