#pragma once

#include "platform/JsonCodec.h"
#include "platform/JsonWriter.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::server {

// The signed-in account as the server reports it (GET "/api/auth/status").
struct Account {
    bool authenticated = false;
    std::optional<qint64> id;
    std::optional<QString> email;
    std::optional<QString> username;
    std::optional<bool> hasPassword;
    std::optional<bool> isAdmin;

    static std::expected<Account, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
    bool operator==(const Account&) const = default;
};

// The server's answer to a log-in or registration, handing over the session token.
struct LoginResponse {
    bool ok = false;
    std::optional<QString> token;
    std::optional<QString> error;
    std::optional<bool> isNewAccount;

    static std::expected<LoginResponse, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
};

}  // namespace pennrook::server
