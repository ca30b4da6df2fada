#pragma once

#include "features/admin/AdminPurchaseViews.h"
#include "features/admin/AdminScaffold.h"
#include "model/admin/AdminRevenue.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QTimeZone>

#include <functional>

class QVBoxLayout;

namespace pennrook::app {
class WindowNavigation;
}

namespace pennrook::features::admin {

class AdminChipMenu;

// The transactions page: the purchases of the period for every app in scope, filtered by payment
// source and plan, grouped by local day, newest first, with the web payments waiting for an
// account, the plan tiles, the paging of further purchases and the sheet of one purchase.
class AdminTransactionsPage : public AdminScaffold {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    AdminTransactionsPage(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent = nullptr,
                          Clock now = {}, QTimeZone zone = QTimeZone::systemTimeZone());

    QString sourceFilter() const { return m_source; }
    QString planFilter() const { return m_plan; }
    void setSourceFilter(const QString& source);
    void setPlanFilter(const QString& plan);
    // "loading", "failed" or "shown".
    QString state() const { return m_state; }
    // The day keys shown, newest first.
    QStringList dayKeys() const { return m_dayKeys; }
    QString captionText() const { return m_caption; }
    // Opens the sheet of a purchase (a row's buttons do the same).
    void select(const model::admin::AdminActivityEvent& event);
    AdminTransactionSheet* sheet() const { return m_sheet; }
    // "View Account": the buyer, selected on the users page.
    void openUser(const model::admin::AdminUser& user);
    AdminChipMenu* sourceMenu() const { return m_sourceMenu; }
    AdminChipMenu* planMenu() const { return m_planMenu; }

private:
    void rebuild();

    app::AdminConsoleAccess& m_console;
    app::WindowNavigation& m_navigation;
    Clock m_now;
    QTimeZone m_zone;
    QString m_source = QStringLiteral("all");
    QString m_plan = QStringLiteral("all");
    QString m_state;
    QString m_caption;
    QStringList m_dayKeys;
    AdminChipMenu* m_sourceMenu;
    AdminChipMenu* m_planMenu;
    QPointer<QWidget> m_body;
    QPointer<AdminTransactionSheet> m_sheet;
};

}  // namespace pennrook::features::admin
