#pragma once

#include "platform/Cancellation.h"
#include "platform/SecretStore.h"
#include "server/APIError.h"

#include <variant>

namespace pennrook::server {

// How a sign-in, registration or session check can fail: the server conversation (APIError), the
// session moving on while it waited (Cancelled), or the system keyring that should keep the token.
class SessionError {
public:
    SessionError(APIError error) : m_value(std::move(error)) {}
    SessionError(platform::Cancelled cancelled) : m_value(cancelled) {}
    SessionError(platform::SecretStoreError error) : m_value(std::move(error)) {}

    const APIError* api() const { return std::get_if<APIError>(&m_value); }
    const platform::SecretStoreError* keyring() const { return std::get_if<platform::SecretStoreError>(&m_value); }
    bool isCancelled() const { return std::holds_alternative<platform::Cancelled>(m_value); }
    bool isApi(APIError::Kind kind) const { return api() && api()->kind() == kind; }

    // What the user is told (a cancellation is normally not shown at all).
    QString message() const;
    // One line for failure reports: the case and what it carries.
    QString describe() const;

    bool operator==(const SessionError&) const = default;

private:
    std::variant<APIError, platform::Cancelled, platform::SecretStoreError> m_value;
};

}  // namespace pennrook::server
