#pragma once

#include "model/document/AppDataFwd.h"
#include "model/calendar/Clock.h"
#include "model/bills/BillsLoanPayment.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QMenu;
class QPainter;

namespace pennrook::model {
namespace bills { struct BillBrand; struct BillBrandLookup; }
}

namespace pennrook::ui {
class CardStackLayout;
class PNCapsuleButton;
}  // namespace pennrook::ui

namespace pennrook::features::bills {

class AncestorMoves;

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
                                    const model::calendar::Clock& clock, const model::bills::BillBrandLookup& brands);
};

// The status text of a card face: "Tomorrow" for an unpaid payment due in one day, else the
// bill status text.
QString billsCardStatusText(qint64 daysLeft, bool paid);

// How a card's status capsule is painted: `kept` copies the capsule from a picture kept per size,
// pixel ratio and colour wherever that gives the pixels a fill gives (a painter that adds only a
// move and a whole pixel ratio, onto whole device pixels of a raster target, at full opacity);
// `direct` fills it. The text goes over it, white and centred, either way.
enum class StatusDrawing { kept, direct };
// A card's design size at the user's text size.
double billsCardScaled(double points);
void paintBillsCardStatus(QPainter& painter, const QRect& rect, const QString& text, const QColor& fill,
                          StatusDrawing drawing = StatusDrawing::kept);

// One dark card of the stack: the strip (icon, name, category, amount, status) and, when shown in
// full, the due date, the payee line and the pay and edit buttons. The card paints its face from
// its entry alone; its widgets are made by `build`, which the stack calls once the card comes on
// screen (a stack of forty cards shows about fifteen).
class BillsPaymentCard : public QWidget {
    Q_OBJECT
public:
    BillsPaymentCard(const BillsPaymentCardEntry& entry, QWidget* parent = nullptr);
    const BillsPaymentCardEntry& entry() const { return m_entry; }
    // Makes the card's widgets, laid out at once at the card's size; nothing if they are made.
    void build();
    bool isBuilt() const { return m_strip != nullptr; }
    // Takes `entry` without being built again when it differs only in whether its payment is
    // being written; false (and unchanged) otherwise.
    bool setEntryInPlace(const BillsPaymentCardEntry& entry);
    void setShowsDetails(bool shows);
    // How much of the card shows from its top; the rest lies under the next card and is not painted.
    void setVisibleHeight(double height);
    double visibleHeight() const { return m_visibleHeight; }
    // The details' buttons, once the card has shown its details (none before).
    ui::PNCapsuleButton* payButton() const { return m_pay; }
    ui::PNCapsuleButton* editButton() const { return m_edit; }
    // The card's context menu, built when asked.
    QMenu* makeContextMenu(QWidget* parent);

    // How a face is painted: `kept` copies the gradient's wholly covered pixels from a picture kept
    // per card size, visible rows, pixel ratio and colours, and paints only the rest (the rounded
    // corners, and the shadow where it shows); `direct` fills the shadow and the gradient whole.
    // Both give the same pixels; anywhere the copy could not (a painter that is scaled otherwise,
    // faded, off the pixel grid, or a repaint that cuts across the card) the face is painted direct.
    enum class FaceDrawing { kept, direct };
    // The face of a card of `size` showing `entry`, cut `visibleHeight` from its top when that is
    // not negative, painted at the painter's origin.
    static void paintFace(QPainter& painter, const QSizeF& size, const BillsPaymentCardEntry& entry, double visibleHeight,
                          FaceDrawing drawing = FaceDrawing::kept);
    // The bytes of the kept pictures, which stay within a budget (the least recently used go).
    // The part of a card's face that shows: where the focus ring goes.
    static QRectF shownShape(const QSizeF& size, double visibleHeight);
    static qsizetype keptFacesBytes();
    static qsizetype keptFacesBudget();

Q_SIGNALS:
    void selectRequested();
    void openRequested();
    void togglePaidRequested();
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void makeStrip();
    void makeDetails();
    void placeContents();

    BillsPaymentCardEntry m_entry;
    double m_visibleHeight = -1;
    bool m_showsDetails = false;
    QWidget* m_strip = nullptr;
    QWidget* m_details = nullptr;
    ui::PNCapsuleButton* m_pay = nullptr;
    ui::PNCapsuleButton* m_edit = nullptr;
};

// The stack of due-payment cards: each covers all but the strip of the one before, and the last
// lies in front in full. Clicking a strip opens that card out of the stack. A card is built when
// the part of it the stack shows first lies inside the window's view (placed, scrolled or opened
// into it); a card shown whole is built at once, so its buttons keep their place in the tab order,
// and with an assistive client listening every card is built.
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
    // Builds the cards whose shown part lies in view of the window.
    void buildCardsInView();

Q_SIGNALS:
    void openRequested(const model::bills::BillsPayableRow& row);
    void togglePaidRequested(const model::bills::BillsPayableRow& row);
    void editRequested(const model::Bill& bill);
    void deleteRequested(const model::Bill& bill);

protected:
    bool event(QEvent* event) override;

private:
    class Layout;
    // Tells the layout which card lies open; its position, if any.
    std::optional<int> placeOpenCard();
    void place();
    BillsPaymentCard* makeCard(const BillsPaymentCardEntry& entry);

    QList<BillsPaymentCard*> m_cards;
    // The cards the layout has placed; one made since lies where it was made, not where it shows.
    QSet<const BillsPaymentCard*> m_placed;
    // The moves and resizes of the widgets around the stack: a scroll moves one of them.
    AncestorMoves* m_ancestors = nullptr;
    std::optional<QString> m_selection;
    ui::CardStackLayout* m_layout;
};

}  // namespace pennrook::features::bills
