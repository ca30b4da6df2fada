#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace pennrook::app {
class AdminConsoleAccess;
}
namespace pennrook::ui {
class PNCapsuleButton;
}

namespace pennrook::features::admin {

class AdminInboxList;
class AdminScaffold;
class AdminToolbarButton;
class EmptyAlerts;

// The console's "Notifications" page: the history of the administrators' alerts as the product's
// server keeps it (newest first, older pages appended), unread ones marked, "Mark shown as read",
// and the server's test alert. This desktop has no push service, so alerts are not delivered to it
// as notifications: the page says so in place of the switch that would turn them on. The first
// page is loaded by the console's refresh, not by the page.
class AdminAlertsPage : public QWidget {
    Q_OBJECT
public:
    AdminAlertsPage(app::AdminConsoleAccess& console, QWidget* parent = nullptr);

    AdminScaffold* scaffold() const { return m_scaffold; }
    bool isUpdating() const { return m_updating; }
    bool testSent() const { return m_testSent; }

    static QString testTitle(bool sent);

private:
    void refresh();
    void setUpdating(bool updating);
    QCoro::Task<> sendTest();
    QCoro::Task<> loadOlder();
    QCoro::Task<> markShownAsRead();

    app::AdminConsoleAccess& m_console;
    AdminScaffold* m_scaffold;
    AdminToolbarButton* m_markRead;
    ui::PNCapsuleButton* m_test;
    QWidget* m_caption;
    AdminInboxList* m_list;
    QWidget* m_loadOlder;
    QWidget* m_empty;
    bool m_updating = false;
    bool m_testSent = false;
};

}  // namespace pennrook::features::admin
