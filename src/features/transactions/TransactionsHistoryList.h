#pragma once

#include "model/categories/CategoryStyle.h"
#include "model/transactions/TransactionsHistory.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QSet>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>
#include <optional>

namespace pennrook::features::transactions {

// The transactions page's history as one flat list: day headings with their rows and show-all
// lines, or the category groups in one card with the open groups' rows. The items come from the
// pure history; a row's texts are worked out when it is drawn, so a period of thousands of rows
// costs only what is on screen.
class TransactionsHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Kind = model::transactions::HistoryItem::Kind;
    enum Role { KindRole = Qt::UserRole + 1, EntryIdRole, GroupIdRole };

    struct Context {
        model::SpendingType type = model::SpendingType::expense;
        double total = 0;  // the period total
        QSet<QString> uncounted;  // of the page's type
        std::optional<model::ExcludedCategories> excluded;  // for the rows' own types
        std::optional<QString> selectedCategory;
        QSet<QString> expanded;
        bool hasPartner = false;
        std::optional<qint64> partnerId;
        QString youInitial;
        QString partnerInitial;
        QString emptyText;
        std::function<bool(const QString& lineId, const QString& transactionId)> isUnbilled;
    };

    explicit TransactionsHistoryModel(QObject* parent = nullptr);
    void setHistory(model::transactions::HistoryView view, Context context);
    // Other items over the same groups (a show-all lifted): one reset, nothing grouped again.
    void setItems(QList<model::transactions::HistoryItem> items);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const model::transactions::HistoryView& view() const { return m_view; }
    const Context& context() const { return m_context; }
    Kind kind(int row) const { return m_view.items.at(row).kind; }
    const model::transactions::HistoryItem& item(int row) const { return m_view.items.at(row); }
    // The entry of a row item; nullptr for the other kinds.
    const model::spending::SpendingDisplayEntry* entry(int row) const;
    const model::transactions::DayGroup* dayGroup(int row) const;
    const model::transactions::CategoryGroup* categoryGroup(int row) const;
    bool isCounted(model::SpendingType type, const QString& category) const;
    bool isOpen(const QString& categoryKey) const;
    // The item's height in the list (all of them sum to the list's height).
    int itemHeight(int row) const;
    int totalHeight() const;
    // Whether a row is the first or last item of its rounded card.
    bool opensCard(int row) const;
    bool closesCard(int row) const;

private:
    model::transactions::HistoryView m_view;
    Context m_context;
    int m_totalHeight = 0;
};

// The texts of one history row.
struct HistoryRowTexts {
    QString title;
    QString subtitle;
    bool unbilled = false;
    QString amount;  // signed, isolated
    std::optional<QString> mainAmount;  // "≈ …" under a native amount
    QString systemImage;
    model::categories::AdaptiveHex color;
};
HistoryRowTexts historyRowTexts(const model::spending::SpendingDisplayEntry& entry, bool inCategoryGroup,
                                const TransactionsHistoryModel::Context& context);

class TransactionsHistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The list view: as tall as its items (the page scrolls, not the list), reporting where a click
// landed so a category header can tell its tile from the rest.
class TransactionsHistoryView : public QListView {
    Q_OBJECT
public:
    explicit TransactionsHistoryView(QWidget* parent = nullptr);
    // Resizes to the model's items.
    void fitToItems();
    // The width of a category header's tile area from the leading edge.
    static constexpr int kTileWidth = 14 + 32 + 6;

Q_SIGNALS:
    void itemClicked(int row, bool onTile);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace pennrook::features::transactions
