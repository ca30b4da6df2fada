#pragma once

#include "interface/AppActions.h"
#include "interface/AreaContext.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

#include <functional>

class QAction;
class QMenu;

namespace pennrook::features {

class RootView;

// The application's own menu items: adding (every form of the add menu) and capturing in the File menu, and the Go menu with
// every page (Ctrl+1 to Ctrl+9 for the first nine) and, for administrators, the console (Ctrl+0).
// Titles follow the language; enablement follows the guards.
class AppCommands : public QObject {
    Q_OBJECT
public:
    AppCommands(app::AppActions& model, QMainWindow& window, std::function<void()> openSettings);

    QMenu* fileMenu() const { return m_file; }
    QMenu* goMenu() const { return m_go; }
    // File > Add: the add menu of the current page, its own item first.
    QMenu* addMenu() const { return m_add; }
    QAction* addTransaction() const { return m_addTransaction; }
    QAction* pageAction(app::Page page) const;
    QAction* adminAction() const { return m_admin; }
    void refresh();

private:
    void retitle();
    void rebuildAddMenu();

    app::AppActions& m_model;
    QMenu* m_file;
    QMenu* m_add;
    QMenu* m_go;
    QAction* m_addTransaction;
    QAction* m_logMessage;
    QAction* m_logClipboard;
    QAction* m_settings;
    QAction* m_close;
    QAction* m_quit;
    QAction* m_admin;
    QAction* m_adminSeparator;
    QList<QAction*> m_pages;  // sidebar order
};

// Lays the whole application out right to left while the language is Arabic, left to right
// otherwise, from now on (once per process; later calls do nothing).
void followLanguageDirection();

// The main window: "Pennrook", 1440 by 900 to begin with and never smaller than 1080 by 720, with
// the root view as its content and the application's menus.
class AppWindow : public QMainWindow {
    Q_OBJECT
public:
    AppWindow(app::AreaContext& context, std::function<void()> openSettings, QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }
    AppCommands* commands() const { return m_commands; }
    // Shows the window (restored when minimised) and brings it to the front.
    void bringToFront();

    static constexpr QSize kDefaultSize{1440, 900};
    static constexpr QSize kMinimumSize{1080, 720};

protected:
    void showEvent(QShowEvent* event) override;

private:
    RootView* m_root;
    AppCommands* m_commands;
};

}  // namespace pennrook::features
