#include "model/admin/AdminInbox.h"

#include "platform/OutsideText.h"

namespace pennrook::model::admin {

using platform::JsonObjectReader;

namespace {
struct StatusName {
    AdminTesterStatus status;
    const char* raw;
};
constexpr StatusName kStatusNames[] = {
    {AdminTesterStatus::new_, "new"}, {AdminTesterStatus::added, "added"}, {AdminTesterStatus::emailed, "emailed"}};

std::optional<AdminTesterStatus> testerStatusFromRaw(const QString& raw)
{
    for (const auto& n : kStatusNames)
        if (raw == QLatin1String(n.raw)) return n.status;
    return std::nullopt;
}
}  // namespace

QString rawText(AdminTesterStatus status)
{
    for (const auto& n : kStatusNames)
        if (n.status == status) return QString::fromLatin1(n.raw);
    return {};
}

// Testers' names, feedback and error reports are written by whoever uses an app: their texts are
// read without control and direction characters.
std::expected<AdminTester, DecodeError> AdminTester::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminTester t;
    t.id = o.required<qint64>("id");
    t.email = o.optionalOr<QString, platform::OutsideLineCodec>("email", {});
    t.name = o.optional<QString, platform::OutsideLineCodec>("name");
    if (t.name && t.name->isEmpty()) t.name.reset();
    t.language = o.optional<QString>("language");
    t.country = o.optional<QString>("country");
    const auto status = o.optional<QString>("status");
    t.createdAt = o.optionalOr<QString>("created_at", {});
    t.addedAt = o.optional<QString>("added_at");
    t.emailedAt = o.optional<QString>("emailed_at");
    if (const auto known = status ? testerStatusFromRaw(*status) : std::nullopt) t.status = *known;
    else if (t.emailedAt) t.status = AdminTesterStatus::emailed;
    else if (t.addedAt) t.status = AdminTesterStatus::added;
    else t.status = AdminTesterStatus::new_;
    return o.finish(std::move(t));
}

std::expected<AdminTesterStats, DecodeError> AdminTesterStats::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminTesterStats s;
    s.total = o.lenientOr<qint64>("total", 0);
    s.new_ = o.lenientOr<qint64>("new", 0);
    s.added = o.lenientOr<qint64>("added", 0);
    s.emailed = o.lenientOr<qint64>("emailed", 0);
    s.needed = o.lenientOr<qint64>("needed", 12);
    return o.finish(s);
}

std::expected<AdminTestersResponse, DecodeError> AdminTestersResponse::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminTestersResponse r;
    r.testers = o.required<QList<AdminTester>>("testers");
    r.stats = o.optional<AdminTesterStats>("stats");
    r.nextCursor = o.optional<qint64>("nextCursor");
    return o.finish(std::move(r));
}

std::expected<AdminTesterEmailResult, DecodeError> AdminTesterEmailResult::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminTesterEmailResult r;
    r.emailed = o.optionalOr<qint64>("emailed", 0);
    r.failed = o.optionalOr<QList<qint64>>("failed", {});
    r.skipped = o.optionalOr<QList<qint64>>("skipped", {});
    return o.finish(std::move(r));
}

std::expected<AdminFeedbackItem, DecodeError> AdminFeedbackItem::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminFeedbackItem f;
    f.id = o.required<qint64>("id");
    f.message = o.required<QString, platform::OutsideLinesCodec>("message");
    f.status = o.required<QString>("status");
    f.kind = o.required<QString>("kind");
    f.createdAt = o.required<QString>("created_at");
    f.username = o.optional<QString, platform::OutsideLineCodec>("username");
    f.email = o.optional<QString, platform::OutsideLineCodec>("email");
    return o.finish(std::move(f));
}

std::expected<AdminFeedbackStats, DecodeError> AdminFeedbackStats::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminFeedbackStats s;
    s.total = o.required<qint64>("total");
    s.features = o.required<qint64>("features");
    s.issues = o.required<qint64>("issues");
    s.completed = o.required<qint64>("completed");
    return o.finish(s);
}

std::expected<AdminFeedbackResponse, DecodeError> AdminFeedbackResponse::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminFeedbackResponse r;
    r.requests = o.required<QList<AdminFeedbackItem>>("requests");
    r.stats = o.optional<AdminFeedbackStats>("stats");
    r.nextCursor = o.optional<qint64>("nextCursor");
    return o.finish(std::move(r));
}

std::expected<AdminErrorEntry, DecodeError> AdminErrorEntry::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminErrorEntry e;
    e.id = o.required<qint64>("id");
    e.source = o.required<QString>("source");
    e.message = o.required<QString, platform::OutsideLinesCodec>("message");
    e.stack = o.optional<QString, platform::OutsideLinesCodec>("stack");
    e.context = o.optional<QString, platform::OutsideLinesCodec>("context");
    e.createdAt = o.required<QString>("created_at");
    e.username = o.optional<QString, platform::OutsideLineCodec>("username");
    e.email = o.optional<QString, platform::OutsideLineCodec>("email");
    return o.finish(std::move(e));
}

std::expected<AdminErrorStats::Day, DecodeError> AdminErrorStats::Day::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Day d;
    d.date = o.required<QString>("date");
    d.count = o.required<qint64>("count");
    return o.finish(std::move(d));
}

std::expected<AdminErrorStats, DecodeError> AdminErrorStats::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminErrorStats s;
    s.total = o.required<qint64>("total");
    s.recent = o.required<qint64>("recent");
    s.client = o.required<qint64>("client");
    s.top = o.optional<QString, platform::OutsideLineCodec>("top");
    s.daily = o.required<QList<Day>>("daily");
    return o.finish(std::move(s));
}

std::expected<AdminErrorResponse, DecodeError> AdminErrorResponse::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminErrorResponse r;
    r.errors = o.required<QList<AdminErrorEntry>>("errors");
    r.stats = o.optional<AdminErrorStats>("stats");
    r.nextCursor = o.optional<qint64>("nextCursor");
    return o.finish(std::move(r));
}

std::expected<AdminAlert::Content, DecodeError> AdminAlert::Content::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Content c;
    c.title = o.required<QString, platform::OutsideLineCodec>("title");
    c.message = o.required<QString, platform::OutsideLinesCodec>("message");
    c.subtitle = o.optional<QString, platform::OutsideLineCodec>("subtitle");
    c.destination = o.required<QString>("destination");
    return o.finish(std::move(c));
}

std::expected<AdminAlert, DecodeError> AdminAlert::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminAlert a;
    a.id = o.required<qint64>("id");
    a.data = o.required<Content>("data");
    a.createdAt = o.required<QString>("createdAt");
    a.read = o.required<bool>("read");
    return o.finish(std::move(a));
}

std::expected<AdminAlertsResponse, DecodeError> AdminAlertsResponse::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminAlertsResponse r;
    r.notifications = o.required<QList<AdminAlert>>("notifications");
    r.unreadCount = o.required<qint64>("unreadCount");
    r.nextCursor = o.optional<qint64>("nextCursor");
    return o.finish(std::move(r));
}

std::expected<AdminOK, DecodeError> AdminOK::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminOK r;
    r.ok = o.optional<bool>("ok");
    return o.finish(r);
}

std::expected<bool, DecodeError> AdminOK::required() const
{
    if (ok) return *ok;
    return std::unexpected(DecodeError{DecodeError::Kind::keyNotFound, QStringLiteral("ok"),
                                       QStringLiteral("The reply carries no \"ok\" flag.")});
}

std::expected<AdminSummary, DecodeError> AdminSummary::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminSummary s;
    s.tierCounts = o.optional<AdminTierCounts>("tierCounts");
    s.online = o.optional<qint64>("online");
    s.feedback = o.optional<AdminFeedbackStats>("feedback");
    s.errors = o.optional<AdminErrorStats>("errors");
    s.testers = o.optional<AdminTesterStats>("testers");
    return o.finish(std::move(s));
}

}  // namespace pennrook::model::admin
