#pragma once

#include "model/admin/AdminRevenue.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::admin {

// The money of the selected period as the revenue pages show it: the total of the report in scope,
// and what each app in scope earned with its share of all the apps earned.
struct RevenueFigures {
    struct App {
        double amount = 0;  // the app's best total for the period; 0 when its report offers none
        double share = 0;   // its part of `appsTotal`, from 0 to 1; 0 when the apps earned nothing
        QString shareText;  // the share as a whole percent; the missing figure when the apps earned nothing
        bool operator==(const App&) const = default;
    };
    // The best total of the report in scope (several apps' merged into one); none when it offers none.
    std::optional<double> total;
    QList<App> apps;  // in the order of the apps' reports
    double appsTotal = 0;
    bool operator==(const RevenueFigures&) const = default;
};

// The figures of the report in scope (none when nothing is loaded) and of each app's report.
RevenueFigures revenueFigures(const std::optional<AdminRevenue>& inScope, const QList<AdminRevenue>& appReports,
                              bool allTime);
// The same from a total and the apps' amounts already worked out.
RevenueFigures revenueFigures(std::optional<double> total, const QList<double>& appAmounts);

}  // namespace pennrook::model::admin
