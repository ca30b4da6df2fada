#include "app/OpeningHandOver.h"

#include "app/AppModel.h"
#include "model/document/CreditLineOperations.h"

#include <QtCore/QMetaObject>

namespace pennrook::app {

namespace {

const QString kReminderNotSavedKey = QStringLiteral("mac.reminderNotMarkedNotSaved");
const QString kReminderGoneKey = QStringLiteral("mac.reminderNotMarkedGone");

}  // namespace

OpeningHandOver::OpeningHandOver(AppModel& model, std::function<QString()> currentAccount, QObject* parent)
    : QObject(parent), m_model(model), m_currentAccount(std::move(currentAccount))
{
    // Everything that can bring a waiting click nearer its outcome. They are looked at once the
    // change is complete: a binding announces its store before it starts loading it.
    connect(&m_model, &AppEvents::isCheckingSessionChanged, this, &OpeningHandOver::scheduleSettle);
    connect(&m_model, &AppEvents::accountChanged, this, &OpeningHandOver::scheduleSettle);
    connect(&m_model, &AppEvents::isLockedChanged, this, &OpeningHandOver::scheduleSettle);
    connect(&m_model, &AppEvents::isDemoChanged, this, &OpeningHandOver::scheduleSettle);
    connect(&m_model, &AppEvents::storeChanged, this, [this] {
        followStore();
        scheduleSettle();
    });
    followStore();
}

void OpeningHandOver::followStore()
{
    if (m_followed) disconnect(m_followed, nullptr, this, nullptr);
    m_followed = m_model.document();
    if (!m_followed) return;
    connect(m_followed, &DocumentView::stateChanged, this, &OpeningHandOver::scheduleSettle);
    connect(m_followed, &DocumentView::loadErrorChanged, this, &OpeningHandOver::scheduleSettle);
}

void OpeningHandOver::add(std::optional<QString> account, NotificationRoute route)
{
    append(Click{std::move(account), std::move(route)});
}

void OpeningHandOver::addLink(NotificationRoute route) { append(Click{std::nullopt, std::move(route), true}); }

void OpeningHandOver::append(Click click)
{
    m_waiting.append(std::move(click));
    while (m_waiting.size() > kMostWaiting) m_waiting.removeFirst();
    // Looked at now: what can act acts at once, after whatever waits before it.
    settle();
}

std::optional<QString> OpeningHandOver::payableName(const model::AppData& document, const QString& key)
{
    if (key.startsWith(u"bill:")) {
        const QString id = key.mid(5);
        for (const model::Bill& bill : document.bills)
            if (bill.id == id) return bill.name;
    } else if (key.startsWith(u"card:")) {
        const QString id = key.mid(5);
        for (const model::CreditLine& line : document.creditLines)
            if (line.id == id) return model::displayName(line);
    }
    return std::nullopt;
}

void OpeningHandOver::scheduleSettle()
{
    if (m_settleQueued) return;
    m_settleQueued = true;
    QMetaObject::invokeMethod(this, &OpeningHandOver::settle, Qt::QueuedConnection);
}

OpeningHandOver::Readiness OpeningHandOver::readiness(const Click& click)
{
    // Demonstration data show what the user asked to look at; they are nobody's reminders.
    if (m_model.isDemo()) {
        if (click.account) return Readiness::otherAccount;
        const bool marks = click.route.kind == NotificationRoute::Kind::markPaid;
        return !marks || (m_model.store() && m_model.store()->state()) ? Readiness::ready : Readiness::notLoaded;
    }
    if (m_model.isCheckingSession()) return Readiness::wait;
    if (!m_model.isSignedIn()) return Readiness::signedOut;
    if (click.account && (click.account->isEmpty() || *click.account != m_currentAccount())) return Readiness::otherAccount;
    // The binding follows the check at once; until it has made the store, nothing is decided.
    if (!m_model.store()) return Readiness::wait;
    const platform::SharedTask<> load = m_model.bindingLoad();
    if (load.isRunning()) {
        if (!(load == m_awaitedLoad)) {
            m_awaitedLoad = load;
            settleAfter(QPointer<OpeningHandOver>(this), load);
        }
        return Readiness::wait;
    }
    if (!m_model.store()->state()) return Readiness::notLoaded;
    // Locked: the lock screen is up, and the click acts once its owner has opened it.
    if (!m_model.canEdit()) return Readiness::wait;
    return Readiness::ready;
}

void OpeningHandOver::settle()
{
    m_settleQueued = false;
    if (m_acting) return;
    while (!m_waiting.isEmpty()) {
        const Readiness readiness = this->readiness(m_waiting.first());
        if (readiness == Readiness::wait) return;
        Click click = m_waiting.takeFirst();
        if (readiness == Readiness::ready) {
            m_acting = true;
            act(QPointer<OpeningHandOver>(this), std::move(click));
            return;
        }
        refuse(click, readiness);
    }
}

void OpeningHandOver::refuse(const Click& click, Readiness why)
{
    // A link or a click on the notification itself only asked to be shown something: the window
    // already shows why it cannot (the sign-in view, another account's data).
    if (click.route.kind == NotificationRoute::Kind::markPaid) {
        QString key;
        switch (why) {
        case Readiness::signedOut: key = QStringLiteral("mac.reminderNotMarkedSignedOut"); break;
        case Readiness::otherAccount: key = QStringLiteral("mac.reminderNotMarkedOtherAccount"); break;
        case Readiness::notLoaded: key = QStringLiteral("mac.reminderNotMarkedNotLoaded"); break;
        case Readiness::wait:
        case Readiness::ready: break;
        }
        m_model.bringToFront();
        m_model.setReminderNotice(ReminderNotice{key, QString()});
    }
    Q_EMIT settled();
}

QCoro::Task<> OpeningHandOver::act(QPointer<OpeningHandOver> self, Click click)
{
    QPointer<AppModel> model(&self->m_model);
    if (click.route.kind != NotificationRoute::Kind::markPaid) {
        if (!click.raised) model->bringToFront();
        model->showRoute(click.route);
    } else {
        const QString key = click.route.payload;
        model->bringToFront();
        if (const std::optional<QString> name = payableName(*model->store()->state(), key); !name) {
            model->setReminderNotice(ReminderNotice{kReminderGoneKey, QString()});
        } else {
            auto marking = model->markPaidFromRoute(key, click.route.due);
            const bool marked = co_await marking;
            // A change the store could not write is said by the window's save alert already.
            if (model && !marked && !(model->store() && model->store()->saveError()))
                model->setReminderNotice(ReminderNotice{kReminderNotSavedKey, *name});
        }
    }
    if (!self) co_return;
    self->m_acting = false;
    Q_EMIT self->settled();
    self->settle();
}

QCoro::Task<> OpeningHandOver::settleAfter(QPointer<OpeningHandOver> self, platform::SharedTask<> load)
{
    co_await load;
    if (self) self->scheduleSettle();
}

}  // namespace pennrook::app

#include "moc_OpeningHandOver.cpp"
