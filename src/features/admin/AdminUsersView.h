#pragma once

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminUserOrder.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QTimer;

namespace pennrook::app {
class AdminConsoleAccess;
class AdminUsersAccess;
class WindowNavigation;
}
namespace pennrook::ui {
class SearchCapsule;
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminChipButton;
class AdminChipIconButton;
class AdminScaffold;
class AdminUserInspector;
class AdminUsersTable;
class AdminUsernameSheet;
class AdminPasswordSheet;

// The console's users page: every account of the apps in scope, searched as typed (and on the
// servers a moment after the typing stops), filtered by tier, in one of four orders, 25 to a
// table page, with the inspector of the selected account (or of the page's first row) beside it.
class AdminUsersView : public QWidget {
    Q_OBJECT
public:
    AdminUsersView(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent = nullptr);

    // ---- view state, for the tests and the gallery -------------------------------------------
    void setSearch(const QString& text);
    void setTierFilter(std::optional<model::admin::AdminTier> tier);
    void setSort(model::admin::AdminUserSort sort);
    void selectRow(std::optional<QString> rowKey);
    void setUserPage(int page);
    int userPage() const { return m_userPage; }
    const std::optional<QString>& selectedRow() const { return m_selectedRow; }
    QList<model::admin::AdminUser> visibleUsers() const;
    std::optional<model::admin::AdminUser> inspectedUser() const;
    AdminUsersTable* table() const { return m_table; }
    AdminUserInspector* inspector() const { return m_inspector; }
    QString footerText() const;
    QString detailPlaceholder() const;
    QString tierTitle(model::admin::AdminTier tier) const;

    // The sheets and the confirmation of one account.
    AdminUsernameSheet* editUsername(const model::admin::AdminUser& user);
    AdminPasswordSheet* setPassword(const model::admin::AdminUser& user);
    QMessageBox* confirmDelete(const model::admin::AdminUser& user);

    // The clock the page's relative times and tiers are read with (the system's unless set).
    void setClock(std::function<QDateTime()> now);

    static constexpr int kSearchPauseMs = 250;
    // The inspector's width for the content's width: a third of it, held between bounds that
    // grow with the text size's scale.
    static double inspectorWidth(double contentWidth, double textScale);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The positions in `users` of the accounts the filters, the search and the sort show, in order.
    QList<qsizetype> visibleOrder(const QList<model::admin::AdminUser>& users) const;
    void placeColumns();
    void sendSearch();
    void showRowMenu(const model::admin::AdminUser& user, const QPoint& at);
    bool isProApp(const QString& appId) const;
    static QCoro::Task<> deleteConfirmed(QPointer<AdminUsersView> page, model::admin::AdminUser user);
    static QCoro::Task<> openSelected(QPointer<AdminUsersView> page, QString rowKey);
    // The row asked for by another page is brought into view: the search and the tier filter go
    // when they hide it (the list is read again without the search).
    void clearWhatHides(const QString& rowKey);

    app::AdminConsoleAccess& m_console;
    app::AdminUsersAccess& m_users;
    app::WindowNavigation& m_navigation;
    AdminScaffold* m_scaffold;
    ui::SearchCapsule* m_search;
    AdminChipButton* m_tierMenu = nullptr;
    AdminChipButton* m_sortMenu = nullptr;
    QWidget* m_menus;
    QWidget* m_split;
    QWidget* m_listColumn;
    ui::ThemedLabel* m_loadingNote;
    AdminUsersTable* m_table;
    QPushButton* m_retry;
    ui::ThemedLabel* m_footer;
    AdminChipIconButton* m_previous;
    AdminChipIconButton* m_next;
    QScrollArea* m_detail;
    AdminUserInspector* m_inspector = nullptr;
    ui::ThemedLabel* m_placeholder;
    QTimer* m_searchTimer;

    QString m_searchText;
    std::optional<model::admin::AdminTier> m_tierFilter;
    model::admin::AdminUserSort m_sort = model::admin::AdminUserSort::lastOnline;
    std::optional<QString> m_selectedRow;
    int m_userPage = 0;
    qsizetype m_visibleCount = 0;
    QString m_openedFor;   // the selection an open by id was asked for
    QString m_openFailed;  // the selection whose open by id found no account
    // A row asked for by another page, whose table page is shown once the list holds it.
    std::optional<QString> m_reveal;
    // The next rebuild scrolls the list to the inspected row (to its top when the row is on no
    // other place of the page): after a new order, filter, search or page.
    bool m_scrollToInspected = false;
    std::function<QDateTime()> m_now;
};

}  // namespace pennrook::features::admin
