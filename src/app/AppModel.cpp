#include "app/AppModel.h"

#include "app/AppStoreEffects.h"
#include "app/admin/AdminConsole.h"
#include "app/SessionSignIn.h"
#include "app/cardart/CardArtCache.h"
#include "interface/CardPhoto.h"
#include "platform/AccountGeneration.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"

namespace pennrook::app {

AppModel::AppModel(server::APIClient& client, server::SessionStore& session, QObject* parent)
    : AppModel(client, session, std::make_shared<AppStoreEffects>(), parent)
{
    m_outsideEffects.deleteUploadedCardArt = [&client](const std::optional<QString>& imageUrl) {
        CardArtCache::deleteUploadedArt(imageUrl, client);
    };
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
}

std::optional<SignedInAccount> AppModel::signedInAccount() const
{
    const auto& account = m_session.account();
    if (!account) return std::nullopt;
    return SignedInAccount{account->authenticated, account->id,          account->email,
                           account->username,      account->hasPassword, account->isAdmin};
}

SignIn& AppModel::signIn() const { return *m_signIn; }

bool AppModel::isCheckingSession() const { return m_session.isCheckingSession(); }

// Handed on as they are: the session's tasks hold nothing of the model.
QCoro::Task<> AppModel::checkSession() { return m_session.checkSession(); }

QCoro::Task<> AppModel::refreshAccount() { return m_session.refreshAccount(); }

QUrl AppModel::cardArtServer() const { return m_client.baseUrl(); }

QCoro::Task<AppModel::CardArtUpload> AppModel::uploadCardArt(QByteArray jpeg)
{
    server::APIClient& client = m_client;
    auto reply = co_await client.upload<CardPhoto::UploadResponse>(QString::fromLatin1(CardPhoto::kUploadPath),
                                                                   std::move(jpeg), QByteArrayLiteral("image/jpeg"));
    CardArtUpload out;
    if (reply) out.url = reply->url;
    // The server answered and said no: its reason, as every server error is shown.
    else if (reply.error().is(server::APIError::Kind::server)) out.refusal = reply.error().message();
    co_return out;
}

AppModel::~AppModel() { retireStore(std::move(m_store)); }

void AppModel::setDemo(bool demo)
{
    if (std::exchange(m_isDemo, demo) != demo) Q_EMIT isDemoChanged(demo);
}

void AppModel::setLocked(bool locked)
{
    if (std::exchange(m_isLocked, locked) != locked) Q_EMIT isLockedChanged(locked);
}

bool AppModel::canEdit() const
{
    if (m_isDemo) return true;
    const auto& account = m_session.account();
    return account && account->authenticated && !m_isLocked;
}

QCoro::Task<bool> AppModel::applyChange(store::AppDataStore::Change change)
{
    if (!canEdit() || !m_store) co_return false;
    if (m_isDemo) {
        // Demonstration data live in memory only: changed in place, never saved or pushed.
        if (!m_store->state()) co_return false;
        std::optional<model::AppData> next = change(*m_store->state());
        if (!next) co_return false;
        m_store->replaceState(std::move(next));
        co_return true;
    }
    QPointer<store::AppDataStore> store(m_store.get());
    co_return co_await store->commit(std::move(change));
}

model::Clock AppModel::frozenClock() const
{
    return model::Clock::fixed(m_clock.now(), m_clock.timeZone());
}

QCoro::Task<bool> AppModel::applyDeletion(store::AppDataStore::Change change, QString recordId)
{
    // A sign-out or a switch of account while the deletion waits leaves the record to the account
    // it belongs to.
    const platform::AccountGenerationGuard account;
    const bool applied = co_await applyChange(std::move(change));
    if (applied && account.isCurrent() && m_outsideEffects.removeCaptureRecord)
        m_outsideEffects.removeCaptureRecord(recordId);
    co_return applied;
}

}  // namespace pennrook::app

#include "moc_AppModel.cpp"
