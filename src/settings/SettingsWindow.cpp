#include "settings/SettingsWindow.h"

#include "app/MacAppLock.h"
#include "app/SecureCardDetailsStore.h"
#include "features/shell/MacLockScreen.h"
#include "features/shell/ShellKit.h"
#include "platform/UserDefaults.h"
#include "server/SessionStore.h"
#include "settings/MacSecuritySettings.h"
#include "ui/Theme.h"
#include "ui/locale/LanguageStore.h"
#include "ui/locale/Localize.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;

SettingsWindow::SettingsWindow(app::AppModel& model, QWidget* parent) : QWidget(parent, Qt::Window), m_model(model)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(locale::localize(u"nav.more"));
    setWindowIcon(features::appIcon(ui::PaintContext::current()));
    resize(720, 620);
    setMinimumSize(560, 480);
    app::MacAppLock& lock = model.appLock() ? *model.appLock() : app::MacAppLock::shared();

    m_stack = new QStackedLayout(this);
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 24);
    m_security = new MacSecuritySettings(model, lock, app::SecureCardDetailsStore::shared(),
                                         platform::UserDefaults::standard(), m_content);
    column->addWidget(m_security, 1);
    auto* coming = new features::ThemedLabel({}, 12.5, ui::FontWeight::regular, T::inkSecondary(), m_content);
    coming->setAlignment(Qt::AlignCenter);
    coming->setWordWrap(true);
    column->addWidget(coming);
    m_stack->addWidget(m_content);
    m_lockScreen = new features::MacLockScreen(model, lock, this);
    m_stack->addWidget(m_lockScreen);

    const auto follow = [this, coming] {
        setWindowTitle(locale::localize(u"nav.more"));
        coming->setText(locale::localize(u"mac.settingsComingBody"));
        setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    };
    follow();
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, follow);
    connect(&model, &app::AppModel::isLockedChanged, this, &SettingsWindow::choose);
    connect(&model, &app::AppModel::isDemoChanged, this, &SettingsWindow::choose);
    connect(&model.session(), &server::SessionStore::accountChanged, this, &SettingsWindow::choose);
    ui::followTheme(this);
    choose();
}

bool SettingsWindow::showsLockScreen() const { return m_stack->currentWidget() == m_lockScreen; }

void SettingsWindow::choose()
{
    const bool locked = !m_model.isDemo() && m_model.isSignedIn() && m_model.isLocked();
    m_stack->setCurrentWidget(locked ? static_cast<QWidget*>(m_lockScreen) : m_content);
}

void SettingsWindow::open()
{
    show();
    raise();
    activateWindow();
}

void SettingsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::settings
