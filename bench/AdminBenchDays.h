#pragma once

// The daily statistics the console's benchmarks run over, for the reply records and the figures'
// own day records alike (they share these fields).

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace adminbench {

// `count` days of one app ending on `last`, oldest first, every figure filled; `app` varies the
// sign-ups from one app to the next.
template <class Day>
QList<Day> adminBenchDays(const QDate& last, int count, int app)
{
    QList<Day> days;
    days.reserve(count);
    for (int i = count - 1; i >= 0; --i) {
        Day d;
        d.date = last.addDays(-i).toString(Qt::ISODate);
        d.newSignups = (i * 13 + app) % 40;
        d.totalUsers = 10000 - i;
        d.free = 8000 - i;
        d.trial = 40 + i % 7;
        d.lifetime = 300;
        d.activeSubscribers = 900 + i % 11;
        d.mrrEstimate = 4.5e7;
        d.revenue = 1.5e6 + i;
        d.refundsEstimate = 1e4;
        days.append(d);
    }
    return days;
}

}  // namespace adminbench
