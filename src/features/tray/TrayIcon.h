#pragma once

#include "interface/AreaContext.h"
#include "features/tray/TrayPanel.h"

#include <QtCore/QPointer>
#include <QtWidgets/QSystemTrayIcon>

namespace pennrook::features {

// The application's icon in the desktop's notification area, shown while "mac.showInMenuBar" is
// true (it is unless the user switched it off), with the tray panel as a frameless popup. Where
// the desktop offers no notification area the icon simply never appears; the application runs on.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    static inline const QString kShowInMenuBarKey = QStringLiteral("mac.showInMenuBar");

    TrayIcon(app::AreaContext& app, TrayPanel::Actions actions, QObject* parent = nullptr);
    ~TrayIcon() override;

    static bool wantsIcon();
    bool isShown() const;
    // Opens the panel under the icon (or at the pointer when the desktop does not say where).
    void showPanel();
    QWidget* popup() const { return m_popup; }
    TrayPanel* panel() const { return m_panel; }

Q_SIGNALS:
    void shownChanged(bool shown);

private:
    void follow();

    QSystemTrayIcon* m_icon = nullptr;
    QPointer<QWidget> m_popup;
    TrayPanel* m_panel = nullptr;
};

}  // namespace pennrook::features
