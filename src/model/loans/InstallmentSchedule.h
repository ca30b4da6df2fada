#pragma once

#include "model/document/Installment.h"
#include "model/calendar/Clock.h"

#include "currency/FxRates.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
struct AppData;
}

namespace pennrook::model::loans {

// One weekly payment of an installment plan. Its id names the calendar week: the year and month of
// the month's payment date and the week, "2025-03-w2".
struct InstallmentScheduleRow {
    QString id;
    qint64 month = 0;  // position in the schedule, from 1
    int week = 0;      // 1 to 4
    QString date;      // "yyyy-MM-dd"
    double amount = 0;
    bool paid = false;         // listed in `schedulePaidIds`, or implied
    bool impliedPaid = false;  // paid only because that part of the plan was paid before it began
    bool operator==(const InstallmentScheduleRow&) const = default;
};

// One month of an installment plan: "m" and its position.
struct InstallmentMonthlyRow {
    QString id;
    qint64 month = 0;
    QString date;  // the payment date of the month (its first week)
    double amount = 0;
    bool paid = false;
    QList<QString> weekRowIds;
    bool impliedPaid = false;
    bool operator==(const InstallmentMonthlyRow&) const = default;
};

// The payment schedule of an installment plan, derived from the stored record whenever it is needed:
// nothing of it is stored but the paid weeks. Every month is split into four weekly payments, the
// fourth carrying the fractions. Bounded at 1200 months whatever a synced record claims. Today and
// the time zone come from the caller's clock, so a screen and the change it starts agree on them.
inline constexpr qint64 kMaxInstallmentMonths = 1200;

// The payment date in the month a "yyyy-MM" text (or a full day key) names, on `dueDay` capped at
// the month's length; nothing for any other text.
std::optional<QDate> installmentFirstPaymentDate(const QString& text, qint64 dueDay);
// The next payment date on or after `reference`.
QDate installmentUpcomingDueDate(qint64 dueDay, QDate reference);

QList<InstallmentScheduleRow> installmentWeeklyRows(const Installment& installment, const calendar::Clock& clock);
QList<InstallmentMonthlyRow> installmentMonthlyRows(const Installment& installment, const calendar::Clock& clock);

// What was paid of a plan before its months were ticked: the total less the remaining balance and
// the ticked weeks of its schedule. The schedule reads the months paid before tracking began from
// it (as many whole months as it covers, the earliest no tick paid), and no tick or untick moves it.
double installmentPaidBeforeTracking(const Installment& installment, const calendar::Clock& clock);
// The plan with the figures its ticks move, the remaining balance and months, worked out from its
// ticked weeks and what was paid before tracking began (within 0 and the total). The one rule for
// every tick and untick, and for a plan whose ticks came together from two devices: its figures
// are made from the ticks, never merged as values.
Installment installmentWithTickedFigures(Installment installment, double paidBeforeTracking, const calendar::Clock& clock);

// "installment-" + installment id + "-" + the month ticked, "yyyy-MM" of its payment date: the month's
// payment record and its entry in `schedulePaymentWeeks`. The key names the calendar month, so it
// stays the month's when the schedule's positions move (a first payment month given later). Ticks
// of older versions named the month's position ("m3"); those keys are still read.
QString installmentPaymentKey(const QString& installmentId, const QString& month);

inline const QString kInstallmentPaymentCategory = QStringLiteral("installment_payment");

// Whether `recordId` is the payment record of a month of plan `installmentId`: exactly
// "installment-<id>-yyyy-MM" or, as older ticks wrote it, "installment-<id>-m<n>" with n a plain
// decimal number. A prefix test would not do: plan ids are
// free text, so the records of plan "a-b" ("installment-a-b-m1") begin with the prefix of plan "a".
bool isInstallmentPaymentRecordId(QStringView recordId, const QString& installmentId);

// Ticks the month that `shown` shows unpaid, or unticks the month it shows paid: the paid weeks, the
// note of which weeks the tick added, the remaining balance and months, and the month's payment
// record (a charge on the plan's card, else a manual expense); an untick removes exactly the record
// its tick wrote. A plan without a first payment month gets the start it was shown with as one, so
// that no tick moves another month. Nothing (so the caller can tell the
// user nothing happened) when the plan or the month is missing, the month's paid state is no longer
// the one shown (so a repeated click does nothing), the month is paid by implication, or the weeks
// to change add up to nothing.
std::optional<AppData> setInstallmentRowsPaid(const InstallmentMonthlyRow& shown, const QString& installmentId, const AppData& data,
                    const QString& createdAt, const pennrook::currency::FxRates& rates, const calendar::Clock& clock);

// The document without every plan `installmentId` and without the payment records its months
// wrote, on any card line and among the manual entries; the plan's schedule and payment history go
// together. Nothing when the document holds neither.
std::optional<AppData> removingInstallmentPlan(const AppData& data, const QString& installmentId);

}  // namespace pennrook::model::loans
