#pragma once

#include "features/admin/AdminScaffold.h"
#include "model/admin/AdminTesterFigures.h"

#include <QtCore/QSet>

#include <optional>

class QListWidget;
class QMessageBox;
class QTimer;

namespace pennrook::app {
class AdminGrowthAccess;
}
namespace pennrook::ui {
class GlassCapsuleButton;
class ThemedLabel;
}

namespace pennrook::features::admin {

class GrowthMenuButton;
class GrowthTileGrid;

// The sign-ups of the closed Android test: their counts, a status filter, copying the new
// addresses for Play Console, marking them added, the install e-mail and deleting a sign-up (each
// behind a confirmation), the list with the selected sign-up's details, and further pages.
class AdminTestersPage : public AdminScaffold {
    Q_OBJECT
public:
    explicit AdminTestersPage(app::AdminConsoleAccess& console, QWidget* parent = nullptr);

    void setFilter(std::optional<model::admin::AdminTesterStatus> filter);
    void select(qint64 id);
    // Opens the confirmation (non-blocking); its one button runs the action.
    QMessageBox* confirm(model::admin::AdminTesterConfirmation confirmation);
    void copyNewEmails();
    bool isWorking() const { return m_working; }
    QListWidget* list() const { return m_list; }

private:
    void rebuild();
    void rebuildDetail(const std::optional<model::admin::AdminTester>& tester);
    void run(model::admin::AdminTesterConfirmation confirmation);
    QList<model::admin::AdminTester> testersWith(model::admin::AdminTesterStatus status) const;

    app::AdminConsoleAccess& m_console;
    app::AdminGrowthAccess& m_growth;
    GrowthMenuButton* m_filterMenu;
    GrowthTileGrid* m_stats;
    ui::GlassCapsuleButton* m_copy;
    ui::GlassCapsuleButton* m_markAll;
    ui::GlassCapsuleButton* m_emailAdded;
    QListWidget* m_list;
    QWidget* m_detail;
    ui::ThemedLabel* m_empty;
    ui::GlassCapsuleButton* m_loadMore;
    QTimer* m_copiedTimer;
    std::optional<model::admin::AdminTesterStatus> m_filter;
    std::optional<qint64> m_selected;
    QSet<qint64> m_copiedNewIds;
    bool m_copied = false;
    bool m_working = false;
};

}  // namespace pennrook::features::admin
