#pragma once

#include "model/calendar/Clock.h"
#include "model/bills/BillStatus.h"

#include <QtCore/QPointer>

#include <QtWidgets/QWidget>

#include <optional>

class QMenu;

namespace pennrook::model::bills {
struct BillBrand;
}

namespace pennrook::features::bills {

class AncestorMoves;

// The part of `widget` inside every widget around it up to the window (a scroll area's view cuts
// it, so does the window), in its own coordinates.
QRect billsPartInView(const QWidget* widget);

// One bill in a list: its icon, name, due text and recurrence, amount and status pill. A click
// opens the bill; the context menu marks it paid or unpaid, edits or deletes it. Its parts are made
// by `build`, once the row comes into view (the list of other months' bills lies under the cards
// of this month's), and every row's with an assistive client listening; until then the row takes
// the room its parts will take.
class BillListRow : public QWidget {
    Q_OBJECT
public:
    // `brand`: the bill's recognised brand, or none (its category's icon shows).
    BillListRow(const model::Bill& bill, const model::CreditLine* card, const model::calendar::Clock& clock,
                const model::bills::BillBrand* brand, QWidget* parent = nullptr);
    const model::Bill& bill() const { return m_bill; }
    bool isPaid() const { return m_paid; }
    QMenu* makeContextMenu(QWidget* parent);
    bool isBuilt() const { return layout() != nullptr; }
    void build();
    // Builds the row when its place lies in view of the window.
    void buildIfInView();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void openRequested();
    void togglePaidRequested();
    void editRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QSize partsSize() const;

    model::Bill m_bill;
    const model::bills::BillBrand* m_brand = nullptr;
    bool m_paid = false;
    bool m_hovered = false;
    // What the parts show, worked out with the row.
    QString m_subtitle;
    QString m_amount;
    QString m_status;
    std::optional<model::bills::BillTone> m_tone;
    QSize m_unbuiltSize;
};

// The rounded card of bill rows with dividers between them. While a row waits for its parts the
// card follows the moves of the widgets around it: a scroll moves one of them.
class BillsRowsCard : public QWidget {
    Q_OBJECT
public:
    explicit BillsRowsCard(QWidget* parent = nullptr);
    void addRow(BillListRow* row);
    QList<BillListRow*> rows() const { return m_rows; }

protected:
    bool event(QEvent* event) override;

private:
    void buildRowsInView();

    QWidget* m_list;
    QList<BillListRow*> m_rows;
    AncestorMoves* m_ancestors;  // watching while a row waits to be made
};

}  // namespace pennrook::features::bills
