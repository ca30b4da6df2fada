#pragma once

#include "model/admin/AdminInbox.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <expected>
#include <optional>

namespace pennrook::app::admin {

class AdminStore;
struct AdminRequestError;

// The sign-ups of the closed Android test, from the product's own server whatever the scope: the
// first page (which replaces the list and its counts), further pages appended by "Load more", and
// the three actions. Id lists go out in chunks of at most 500, one request after another; the
// first chunk that fails stops the rest. A good action updates the list and its counts at once,
// then reloads them and the summary from the server.
class AdminTestersLoader : public QObject {
    Q_OBJECT
public:
    explicit AdminTestersLoader(AdminStore& store);

    const QList<model::admin::AdminTester>& testers() const { return m_testers; }
    const std::optional<model::admin::AdminTesterStats>& stats() const { return m_stats; }
    bool hasMore() const { return m_cursor.has_value(); }
    bool isLoadingMore() const { return m_isLoadingMore; }
    // The list holds more than its first page: a timed refresh then leaves it alone.
    bool isExpanded() const;

    QCoro::Task<> loadTesters(bool ifStale);
    QCoro::Task<> loadMoreTesters();
    QCoro::Task<bool> markTestersAdded(QList<qint64> ids);
    // True only when every sign-up got its e-mail; failed and skipped ones are named in the action error.
    QCoro::Task<bool> sendInstallEmail(QList<qint64> ids);
    QCoro::Task<bool> deleteTester(qint64 id);

    static constexpr int kPageLimit = 200;
    static constexpr qsizetype kChunk = 500;

    // "a@x, b@x", "a@x, b@x and 3 more", "2 testers" when one of the ids is not loaded.
    QString testerListText(const QList<qint64>& ids) const;
    // The action error after an install e-mail with failed and skipped sign-ups; none when neither.
    std::optional<QString> installEmailResultText(const QList<qint64>& failed, const QList<qint64>& skipped) const;

Q_SIGNALS:
    void testersChanged();  // the list, its counts or whether more pages wait
    void loadingMoreChanged();

private:
    void applyStatus(const QList<qint64>& ids, model::admin::AdminTesterStatus target);
    void removeLocally(qint64 id);
    QCoro::Task<> reloadTestersAndSummary();
    QCoro::Task<std::expected<void, AdminRequestError>> postChunks(QString path, QList<qint64> ids,
                                                                   QList<qint64>* failed, QList<qint64>* skipped);
    void setLoadingMore(bool loading);

    AdminStore& m_store;
    QList<model::admin::AdminTester> m_testers;
    std::optional<model::admin::AdminTesterStats> m_stats;
    std::optional<qint64> m_cursor;
    bool m_isLoadingMore = false;
    quint64 m_loadId = 0;
};

}  // namespace pennrook::app::admin
