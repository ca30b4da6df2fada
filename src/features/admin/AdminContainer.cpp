#include "features/admin/AdminContainer.h"

#include "interface/AdminConsoleAccess.h"
#include "interface/AdminCurrencyAccess.h"
#include "interface/AppEvents.h"
#include "interface/WindowNavigation.h"

#include <QtCore/QTimer>

#include <utility>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

AdminContainer::AdminContainer(app::AdminConsoleAccess& console, app::WindowNavigation& navigation,
                               app::AppEvents& events, app::SessionState& session, AdminPageMaker makeView,
                               QWidget* parent, IsActive isActive, Clock now)
    : QWidget(parent), m_console(console), m_navigation(navigation), m_events(events), m_session(session),
      m_makeView(makeView),
      m_isActive(isActive ? std::move(isActive)
                          : IsActive([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; })),
      m_now(std::move(now)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("adminConsole"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kInterval);
    connect(&events, &app::AppEvents::adminPageChanged, this, &AdminContainer::showPage);
    // The dollar rate is checked on arrival and again whenever the display currency changes; it is
    // fetched only when due.
    if (auto* currencies = m_console.currencies()) {
        m_currency = currencies->currency();
        connect(currencies, &app::AdminCurrencyAccess::changed, this, [this, currencies] {
            if (currencies->currency() == m_currency) return;
            m_currency = currencies->currency();
            (void)currencies->refresh(false);
        });
    }
    showPage();
}

// A pass still running finds its run ended and stops.
AdminContainer::~AdminContainer() { ++m_run; }

void AdminContainer::setInterval(std::chrono::milliseconds interval) { m_timer->setInterval(interval); }

bool AdminContainer::isWaiting() const { return m_timer->isActive(); }

void AdminContainer::showPage()
{
    // Leaving the console hides this container, which the main window keeps for the next visit:
    // its loop fetches nothing while it is out of sight.
    const std::optional<app::AdminPage> asked = m_navigation.adminPage();
    if (!asked && m_page) {
        m_away = true;
        return;
    }
    // Made ahead of the console's first entry: the page an entry opens, waiting until it is entered.
    const app::AdminPage page = asked.value_or(app::AdminPage::overview);
    if (m_page && m_loopPage == page) {
        // Back on the page it left: what went stale meanwhile is loaded again, and the loop goes on.
        if (std::exchange(m_away, false)) {
            const quint64 run = ++m_run;
            m_timer->stop();
            arrive();
            (void)firstLoad(run, page);
        }
        return;
    }
    m_shown = page;
    if (m_page) m_page->deleteLater();
    m_page = makePageView(page);
    m_layout->addWidget(m_page);

    // The loop of the new page: the last action's error belongs to the page it was made on.
    m_loopPage = page;
    const quint64 run = ++m_run;
    m_timer->stop();
    m_timer->disconnect(this);
    m_away = !asked;
    if (m_away) return;
    if (m_console.actionError()) m_console.setActionError(std::nullopt);
    arrive();
    (void)firstLoad(run, page);
}

void AdminContainer::arrive()
{
    if (std::exchange(m_arrived, true)) return;
    if (auto* currencies = m_console.currencies()) (void)currencies->refresh(false);
}

QWidget* AdminContainer::makePageView(app::AdminPage page)
{
    return m_makeView(page, {m_console, m_navigation, m_events, m_session, m_now}, this);
}

QCoro::Task<> AdminContainer::firstLoad(quint64 run, app::AdminPage page)
{
    QPointer<AdminContainer> self(this);
    co_await m_console.refresh(page, false, true);
    if (!self || run != self->m_run) co_return;
    self->wait(run);
}

void AdminContainer::wait(quint64 run)
{
    m_timer->disconnect(this);
    connect(m_timer, &QTimer::timeout, this, [this, run] { (void)timedPass(run, m_shown); });
    m_timer->start();
}

QCoro::Task<> AdminContainer::timedPass(quint64 run, app::AdminPage page)
{
    QPointer<AdminContainer> self(this);
    if (run != m_run) co_return;
    // Nothing is fetched while another application is in front or the console is out of sight;
    // the next wake-up tries again.
    if (m_isActive() && isVisible()) co_await m_console.refresh(page, true, false);
    if (!self || run != self->m_run) co_return;
    if (auto* currencies = m_console.currencies(); currencies && m_isActive() && isVisible()) {
        co_await currencies->refresh(false);
        if (!self || run != self->m_run) co_return;
    }
    self->wait(run);
}

}  // namespace pennrook::features::admin

#include "moc_AdminContainer.cpp"
