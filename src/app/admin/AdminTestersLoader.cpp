#include "app/admin/AdminTestersLoader.h"

#include "app/admin/AdminStore.h"
#include "platform/JsonWriter.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

namespace pennrook::app::admin {

using namespace model::admin;

namespace {
const QString kTesters = adminResourceKey(AdminResource::testers);
const QString kTestersPath = QStringLiteral("/api/console/testers");
const QString kNoTesters = QStringLiteral("This server doesn't have Android testers yet.");

// The reply of "added": its count is not used, so any object will do.
struct AdminUpdatedReply {
    static std::expected<AdminUpdatedReply, platform::DecodeError> decode(const platform::JsonReader& reader)
    {
        if (!reader.isObject()) return std::unexpected(reader.typeError("an object"));
        return AdminUpdatedReply{};
    }
};

QList<qint64> withoutRepeats(const QList<qint64>& ids)
{
    QList<qint64> out;
    QSet<qint64> seen;
    for (qint64 id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            out.append(id);
        }
    return out;
}

QByteArray idsBody(QList<qint64>::const_iterator begin, QList<qint64>::const_iterator end)
{
    platform::JsonWriter w;
    w.beginObject();
    w.key("ids");
    w.beginArray();
    for (auto it = begin; it != end; ++it) w.integer(*it);
    w.endArray();
    w.endObject();
    return w.finish().value_or(QByteArray("{\"ids\":[]}"));
}

QString isoStamp(const QDateTime& time) { return time.toUTC().toString(Qt::ISODate); }
}  // namespace

AdminTestersLoader::AdminTestersLoader(AdminStore& store) : QObject(&store), m_store(store) {}

void AdminTestersLoader::setLoadingMore(bool loading)
{
    if (m_isLoadingMore == loading) return;
    m_isLoadingMore = loading;
    Q_EMIT loadingMoreChanged();
}

bool AdminTestersLoader::isExpanded() const { return m_store.isExpanded(AdminResource::testers); }

QCoro::Task<> AdminTestersLoader::loadTesters(bool ifStale)
{
    if (ifStale && m_store.isFresh(AdminResource::testers)) co_return;
    QPointer<AdminTestersLoader> self(this);
    const quint64 loadId = m_store.nextLoadId();
    m_loadId = loadId;
    const platform::CancellationToken token = m_store.m_cancel.token();
    AdminConsoleRequest request =
        AdminConsoleRequest::get(kTestersPath, {{QStringLiteral("limit"), QString::number(kPageLimit)}});
    request.cancellation = token;
    std::shared_ptr<AdminRequesting> builtIn = m_store.m_builtIn;
    auto reply = co_await builtIn->request<AdminTestersResponse>(std::move(request));
    if (!self || m_loadId != loadId || token.isCancelled()) co_return;
    if (!reply) {
        if (isCancellation(reply.error())) co_return;
        m_store.setFailure(kTesters, isAdminNotFound(reply.error()) ? kNoTesters
                                                                    : adminFailureText(reply.error(), AdminApp::builtIn()));
        co_return;
    }
    const bool changed = m_testers != reply->testers || m_stats != reply->stats || m_cursor != reply->nextCursor;
    m_testers = std::move(reply->testers);
    m_store.setExpanded(AdminResource::testers, false);
    m_stats = reply->stats;
    m_cursor = reply->nextCursor;
    m_store.clearFailure(kTesters);
    m_store.m_resourceUpdated.insert(kTesters, m_store.now());
    if (changed) Q_EMIT testersChanged();
}

QCoro::Task<> AdminTestersLoader::loadMoreTesters()
{
    if (m_isLoadingMore || !m_cursor) co_return;
    QPointer<AdminTestersLoader> self(this);
    const quint64 loadId = m_loadId;
    const platform::CancellationToken token = m_store.m_cancel.token();
    setLoadingMore(true);
    AdminConsoleRequest request = AdminConsoleRequest::get(
        kTestersPath, {{QStringLiteral("limit"), QString::number(kPageLimit)}, {QStringLiteral("cursor"), QString::number(*m_cursor)}});
    request.cancellation = token;
    std::shared_ptr<AdminRequesting> builtIn = m_store.m_builtIn;
    auto reply = co_await builtIn->request<AdminTestersResponse>(std::move(request));
    if (!self) co_return;
    const bool current = m_loadId == loadId && !token.isCancelled();
    if (current && reply) {
        QSet<qint64> loaded;
        for (const auto& t : m_testers) loaded.insert(t.id);
        for (auto& t : reply->testers)
            if (!loaded.contains(t.id)) m_testers.append(std::move(t));
        m_cursor = reply->nextCursor;
        m_store.setExpanded(AdminResource::testers, true);
        Q_EMIT testersChanged();
    } else if (current && !isCancellation(reply.error())) {
        m_store.setActionError(adminFailureText(reply.error(), AdminApp::builtIn()));
    }
    setLoadingMore(false);
}

QCoro::Task<std::expected<void, AdminRequestError>> AdminTestersLoader::postChunks(QString path, QList<qint64> ids,
                                                                                  QList<qint64>* failed,
                                                                                  QList<qint64>* skipped)
{
    QPointer<AdminTestersLoader> self(this);
    const platform::CancellationToken token = m_store.m_cancel.token();
    std::shared_ptr<AdminRequesting> builtIn = m_store.m_builtIn;
    for (qsizetype start = 0; start < ids.size(); start += kChunk) {
        if (token.isCancelled() || !self) co_return std::unexpected(AdminRequestError(platform::Cancelled{}));
        const qsizetype end = std::min(ids.size(), start + kChunk);
        AdminConsoleRequest request;
        request.method = "POST";
        request.path = path;
        request.body = idsBody(ids.cbegin() + start, ids.cbegin() + end);
        request.cancellation = token;
        if (failed) {
            auto reply = co_await builtIn->request<AdminTesterEmailResult>(std::move(request));
            if (token.isCancelled()) co_return std::unexpected(AdminRequestError(platform::Cancelled{}));
            if (!reply) co_return std::unexpected(std::move(reply.error()));
            *failed += reply->failed;
            *skipped += reply->skipped;
        } else {
            auto reply = co_await builtIn->request<AdminUpdatedReply>(std::move(request));
            if (token.isCancelled()) co_return std::unexpected(AdminRequestError(platform::Cancelled{}));
            if (!reply) co_return std::unexpected(std::move(reply.error()));
        }
    }
    co_return {};
}

QCoro::Task<bool> AdminTestersLoader::markTestersAdded(QList<qint64> ids)
{
    ids = withoutRepeats(ids);
    if (ids.isEmpty()) co_return false;
    if (m_store.isFixture()) {
        applyStatus(ids, AdminTesterStatus::added);
        co_return true;
    }
    QPointer<AdminTestersLoader> self(this);
    auto sent = co_await postChunks(kTestersPath + QStringLiteral("/added"), ids, nullptr, nullptr);
    if (!self) co_return false;
    if (!sent) {
        if (!isCancellation(sent.error())) m_store.setActionError(adminFailureText(sent.error(), AdminApp::builtIn()));
        co_return false;
    }
    m_store.setActionError(std::nullopt);
    applyStatus(ids, AdminTesterStatus::added);
    co_await reloadTestersAndSummary();
    co_return true;
}

QCoro::Task<bool> AdminTestersLoader::sendInstallEmail(QList<qint64> ids)
{
    ids = withoutRepeats(ids);
    if (ids.isEmpty()) co_return false;
    QList<qint64> failed;
    QList<qint64> skipped;
    const bool fixture = m_store.isFixture();
    QPointer<AdminTestersLoader> self(this);
    if (fixture) {
        for (qint64 id : ids) {
            const auto it = std::find_if(m_testers.cbegin(), m_testers.cend(), [id](const auto& t) { return t.id == id; });
            if (it != m_testers.cend() && it->status == AdminTesterStatus::new_) skipped.append(id);
        }
    } else {
        auto sent = co_await postChunks(kTestersPath + QStringLiteral("/email"), ids, &failed, &skipped);
        if (!self) co_return false;
        if (!sent) {
            if (!isCancellation(sent.error())) m_store.setActionError(adminFailureText(sent.error(), AdminApp::builtIn()));
            co_return false;
        }
        m_store.setActionError(std::nullopt);
    }
    const QSet<qint64> notSent = QSet<qint64>(failed.cbegin(), failed.cend()) | QSet<qint64>(skipped.cbegin(), skipped.cend());
    QList<qint64> emailed;
    for (qint64 id : ids)
        if (!notSent.contains(id)) emailed.append(id);
    applyStatus(emailed, AdminTesterStatus::emailed);
    m_store.setActionError(installEmailResultText(failed, skipped));
    if (!fixture) {
        co_await reloadTestersAndSummary();
        if (!self) co_return false;
    }
    co_return failed.isEmpty() && skipped.isEmpty();
}

QCoro::Task<bool> AdminTestersLoader::deleteTester(qint64 id)
{
    if (m_store.isFixture()) {
        removeLocally(id);
        co_return true;
    }
    QPointer<AdminTestersLoader> self(this);
    const platform::CancellationToken token = m_store.m_cancel.token();
    if (token.isCancelled()) co_return false;
    AdminConsoleRequest request;
    request.method = "DELETE";
    request.path = kTestersPath + u'/' + QString::number(id);
    request.cancellation = token;
    std::shared_ptr<AdminRequesting> builtIn = m_store.m_builtIn;
    auto reply = co_await builtIn->request<AdminOK>(std::move(request));
    if (!self || token.isCancelled()) co_return false;
    if (!reply) {
        if (!isCancellation(reply.error())) m_store.setActionError(adminFailureText(reply.error(), AdminApp::builtIn()));
        co_return false;
    }
    m_store.setActionError(std::nullopt);
    removeLocally(id);
    co_await reloadTestersAndSummary();
    co_return true;
}

QCoro::Task<> AdminTestersLoader::reloadTestersAndSummary()
{
    QCoro::Task<> testers = loadTesters(false);
    QCoro::Task<> summary = m_store.loadSummary(false);
    co_await testers;
    co_await summary;
}

void AdminTestersLoader::applyStatus(const QList<qint64>& ids, AdminTesterStatus target)
{
    if (ids.isEmpty()) return;
    const QSet<qint64> set(ids.cbegin(), ids.cend());
    const QString stamp = isoStamp(m_store.now());
    qint64 newlyAdded = 0;
    qint64 newlyEmailed = 0;
    bool changed = false;
    for (auto& tester : m_testers) {
        if (!set.contains(tester.id)) continue;
        const AdminTesterStatus old = tester.status;
        if (target == AdminTesterStatus::added && old != AdminTesterStatus::new_) continue;
        if (old == AdminTesterStatus::new_) {
            if (!tester.addedAt) tester.addedAt = stamp;
            ++newlyAdded;
        }
        if (target == AdminTesterStatus::emailed) {
            tester.emailedAt = stamp;
            if (old != AdminTesterStatus::emailed) ++newlyEmailed;
        }
        tester.status = target;
        changed = true;
    }
    if (m_stats && newlyAdded + newlyEmailed >= 1) {
        m_stats->new_ = std::max<qint64>(0, m_stats->new_ - newlyAdded);
        m_stats->added = saturatingAdd(m_stats->added, newlyAdded);
        m_stats->emailed = saturatingAdd(m_stats->emailed, newlyEmailed);
    }
    if (changed) Q_EMIT testersChanged();
}

void AdminTestersLoader::removeLocally(qint64 id)
{
    const auto it = std::find_if(m_testers.begin(), m_testers.end(), [id](const auto& t) { return t.id == id; });
    if (it == m_testers.end()) return;
    const AdminTesterStatus status = it->status;
    m_testers.erase(it);
    if (m_stats) {
        m_stats->total = std::max<qint64>(0, m_stats->total - 1);
        if (status == AdminTesterStatus::new_) {
            m_stats->new_ = std::max<qint64>(0, m_stats->new_ - 1);
        } else {
            m_stats->added = std::max<qint64>(0, m_stats->added - 1);
            if (status == AdminTesterStatus::emailed) m_stats->emailed = std::max<qint64>(0, m_stats->emailed - 1);
        }
    }
    Q_EMIT testersChanged();
}

QString AdminTestersLoader::testerListText(const QList<qint64>& ids) const
{
    QStringList emails;
    for (qint64 id : ids) {
        const auto it = std::find_if(m_testers.cbegin(), m_testers.cend(), [id](const auto& t) { return t.id == id; });
        if (it == m_testers.cend()) {
            if (ids.size() == 1) return QStringLiteral("1 tester");
            return QString::number(ids.size()) + QStringLiteral(" testers");
        }
        emails.append(it->email);
    }
    if (emails.size() <= 3) return emails.join(QStringLiteral(", "));
    return emails[0] + QStringLiteral(", ") + emails[1] + QStringLiteral(" and ") + QString::number(emails.size() - 2) +
           QStringLiteral(" more");
}

std::optional<QString> AdminTestersLoader::installEmailResultText(const QList<qint64>& failed,
                                                                  const QList<qint64>& skipped) const
{
    QStringList parts;
    if (!failed.isEmpty())
        parts.append(QStringLiteral("Couldn't send the install email to ") + testerListText(failed) + QStringLiteral(". Try again."));
    if (!skipped.isEmpty())
        parts.append(QStringLiteral("Skipped ") + testerListText(skipped) + QStringLiteral(": not marked added yet."));
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(u' ');
}

}  // namespace pennrook::app::admin

#include "moc_AdminTestersLoader.cpp"
