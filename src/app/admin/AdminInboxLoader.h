#pragma once

#include "interface/AdminPageTable.h"
#include "model/admin/AdminInbox.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <optional>

namespace pennrook::app::admin {

class AdminStore;

// The console's inboxes that live only on the product's own server: the administrators' alerts,
// the users' feedback and the error log. Every request goes to the built-in app with the session,
// whatever apps the console's scope names. Part of the admin store (which makes it and whose
// failures, action error, freshness and shared load-more flag it uses); on the GUI thread.
//
// A first page starts a new generation of its list: a next page still on its way is dropped when
// it comes back. One load-more runs at a time across every list of the store. Failures of a first
// page are recorded under "alerts", "feedback" or "errors"; failures of a next page and of the
// actions become the store's action error.
class AdminInboxLoader : public QObject {
    Q_OBJECT
public:
    explicit AdminInboxLoader(AdminStore& store);
    ~AdminInboxLoader() override;

    // ---- alerts ----------------------------------------------------------------------------------
    const QList<model::admin::AdminAlert>& alerts() const { return m_alerts; }
    qint64 unreadAlerts() const { return m_unreadAlerts; }
    const std::optional<qint64>& alertsCursor() const { return m_alertsCursor; }
    // `more` false: the newest page replaces the list; true: the next older page is appended.
    // Nothing in sample mode.
    QCoro::Task<> loadAlerts(bool more);
    // Every loaded unread alert becomes read, in batches of at most 50 ids, one after another; the
    // first failure ends the run and leaves the batches before it read.
    QCoro::Task<> markShownAlertsRead();
    // The server's test alert, then the newest page again; the reply's ok flag (false in sample mode).
    QCoro::Task<bool> sendTestAlert();

    // ---- feedback --------------------------------------------------------------------------------
    const QList<model::admin::AdminFeedbackItem>& feedback() const { return m_feedback; }
    const std::optional<model::admin::AdminFeedbackStats>& feedbackStats() const { return m_feedbackStats; }
    const std::optional<qint64>& feedbackCursor() const { return m_feedbackCursor; }
    QCoro::Task<> loadFeedback(bool ifStale);
    QCoro::Task<> loadMoreFeedback();
    // Done (true) or open again; true when the server took it. The summary is loaded again after.
    QCoro::Task<bool> setFeedbackStatus(qint64 id, bool done);
    QCoro::Task<bool> deleteFeedback(qint64 id);

    // ---- the error log ---------------------------------------------------------------------------
    const QList<model::admin::AdminErrorEntry>& errors() const { return m_errors; }
    const std::optional<model::admin::AdminErrorStats>& errorStats() const { return m_errorStats; }
    const std::optional<qint64>& errorsCursor() const { return m_errorsCursor; }
    QCoro::Task<> loadErrors(bool ifStale);
    QCoro::Task<> loadMoreErrors();
    QCoro::Task<bool> deleteErrorEntry(qint64 id);
    // Clears the log on the server, then loads its first page and the summary again.
    QCoro::Task<bool> clearErrorLog();

    // The summary is read at every refresh and after every change the operator makes: where it
    // counts the feedback or the log, the lists' own figures take its counts, so a badge or a stat
    // card never keeps what an older page of the list said.
    void followSummary(const model::admin::AdminSummary& summary);

    static constexpr int kPageLimit = 200;
    static constexpr int kMarkReadBatch = 50;

Q_SIGNALS:
    void alertsChanged();    // alerts, unreadAlerts, alertsCursor
    void feedbackChanged();  // feedback, feedbackStats, feedbackCursor
    void errorsChanged();    // errors, errorStats, errorsCursor

private:
    template <class Reply, class Item, class Stats>
    QCoro::Task<> loadFirstPage(QString path, AdminResource kind, bool ifStale, quint64* loadId, QList<Item>* list,
                                std::optional<Stats>* stats, std::optional<qint64>* cursor, void (AdminInboxLoader::*changed)());
    template <class Reply, class Item>
    QCoro::Task<> loadNextPage(QString path, AdminResource kind, const quint64* loadId, QList<Item>* list,
                               std::optional<qint64>* cursor, void (AdminInboxLoader::*changed)());
    // One action's request; on failure the action error is set and false comes back.
    QCoro::Task<bool> act(QByteArray method, QString path, std::optional<QByteArray> body);

    AdminStore& m_store;

    QList<model::admin::AdminAlert> m_alerts;
    qint64 m_unreadAlerts = 0;
    std::optional<qint64> m_alertsCursor;
    quint64 m_alertsLoadId = 0;

    QList<model::admin::AdminFeedbackItem> m_feedback;
    std::optional<model::admin::AdminFeedbackStats> m_feedbackStats;
    std::optional<qint64> m_feedbackCursor;
    quint64 m_feedbackLoadId = 0;

    QList<model::admin::AdminErrorEntry> m_errors;
    std::optional<model::admin::AdminErrorStats> m_errorStats;
    std::optional<qint64> m_errorsCursor;
    quint64 m_errorsLoadId = 0;
};

}  // namespace pennrook::app::admin
