#pragma once

#include "features/cards/CardTransactionRows.h"
#include "model/cards/CardHistory.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QSet>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <memory>

namespace pennrook::features {

// The card's history as one list: a heading per group, the group's visible rows and, for a long
// group not yet opened, its "show all" line. Row facts are worked out when a row is first drawn, so
// a card with thousands of transactions costs only the rows on screen.
class CardHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { heading, row, showAll };
    enum Role { KindRole = Qt::UserRole + 1, TransactionIdRole, GroupIdRole, TotalRole, CountRole };

    struct Inputs {
        model::CreditLine line;
        model::cards::CardHistoryView view;  // the period's rows, searched, sorted and grouped
        model::HistoryGrouping grouping = model::HistoryGrouping::byDate;
        QSet<QString> expanded;
        TransactionRowInputs rows;  // `showDate` is set from the grouping
        std::shared_ptr<const model::AppData> document;
        std::shared_ptr<const currency::FxRates> rates;
    };

    explicit CardHistoryModel(QObject* parent = nullptr);
    void setInputs(Inputs inputs);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    Kind kind(int row) const;
    const TransactionRowFacts& facts(int row) const;
    // A row's height without working out its facts: it only grows when both the main-currency line
    // and the notes line show.
    int rowHeight(int row) const;
    QString headingTitle(int row) const;
    QString headingTotal(int row) const;
    QString groupId(int row) const;
    const model::Transaction* transaction(int row) const;
    // Whether the row is the first or last of its group's tile.
    bool opensTile(int row) const;
    bool closesTile(int row) const;
    const QList<model::cards::CardHistoryView::Group>& groups() const { return m_in.view.groups; }

private:
    struct Item {
        Kind kind;
        int group;
        int index;  // the transaction within its group
    };
    Inputs m_in;
    QStringList m_totals;
    QList<Item> m_items;
    mutable QHash<int, TransactionRowFacts> m_facts;
    mutable QHash<int, QString> m_titles;
};

// Paints the list's rows with the kit's look: headings with their totals, rows on a rounded tile,
// and the accent "show all" line.
class CardHistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CardHistoryDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace pennrook::features
