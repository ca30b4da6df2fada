#pragma once

#include "interface/AccountRecords.h"
#include "interface/RequestFailure.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>
#include <utility>

namespace pennrook::model {
enum class SharingCategory;
}
namespace pennrook::app {

struct AccountNotification;

template <class T>
using Result = std::expected<T, RequestFailure>;

// What the account and security settings do with the signed-in account on the server (all but the
// cancellation fail with the guard's error first).
class AccountActions {
public:
    template <class T>
    using Result = app::Result<T>;

    virtual ~AccountActions() = default;

    virtual Result<void> requireSignedIn() const = 0;
    virtual QCoro::Task<Result<void>> changeUsername(QString username) = 0;
    virtual QCoro::Task<Result<EmailChangeRequest>> changeEmail(QString newEmail, QString password) = 0;
    virtual QCoro::Task<Result<void>> confirmEmailChange(QString requestId, QString oldCode, QString newCode) = 0;
    virtual QCoro::Task<Result<void>> resendEmailChangeCode(QString requestId) = 0;
    // Never fails: a cancellation that does not reach the server changes nothing here.
    virtual QCoro::Task<> cancelEmailChange(QString requestId) = 0;
    virtual QCoro::Task<Result<void>> changePassword(QString currentPassword, QString newPassword) = 0;
    virtual QCoro::Task<Result<QList<AccountSession>>> listSessions() = 0;
    virtual QCoro::Task<Result<void>> revokeSession(AccountSession session) = 0;
    virtual QCoro::Task<Result<void>> deleteAccount(std::optional<QString> password,
                                                    std::optional<QString> identityToken) = 0;
};

// What the partner settings and the inbox do: the household on the server, what is shared with
// it, the account's notifications and feedback.
class HouseholdActions {
public:
    template <class T>
    using Result = app::Result<T>;

    virtual ~HouseholdActions() = default;

    virtual QCoro::Task<Result<std::pair<std::optional<HouseholdInfo>, std::optional<PendingInvite>>>>
    loadHousehold() = 0;
    virtual QCoro::Task<Result<PendingInvite>> createHouseholdInvite() = 0;
    virtual QCoro::Task<Result<HouseholdInfo>> joinHousehold(QString code) = 0;
    virtual QCoro::Task<Result<LeaveOutcome>> leaveHousehold(bool discardPending) = 0;
    virtual QCoro::Task<bool> setSharing(model::SharingCategory category, bool enabled) = 0;
    virtual QCoro::Task<Result<QList<AccountNotification>>> loadNotifications() = 0;
    // Marks read the notifications of those ids only: one that arrived after they were fetched
    // keeps its unread mark.
    virtual QCoro::Task<Result<void>> markNotificationsRead(QList<qint64> ids) = 0;
    virtual QCoro::Task<Result<void>> deleteNotification(qint64 id) = 0;
    virtual QCoro::Task<Result<void>> sendFeedback(QString message, SupportKind kind) = 0;
};

}  // namespace pennrook::app
