/*
 * Maps the account status and sign-in replies between JSON and their structs. Each decode reads
 * its fields through one JsonObjectReader and passes the filled struct to finish, which gives
 * either the struct or the error. The encode methods write the same keys in the same order.
 */
#include "server/Account.h"
#include "platform/JsonReader.h"
#include "platform/OutsideText.h"

namespace pennrook::server {

std::expected<Account, platform::DecodeError> Account::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    Account a;
    // The reads return plain values, so a failure comes out only through finish; the struct must
    // not be used before that.
    a.authenticated = o.required<bool>("authenticated");
    a.id = o.optional<qint64>("id");
    a.email = o.optional<QString, platform::OutsideLineCodec>("email");
    a.username = o.optional<QString, platform::OutsideLineCodec>("username");
    a.hasPassword = o.optional<bool>("hasPassword");
    a.isAdmin = o.optional<bool>("isAdmin");
    return o.finish(std::move(a));
}

void Account::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.field("authenticated", authenticated);
    writer.optionalField("id", id);
    writer.optionalField("email", email);
    writer.optionalField("username", username);
    writer.optionalField("hasPassword", hasPassword);
    writer.optionalField("isAdmin", isAdmin);
    writer.endObject();
}

std::expected<LoginResponse, platform::DecodeError> LoginResponse::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    LoginResponse r;
    r.ok = o.required<bool>("ok");
    // Read without the line codec that the error text gets. AuthService's storeToken judges a
    // sign-in by this field, not by "ok".
    r.token = o.optional<QString>("token");
    r.error = o.optional<QString, platform::OutsideLineCodec>("error");
    r.isNewAccount = o.optional<bool>("isNewAccount");
    return o.finish(std::move(r));
}

void LoginResponse::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.field("ok", ok);
    writer.optionalField("token", token);
    writer.optionalField("error", error);
    writer.optionalField("isNewAccount", isNewAccount);
    writer.endObject();
}

}  // namespace pennrook::server
