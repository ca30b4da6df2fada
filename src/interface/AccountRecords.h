#pragma once

#include "platform/JsonCodec.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::app {

// A started e-mail change, kept by the edit profile sheet until the user confirms or cancels it.
struct EmailChangeRequest {
    QString requestId;
    QString oldEmail;
    QString newEmail;
    bool operator==(const EmailChangeRequest&) const = default;
};

// One device on which the account is signed in.
struct AccountSession {
    qint64 id = 0;
    QString deviceName;
    QString createdAt;
    QString lastUsedAt;
    bool isCurrent = false;

    static std::expected<AccountSession, platform::DecodeError> decode(const platform::JsonReader& reader);
    bool operator==(const AccountSession&) const = default;
};

// The other member of the household.
struct HouseholdPartner {
    qint64 id = 0;
    QString email;
    QString username;

    static std::expected<HouseholdPartner, platform::DecodeError> decode(const platform::JsonReader& reader);
    bool operator==(const HouseholdPartner&) const = default;
};

// The household of the signed-in account.
struct HouseholdInfo {
    qint64 householdId = 0;
    HouseholdPartner partner;
    QString since;

    static std::expected<HouseholdInfo, platform::DecodeError> decode(const platform::JsonReader& reader);
    bool operator==(const HouseholdInfo&) const = default;
};

// An invite code the signed-in account created that nobody has used yet.
struct PendingInvite {
    QString code;
    QString expiresAt;

    static std::expected<PendingInvite, platform::DecodeError> decode(const platform::JsonReader& reader);
    bool operator==(const PendingInvite&) const = default;
};

// The kind of a feedback message.
enum class SupportKind { feature, issue };
QString rawString(SupportKind kind);

// What leaving a household came to: left, or not left because local edits wait for the server
// (with the store's last save error, when it had one).
struct LeaveOutcome {
    bool left = false;
    std::optional<QString> message;

    static LeaveOutcome leftHousehold() { return {true, std::nullopt}; }
    static LeaveOutcome notLeft(std::optional<QString> message) { return {false, std::move(message)}; }
    bool operator==(const LeaveOutcome&) const = default;
};

}  // namespace pennrook::app
