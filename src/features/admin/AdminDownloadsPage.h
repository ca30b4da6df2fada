/*
 * Declares the downloads page, which keeps references to the console and its growth data and draws
 * both through widgets it creates once. The two private rebuild methods refill those widgets, the
 * second for the country card only. The public accessors give a view of the current state and hand
 * over no ownership.
 */
#pragma once

#include "features/admin/AdminCountrySheet.h"
#include "features/admin/AdminDownloadsChart.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitCountries.h"
#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminDownloadsScope.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QPointer>

#include <optional>

class QAbstractButton;

namespace pennrook::app {
class AdminGrowthAccess;
}
namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminCardHeader;
class GrowthCard;
class GrowthExportButton;
class GrowthMenuButton;
class GrowthTileGrid;

class AdminDownloadsPage : public AdminScaffold {
    Q_OBJECT
public:
    AdminDownloadsPage(app::AdminConsoleAccess& console, QWidget* parent = nullptr);
    ~AdminDownloadsPage() override;

    // Null while the sections are hidden; otherwise it points into m_scope.
    const model::admin::AdminDownloadsScope* scope() const;
    void openCountry(const QString& code);
    AdminCountrySheet* countrySheet() const { return m_sheet; }
    // The report's notice above the sections, while it is shown.
    const AdminGrowthNotice* statusNotice() const;
    AdminCountryRows* countryRows() const { return m_countryList; }
    QAbstractButton* showAllButton() const { return m_showAll; }

Q_SIGNALS:
    // "See who stays active" on the figures card.
    void retentionAsked();

private:
    void rebuild();
    void rebuildCountries();

    // Both references are held for the page's whole life, so the console must outlive it.
    app::AdminConsoleAccess& m_console;
    app::AdminGrowthAccess& m_growth;
    std::optional<model::admin::AdminDownloadsScope> m_scope;
    GrowthMenuButton* m_range;
    AdminGrowthNotice* m_notice;
    QWidget* m_spinner;
    AdminGrowthNotice* m_status;
    QWidget* m_sections;
    GrowthTileGrid* m_tiles;
    AdminDownloadsChart* m_chart;
    ui::ThemedLabel* m_chartCaption;
    // App name and period label of the chart's last state; a different value makes rebuild() reset
    // the chart.
    QString m_chartIdentity;
    GrowthCard* m_figures;
    class AdminDownloadsFiguresCard* m_figuresCard;
    GrowthCard* m_countries;
    AdminCardHeader* m_countriesHeader;
    AdminCountryFocusLine* m_focusLine;
    AdminCountryTileMap* m_map;
    AdminCountryLegend* m_legendLine;
    AdminCountryRows* m_countryList;
    GrowthExportButton* m_countryExport;
    QAbstractButton* m_showAll;
    class QScrollArea* m_countryScroll;
    bool m_allCountries = false;
    // Clears itself when the sheet is deleted, so countrySheet() then returns null and not a
    // dangling pointer.
    QPointer<AdminCountrySheet> m_sheet;
};

}  // namespace pennrook::features::admin
