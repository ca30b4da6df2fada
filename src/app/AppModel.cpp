/*
 * Builds the central model and carries document changes to the bound store. The constructors
 * funnel into one that wires session signals and reminders; the product's path also adds its own
 * effects. `applyDeletion` goes through `applyChange`, which either edits the demonstration
 * document in memory or awaits the store's commit. Both answer with a Boolean, and a deletion
 * touches the capture record only after a successful change.
 */
#include "app/AppModel.h"

#include "app/AppStoreEffects.h"
#include "app/admin/AdminConsole.h"
#include "app/OpeningHandOver.h"
#include "app/SessionSignIn.h"
#include "app/cardart/CardArtCache.h"
#include "platform/AccountGeneration.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"

namespace pennrook::app {

AppModel::AppModel(server::APIClient& client, server::SessionStore& session, QObject* parent)
    : AppModel(std::make_shared<AppStoreEffects>(), client, session, parent)
{
    // The client is captured by reference, so it must outlive this hook. `setOutsideEffects`
    // replaces the whole set, this hook included.
    m_outsideEffects.deleteUploadedCardArt = [&client](const std::optional<QString>& imageUrl) {
        CardArtCache::deleteUploadedArt(imageUrl, client);
    };
}

AppModel::AppModel(std::shared_ptr<AppStoreEffects> effects, server::APIClient& client,
                   server::SessionStore& session, QObject* parent)
    : AppModel(client, session, effects, parent)
{
    // `effects` was copied, not moved, into the delegated constructor, so it is still set here;
    // `m_effects` shares ownership and keeps this raw pointer valid.
    m_widgetSnapshotFeed = effects.get();
}

AppModel::AppModel(server::APIClient& client, server::SessionStore& session,
                   std::shared_ptr<store::StoreEffects> effects, QObject* parent)
    : AppActions(parent),
      m_client(client),
      m_session(session),
      m_signIn(new SessionSignIn(session, this)),
      m_effects(std::move(effects)),
      m_page(startPage())
{
    connect(&m_session, &server::SessionStore::accountChanged, this, &AppActions::accountChanged);
    connect(&m_session, &server::SessionStore::isCheckingSessionChanged, this, &AppActions::isCheckingSessionChanged);
    // Reminders are made for the active local account.
    m_openings = std::make_unique<OpeningHandOver>(
        *this, [] { return server::LocalAccountStorage::activeAccountKey().value_or(QString()); });
}

AppModel::~AppModel()
{
    // Nothing waits on a model that is going.
    m_openings.reset();
    // The store may outlive the model, since running pulls and pushes still use it.
    retireStore(std::move(m_store));
}

QCoro::Task<bool> AppModel::applyChange(store::AppDataStore::Change change)
{
    return applyChange(std::move(change), store::AppDataStore::FailureTold::window);
}

QCoro::Task<bool> AppModel::applyChange(store::AppDataStore::Change change, store::AppDataStore::FailureTold told)
{
    // Checked once, at the call; the wait for the commit below does not repeat it.
    if (!canEdit() || !m_store) co_return false;
    if (m_isDemo) {
        // Demonstration data live in memory only: changed in place, never saved or pushed.
        if (!m_store->state()) co_return false;
        // An empty result is a refusal: the document stays as it was and the answer is false.
        std::optional<model::AppData> next = change(*m_store->state());
        if (!next) co_return false;
        m_store->replaceState(std::move(next));
        co_return true;
    }
    QPointer<store::AppDataStore> store(m_store.get());
    co_return co_await store->commit(std::move(change), told);
}

model::calendar::Clock AppModel::frozenClock() const
{
    // A call at 23:59 that resumes after midnight still yields the earlier day.
    return model::calendar::Clock::fixed(m_clock.now(), m_clock.timeZone());
}

QCoro::Task<bool> AppModel::applyDeletion(store::AppDataStore::Change change, QString recordId)
{
    // A sign-out or a switch of account while the deletion waits leaves the record to the account
    // it belongs to.
    const platform::AccountGenerationGuard account;
    const bool applied = co_await applyChange(std::move(change));
    if (applied && account.isCurrent() && m_outsideEffects.removeCaptureRecord)
        m_outsideEffects.removeCaptureRecord(recordId);
    // Still true after an account switch: the change was applied, only the record's removal was
    // skipped.
    co_return applied;
}

}  // namespace pennrook::app

#include "moc_AppModel.cpp"
