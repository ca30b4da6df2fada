#pragma once

#include "Accounts.h"
#include "DevServer.h"

#include <optional>

namespace devserver {

// A household is two accounts paired by an invite code; it exists only while both are in it.
struct Household {
    qint64 id = 0;
    QString since;       // when the pairing was made
    AccountRow partner;  // the other member
};

std::optional<Household> householdOf(DevServer& server, qint64 accountId);

}  // namespace devserver
