/*
 * Puts the application's icon in the notification area and shows the tray panel in a popup beside
 * it. The popup and panel are built once and kept; opening refreshes the contents, measures them
 * and then places the window. The stored setting drives the icon through follow(), both at start
 * and on later changes. Without a notification area there is no icon, but the popup can still be
 * opened.
 */
#include "features/tray/TrayIcon.h"

#include "ui/page/ShellKit.h"
#include "platform/UserDefaults.h"
#include "ui/Theme.h"
#include "locale/LanguageStore.h"

#include <QtGui/QCursor>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

TrayIcon::TrayIcon(app::AreaContext& app, TrayPanel::Actions actions, QObject* parent) : QObject(parent)
{
    auto* popup = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    popup->setObjectName(QStringLiteral("trayPopup"));
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    // An action closes the panel; the main window takes over.
    const auto closing = [popup](std::function<void()> action) {
        return [popup, action = std::move(action)] {
            popup->hide();
            if (action) action();
        };
    };
    // Only this action is wrapped to hide the popup first; quit is passed on as it came.
    actions.openMainWindow = closing(actions.openMainWindow);
    m_panel = new TrayPanel(app, std::move(actions), popup);
    layout->addWidget(m_panel);
    m_popup = popup;
    const auto direction = [popup] {
        popup->setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                             : Qt::LeftToRight);
    };
    direction();
    // The popup is the receiver, so this connection ends when the popup is deleted.
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, popup, direction);

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_icon = new QSystemTrayIcon(appIcon(ui::PaintContext::current()), this);
        m_icon->setToolTip(QStringLiteral("Pennrook"));
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) showPanel();
        });
        connect(&ui::Theme::shared(), &ui::Theme::changed, this,
                [this] { m_icon->setIcon(appIcon(ui::PaintContext::current())); });
    }
    connect(&platform::UserDefaults::standard(), &platform::UserDefaults::changed, this, [this](const QString& key) {
        if (key == kShowInMenuBarKey) follow();
    });
    follow();
}

// The popup has no parent to delete it. The panel is its child and goes with it.
TrayIcon::~TrayIcon() { delete m_popup; }

bool TrayIcon::wantsIcon() { return platform::UserDefaults::standard().boolValue(kShowInMenuBarKey, true); }

bool TrayIcon::isShown() const { return m_icon && m_icon->isVisible(); }

void TrayIcon::follow()
{
    const bool show = wantsIcon();
    if (!show && m_popup) m_popup->hide();
    // Stops when nothing would change, so shownChanged is sent only for a real switch between
    // shown and hidden.
    if (!m_icon || m_icon->isVisible() == show) return;
    m_icon->setVisible(show);
    Q_EMIT shownChanged(show);
}

void TrayIcon::showPanel()
{
    if (!m_popup) return;
    // The panel must have its final contents before the popup is measured, as the placing below
    // uses its width and height.
    m_panel->rebuild();
    m_popup->adjustSize();
    QPoint at = QCursor::pos();
    if (m_icon) {
        const QRect icon = m_icon->geometry();
        if (icon.isValid()) at = QPoint(icon.center().x() - m_popup->width() / 2, icon.bottom() + 4);
    }
    if (const QScreen* screen = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. On an area from 0 to 1919, a popup 300 wide gets at most x = 1615; one
        // wider than the area starts at 4.
        at.setX(std::clamp(at.x(), area.left() + 4, std::max(area.left() + 4, area.right() - m_popup->width() - 4)));
        at.setY(std::clamp(at.y(), area.top() + 4, std::max(area.top() + 4, area.bottom() - m_popup->height() - 4)));
    }
    m_popup->move(at);
    m_popup->show();
    m_popup->raise();
}

}  // namespace pennrook::features

#include "moc_TrayIcon.cpp"
