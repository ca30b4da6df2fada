#pragma once

#include "features/admin/AdminScaffold.h"
#include "ui/controls/KitButton.h"
#include "model/admin/AdminTesterFigures.h"

#include <QtCore/QSet>

#include <optional>

class QMessageBox;
class QScrollArea;
class QVBoxLayout;
class QTimer;

namespace pennrook::app {
class AdminGrowthAccess;
}
namespace pennrook::ui {
class GlassCapsuleButton;
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminStatCard;
class AdminTestersPage;
class GrowthMenuButton;

// One sign-up in the list: its avatar, address (cut in the middle when long) over its second line,
// and its status; a secondary click opens its menu (the status action, "Copy Email", "Delete…").
class AdminTesterRow : public ui::KitButton {
    Q_OBJECT
public:
    AdminTesterRow(const model::admin::AdminTester& tester, bool first, bool selected, QWidget* parent = nullptr);
    const model::admin::AdminTester& tester() const { return m_tester; }
    bool isSelected() const { return m_selected; }
    QString subtitle() const { return m_subtitle; }
    // The titles of its menu, a divider as an empty title.
    static QStringList menuTitles(model::admin::AdminTesterStatus status);
    QSize sizeHint() const override;

Q_SIGNALS:
    void menuChosen(int item);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    model::admin::AdminTester m_tester;
    QString m_subtitle;
    bool m_first;
    bool m_selected;
};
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
    QString copiedKey() const { return m_copied; }
    bool isWorking() const { return m_working; }
    // The rows as listed.
    QList<AdminTesterRow*> rows() const;
    QString emptyText() const;

private:
    void rebuild();
    void rebuildDetail(const std::optional<model::admin::AdminTester>& tester);
    void run(model::admin::AdminTesterConfirmation confirmation);
    void markAdded(const model::admin::AdminTester& tester);
    void copyEmail(const model::admin::AdminTester& tester);
    QList<model::admin::AdminTester> testersWith(model::admin::AdminTesterStatus status) const;

    app::AdminConsoleAccess& m_console;
    app::AdminGrowthAccess& m_growth;
    GrowthMenuButton* m_filterMenu;
    AdminStatCard* m_signedUp;
    AdminStatCard* m_new;
    AdminStatCard* m_inPlayConsole;
    AdminStatCard* m_needed;
    ui::GlassCapsuleButton* m_copy;
    ui::GlassCapsuleButton* m_markAll;
    ui::GlassCapsuleButton* m_emailAdded;
    QScrollArea* m_scroll;
    QWidget* m_rows;
    QVBoxLayout* m_rowLayout;
    QWidget* m_detail;
    ui::ThemedLabel* m_empty;
    ui::GlassCapsuleButton* m_loadMore;
    std::optional<model::admin::AdminTesterStatus> m_filter;
    std::optional<qint64> m_selected;
    // The selected tester's row and its top within the list's window before the rows were made
    // again, until it is placed there once more.
    struct KeptInView {
        qint64 id;
        int offset;
    };
    std::optional<KeptInView> m_keptInView;
    QSet<qint64> m_copiedNewIds;
    // What was copied last, for 2 s: "new" for the new addresses, "email:" and the id for one.
    QString m_copied;
    bool m_working = false;
};

}  // namespace pennrook::features::admin
