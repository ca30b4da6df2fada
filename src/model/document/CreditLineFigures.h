#pragma once

#include "model/document/CreditLine.h"
#include "model/document/Installment.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {

// What the figures read from each line's transactions, kept between builds by one who builds them
// again after every change of the document: a change touches a card or two, and the other cards'
// transactions are the very same lists as before (shared, not copies), which need no second walk.
// A line is walked again when its list is another one, or its currency, the rates or the month
// differ. It holds the lists it describes, so none of them can be reused for other transactions
// while it is kept.
class CreditLineWalks {
public:
    struct Walk {
        TransactionList transactions;  // the list walked, held
        std::optional<QString> currency;
        const pennrook::currency::FxRates* rates = nullptr;
        QDate monthOf;  // the first day of the month the month figures are of
        double balance = 0;  // the line's balance as the figures take it
        QString mostRecent;
        bool hasMonthUsed = false;
        double monthUsed = 0;
    };
    // The walk of `line`, made now unless a kept one still holds.
    const Walk& walk(const CreditLine& line, QDate referenceDay, const pennrook::currency::FxRates& rates, bool monthUsed);
    // Lets go of the lines that are not in `lines`.
    void keepOnly(const QList<CreditLine>& lines);
    void clear() { m_byLine.clear(); }

private:
    QHash<QString, Walk> m_byLine;
};

// The figures that the wallet shows for every line at once, built in one pass so that lines
// sharing a limit show one common balance. Amounts are in the base currency.
struct CreditLineFigures {
    struct Figure {
        double limit = 0;        // a debit line: its current balance
        double blocked = 0;      // balance plus the installment plans charged to the line or group
        double remaining = 0;    // limit - blocked; a debit line: its balance
        double utilization = 0;  // blocked / limit (not capped); 0 for debit lines and a zero limit
        double debitMonthStart = 0;  // a debit line: its balance when the month began
        double debitMonthUsed = 0;   // a debit line: its spending this month
        QString mostRecentTransaction;  // greatest `createdAt` (else `date`); empty without any
        bool operator==(const Figure&) const = default;
    };

    QHash<QString, Figure> byID;

    bool operator==(const CreditLineFigures&) const = default;

    // Linear in lines, groups, installments and transactions.
    static CreditLineFigures build(const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                                   const QList<Installment>& installments, QDate referenceDay,
                                   const pennrook::currency::FxRates& rates);
    // The same, with the transactions of the lines that `walks` has seen unchanged not walked again.
    static CreditLineFigures build(const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                                   const QList<Installment>& installments, QDate referenceDay,
                                   const pennrook::currency::FxRates& rates, CreditLineWalks& walks);
    // The figure of one line, the same as `build` makes of the whole list (its limit, what is in
    // use and the room left), worked out from the line's group alone. Every text that speaks of one
    // card's room left (its page, the pickers, the widget, the limit notice) reads it from here.
    static Figure of(const CreditLine& line, const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                     const QList<Installment>& installments, QDate referenceDay, const pennrook::currency::FxRates& rates);

    // Whether figures built of the lines `before` hold for `now`: the same lines in the same order,
    // each equal but for its transactions, and those equal place by place in all the figures read
    // of them (an edit of a description, a category or a note leaves the figures as they were).
    // Costs the comparison of the lines' own fields and of the records the two lists do not share.
    static bool holdThrough(const QList<CreditLine>& before, const QList<CreditLine>& now);
};

// A debit line's balance when the month of `referenceDay` began, and its spending in that month
// (positive transactions dated in the month, valued at today's rate).
std::pair<double, double> debitMonthFigures(const CreditLine& line, QDate referenceDay, const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model
