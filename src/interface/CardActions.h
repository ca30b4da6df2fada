#pragma once

#include "interface/RecordSave.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace pennrook::model {
struct CreditLine;
namespace wallet {
struct StatementRow;
}
namespace cards {
struct WalletPreferences;
}
}  // namespace pennrook::model

namespace pennrook::app {

// What the card pages and sheets do to the wallet's lines. Like every area's operations, each
// prepares its ids, day keys, creation stamps and rates before it first waits, then hands one
// change to the commit (or applies it in demonstration mode). False when editing is not allowed,
// no store is bound, the commit refused, or the change refused on the document it ran on.
class CardActions {
public:
    virtual ~CardActions() = default;

    // The line of the current document (nothing without a store or a document).
    virtual std::optional<model::CreditLine> creditLine(const QString& id) const = 0;

    // The card sheets' totals: refused with the reason when the card (or, for a rewards total, its
    // programme) has gone from the document by the time the change runs.
    virtual QCoro::Task<RecordSaveResult> adjustPoints(QString lineId, double total) = 0;
    virtual QCoro::Task<RecordSaveResult> adjustCashback(QString lineId, double total) = 0;
    virtual QCoro::Task<RecordSaveResult> adjustBalance(QString lineId, double total, double remaining) = 0;
    virtual QCoro::Task<RecordSaveResult> setCardBalance(QString lineId, double balance) = 0;
    // `amount` and `fee` in the source line's currency, `received` in the destination's (a line
    // without a currency of its own counts in the display currency).
    virtual QCoro::Task<bool> transferBetweenCards(QString fromId, QString toId, QDate date, double amount, double fee,
                                                   double received) = 0;
    using StatementImportRow = model::wallet::StatementRow;
    virtual QCoro::Task<bool> importStatementRows(QList<StatementImportRow> rows, QString lineId) = 0;
    virtual QCoro::Task<bool> deleteCard(model::CreditLine card) = 0;
    // Statement `statementKey` of the line (the one the inspector shows; empty: the one due next)
    // marked paid or not, with the statements of its shared limit group due by then.
    virtual QCoro::Task<bool> setStatementPaid(model::CreditLine line, bool paid, QString statementKey) = 0;
    // A statement payment from `payingLineId` (none: from elsewhere) of statement `statementKey` (as
    // setStatementPaid names it); the line is remembered as the card's pay-from choice.
    virtual QCoro::Task<bool> payCardBill(model::CreditLine card, std::optional<QString> payingLineId, double amount,
                                          QString statementKey) = 0;

    // The server that card pictures are uploaded to (its address completes their links).
    virtual QUrl cardArtServer() const = 0;
    // What became of a card picture upload: the address the server gave it, or why there is none.
    struct CardArtUpload {
        std::optional<QString> url;
        // The server's own words when it answered and would not keep the picture (the account's
        // allowance of pictures is used up, the picture cannot be read); none when the server could
        // not be reached or its answer carried no address.
        std::optional<QString> refusal;
    };
    // Uploads a card picture (JPEG).
    virtual QCoro::Task<CardArtUpload> uploadCardArt(QByteArray jpeg) = 0;

    // How the card pages were last left (order, layout, stack style, stats hidden), read from the
    // preferences; `setWalletPreferences` keeps the choices that `after` changed from `before`.
    virtual model::cards::WalletPreferences walletPreferences() const = 0;
    virtual void setWalletPreferences(const model::cards::WalletPreferences& before, const model::cards::WalletPreferences& after) = 0;

    // The preference that remembers which line last paid a card's statement ("other": elsewhere).
    static QString payEarlySourceKey(const QString& cardId);
};

}  // namespace pennrook::app
