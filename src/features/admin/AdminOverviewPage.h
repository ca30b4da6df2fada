#pragma once

#include <QtCore/QDateTime>

#include <functional>
#include <optional>

#include "features/admin/AdminScaffold.h"
#include "model/admin/AdminDownloadsScope.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

namespace pennrook::app {
class AdminConsoleAccess;
class AdminGrowthAccess;
class WindowNavigation;
}

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

class GrowthBars;
class GrowthExportButton;
class GrowthCard;
class GrowthMenuButton;
class GrowthTileGrid;
class AdminCardHeader;
class AdminSourceRow;
class AdminSubscriptionMixChart;

// The console's first page: the key figures of the apps in scope for the last 30 days, a month or
// all time; downloads and activity; the subscription mix; the operations queues; cohort retention
// and, with all apps shown, revenue by app. Its two menus choose the scope and what it covers.
class AdminOverviewPage : public AdminScaffold {
    Q_OBJECT
public:
    // `now` is the page's clock (none: the computer's).
    AdminOverviewPage(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent = nullptr,
                      std::function<QDateTime()> now = {});

    void choosePeriod(bool rolling, int year, int month);  // month 0: all time
    void selectScope(const QString& scope);
    // The country sheet of a top country (the downloads page's own).
    void openCountry(const QString& code);
    // What the page says of apps it leaves out; empty when it leaves out none.
    QString missingAppsNote() const;
    QWidget* countrySheet() const { return m_sheet; }
    // The downloads chart card and the top-countries card.
    class OverviewDownloadsCards* downloadCards() const { return m_downloadCards; }

protected:
    std::optional<qint64> unpricedShown() const override { return m_unpriced; }

private:
    void rebuild();
    void rebuildMenus();
    // The ids of the apps shown whose figures did not load this time (with all apps shown).
    QStringList missingApps() const;
    QWidget* operationTile(const QString& title, const QString& symbol, int page, const QString& name);

    app::AdminConsoleAccess& m_console;
    app::AdminGrowthAccess& m_growth;
    app::WindowNavigation& m_navigation;
    std::function<QDateTime()> m_now;
    GrowthMenuButton* m_scopeMenu;
    GrowthMenuButton* m_periodMenu;
    ui::ThemedLabel* m_missingApps;  // the apps whose figures are left out, with all apps shown
    QStringList m_missing;           // their ids, as the figures were last built
    std::optional<qint64> m_unpriced;  // the purchases without a rate that those figures hold
    QString m_menusKey;              // what the menus were last made for
    GrowthTileGrid* m_metrics;
    QWidget* m_downloads;
    ui::ThemedLabel* m_downloadsStatus = nullptr;  // how the App Store reports stand
    GrowthTileGrid* m_downloadTiles;
    class OverviewDownloadsCards* m_downloadCards;
    std::optional<model::admin::AdminDownloadsScope> m_downloadsScope;  // what the cards show
    GrowthCard* m_mix;
    AdminCardHeader* m_mixHeader;
    QWidget* m_mixUnavailable;
    QWidget* m_mixFigures;
    AdminSubscriptionMixChart* m_mixChart;
    AdminSourceRow* m_appStore;
    AdminSourceRow* m_web;
    QWidget* m_operationsHeading;
    class OperationsRow* m_operations;
    GrowthCard* m_cohorts;
    GrowthCard* m_byApp;
    GrowthBars* m_byAppBars;
    QWidget* m_note;
    QWidget* m_revenueHeading;
    QWidget* m_revenueRow;
    GrowthCard* m_growthCard;
    class OverviewGrowthChart* m_growthChart;
    // The scope and period the growth chart was last given: another pair starts it afresh.
    QString m_growthIdentity;
    QPointer<QWidget> m_sheet;
};

}  // namespace pennrook::features::admin
