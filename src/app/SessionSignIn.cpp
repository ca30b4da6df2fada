/*
 * Runs login and registration through the session store and turns its errors into the failures the
 * sign-in screen tells apart. Both coroutines normally end in keep(), which records or forgets the
 * last failure, and reportLastFailure() later sends what was recorded. The session is held by a
 * QPointer and may vanish, so the methods that need it test it first, and the reports fall back to
 * the shared client.
 */
#include "app/SessionSignIn.h"

#include "server/AuthService.h"
#include "server/SessionStore.h"

namespace pennrook::app {

SessionSignIn::SessionSignIn(server::SessionStore& session, QObject* parent) : SignIn(parent), m_session(&session) {}

QCoro::Task<std::expected<void, SignInFailure>> SessionSignIn::login(QString email, QString password)
{
    QPointer<SessionSignIn> self(this);
    QPointer<server::SessionStore> session = m_session;
    // Without a session the attempt ends as cancelled and the recorded failure stays as it was.
    if (!session) co_return std::unexpected(failureOf(platform::Cancelled{}));
    auto result = co_await session->login(email, password);
    // This object went away during the wait: the caller still gets the outcome, but no member is
    // left to record it in, so keep() must not be called.
    if (!self) co_return result ? std::expected<void, SignInFailure>() : std::unexpected(failureOf(result.error()));
    co_return self->keep(std::move(result));
}

QCoro::Task<std::expected<void, SignInFailure>> SessionSignIn::registerAccount(QString email, QString username,
                                                                               QString password)
{
    QPointer<SessionSignIn> self(this);
    QPointer<server::SessionStore> session = m_session;
    if (!session) co_return std::unexpected(failureOf(platform::Cancelled{}));
    auto result = co_await session->registerAccount(email, username, password);
    if (!self) co_return result ? std::expected<void, SignInFailure>() : std::unexpected(failureOf(result.error()));
    co_return self->keep(std::move(result));
}

std::expected<void, SignInFailure> SessionSignIn::keep(std::expected<void, server::SessionError> result)
{
    if (result) {
        // A success forgets the earlier failure, so reportLastFailure() then sends nothing.
        m_lastFailure.reset();
        return {};
    }
    m_lastFailure = result.error();
    return std::unexpected(failureOf(result.error()));
}

bool SessionSignIn::justSignedUp() const
{
    if (!m_session || !m_session->justRegistered()) return false;
    // Having registered is not enough: without an account, or with one not yet authenticated, the
    // answer is false.
    const auto& account = m_session->account();
    return account && account->authenticated;
}

void SessionSignIn::reportLastFailure(const QString& method, double seconds)
{
    // The failure is not cleared after it is passed on, so a second call passes it on again.
    if (!m_lastFailure) return;
    server::AuthService::recordFailure(*m_lastFailure, method, seconds,
                                       m_session ? m_session->client() : server::APIClient::shared());
}

void SessionSignIn::sendWaitingReports()
{
    server::AuthService::flushFailureReports(m_session ? m_session->client() : server::APIClient::shared());
}

void SessionSignIn::signOut()
{
    if (!m_session) return;
    server::AuthService::logout(m_session->client());
    m_session->signOutLocally();
}

SignInFailure SessionSignIn::failureOf(const server::SessionError& error)
{
    using Kind = SignInFailure::Kind;
    if (const auto* api = error.api()) {
        // Only the server kind carries its text. The transport and encoding kinds leave the switch
        // and end as a connection failure with a code suffix, unless the error counts as
        // cancelled.
        switch (api->kind()) {
        case server::APIError::Kind::server: return {Kind::server, api->text()};
        case server::APIError::Kind::decoding: return {Kind::decoding, {}};
        case server::APIError::Kind::unauthorized: return {Kind::unauthorized, {}};
        default: break;
        }
    }
    if (error.isCancelled()) return {Kind::cancelled, {}};
    // The keyring that should keep the token did not answer: it says so in its own words.
    if (const auto* keyring = error.keyring()) return {Kind::keyring, keyring->message()};
    return {Kind::connection, server::AuthService::errorCodeSuffix(error)};
}

}  // namespace pennrook::app

#include "moc_SessionSignIn.cpp"
