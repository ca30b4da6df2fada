/*
 * Decodes the server's session, household and invite records from JSON and gives the feedback kind
 * its text. The decoders share one pattern: a local record is filled through required reads, then
 * moved into finish(), which returns it or the decode error. Callers therefore never receive a
 * half-filled record.
 */
#include "interface/AccountRecords.h"
#include "platform/JsonReader.h"

namespace pennrook::app {

using platform::JsonObjectReader;

std::expected<AccountSession, platform::DecodeError> AccountSession::decode(const platform::JsonReader& reader)
{
    JsonObjectReader o(reader);
    AccountSession s;
    s.id = o.required<qint64>("id");
    s.deviceName = o.required<QString>("deviceName");
    s.createdAt = o.required<QString>("createdAt");
    s.lastUsedAt = o.required<QString>("lastUsedAt");
    s.isCurrent = o.required<bool>("isCurrent");
    return o.finish(std::move(s));
}

std::expected<HouseholdPartner, platform::DecodeError> HouseholdPartner::decode(const platform::JsonReader& reader)
{
    JsonObjectReader o(reader);
    HouseholdPartner p;
    p.id = o.required<qint64>("id");
    p.email = o.required<QString>("email");
    p.username = o.required<QString>("username");
    return o.finish(std::move(p));
}

std::expected<HouseholdInfo, platform::DecodeError> HouseholdInfo::decode(const platform::JsonReader& reader)
{
    JsonObjectReader o(reader);
    HouseholdInfo h;
    h.householdId = o.required<qint64>("householdId");
    // The partner is a nested object and is required, so a household without one is a decode error
    // rather than a household with an empty partner.
    h.partner = o.required<HouseholdPartner>("partner");
    h.since = o.required<QString>("since");
    return o.finish(std::move(h));
}

std::expected<PendingInvite, platform::DecodeError> PendingInvite::decode(const platform::JsonReader& reader)
{
    JsonObjectReader o(reader);
    PendingInvite i;
    i.code = o.required<QString>("code");
    i.expiresAt = o.required<QString>("expiresAt");
    return o.finish(std::move(i));
}

QString rawString(SupportKind kind)
{
    // Anything but feature becomes "issue", so a kind added to the enum would be sent as "issue"
    // until it gets its own case here.
    return kind == SupportKind::feature ? QStringLiteral("feature") : QStringLiteral("issue");
}

}  // namespace pennrook::app
