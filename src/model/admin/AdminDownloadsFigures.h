#pragma once

#include "model/admin/AdminDownloadsScope.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

// The figures card beside the downloads chart. With all apps shown it splits the downloads by app;
// for the product's own app it is the way from download to sign-up; for another admin app its
// figures since launch, or a note that the App Store reports do not know it yet.
namespace pennrook::model::admin {

enum class AdminFiguresVariant { byApp, funnel, notInReports, sinceLaunch };

struct AdminFiguresAppRow {
    AdminDownloads::App app;
    QString name;
    int paletteIndex = 0;          // adminDownloadsAppPaletteIndex
    std::optional<QString> share;  // "62.5%", "—"; none since launch
    double fraction = 0;           // of the bar
    bool operator==(const AdminFiguresAppRow&) const = default;
};

struct AdminFunnelStepFigure {
    QString label;
    QString value;
    double fraction = 0;  // unclamped: the bar holds it between 0 and 1
    bool accent = false;  // the accent colour, else the palette's first colour
    bool operator==(const AdminFunnelStepFigure&) const = default;
};

struct AdminDownloadsFigures {
    AdminFiguresVariant variant = AdminFiguresVariant::byApp;
    QString title;
    std::optional<QString> caption;
    QList<AdminFiguresAppRow> rows;
    bool noDownloadsNote = false;  // "No downloads in this range."
    QList<AdminFunnelStepFigure> funnel;
    std::optional<QString> remainder;  // "330 did not sign up. …"
    QList<std::pair<QString, QString>> cells;
    bool cellsFill = false;
    bool operator==(const AdminDownloadsFigures&) const = default;
};

// `appName`: "All Apps" or the admin app shown alone. `signups`: the sign-ups of the report's
// range (adminDownloadsRangeSignups), none when they cannot be known.
AdminDownloadsFigures adminDownloadsFigures(const AdminDownloadsScope& scope, AdminDownloadsRange range, const QString& appName,
                                            std::optional<qint64> signups, const AdminStoreIdentity& identity = {});

// The best day (the first of equal ones) and the daily average of the scope's days; none when no
// day has a download.
QList<std::pair<QString, QString>> adminDownloadsDayCells(const AdminDownloadsScope& scope);

// A downloads device split, "iPhone 67% · iPad 33%": the first three devices with their shares of
// every device's downloads, whole percents rounded half away from zero; empty without downloads.
QString adminDeviceSplitText(const QList<std::pair<QString, qint64>>& devices);

}  // namespace pennrook::model::admin
