#pragma once

#include "model/document/AppData.h"
#include "model/calendar/Clock.h"
#include "model/bills/BillsLoanPayment.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QMenu;
class QVBoxLayout;

namespace pennrook::model {
namespace bills { struct BillBrand; }
}

namespace pennrook::ui {
class CardStackLayout;
class PNCapsuleButton;
}  // namespace pennrook::ui

namespace pennrook::features::bills {

// What one due-payment card shows, made from a payable row and the document.
struct BillsPaymentCardEntry {
    model::bills::BillsPayableRow row;
    QString name;
    QString category;
    QString icon;
    QString amount;
    QString due;
    QString status;
    bool paid = false;
    bool overdue = false;
    bool autoDebit = false;
    QString provider;
    std::optional<QString> paymentCard;
    const model::bills::BillBrand* brand = nullptr;
    bool working = false;
    bool canToggle = true;

    QString id() const { return row.id(); }
    bool operator==(const BillsPaymentCardEntry&) const = default;

    static BillsPaymentCardEntry of(const model::bills::BillsPayableRow& row, const model::AppData* data, bool working,
                                    const model::calendar::Clock& clock);
};

// The status text of a card face: "Tomorrow" for an unpaid payment due in one day, else the
// bill status text.
QString billsCardStatusText(qint64 daysLeft, bool paid);

// One dark card of the stack: the strip (icon, name, category, amount, status) and, when shown in
// full, the due date, the payee line and the pay and edit buttons.
class BillsPaymentCard : public QWidget {
    Q_OBJECT
public:
    BillsPaymentCard(const BillsPaymentCardEntry& entry, QWidget* parent = nullptr);
    const BillsPaymentCardEntry& entry() const { return m_entry; }
    // Takes `entry` without being built again when it differs only in whether its payment is
    // being written; false (and unchanged) otherwise.
    bool setEntryInPlace(const BillsPaymentCardEntry& entry);
    void setShowsDetails(bool shows);
    // How much of the card shows from its top; the rest lies under the next card and is not painted.
    void setVisibleHeight(double height);
    // The details' buttons, once the card has shown its details (none before).
    ui::PNCapsuleButton* payButton() const { return m_pay; }
    ui::PNCapsuleButton* editButton() const { return m_edit; }
    // The card's context menu, built when asked.
    QMenu* makeContextMenu(QWidget* parent);

Q_SIGNALS:
    void selectRequested();
    void openRequested();
    void togglePaidRequested();
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void makeDetails();

    BillsPaymentCardEntry m_entry;
    double m_visibleHeight = -1;
    QVBoxLayout* m_column;
    QWidget* m_details = nullptr;
    ui::PNCapsuleButton* m_pay = nullptr;
    ui::PNCapsuleButton* m_edit = nullptr;
};

// The stack of due-payment cards: each covers all but the strip of the one before, and the last
// lies in front in full. Clicking a strip opens that card out of the stack.
class BillsPaymentCardStack : public QWidget {
    Q_OBJECT
public:
    explicit BillsPaymentCardStack(const QList<BillsPaymentCardEntry>& cards, QWidget* parent = nullptr);
    // Shows these cards in this order. A card whose entry is unchanged is kept as it is, so a
    // redraw after one payment builds only the card that changed.
    void setCards(const QList<BillsPaymentCardEntry>& cards);
    // Closes the open card.
    void clearSelection();
    QList<BillsPaymentCard*> cards() const { return m_cards; }
    BillsPaymentCard* card(const QString& rowId) const;
    std::optional<QString> selection() const { return m_selection; }
    void select(const QString& rowId);

Q_SIGNALS:
    void openRequested(const model::bills::BillsPayableRow& row);
    void togglePaidRequested(const model::bills::BillsPayableRow& row);
    void editRequested(const model::Bill& bill);
    void deleteRequested(const model::Bill& bill);

private:
    // Tells the layout which card lies open; its position, if any.
    std::optional<int> placeOpenCard();
    void place();
    BillsPaymentCard* makeCard(const BillsPaymentCardEntry& entry);

    QList<BillsPaymentCard*> m_cards;
    std::optional<QString> m_selection;
    ui::CardStackLayout* m_layout;
};

}  // namespace pennrook::features::bills
