#include "features/shell/RootView.h"

#include "features/shell/LockScreen.h"
#include "features/shell/MainWindow.h"
#include "ui/page/ShellKit.h"
#include "platform/SoftAssert.h"
#include "ui/page/Registry.h"
#include "ui/Theme.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;

// ---- RootView

RootView::RootView(app::AreaContext& context, std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(context.wholeApp()), m_openSettings(std::move(openSettings)), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("rootView"));
    m_progress = new ProgressScreen(this);
    m_stack->addWidget(m_progress);

    connect(&m_model, &app::AppActions::isCheckingSessionChanged, this, &RootView::choose);
    // Every change of the account (signing in or out, or any field the server reports) binds again.
    connect(&m_model, &app::AppActions::accountChanged, this, [this] {
        m_model.bindAccount();
        choose();
    });
    connect(&m_model, &app::AppActions::storeChanged, this, &RootView::choose);
    connect(&m_model, &app::AppActions::isLockedChanged, this, &RootView::choose);
    connect(&m_model, &app::AppActions::isDemoChanged, this, &RootView::choose);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) becameActive();
    });
    choose();
}

MainWindow* RootView::mainWindow() const { return m_main; }
QWidget* RootView::loginView() const { return m_login; }
LockScreen* RootView::lockScreen() const { return m_lock; }

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared) return;
    m_appeared = true;
    m_model.setOpenSettings(m_openSettings);
}

void RootView::choose()
{
    Screen next = Screen::login;
    if (m_model.isCheckingSession()) next = Screen::progress;
    else if (!m_model.isDemo() && m_model.isSignedIn() && m_model.isLocked()) next = Screen::lock;
    else if (m_model.isSignedIn() && m_model.document()) next = Screen::main;
    else if (m_model.isSignedIn()) next = Screen::progress;

    // A main window belongs to one store; the lock only covers it.
    const bool keepMain = (next == Screen::main || next == Screen::lock) && m_main && &m_main->store() == m_model.document();
    if (m_main && !keepMain) {
        m_stack->removeWidget(m_main);
        m_main->deleteLater();
        m_main = nullptr;
    }
    if (m_login && next != Screen::login) {
        m_stack->removeWidget(m_login);
        m_login->deleteLater();
        m_login = nullptr;
    }
    switch (next) {
    case Screen::progress: m_stack->setCurrentWidget(m_progress); break;
    case Screen::lock:
        if (!m_lock) {
            // Made when first needed; it asks the owner each time it comes on screen.
            app::AppLockControl& lock = m_model.appLock() ? *m_model.appLock() : app::AppLockControl::shared();
            m_lock = new LockScreen(m_model.signIn(), lock, this);
            m_stack->addWidget(m_lock);
        }
        m_stack->setCurrentWidget(m_lock);
        break;
    case Screen::main:
        if (!m_main) {
            m_main = new MainWindow(m_context, *m_model.document(), this);
            m_stack->addWidget(m_main);
        }
        m_stack->setCurrentWidget(m_main);
        break;
    case Screen::login:
        if (!m_login) {
            // Made afresh each time: nothing typed is kept between appearances.
            const auto& makeLogin = Registry::active().services().loginScreen;
            PENNROOK_ASSERT(makeLogin, m_login = new QWidget(this));
            if (!m_login) m_login = makeLogin(m_model.signIn(), this);
            m_stack->addWidget(m_login);
        }
        m_stack->setCurrentWidget(m_login);
        break;
    }
    m_screen = next;
}

QCoro::Task<> RootView::startUp(QPointer<RootView> root)
{
    if (!root || root->m_model.started()) co_return;
    root->m_model.setStarted(true);
    QPointer<app::AppActions> model(&root->m_model);
    model->lockApp();
    co_await model->checkSession();
    if (!model) co_return;
    model->bindAccount();
    if (root) root->choose();
}

void RootView::widgetAddExpense() { m_model.openPendingAddExpense(); }

void RootView::becameActive()
{
    if (m_model.isDemo() || !m_model.started()) return;
    refreshOnActivation(QPointer<app::AppActions>(&m_model));
}

QCoro::Task<> RootView::refreshOnActivation(QPointer<app::AppActions> model)
{
    if (!model) co_return;
    co_await model->refreshAccount();
}

}  // namespace pennrook::features

#include "moc_RootView.cpp"
