#pragma once

#include "interface/AreaContext.h"
#include "ui/page/SheetHost.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

#include <QtWidgets/QMessageBox>
class QStackedWidget;

namespace pennrook::app {
class SessionState;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::features {

class EmptyState;
class Registry;
class PageContainer;
class SidebarView;

// The main window's content once somebody is signed in: the sidebar and the page area, every
// application-wide sheet, the alert of a failed save or a synchronisation conflict, the word of what
// the start could not restore and of capture files that could not be written, dropped images,
// and the work that runs when the window is shown or the application becomes active.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(app::AreaContext& context, app::DocumentView& store, QWidget* parent = nullptr);
    ~MainWindow() override;

    SidebarView* sidebar() const { return m_sidebar; }
    PageContainer* pageContainer() const { return m_pages; }
    QMessageBox* alert() const { return m_alert; }
    // The word of what the start could not restore, while it is shown.
    QMessageBox* restoreNotice() const { return m_notice; }
    // The word that the capture inbox could not be written, while it is shown.
    QMessageBox* captureWriteAlert() const { return m_captureAlert; }
    // The console's last picture while it gives way to the personal window, on a spring; none at rest.
    QWidget* consoleLeaving() const { return m_consoleLeaving; }
    app::DocumentView& store() const { return m_store; }

    // The sidebar's second line: offline, syncing, pending or synced.
    QString syncStatusText() const;
    // Asks the server every minute, while the window is on screen and not minimised, whether the
    // document moved (another computer's edit, the partner's).
    QTimer* serverCheckTimer() const { return m_serverCheck; }
    // Takes the waiting route, if any, and opens it.
    void openPendingRoute();
    // An image or a local file dropped on the page area becomes a capture, while editing is allowed.
    bool acceptImage(const QImage& image);
    bool acceptFile(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refreshSidebar();
    void refreshDetail();
    void refreshAdmin();
    // In the console's places in the window, or in `ahead` (a hidden window it is drawn in first).
    void makeConsole(const Registry& registry, QWidget* ahead = nullptr);
    void makeConsoleAhead();
    void showAlertIfNeeded();
    void showRestoreNoticeIfNeeded();
    void showCaptureWriteFailureIfNeeded();
    // One alert at a time: the next that waits, once none is shown.
    void showWaitingAlerts();
    bool showsAlert() const { return m_alert || m_notice || m_captureAlert; }
    void becameActive();
    static QCoro::Task<> refreshData(QPointer<MainWindow> window);
    static QCoro::Task<> checkServer(QPointer<MainWindow> window);
    static QCoro::Task<> keepMine(QPointer<app::DocumentView> store);
    static QCoro::Task<> discard(QPointer<app::DocumentView> store);

    app::AreaContext& m_context;
    app::WindowNavigation& m_navigation;
    app::SessionState& m_session;
    app::DocumentView& m_store;
    QStackedWidget* m_sidebarStack;
    SidebarView* m_sidebar;
    QWidget* m_adminSidebar;
    QStackedWidget* m_detail;
    PageContainer* m_pages = nullptr;
    EmptyState* m_loadError;
    QWidget* m_progress;
    QWidget* m_console;
    // The console's own sidebar and pages while the console is shown (from the registry).
    QPointer<QWidget> m_consoleSidebar;
    QPointer<QWidget> m_consolePages;
    class QTimer* m_consoleAhead;
    class QTimer* m_serverCheck;
    // How long the window is on screen before an administrator's console is made ahead.
    static constexpr int kConsoleAheadMs = 1500;
    QPointer<QWidget> m_consoleLeaving;
    QPointer<QMessageBox> m_alert;
    QPointer<QMessageBox> m_notice;
    QPointer<QMessageBox> m_captureAlert;
    std::optional<QString> m_captureWriteFailure;  // the reason, until it is shown
    std::vector<std::unique_ptr<SheetPresenter>> m_sheets;
};

}  // namespace pennrook::features
