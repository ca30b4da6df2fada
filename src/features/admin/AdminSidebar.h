#pragma once

#include "interface/AdminPage.h"
#include "ui/controls/KitButton.h"
#include "ui/page/SidebarRow.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QMenu;
class QTimer;
class QVBoxLayout;

namespace pennrook::app {
class AdminConsoleAccess;
class AppEvents;
class SessionState;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::features::admin {

class AdminAppIconView;

// A row of the console's sidebar: the sidebar's row, its badge red for the error log and in the
// accent otherwise, the back row in the accent colour throughout.
class AdminSidebarRow : public SidebarRow {
    Q_OBJECT
public:
    AdminSidebarRow(const QString& title, const QString& systemImage, bool back = false, QWidget* parent = nullptr);
    // A count below 1 shows no badge; `red` for the error log, the accent otherwise.
    void setBadge(std::optional<qint64> count, bool red = false);
};

// The app scope chooser: the current app (or "All Apps") and a menu of the apps, with the way to
// the settings page where apps are managed.
class AdminScopeMenu : public ui::KitButton {
    Q_OBJECT
public:
    AdminScopeMenu(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent = nullptr);
    QString title() const;
    // The menu as it opens now (built afresh each time).
    QMenu* buildMenu(QWidget* parent);
    // The value the menu marks: "all" while every app is shown, else the current app's id.
    QString selectedValue() const;
    void choose(const QString& value);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    app::AdminConsoleAccess& m_console;
    app::WindowNavigation& m_navigation;
};

// The sidebar of the console: the way back, the console's identity, the scope menu with two or
// more apps, the pages in their groups with the work queues' badges, and the administrator with
// the freshness of the page at the bottom.
class AdminSidebarView : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    AdminSidebarView(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, app::AppEvents& events,
                     app::SessionState& session, QWidget* parent = nullptr, Clock now = {});

    AdminSidebarRow* backRow() const { return m_back; }
    AdminSidebarRow* row(app::AdminPage page) const;
    AdminScopeMenu* scopeMenu() const { return m_scope; }
    QString nameLine() const;
    QString statusText() const;
    bool statusFailed() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshRows();
    void refreshAccount();

    app::AdminConsoleAccess& m_console;
    app::WindowNavigation& m_navigation;
    app::SessionState& m_session;
    Clock m_now;
    AdminSidebarRow* m_back;
    AdminScopeMenu* m_scope;
    QList<std::pair<app::AdminPage, AdminSidebarRow*>> m_rows;
    class AccountBlock* m_account;
    QTimer* m_tick;
};

}  // namespace pennrook::features::admin
