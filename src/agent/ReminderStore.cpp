/*
 * Turns reminder lists into JSON files and back, reading with the expectation that a file or an
 * entry may be damaged. Pending lists and the shown list share one entry format, written by
 * `requestJson` and read by `requestFromJson`, but live in separate files with separate version
 * numbers. A file whose root or version does not fit is set aside whole, while a bad entry inside
 * a good file is skipped alone. The folder path is the only state and nothing is cached, so every
 * load and save works on the disk.
 */
#include "agent/ReminderStore.h"

#include "platform/JsonReader.h"
#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

#include <cmath>

namespace pennrook::agent {

namespace {

// Changing a version number makes existing files of that kind fail the check on loading, so they
// are set aside, not converted. A file without a version reads as 0 and fails too.
constexpr int kReminderFileVersion = 1;
constexpr int kShownFileVersion = 1;
// 32 digits stand for the first 16 bytes of the SHA-256 digest. `pathFor` and `isAccountFileName`
// must agree on this length, or `loadAll` would pass over the files that `save` writes.
constexpr int kDigestDigits = 32;

QJsonObject requestJson(const platform::AgentRequest& request)
{
    // The time is written in UTC with milliseconds, so it names the same instant even if the
    // computer's time zone changes before it is read.
    QJsonObject object{
        {QStringLiteral("id"), request.id},
        {QStringLiteral("fireAt"), request.fireAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("title"), request.title},
        {QStringLiteral("body"), request.body},
        {QStringLiteral("route"), request.route},
        {QStringLiteral("timeSensitive"), request.timeSensitive},
        {QStringLiteral("actions"), QJsonArray::fromStringList(request.actions)},
    };
    // An unset value gets no key at all, which lets the reader tell it from one that is set but
    // empty.
    if (request.pay) object.insert(QStringLiteral("pay"), *request.pay);
    if (request.payDue) object.insert(QStringLiteral("payDue"), *request.payDue);
    return object;
}

// Only the id and a valid time are required; without them there is no reminder. Other missing
// fields fall back to empty text, false or an empty list.
std::optional<platform::AgentRequest> requestFromJson(const QJsonObject& object)
{
    platform::AgentRequest request;
    request.id = object.value(QStringLiteral("id")).toString();
    request.fireAt = QDateTime::fromString(object.value(QStringLiteral("fireAt")).toString(), Qt::ISODateWithMs);
    if (request.id.isEmpty() || !request.fireAt.isValid()) return std::nullopt;
    request.title = object.value(QStringLiteral("title")).toString();
    request.body = object.value(QStringLiteral("body")).toString();
    request.route = object.value(QStringLiteral("route")).toString();
    if (object.contains(QStringLiteral("pay"))) request.pay = object.value(QStringLiteral("pay")).toString();
    if (object.contains(QStringLiteral("payDue"))) request.payDue = object.value(QStringLiteral("payDue")).toString();
    request.timeSensitive = object.value(QStringLiteral("timeSensitive")).toBool();
    for (const QJsonValue& action : object.value(QStringLiteral("actions")).toArray())
        request.actions.append(action.toString());
    // The list is kept at an even length so that it can be walked two strings at a time: five
    // strings become four, and a single one becomes none.
    if (request.actions.size() % 2 != 0) request.actions.removeLast();
    return request;
}

// The digest's first 32 hexadecimal digits (as `pathFor` writes them) and ".json".
bool isAccountFileName(const QString& name)
{
    // Only lower-case digits match, as `toHex` writes them. The name "shown.json" does not match,
    // so the shown list can share the folder without being taken for an account.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{%1}\\.json$").arg(kDigestDigits));
    return pattern.match(name).hasMatch();
}

}  // namespace

ReminderStore::ReminderStore(QString folder) : m_folder(std::move(folder)) {}

QString ReminderStore::pathFor(const QString& account) const
{
    const QByteArray digest = QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + QLatin1Char('/') + QString::fromLatin1(digest.left(kDigestDigits)) + QStringLiteral(".json");
}

QHash<QString, QList<platform::AgentRequest>> ReminderStore::loadAll() const
{
    QHash<QString, QList<platform::AgentRequest>> out;
    const QDir dir(m_folder);
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        // Only names this store gives: a copy set aside ("….unreadable-….json") is for a look by
        // hand, never read again (it would be set aside again, under a longer name each start).
        if (!isAccountFileName(name)) continue;
        const QString path = dir.filePath(name);
        QFile file(path);
        // A file that does not open stays where it is, and its account is absent from the result.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        file.close();
        const QJsonObject root = document.object();
        const QString account = root.value(QStringLiteral("account")).toString();
        // The key kept inside must lead back to this very file, so a file renamed to another
        // digest is not loaded. It also means no two files can fill the same account's entry. The
        // paths are compared as text, so the folder must be given without a trailing slash.
        if (!document.isObject() || root.value(QStringLiteral("version")).toInt() != kReminderFileVersion ||
            pathFor(account) != path) {
            (void)platform::keepAside(path);
            continue;
        }
        QList<platform::AgentRequest> requests;
        for (const QJsonValue& value : root.value(QStringLiteral("requests")).toArray())
            if (auto request = requestFromJson(value.toObject())) requests.append(std::move(*request));
        // An account whose entries were all skipped still gets an entry here, with an empty list.
        out.insert(account, std::move(requests));
    }
    return out;
}

std::expected<void, QString> ReminderStore::save(const QString& account,
                                                 const QList<platform::AgentRequest>& requests) const
{
    // The folder is ensured on each save, before anything else; if that fails, its error goes to
    // the caller and the account's file is not touched.
    if (auto made = platform::ensureOwnerOnlyDir(m_folder); !made) return made;
    const QString path = pathFor(account);
    // With the file goes the account key written inside it.
    if (requests.isEmpty()) return platform::removeWithoutFollowingLinks(path);
    QJsonArray list;
    for (const platform::AgentRequest& request : requests) list.append(requestJson(request));
    const QJsonObject root{{QStringLiteral("version"), kReminderFileVersion},
                           {QStringLiteral("account"), account},
                           {QStringLiteral("requests"), list}};
    return platform::writeOwnerOnlyFile(path, QJsonDocument(root).toJson(QJsonDocument::Compact));
}

QString ReminderStore::shownPath() const { return m_folder + QStringLiteral("/shown.json"); }

ShownReminders ReminderStore::loadShown() const
{
    const QString path = shownPath();
    QFile file(path);
    // No file is the ordinary case when nothing was shown, since `saveShown` removes it then. The
    // caller gets an empty bus and an empty list.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("version")).toInt() != kShownFileVersion) {
        (void)platform::keepAside(path);
        return {};
    }
    ShownReminders out;
    out.bus = root.value(QStringLiteral("bus")).toString();
    for (const QJsonValue& value : root.value(QStringLiteral("shown")).toArray()) {
        const QJsonObject entry = value.toObject();
        auto request = requestFromJson(entry.value(QStringLiteral("request")).toObject());
        // JSON numbers are read as doubles, which hold every 32-bit whole number exactly. A
        // missing number reads as 0 and fails the range check below, and 7.5 fails the comparison
        // with its floor. The checks must come before the conversion to `uint`, which is undefined
        // for a value out of range.
        const double number = entry.value(QStringLiteral("number")).toDouble();
        const QString account = entry.value(QStringLiteral("account")).toString();
        // A number is a server's 32-bit count, never 0.
        if (!request || account.isEmpty() || !(number >= 1 && number <= 4294967295.0) || number != std::floor(number)) continue;
        out.shown.append(ShownReminder{account, std::move(*request), uint(number), entry.value(QStringLiteral("server")).toString()});
    }
    return out;
}

std::expected<void, QString> ReminderStore::saveShown(const ShownReminders& shown) const
{
    if (auto made = platform::ensureOwnerOnlyDir(m_folder); !made) return made;
    if (shown.shown.isEmpty()) return platform::removeWithoutFollowingLinks(shownPath());
    QJsonArray list;
    // The number is converted to double because `QJsonValue` has no constructor for an unsigned
    // integer; no digit is lost.
    for (const ShownReminder& entry : shown.shown)
        list.append(QJsonObject{{QStringLiteral("account"), entry.account},
                                {QStringLiteral("request"), requestJson(entry.request)},
                                {QStringLiteral("number"), double(entry.number)},
                                {QStringLiteral("server"), entry.server}});
    const QJsonObject root{{QStringLiteral("version"), kShownFileVersion},
                           {QStringLiteral("bus"), shown.bus},
                           {QStringLiteral("shown"), list}};
    return platform::writeOwnerOnlyFile(shownPath(), QJsonDocument(root).toJson(QJsonDocument::Compact));
}

}  // namespace pennrook::agent
