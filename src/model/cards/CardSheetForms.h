#pragma once

#include "model/document/CreditLine.h"
#include "locale/NumberText.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::cards {

// What the card sheets read from their fields and what they record, kept apart from the widgets so
// a test can type into them. Amounts are base amounts unless a name says otherwise; a `rate` turns a
// base amount into the amount the field shows.

// Typed money by the one reading of typed amounts (locale::readTypedAmount) and `rule` (the decimals
// of its currency, whether it may be below zero), divided by `rate`; nothing beyond 1e15 in
// magnitude.
std::optional<double> readAmount(const QString& text, double rate, const locale::AmountRule& rule);
// A typed number read the same way, "1.5" being one and a half, "1.250.000" a million and a quarter.
std::optional<double> readPlainNumber(const QString& text, const locale::AmountRule& rule);
// The rule of point counts: never below zero, with a plain number's decimals.
locale::AmountRule pointsRule();
// A field's grouped text for a base amount at `rate`, rounded to cents, with a leading "-" for a
// negative one.
QString signedAmountFieldText(double base, double rate);
// A plain number's field text, unrounded and grouped.
QString numberFieldText(double value);

// The one-total sheet: a balance (signed money), points or cashback (money). The text it opens
// with stands for the stored total exactly; only typed text is read.
enum class TotalKind { points, money, signedMoney };
struct TotalForm {
    TotalKind kind = TotalKind::money;
    double initialTotal = 0;
    double rate = 1;   // money kinds: field units per base unit
    int decimals = 2;  // money kinds: the decimals of the field's currency
    QString initialText;
    QString text;

    static TotalForm open(TotalKind kind, double initialTotal, double rate, int decimals = 2);
    locale::AmountRule rule() const;
    // The typed value (points, or a base amount), the opening total while untouched; why not.
    std::expected<double, locale::AmountIssue> reading() const;
    // The typed value; none when the text does not read.
    std::optional<double> value() const;
    // What a save records: the opening total itself while the text is untouched.
    std::optional<double> valueToSave() const;
    // Why the typed text does not read, for the sheet to say.
    std::optional<QString> issue() const;
};

// The limit sheet: total and remaining limit, and on request the points and cashback totals. A
// limit is never below zero; the remaining limit is (when more is used than the limit allows).
struct LimitForm {
    double used = 0;
    double initialTotal = 0;
    double rate = 1;
    double displayRate = 1;  // for the cashback field, which is always in the display currency
    int decimals = 2;         // of the limit's currency
    int displayDecimals = 2;  // of the display currency
    QString initialTotalText;
    QString initialPointsText;
    QString initialCashbackText;
    QString totalText;
    QString remainingText;
    bool remainingEdited = false;
    bool showsPoints = false;
    bool showsCashback = false;
    QString pointsText;
    QString cashbackText;

    static LimitForm open(double used, double initialTotal, double rate, std::optional<double> pointsTotal,
                          std::optional<double> cashbackTotal, double displayRate, int decimals = 2,
                          int displayDecimals = 2);
    // A typed total moves the remaining limit to total less used, whatever was typed there.
    void setTotalText(const QString& text);
    void setRemainingText(const QString& text);
    void removePoints();
    void removeCashback();

    double total() const;      // typed, else the opening total
    double remaining() const;  // typed, else the opening total less used
    double fraction() const;   // used share of the typed total
    bool canSave() const;
    // Why a typed field does not read, the first in the order they are shown.
    std::optional<QString> issue() const;

    struct Save {
        double total = 0;
        double remaining = 0;
        std::optional<double> points;
        std::optional<double> cashback;
    };
    std::optional<Save> toSave() const;
};

// The pay-early sheet's source: the debit card whose id the preference holds, none (elsewhere)
// for "other" or a card that is gone.
std::optional<CreditLine> payingCard(const QString& source, const QList<CreditLine>& debitCards);

}  // namespace pennrook::model::cards
