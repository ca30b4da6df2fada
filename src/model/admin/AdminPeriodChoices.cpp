/*
 * Builds the entries of the period menu and their labels, with month names in English whatever the
 * user's locale.
 */
#include "model/admin/AdminPeriodChoices.h"

#include <QtCore/QLocale>

namespace pennrook::model::admin {

QString adminPeriodLabel(const AdminPeriod& period)
{
    if (period.isAllTime()) return QStringLiteral("All time");
    // The console's texts are English.
    return QLocale(QLocale::English).standaloneMonthName(*period.month, QLocale::LongFormat) + u' ' +
           QString::number(*period.year);
}

QList<AdminPeriod> adminRecentPeriods(const QDate& today)
{
    QList<AdminPeriod> periods{AdminPeriod::allTime()};
    int year = today.year();
    int month = today.month();
    for (int i = 0; i < 12; ++i) {
        periods.append(AdminPeriod::monthOf(year, month));
        // Stepping back from January wraps to December of the year before: from March 2025 the
        // twelfth month added is April 2024.
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return periods;
}

}  // namespace pennrook::model::admin
