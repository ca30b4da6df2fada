#pragma once

#include "model/rewards/LoyaltyFigures.h"

#include "locale/NumberText.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <optional>
#include <utility>

namespace pennrook::model::rewards {

// The balance fields of the loyalty balances sheet: what each row shows, what the user typed over
// it, and which typed balances a save writes.
struct LoyaltyBalanceEdits {
    QMap<QString, QString> texts;    // programme id -> the text in its field
    QMap<QString, QString> initial;  // programme id -> the text its stored amount gave when seeded

    // Fills the rows' fields from their amounts. With `keepEdits`, a field the user typed into keeps
    // its text and only learns the new stored text; rows no longer listed keep their entries.
    void seed(const QList<LoyaltyRow>& rows, bool keepEdits);
    // The rows whose text differs from what their amount gave, as (programme id, balance), by id.
    QList<std::pair<QString, double>> changes() const;

    // The field text of an amount: empty for 0, else the amount with up to two decimals.
    static QString amountText(double amount);
    // A total: "-" beyond 1e18, one decimal when not whole.
    static QString figureText(double total);
    // How a balance reads: by the one reading of typed amounts, a number of points or miles never
    // below zero with at most two decimals; an empty field is no balance (0).
    static locale::AmountRule balanceRule();
    static std::expected<double, locale::AmountIssue> reading(const QString& text);
    // A typed balance; 0 for text that does not read (which `issueOf` says and a save refuses).
    static double readBalance(const QString& text);
    // Why a field's text cannot be saved; none while it reads or is empty.
    static std::optional<QString> issueOf(const QString& text);
    // Whether a field shows no balance (empty, unreadable or 0): drawn muted.
    static bool isMuted(const QString& text);

    // The first field, in the order of `rows`, whose text cannot be saved, named by its programme.
    std::optional<QString> firstIssue(const QList<LoyaltyRow>& rows) const;
    // Every field's text reads.
    bool canSave() const;
};

}  // namespace pennrook::model::rewards
