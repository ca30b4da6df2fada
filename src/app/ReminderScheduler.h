#pragma once

#include "app/ReminderAgentClient.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "model/document/AppData.h"
#include "model/calendar/Clock.h"
#include "model/reminders/ReminderEvents.h"
#include "model/reminders/ReminderPlan.h"
#include "model/reminders/ReminderPreferences.h"
#include "platform/ReminderAgentProtocol.h"
#include "platform/Timers.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::app {

// Keeps the reminders the agent holds for the signed-in account in step with the document and the
// reminder preferences. A rebuild builds every reminder afresh from a copy of the document (on a
// worker: the spending list and the due items are the costly part) and hands the whole set to the
// agent, replacing what it held under the reminder prefixes; once-only notices and snoozed copies
// are added beside them and outlive rebuilds. Each rebuild says the snoozed copies anew, as they
// will stand when they come back (a bill a day overdue by then says so), and drops those whose
// payment has been marked meanwhile.
//
// Calls closer together than `kDebounce` make one rebuild, over the last document. A rebuild drops
// its result when a newer one started or the account changed meanwhile. The ledger of once-only
// notices is written only after the agent took the requests that announce them, and per account,
// so a failed hand-over (no agent, a full disk) loses no notice and one account's notices never
// stand in for another's.
class ReminderScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{800};

    // What a rebuild reads besides the document and the preferences.
    struct Inputs {
        currency::FxRates rates;
        currency::MoneyDisplay money;
        model::calendar::Clock clock;
        QString account;  // the active local account key; empty: nobody to schedule for
        // The language and the category names and choices of the texts.
        locale::AppLanguage language = locale::AppLanguage::en;
        model::categories::CategoryLooks looks;
    };

    ReminderScheduler(ReminderAgentClient& agent, platform::UserDefaults& defaults,
                      platform::Timers& timers = platform::Timers::system(), QObject* parent = nullptr);
    ~ReminderScheduler() override;

    // Where the inputs come from; by default the application's rates, money display, system clock
    // and active local account.
    void setInputs(std::function<Inputs()> inputs) { m_inputs = std::move(inputs); }
    // Run once before the first hand-over of the process (installing the agent's files).
    void setBeforeFirstHandOver(std::function<QCoro::Task<>()> step) { m_beforeFirstHandOver = std::move(step); }

    // The account rebuilds are for now (empty: nobody signed in here).
    QString currentAccount() const { return currentInputs().account; }

    // Asks for a rebuild over `document` after the debounce; `partner` is the household partner whose
    // records it holds beside the user's own (their notices say whose they are).
    void schedule(model::AppData document, std::optional<model::SyncPartnerRef> partner = std::nullopt);
    // Sign-out: no rebuild runs any more, the agent drops every pending reminder and withdraws what
    // it shows, and the once-only ledgers go.
    void reset();
    // "Remind me tomorrow morning": a copy of the clicked reminder at 09:00 of the next day, under
    // the snooze prefix, so rebuilds keep it. It says how its payment will stand then, as far as
    // the document at hand tells (the clicked text until one is: the next rebuild says it anew);
    // a payment marked meanwhile is not snoozed.
    void snooze(const QString& account, const platform::AgentRequest& clicked);

    // What the snoozed copies among `pending` say when they come back, from `document`: those to
    // hand over again, and the ids of those with nothing left to ask.
    struct SnoozeRefresh {
        QList<platform::AgentRequest> remade;
        QStringList settled;
        bool operator==(const SnoozeRefresh&) const = default;
    };
    static SnoozeRefresh refreshSnoozed(const QList<platform::AgentRequest>& pending, const model::AppData& document,
                                        const Inputs& inputs, const model::reminders::ReminderPreferences& preferences);

    // The pure part of a rebuild, as the worker runs it.
    static model::reminders::ReminderPlan buildPlan(const model::AppData& document, const Inputs& inputs,
                                         const model::reminders::ReminderPreferences& preferences,
                                         const std::optional<QDateTime>& firstSeen,
                                         const model::reminders::SentEvents& sent,
                                         const std::optional<model::SyncPartnerRef>& partner = std::nullopt);
    // The builders' requests as the agent takes them: payable ones carry the two actions, in the
    // application's language; and back.
    static QList<platform::AgentRequest> forAgent(const QList<model::reminders::ReminderRequest>& requests);
    static model::reminders::ReminderRequest fromAgent(const platform::AgentRequest& request);
    // Mark paid and snooze, with their labels.
    static QStringList payableActions();
    // What a rebuild replaces at the agent.
    static QStringList replacedPrefixes();

Q_SIGNALS:
    // A rebuild ended: with the agent holding the new set, or not (tests wait for it).
    void rebuilt(bool handedOver);

private:
    void startRebuild();
    static QCoro::Task<> rebuild(QPointer<ReminderScheduler> self, quint64 serial, model::AppData document,
                                 std::optional<model::SyncPartnerRef> partner);
    static QCoro::Task<> handOverSnooze(QPointer<ReminderScheduler> self, QString account, platform::AgentRequest copy);
    static QCoro::Task<> clearAgent(QPointer<ReminderScheduler> self);
    Inputs currentInputs() const;

    ReminderAgentClient& m_agent;
    platform::UserDefaults& m_defaults;
    platform::Timers& m_timers;
    std::function<Inputs()> m_inputs;
    std::function<QCoro::Task<>()> m_beforeFirstHandOver;
    bool m_firstHandOverDone = false;
    std::optional<model::AppData> m_document;
    std::optional<model::SyncPartnerRef> m_partner;
    std::unique_ptr<platform::TimerHandle> m_debounce;
    quint64 m_serial = 0;
    QThreadPool m_worker;
};

}  // namespace pennrook::app
