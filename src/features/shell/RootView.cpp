#include "features/shell/RootView.h"

#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/SessionControl.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "features/shell/LockScreen.h"
#include "features/shell/MainWindow.h"
#include "ui/PlainText.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/page/ShellKit.h"
#include "platform/SoftAssert.h"
#include "interface/AreaContext.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/LoginServices.h"
#include "ui/Theme.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;

// ---- RootView

RootView::RootView(app::AreaContext& context, std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), m_context(context), m_openSettings(std::move(openSettings)),
      m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("rootView"));
    m_progress = new ProgressScreen(this);
    m_stack->addWidget(m_progress);

    connect(&context.events(), &app::AppEvents::isCheckingSessionChanged, this, &RootView::choose);
    // Every change of the account (signing in or out, or any field the server reports) binds again.
    connect(&context.events(), &app::AppEvents::accountChanged, this, [this] {
        m_context.sessionControl().bindAccount();
        choose();
    });
    connect(&context.events(), &app::AppEvents::storeChanged, this, &RootView::choose);
    connect(&context.events(), &app::AppEvents::isLockedChanged, this, &RootView::choose);
    connect(&context.events(), &app::AppEvents::isDemoChanged, this, &RootView::choose);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) becameActive();
    });
    connect(&context.events(), &app::AppEvents::reminderNoticeChanged, this, &RootView::showReminderNotice);
    choose();
    showReminderNotice();
}

void RootView::showReminderNotice()
{
    const std::optional<app::ReminderNotice>& notice = m_context.navigation().reminderNotice();
    if (!notice) {
        if (m_reminderNotice) m_reminderNotice->close();
        return;
    }
    // A later notice replaces the one on screen: it is about the latest click.
    if (m_reminderNotice) {
        m_reminderNotice->disconnect(this);
        m_reminderNotice->close();
    }
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("reminderNotice"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(locale::localize(u"mac.reminderNotMarkedTitle"));
    // The name is the user's own (a bill's, a card's): shown as typed, never as markup. The box's
    // text format reaches its main text only, so the label of the informative text is told too.
    box->setInformativeText(locale::localize(notice->key, {{u"name", notice->name}}));
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text() == box->informativeText()) label->setTextFormat(Qt::PlainText);
    // The app's own word, in the user's language like the rest of the box.
    box->addButton(ui::withoutMnemonics(locale::localize(u"common.ok")), QMessageBox::AcceptRole)
        ->setObjectName(QStringLiteral("reminderNotice.ok"));
    connect(box, &QDialog::finished, this, [this] { m_context.navigation().setReminderNotice(std::nullopt); });
    m_reminderNotice = box;
    box->open();
}

MainWindow* RootView::mainWindow() const { return m_main; }
QWidget* RootView::loginView() const { return m_login; }
LockScreen* RootView::lockScreen() const { return m_lock; }

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared) return;
    m_appeared = true;
    m_context.navigation().setOpenSettings(m_openSettings);
}

void RootView::choose()
{
    Screen next = Screen::login;
    if (m_context.sessionControl().isCheckingSession()) next = Screen::progress;
    else if (!m_context.session().isDemo() && m_context.session().isSignedIn() && m_context.session().isLocked()) next = Screen::lock;
    else if (m_context.session().isSignedIn() && m_context.document()) next = Screen::main;
    else if (m_context.session().isSignedIn()) next = Screen::progress;

    QWidget* const shown = m_stack->currentWidget();
    // The lock only covers the main window: where the keys were there, they go back after it.
    if (m_main && shown == m_main && next == Screen::lock) {
        QWidget* keys = window()->focusWidget();
        m_mainKeys = keys && m_main->isAncestorOf(keys) ? keys : nullptr;
    }

    // A main window belongs to one store; the lock only covers it.
    const bool keepMain = (next == Screen::main || next == Screen::lock) && m_main && &m_main->store() == m_context.document();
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
            app::AppLockControl& lock = m_context.session().appLock() ? *m_context.session().appLock() : app::AppLockControl::shared();
            m_lock = new LockScreen(m_context.sessionControl().signIn(), lock, this);
            m_stack->addWidget(m_lock);
        }
        m_stack->setCurrentWidget(m_lock);
        break;
    case Screen::main:
        if (!m_main) {
            m_main = new MainWindow(m_context, *m_context.document(), this);
            m_stack->addWidget(m_main);
        }
        m_stack->setCurrentWidget(m_main);
        break;
    case Screen::login:
        if (!m_login) {
            // Made afresh each time: nothing typed is kept between appearances.
            const LoginServices* login = m_context.services().login();
            PENNROOK_ASSERT(login, m_login = new QWidget(this));
            if (!m_login) m_login = login->loginScreen(m_context.sessionControl().signIn(), this);
            m_stack->addWidget(m_login);
        }
        m_stack->setCurrentWidget(m_login);
        break;
    }
    m_screen = next;
    // A screen that comes up takes the keys, wherever the one before had them.
    if (QWidget* now = m_stack->currentWidget(); now != shown) {
        if (now == m_main && m_mainKeys && m_mainKeys->isVisibleTo(m_main) && m_mainKeys->isEnabled()) m_mainKeys->setFocus(Qt::OtherFocusReason);
        else ui::giveKeysTo(now);
        m_mainKeys = nullptr;
    }
}

QCoro::Task<> RootView::startUp(QPointer<RootView> root)
{
    if (!root || root->m_context.navigation().started()) co_return;
    root->m_context.navigation().setStarted(true);
    // The application's parts are the model's: they stay while its signals do.
    QPointer<app::AppEvents> alive(&root->m_context.events());
    app::SessionControl& session = root->m_context.sessionControl();
    root->m_context.session().lockApp();
    co_await session.checkSession();
    if (!alive) co_return;
    session.bindAccount();
    if (root) root->choose();
}

void RootView::widgetAddExpense() { m_context.navigation().openPendingAddExpense(); }

void RootView::becameActive()
{
    if (m_context.session().isDemo() || !m_context.navigation().started()) return;
    refreshOnActivation(QPointer<app::AppEvents>(&m_context.events()), m_context.sessionControl());
}

QCoro::Task<> RootView::refreshOnActivation(QPointer<app::AppEvents> alive, app::SessionControl& session)
{
    if (!alive) co_return;
    co_await session.refreshAccount();
}

}  // namespace pennrook::features

#include "moc_RootView.cpp"
