#pragma once

#include "model/document/AppData.h"
#include "model/calendar/Clock.h"

#include <QtWidgets/QWidget>

class QMenu;

namespace pennrook::features::bills {

// One bill in a list: its icon, name, due text and recurrence, amount and status pill. A click
// opens the bill; the context menu marks it paid or unpaid, edits or deletes it.
class BillListRow : public QWidget {
    Q_OBJECT
public:
    BillListRow(const model::Bill& bill, const model::CreditLine* card, const model::calendar::Clock& clock,
                QWidget* parent = nullptr);
    const model::Bill& bill() const { return m_bill; }
    bool isPaid() const { return m_paid; }
    QMenu* makeContextMenu(QWidget* parent);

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

private:
    model::Bill m_bill;
    bool m_paid = false;
    bool m_hovered = false;
};

// The rounded card of bill rows with dividers between them.
class BillsRowsCard : public QWidget {
    Q_OBJECT
public:
    explicit BillsRowsCard(QWidget* parent = nullptr);
    void addRow(BillListRow* row);
    QList<BillListRow*> rows() const { return m_rows; }

private:
    QWidget* m_list;
    QList<BillListRow*> m_rows;
};

}  // namespace pennrook::features::bills
