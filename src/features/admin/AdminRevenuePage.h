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
