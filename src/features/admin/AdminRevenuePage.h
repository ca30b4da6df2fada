#pragma once

#include "features/admin/AdminScaffold.h"
#include "model/admin/AdminDisplayCurrency.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

#include <functional>

class QVBoxLayout;

namespace pennrook::app {
class WindowNavigation;
}

namespace pennrook::features::admin {

class AdminChipMenu;
class AdminRevenueChart;

// The console's display currency right now (rupiah when nothing stands behind it).
model::admin::AdminCurrencyDisplay adminDisplayOf(app::AdminConsoleAccess& console);

// What the money pages share: they are made again from the store whenever it, the apps, their
// failures, the progress or the display currency change (`rebuild`); each rebuild puts a fresh
// content column in place of the last (which leaves the page at once); and without a report they
// show a spinner while it loads, or nothing under the failure banner ("loading" or "failed").
void followAdminMoney(app::AdminConsoleAccess& console, QObject* page, std::function<void()> rebuild);
QVBoxLayout* renewAdminPageBody(AdminScaffold& page, QPointer<QWidget>& body, const QString& name);
QString adminReportPending(app::AdminConsoleAccess& console, app::AdminPage page, QVBoxLayout* column);

// The revenue page: four headline tiles, the revenue chart beside the sources, revenue by app (all
// apps) or the subscription mix (one app), the latest purchases, the subscriber cohorts and the
// notes on how the figures are estimated. It reads what the store holds and loads nothing itself.
class AdminRevenuePage : public AdminScaffold {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    AdminRevenuePage(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent = nullptr,
                     Clock now = {});

    QString planFilter() const { return m_plan; }
    QString sourceFilter() const { return m_source; }
    void setPlanFilter(const QString& plan);
    void setSourceFilter(const QString& source);
    void togglePlan(const QString& plan);
    void toggleSource(const QString& source);
    AdminRevenueChart* chart() const { return m_chart; }
    // Which content shows: "loading", "failed" or "shown".
    QString state() const { return m_state; }
    QString notesText() const;

private:
    void rebuild();
    QWidget* tiles();
    QWidget* sourcesCard();
    QWidget* mixCard();
    QWidget* appsCard();
    QWidget* latestCard();
    QWidget* cohortsCard();
    void refreshChart();

    app::AdminConsoleAccess& m_console;
    app::WindowNavigation& m_navigation;
    Clock m_now;
    QString m_plan = QStringLiteral("all");
    QString m_source = QStringLiteral("all");
    QString m_state;
    AdminRevenueChart* m_chart;
    QPointer<QWidget> m_body;
    QVBoxLayout* m_bodyLayout = nullptr;
};

}  // namespace pennrook::features::admin
