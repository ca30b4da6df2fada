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

    // Linear in lines, groups, installments and transactions; reads one snapshot of the rates.
    static CreditLineFigures build(const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                                   const QList<Installment>& installments, QDate referenceDay);
    static CreditLineFigures build(const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                                   const QList<Installment>& installments, QDate referenceDay,
                                   const pennrook::currency::FxRates& rates);
};

// A debit line's balance when the month of `referenceDay` began, and its spending in that month
// (positive transactions dated in the month, valued at today's rate).
std::pair<double, double> debitMonthFigures(const CreditLine& line, QDate referenceDay, const pennrook::currency::FxRates& rates);
std::pair<double, double> debitMonthFigures(const CreditLine& line, QDate referenceDay);

}  // namespace pennrook::model
