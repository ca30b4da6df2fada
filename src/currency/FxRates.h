#pragma once

#include "locale/BaseCurrency.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <limits>
#include <optional>

namespace pennrook::currency {

// One day of a currency's rate history.
struct FxDay {
    QString date;  // "yyyy-MM-dd"
    double rate = 0;
    // `date` as the number yyyymmdd when it is a plain day key, else 0. Always derived from `date`:
    // a lookup finds its place by number first and confirms it by text (see `FxRates::rate`).
    qint32 number = dayNumber(date);

    bool operator==(const FxDay& other) const { return date == other.date && rate == other.rate; }

    // yyyymmdd of a text of exactly the form "dddd-dd-dd" (digits and hyphens), else 0. Ordered as
    // such texts are.
    static qint32 dayNumber(QStringView day);
};

// The exchange rates everybody reads: every rate is IDR per one unit of the other currency.
//
// A value type over implicitly shared containers, so a copy costs a few reference counts however
// long the history is. All lookups are pure and take codes in any letter case; "day" arguments
// count by their first 10 characters, so a date-time text counts as its day.
struct FxRates {
    // The main (display) currency when a rate for it is known, else "IDR".
    QString main = locale::baseCurrencyCode();
    // Rates fetched for `todayDate`.
    QHash<QString, double> today;
    // The user's own rates; an own rate wins over every fetched rate, on every day.
    QHash<QString, double> own;
    QString todayDate;
    // History per currency: ascending dates, finite rates above zero, one per date.
    QHash<QString, QList<FxDay>> days;

    bool operator==(const FxRates&) const = default;

    // The current rate: 1 for IDR, else own, today's, or the latest history day.
    std::optional<double> currentRate(const QString& code) const;
    // The rate on a day: own, today's (for days from `todayDate` on), else the history's last day on
    // or before it, else the current rate.
    std::optional<double> rate(const QString& code, QStringView day) const;

    // `rate` of one currency for many days (a card's transactions): what does not depend on the
    // day is looked up once. Valid while the rates it was made from are.
    class DayRates {
    public:
        std::optional<double> at(QStringView day) const;

    private:
        friend struct FxRates;
        bool m_isIdr = false;
        std::optional<double> m_own;
        std::optional<double> m_today;
        QStringView m_todayDate;
        const QList<FxDay>* m_days = nullptr;
    };
    DayRates dayRates(const QString& code) const;
    // Whether stored data (not just today's fetch) knows the rate on a day.
    bool hasRate(const QString& code, QStringView day) const;
    // How much holdings in other currencies than `main` (amounts in their own currency) changed in
    // value between a day and now, in units of `main`; nothing when a needed rate is missing.
    std::optional<double> rateChangeGain(const QHash<QString, double>& holdings, QStringView day) const;
    // Replaces the history from code → (date → rate), keeping finite rates above zero, sorted.
    void makeDays(const QHash<QString, QHash<QString, double>>& history);

    // "yyyy-MM-dd" of a moment in the Gregorian calendar and the device's time zone.
    static QString dayKey(const QDateTime& moment);
};

// A usable own or today rate: finite and above zero.
inline bool isUsableRate(double rate) { return rate > 0 && rate < std::numeric_limits<double>::infinity(); }

}  // namespace pennrook::currency
