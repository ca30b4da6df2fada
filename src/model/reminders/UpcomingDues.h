#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Bill.h"
#include "model/document/CreditLine.h"
#include "model/document/Installment.h"
#include "model/document/Mortgage.h"
#include "model/calendar/Clock.h"
#include "model/calendar/UpcomingItem.h"

#include <QtCore/QList>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::reminders {

// The list of upcoming dues, computed afresh from the document and today; nothing is kept. Every
// qualifying record gives an item, overdue ones and those far ahead included: each reader applies
// its own horizon. Records of a household partner count like the user's own.
//
// Statement balances revalue lines kept in another currency at `rates`.

// Every due of the document, fewest days left first. The sort is stable, so equal days keep the
// order: card payments and annual fees, statement closings, points expiry, bills, mortgages,
// installments, each in the order of its records.
QList<calendar::UpcomingItem> upcomingItems(const AppData& data, const pennrook::currency::FxRates& rates,
                                  const calendar::Clock& clock = calendar::Clock::system());
// The dues a payment settles: upcomingItems without the statement closings and points expiry, in
// the same order.
QList<calendar::UpcomingItem> upcomingPayments(const AppData& data, const pennrook::currency::FxRates& rates,
                                     const calendar::Clock& clock = calendar::Clock::system());

// Card payments and annual fees in line order: a card's annual fee comes before its payment, and a
// shared-limit group gives one payment, at the place of its first line that is not a debit card,
// due on the member whose due day comes soonest. A card (or group, by that member) whose current
// statement is marked paid (`isStatementPaid`: the statement due next) gives no payment until the
// next statement comes due.
QList<calendar::UpcomingItem> cardDueItems(const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                                 const pennrook::currency::FxRates& rates, const calendar::Clock& clock = calendar::Clock::system());

// The closing of the statement that the card's next payment settles; none once that day has
// passed, and none for anything but a credit card with a statement day.
std::optional<calendar::UpcomingItem> statementClosingItem(const CreditLine& line, const QList<CreditLine>& lines,
                                                 const pennrook::currency::FxRates& rates, const calendar::Clock& clock = calendar::Clock::system());
QList<calendar::UpcomingItem> statementClosingItems(const QList<CreditLine>& lines, const pennrook::currency::FxRates& rates,
                                          const calendar::Clock& clock = calendar::Clock::system());

// Points that expire on the programme's expiry day, whatever the line's type; none once that day
// has passed.
std::optional<calendar::UpcomingItem> pointsExpiryItem(const CreditLine& line, const calendar::Clock& clock = calendar::Clock::system());
QList<calendar::UpcomingItem> pointsExpiryItems(const QList<CreditLine>& lines, const calendar::Clock& clock = calendar::Clock::system());

// The bills not paid for their current period, in stored order, each counting to its current due
// day (`billPeriod`): negative days once that day has passed, as the bills page reads it overdue.
QList<calendar::UpcomingItem> billDueItems(const QList<Bill>& bills, const calendar::Clock& clock = calendar::Clock::system());

// A loan's next due (`mortgageNextDue`, `installmentNextDue`): negative days once its date has
// passed. None once nothing remains owed.
std::optional<calendar::UpcomingItem> mortgageDueItem(const Mortgage& mortgage, const calendar::Clock& clock = calendar::Clock::system());
std::optional<calendar::UpcomingItem> installmentDueItem(const Installment& plan, const calendar::Clock& clock = calendar::Clock::system());

}  // namespace pennrook::model::reminders
