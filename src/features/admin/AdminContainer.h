#pragma once

#include "interface/AdminPage.h"
#include "model/admin/AdminDisplayCurrency.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;
class QVBoxLayout;

namespace pennrook::app {
class AdminConsoleAccess;
class AppEvents;
class SessionState;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::features::admin {

// What a page's view is made with.
struct AdminPageContext {
    app::AdminConsoleAccess& console;
    app::WindowNavigation& navigation;
    app::AppEvents& events;
    app::SessionState& session;
    std::function<QDateTime()> now;  // the pages' clock; the system's when empty
};

// Makes the view of a page; the area hands the container its page list's.
using AdminPageMaker = QWidget* (*)(app::AdminPage page, const AdminPageContext& context, QWidget* parent);

// The console's page area: the view of the page the window names and its refreshes. A page's first
// load skips what is fresher than 30 seconds; then, 30 seconds after the end of each pass, the
// whole page is fetched again, but only while the application is active and the page is on
// screen. Another page starts the loop again and clears the last action's error. Made while the
// window names no console page (ahead of the console's first entry), or kept while the personal
// pages are shown, it holds the overview (or the page it showed) and loads nothing until the
// console is entered again, which loads what went stale meanwhile.
class AdminContainer : public QWidget {
    Q_OBJECT
public:
    // Whether the application is the active one (tests stand in for the platform's answer).
    using IsActive = std::function<bool()>;

    // The pages' clock (the money pages' periods and bars); the system's unless given.
    using Clock = std::function<QDateTime()>;

    AdminContainer(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, app::AppEvents& events,
                   app::SessionState& session, AdminPageMaker makeView, QWidget* parent = nullptr,
                   IsActive isActive = {}, Clock now = {});
    ~AdminContainer() override;

    app::AdminPage shownPage() const { return m_shown; }
    QWidget* pageView() const { return m_page; }
    void setInterval(std::chrono::milliseconds interval);
    bool isWaiting() const;

    static constexpr std::chrono::seconds kInterval{30};

private:
    void showPage();
    QWidget* makePageView(app::AdminPage page);
    QCoro::Task<> firstLoad(quint64 run, app::AdminPage page);
    QCoro::Task<> timedPass(quint64 run, app::AdminPage page);
    void wait(quint64 run);
    // The console entered for the first time: the dollar rate is checked.
    void arrive();

    app::AdminConsoleAccess& m_console;
    app::WindowNavigation& m_navigation;
    app::AppEvents& m_events;
    app::SessionState& m_session;
    AdminPageMaker m_makeView;
    IsActive m_isActive;
    Clock m_now;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_page;
    std::optional<app::AdminPage> m_loopPage;
    bool m_away = false;     // the console was left (or not entered yet); the page waits for the next visit
    bool m_arrived = false;  // the console has been entered once
    app::AdminPage m_shown = app::AdminPage::revenue;
    quint64 m_run = 0;
    QTimer* m_timer;
    model::admin::AdminCurrency m_currency = model::admin::AdminCurrency::idr;
};

}  // namespace pennrook::features::admin
