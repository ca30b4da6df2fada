#pragma once

#include "interface/AccountNotification.h"
#include "interface/AreaContext.h"
#include "model/calendar/UpcomingItem.h"
#include "ui/DesignTokens.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <optional>

class QVBoxLayout;

namespace pennrook::settings {

// The account group of the notification settings: the inbox the server keeps for the account
// (unread dots, delete, an error line with a retry), the dues of the coming week folded to five
// rows, or one "all caught up" row when both are empty.
//
// Loading marks read on the server only the notifications that this load fetched unread; one that
// arrives between the fetch and the marking stays unread there, so the next load shows it with its
// dot. A notification fetched unread keeps its dot for as long as the page lives, although the
// server has been told.
class AccountInbox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFoldedDueRows = 5;

    explicit AccountInbox(app::AreaContext& app, QWidget* parent = nullptr);

    // (Re)loads the inbox; loads are not serialised, their answers apply in the order they arrive.
    void loadInbox();
    void deleteNotification(const app::AccountNotification& notification);
    void setDueItems(QList<model::calendar::UpcomingItem> items);
    void toggleShowsAllDue();
    // The moment relative dates are measured from (the gallery holds it).
    void setNow(std::optional<QDateTime> now);

    const QList<app::AccountNotification>& inbox() const { return m_inbox; }
    const QSet<qint64>& unreadOnOpen() const { return m_unreadOnOpen; }
    const std::optional<QString>& inboxError() const { return m_inboxError; }
    bool showsAllDue() const { return m_showsAllDue; }
    // How many loads and deletions have finished (tests wait on it).
    int callsFinished() const { return m_callsFinished; }

    // The texts and colours of a due row's pill.
    static QString dueLabelText(qint64 daysLeft);
    static const ui::AdaptiveColor& dueLabelColor(qint64 daysLeft);

Q_SIGNALS:
    void callFinished();

private:
    static QCoro::Task<> load(QPointer<AccountInbox> self);
    static QCoro::Task<> remove(QPointer<AccountInbox> self, app::AccountNotification notification);
    void finishCall();
    void rebuild();
    QWidget* inboxRow(const app::AccountNotification& notification);
    QWidget* dueRow(const model::calendar::UpcomingItem& item);
    QWidget* dueBadge(const model::calendar::UpcomingItem& item);

    app::AreaContext& m_app;
    QVBoxLayout* m_column;
    QList<app::AccountNotification> m_inbox;
    QSet<qint64> m_unreadOnOpen;
    std::optional<QString> m_inboxError;
    QList<model::calendar::UpcomingItem> m_due;
    bool m_showsAllDue = false;
    std::optional<QDateTime> m_now;
    int m_callsFinished = 0;
};

}  // namespace pennrook::settings
