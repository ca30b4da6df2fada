#pragma once

#include "features/admin/AdminAppSheet.h"
#include "interface/AdminConsoleAccess.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <optional>

class QMessageBox;
class QVBoxLayout;

namespace pennrook::app {
class AppEvents;
class SessionState;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::features::admin {

class AdminScaffold;

// The console's settings page: who is signed in, the work queues with their counts, how the
// console refreshes, and the connected apps, each shown alone, reconnected or removed, and the
// way to add one. Every change goes through the console's registry, then the console reloads.
class AdminSettingsPage : public QWidget {
    Q_OBJECT
public:
    AdminSettingsPage(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, app::AppEvents& events,
                      app::SessionState& session, QWidget* parent = nullptr);

    AdminScaffold* scaffold() const { return m_scaffold; }
    // The texts the page shows now, for tests and the gallery.
    QString appsDetail() const;
    QString queueDetail(app::AdminPage page) const;
    QString statusLine(const app::AdminAppEntry& app) const;
    bool hasKey(const app::AdminAppEntry& app) const;
    bool isShowing(const app::AdminAppEntry& app) const;

    AdminAppSheet* openSheet(std::optional<app::AdminAppEntry> reconnect);
    QMessageBox* askToRemove(const app::AdminAppEntry& app);
    void showOnly(const app::AdminAppEntry& app);
    AdminAppSheet* sheet() const { return m_sheet; }
    // The key check has come back (keys are read on the secret store's worker).
    bool keysRead() const { return m_keysRead; }

private:
    void rebuildAccount();
    void rebuildQueues();
    void rebuildApps();
    void reloadConsole();
    static QCoro::Task<> readKeys(QPointer<AdminSettingsPage> page);
    static QCoro::Task<> remove(QPointer<AdminSettingsPage> page, QString id);

    app::AdminConsoleAccess& m_console;
    app::WindowNavigation& m_navigation;
    app::SessionState& m_session;
    AdminScaffold* m_scaffold;
    QVBoxLayout* m_account;
    QVBoxLayout* m_queues;
    QVBoxLayout* m_apps;
    class SectionHeader* m_appsHeader;
    QSet<QString> m_keyed;
    bool m_keysRead = false;
    QPointer<AdminAppSheet> m_sheet;
};

}  // namespace pennrook::features::admin
