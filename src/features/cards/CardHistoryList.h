#pragma once

#include "features/cards/CardTransactionRows.h"
#include "model/cards/CardHistory.h"
#include "model/categories/CategoryLooks.h"
#include "ui/page/ViewInputs.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QSet>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <memory>
#include <optional>
#include <vector>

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
        model::categories::CategoryLooks looks;
        ViewInputs settings;  // the rates, day and display the rows were worked out in; its document is not read
    };

    explicit CardHistoryModel(QObject* parent = nullptr);
    // An edit that leaves every row where it was, as high as it was and every heading's total as
    // it was (a description, a note) keeps the rows and the totals: only the rows of the records it
    // changed are worked out again and redrawn. Anything else lists the history anew.
    void setInputs(Inputs inputs);
    // How many times the history was listed anew.
    int listings() const { return m_listings; }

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
    int heightOf(const model::Transaction& t) const;
    // The places in the records of `now` whose rows are worked out again when `now` follows the
    // inputs in force, or nothing when the history is listed anew.
    std::optional<std::vector<qsizetype>> changedRecords(const Inputs& now) const;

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
    bool m_filled = false;
    int m_listings = 0;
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
