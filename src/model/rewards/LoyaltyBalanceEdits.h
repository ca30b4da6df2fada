#pragma once

#include "model/rewards/LoyaltyFigures.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <utility>

namespace pennrook::model {

// The balance fields of the loyalty balances sheet: what each row shows, what the user typed over
// it, and which typed balances a save writes.
struct LoyaltyBalanceEdits {
    QMap<QString, QString> texts;    // programme id -> the text in its field
    QMap<QString, QString> initial;  // programme id -> the text its stored amount gave when seeded

    // Fills the rows' fields from their amounts. With `keepEdits`, a field the user typed into keeps
    // its text and only learns the new stored text; rows no longer listed keep their entries.
    void seed(const QList<LoyaltyFigures::Row>& rows, bool keepEdits);
    // The rows whose text differs from what their amount gave, as (programme id, balance), by id.
    QList<std::pair<QString, double>> changes() const;

    // The field text of an amount: empty for 0, else the amount with up to two decimals.
    static QString amountText(double amount);
    // A total: "-" beyond 1e18, one decimal when not whole.
    static QString figureText(double total);
    // A typed balance: "," ignored; empty, unreadable, negative or infinite text reads as 0.
    static double readBalance(const QString& text);
    // Whether a field shows no balance (empty, unreadable, 0 or not finite): drawn muted.
    static bool isMuted(const QString& text);
};

}  // namespace pennrook::model
