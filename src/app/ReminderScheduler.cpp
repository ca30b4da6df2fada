/*
 * Waits out bursts of changes, builds the reminder plan on a worker from copies, then deals with
 * the agent in a fixed order: read what is pending, replace the set, remove settled snoozes,
 * record the sent notices. A serial number, raised by each rebuild and by reset(), and an account
 * guard tell a resumed coroutine whether its result still counts. A snooze takes a shorter path:
 * one copy, reworded from the last document if there is one, is added at the agent without a
 * rebuild.
 */
#include "app/ReminderScheduler.h"

#include "currency/FxContext.h"
#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/reminders/ReminderTimes.h"
#include "model/reminders/SnoozedReminders.h"
#include "model/reminders/UpcomingDues.h"
#include "model/spending/SpendingDisplay.h"
#include "platform/AccountGeneration.h"
#include "platform/PoolWork.h"
#include "platform/UserDefaults.h"

namespace pennrook::app {

namespace {

const QString kActiveAccountKey = QStringLiteral("app.pennrook.activeLocalAccount");
constexpr int kSnoozeHour = 9;

}  // namespace

ReminderScheduler::ReminderScheduler(ReminderAgentClient& agent, platform::UserDefaults& defaults,
                                     platform::Timers& timers, QObject* parent)
    : QObject(parent), m_agent(agent), m_defaults(defaults), m_timers(timers)
{
    // One rebuild at a time is plenty; a newer one makes the older one's result moot anyway.
    m_worker.setMaxThreadCount(1);
    // A preference of the reminders changed (the settings page, a restored backup): rebuild over
    // the document (and the partner) the last rebuild had.
    connect(&m_defaults, &platform::UserDefaults::changed, this, [this](const QString& key) {
        // After reset() there is no document, so a preference change starts nothing. The document
        // is passed by value, so schedule() moves a separate copy back into the member it came
        // from.
        if (m_document && model::reminders::ReminderPreferences::affectsReminders(key)) schedule(*m_document, m_partner);
    });
}

// Blocks until a plan being built is finished, so destruction can take as long as one build.
ReminderScheduler::~ReminderScheduler() { m_worker.waitForDone(); }

ReminderScheduler::Inputs ReminderScheduler::currentInputs() const
{
    // A function set from outside supplies all the inputs; nothing below is mixed in.
    if (m_inputs) return m_inputs();
    // A missing account key becomes an empty string, which rebuild() takes as nobody to schedule
    // for.
    return Inputs{currency::FxContext::shared().rates(), currency::MoneyDisplay::current(), model::calendar::Clock::system(),
                  m_defaults.stringValue(kActiveAccountKey).value_or(QString()), locale::LanguageStore::shared().language(),
                  currentCategoryLooks()};
}

QStringList ReminderScheduler::replacedPrefixes()
{
    // The agent drops what it holds under these at each rebuild. The snooze prefix must stay out,
    // or a rebuild would wipe the snoozed copies it did not remake.
    return {model::reminders::reminderPrefix, model::reminders::legacyDailyReminderId};
}

void ReminderScheduler::schedule(model::AppData document, std::optional<model::SyncPartnerRef> partner)
{
    m_document = std::move(document);
    m_partner = std::move(partner);
    // Each call replaces the waiting timer, so the wait starts over: calls at 0, 500 and 1000 ms
    // give one rebuild at about 1800 ms, over the third document.
    m_debounce = m_timers.start(kDebounce, [this] { startRebuild(); });
}

void ReminderScheduler::startRebuild()
{
    m_debounce.reset();
    if (!m_document) return;
    // Raising the serial retires a rebuild still under way: if number 4 is waiting for the worker
    // when 5 starts, 4 finds 4 != 5 on resuming and stops.
    rebuild(QPointer<ReminderScheduler>(this), ++m_serial, *m_document, m_partner);
}

// Runs on the worker thread, so it has to stay static and work from its arguments alone; anything
// new it needs belongs in Inputs or the parameters.
model::reminders::ReminderPlan ReminderScheduler::buildPlan(const model::AppData& document, const Inputs& inputs,
                                                 const model::reminders::ReminderPreferences& preferences,
                                                 const std::optional<QDateTime>& firstSeen,
                                                 const model::reminders::SentEvents& sent,
                                                 const std::optional<model::SyncPartnerRef>& partner)
{
    const QList<model::calendar::UpcomingItem> upcoming = model::reminders::upcomingItems(document, inputs.rates, inputs.clock);
    const QList<model::spending::SpendingDisplayEntry> spending = model::spending::displayEntries(document, inputs.rates);
    const model::reminders::ReminderContext context{document,     upcoming,     spending,        inputs.rates, preferences,
                                                    inputs.clock, inputs.money, inputs.language, inputs.looks, partner};
    return model::reminders::planReminders(context, firstSeen, sent);
}

QStringList ReminderScheduler::payableActions()
{
    // A flat list of pairs, each action's id followed by its label, as desktop notifications take
    // them. The order within a pair matters.
    return {model::reminders::markPaidAction, locale::localize(u"notifications.actionMarkPaid"),
            model::reminders::snoozeAction, locale::localize(u"notifications.actionSnooze")};
}

QList<platform::AgentRequest> ReminderScheduler::forAgent(const QList<model::reminders::ReminderRequest>& requests)
{
    const QStringList actions = payableActions();
    QList<platform::AgentRequest> out;
    out.reserve(requests.size());
    for (const model::reminders::ReminderRequest& request : requests) {
        platform::AgentRequest handed;
        handed.id = request.id;
        handed.fireAt = request.fireAt.toUTC();
        handed.title = request.title;
        handed.body = request.body;
        handed.route = request.route;
        handed.pay = request.pay;
        handed.payDue = request.payDue;
        handed.timeSensitive = request.timeSensitive;
        // Requests that are not payable keep an empty action list.
        if (request.payable()) handed.actions = actions;
        out.append(std::move(handed));
    }
    return out;
}

// The actions are not carried back, as a ReminderRequest has none: forAgent() derives them again
// from payable(), with labels in the current language.
model::reminders::ReminderRequest ReminderScheduler::fromAgent(const platform::AgentRequest& request)
{
    model::reminders::ReminderRequest r;
    r.id = request.id;
    r.fireAt = request.fireAt;
    r.title = request.title;
    r.body = request.body;
    r.route = request.route;
    r.pay = request.pay;
    r.payDue = request.payDue;
    r.timeSensitive = request.timeSensitive;
    return r;
}

ReminderScheduler::SnoozeRefresh ReminderScheduler::refreshSnoozed(const QList<platform::AgentRequest>& pending,
                                                                   const model::AppData& document, const Inputs& inputs,
                                                                   const model::reminders::ReminderPreferences& preferences)
{
    SnoozeRefresh out;
    // Left empty, like the partner below: the new text of a snoozed copy cannot draw on the due
    // items or the spending list.
    const QList<model::calendar::UpcomingItem> noUpcoming;
    const QList<model::spending::SpendingDisplayEntry> noSpending;
    for (const platform::AgentRequest& copy : pending) {
        // The other pending requests are the plan's business, not this function's.
        if (!copy.id.startsWith(model::reminders::snoozePrefix)) continue;
        // Said as it will stand at its time, in the zone the user is in.
        const model::calendar::Clock atFire = model::calendar::Clock::fixed(copy.fireAt, inputs.clock.timeZone());
        const model::reminders::ReminderContext context{document,     noUpcoming,   noSpending,      inputs.rates, preferences,
                                                        atFire,       inputs.money, inputs.language, inputs.looks, std::nullopt};
        const model::reminders::ReminderRequest was = fromAgent(copy);
        const auto made = model::reminders::snoozedReminder(was, context);
        // Three outcomes: no reminder comes back, so the copy is settled; a different one comes
        // back, so it is handed over again; an equal one appears in neither list and stays at the
        // agent as it is.
        if (!made) out.settled.append(copy.id);
        else if (*made != was) out.remade += forAgent({*made});
    }
    return out;
}

QCoro::Task<> ReminderScheduler::rebuild(QPointer<ReminderScheduler> self, quint64 serial, model::AppData document,
                                         std::optional<model::SyncPartnerRef> partner)
{
    // What the snoozed copies are said from, after the plan.
    const model::AppData snoozedFrom = document;
    // Taken before the first suspension, so that an account change during a later await shows in
    // isCurrent().
    const platform::AccountGenerationGuard account;
    // No check of self is needed before the first co_await: a QCoro task runs at once when called,
    // and startRebuild() passes a live object.
    const Inputs inputs = self->currentInputs();
    if (inputs.account.isEmpty()) co_return;
    const model::reminders::ReminderPreferences preferences = model::reminders::ReminderPreferences::read(self->m_defaults);
    const std::optional<QDateTime> firstSeen =
        model::reminders::firstSeenDate(self->m_defaults, inputs.account, inputs.clock);
    const model::reminders::SentEvents sent = model::reminders::readSentEvents(self->m_defaults, inputs.account);

    // Everything is captured by value because the worker must not reach into the scheduler. The
    // document is moved in here, which is why the snoozed copies need their own.
    auto build = [document = std::move(document), inputs, preferences, firstSeen, sent, partner = std::move(partner)] {
        return buildPlan(document, inputs, preferences, firstSeen, sent, partner);
    };
    model::reminders::ReminderPlan plan = co_await platform::runInPool(self->m_worker, std::move(build));
    // During the await the scheduler may have been destroyed, a newer rebuild begun or the account
    // changed. Self has to be tested first, since the serial is read through it.
    if (!self || serial != self->m_serial || !account.isCurrent()) co_return;

    if (!self->m_firstHandOverDone && self->m_beforeFirstHandOver) {
        // Set before the step is awaited, so a rebuild starting meanwhile does not run it a second
        // time.
        self->m_firstHandOverDone = true;
        // A local copy keeps the callable alive while its coroutine is suspended, even if the
        // member is replaced or the scheduler goes.
        auto step = self->m_beforeFirstHandOver;
        co_await step();
        if (!self || serial != self->m_serial || !account.isCurrent()) co_return;
    }
    // The snoozed copies the agent holds, said anew: beside the rebuild's own, under their ids.
    SnoozeRefresh snoozed;
    if (const auto pending = co_await self->m_agent.pending(inputs.account); pending) {
        if (!self || serial != self->m_serial || !account.isCurrent()) co_return;
        snoozed = refreshSnoozed(*pending, snoozedFrom, inputs, preferences);
    }
    // Remade copies travel in the same call under the ids they already had.
    const auto handedOver =
        co_await self->m_agent.replace(inputs.account, replacedPrefixes(), forAgent(plan.requests) + snoozed.remade);
    if (!self) co_return;
    // Settled copies are removed only once the new set has been taken; after a failed hand-over
    // the next rebuild finds them again.
    if (handedOver && !snoozed.settled.isEmpty()) {
        const auto removed = co_await self->m_agent.remove(inputs.account, snoozed.settled);
        if (!self) co_return;
        if (!removed) qWarning("Pennrook: the reminders agent kept snoozed reminders already paid: %s", qPrintable(removed.error()));
    }
    // The agent has the notices: only now do their moments count as told (and only for the account
    // they were built for, which signing out would have cleared).
    if (handedOver && account.isCurrent())
        model::reminders::writeSentEvents(self->m_defaults, inputs.account, plan.sent);
    if (!handedOver) qWarning("Pennrook: the reminders agent did not take the reminders: %s", qPrintable(handedOver.error()));
    // A rebuild abandoned earlier, for want of an account or because a newer one began, ends
    // without this signal.
    Q_EMIT self->rebuilt(handedOver.has_value());
}

void ReminderScheduler::reset()
{
    m_debounce.reset();
    // A rebuild already running stops at its next check of the serial.
    ++m_serial;
    // Cleared before the ledgers, so a preference change signalled by their removal finds no
    // document to rebuild from.
    m_document.reset();
    model::reminders::removeSentEvents(m_defaults);
    clearAgent(QPointer<ReminderScheduler>(this));
}

QCoro::Task<> ReminderScheduler::clearAgent(QPointer<ReminderScheduler> self)
{
    // Every account's: signing out withdraws everything the application asked to show.
    const auto cleared = co_await self->m_agent.clear(QString());
    if (!cleared) qWarning("Pennrook: the reminders agent did not clear the reminders: %s", qPrintable(cleared.error()));
}

void ReminderScheduler::snooze(const QString& account, const platform::AgentRequest& clicked)
{
    const model::calendar::Clock clock = currentInputs().clock;
    // The next calendar day in the user's zone: a click at 22:00 on the 14th gives 09:00 on the
    // 15th, while one at 00:30 on the 15th gives 09:00 on the 16th.
    const auto fireAt = model::reminders::atLocalHour(clock.today().addDays(1), kSnoozeHour, clock.timeZone());
    if (!fireAt || account.isEmpty()) return;
    platform::AgentRequest copy = clicked;
    // Snoozing a snoozed copy puts the prefix on once more; the id still starts with it, which is
    // what refreshSnoozed() looks for.
    copy.id = model::reminders::snoozePrefix + clicked.id;
    copy.fireAt = fireAt->toUTC();
    // The copy offers both actions again, as the reminder did.
    copy.actions = copy.pay ? payableActions() : QStringList();
    if (m_document) {
        // The same rewording a rebuild applies, for a list of one. If neither list has an entry,
        // the clicked text already fits and the copy goes out as built above.
        const SnoozeRefresh said =
            refreshSnoozed({copy}, *m_document, currentInputs(), model::reminders::ReminderPreferences::read(m_defaults));
        if (!said.settled.isEmpty()) return;  // paid meanwhile: nothing to remind of
        if (!said.remade.isEmpty()) copy = said.remade.constFirst();
    }
    handOverSnooze(QPointer<ReminderScheduler>(this), account, std::move(copy));
}

QCoro::Task<> ReminderScheduler::handOverSnooze(QPointer<ReminderScheduler> self, QString account,
                                                platform::AgentRequest copy)
{
    QList<platform::AgentRequest> requests{std::move(copy)};
    // With no prefixes given, the copy is added and the account's other reminders are not cleared
    // to make room for it.
    const auto handedOver = co_await self->m_agent.replace(std::move(account), {}, std::move(requests));
    // Self is not used after the await, so it needs no check here.
    if (!handedOver) qWarning("Pennrook: the reminders agent did not take the snoozed reminder: %s", qPrintable(handedOver.error()));
}

}  // namespace pennrook::app

#include "moc_ReminderScheduler.cpp"
