#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "model/document/CreditLine.h"
#include "ui/RowContent.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

namespace pennrook::ui {
class KitLabel;
class EntryMenuToken;
class EntryHint;
}  // namespace pennrook::ui

namespace pennrook::features {

class CardFacePictures;

// Pays a card's statement in full before it is due, from one of the user's debit cards or from an
// account the app does not track. The source is remembered per card the moment it is picked.
class PayEarlySheet : public ui::EntrySheet {
    Q_OBJECT
public:
    PayEarlySheet(CurrencyViewContext context, model::CreditLine line, double amount, double unbilled, double remaining,
                  QList<model::CreditLine> debitCards, QWidget* parent = nullptr);

    // The statement the payment settles: the one the inspector showed (empty: the one due next).
    void setStatementKey(QString key) { m_statementKey = std::move(key); }

    static QString sourceKey(const QString& cardId);
    QString source() const;
    // Stores the source ("other" or a debit card's id) as the card's remembered choice.
    void setSource(const QString& source);
    std::optional<model::CreditLine> selectedDebitCard() const;
    // A debit card's balance in the base currency at today's rates.
    double balanceOf(const model::CreditLine& card) const;

    QString sourceTitle() const;
    QString balanceText() const;
    bool balanceIsShort() const;
    QString remainingText() const;
    bool showsUnbilled() const { return m_unbilled > 0; }
    ui::EntryMenuToken* sourceToken() const { return m_token; }
    // Whether the token draws the chosen card's own picture (not its gradient) beside "Pay from".
    bool showsSourceFace() const;
    CardFacePictures* facePictures() const { return m_faces; }

    QCoro::Task<bool> save();

private:
    QList<ui::RowPiece> sourceLeading(const ui::PaintContext& ctx);
    void refresh();
    void rebuildMenu();

    CurrencyViewContext m_context;
    model::CreditLine m_line;
    QString m_statementKey;
    double m_amount;
    double m_unbilled;
    double m_remaining;
    QList<model::CreditLine> m_debitCards;
    ui::EntryMenuToken* m_token = nullptr;
    ui::KitLabel* m_balance = nullptr;
    CardFacePictures* m_faces = nullptr;
};

}  // namespace pennrook::features
