#pragma once

#include "model/admin/AdminDownloadsScope.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace pennrook::app {
class AdminConsoleAccess;
class AdminGrowthAccess;
}  // namespace pennrook::app
namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminDownloadsChart;

// The sheet of one country: its place among the page's countries, its flag, its downloads per app
// in scope with its re-downloads and its chart of days (loaded for the country alone; what an
// earlier opening brought is shown until the new reply comes), and, while the built-in app is in
// scope, what the retention report knows of the product's users there.
class AdminCountrySheet : public ui::DetailSheet {
    Q_OBJECT
public:
    // The apps in scope are the console's.
    AdminCountrySheet(app::AdminGrowthAccess& growth, app::AdminConsoleAccess& console, QString code, QWidget* parent = nullptr);
    // The built-in app alone is in scope.
    AdminCountrySheet(app::AdminGrowthAccess& growth, QString code, QWidget* parent = nullptr);

    QString code() const { return m_code; }
    QString subtitle() const;
    // The figure cells as (title, value), empty while the country's reply is awaited.
    QList<std::pair<QString, QString>> figureCells() const { return m_cells; }
    QList<std::pair<QString, QString>> userCells() const { return m_userCells; }
    bool showsUsers() const;
    AdminDownloadsChart* chart() const { return m_chart; }

private:
    void build();
    void rebuild();
    QCoro::Task<> loadCountry();
    model::admin::AdminDownloadsScope scopeOf(const model::admin::AdminDownloads& data) const;

    app::AdminGrowthAccess& m_growth;
    app::AdminConsoleAccess* m_console = nullptr;
    QString m_code;
    std::optional<model::admin::AdminDownloadsScope> m_scope;
    QList<std::pair<QString, QString>> m_cells;
    QList<std::pair<QString, QString>> m_userCells;
    QWidget* m_figures;
    QWidget* m_cellsBox;
    QWidget* m_chartCard;
    AdminDownloadsChart* m_chart;
    QWidget* m_loading;
    QWidget* m_failed;
    bool m_loadingCountry = false;
    bool m_loadFailed = false;
    QWidget* m_users;
};

}  // namespace pennrook::features::admin
