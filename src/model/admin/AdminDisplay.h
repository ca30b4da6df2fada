#pragma once

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>

class QUrl;

// The console's display texts for server values: countries with their flags, platforms, data sizes,
// the labelled context of an error-log entry and the labels of synced-data counts. The console's
// texts are English; region names follow the user's locale.
namespace pennrook::model::admin {

// An alpha-2 or alpha-3 country code in any case as its alpha-2 code: a two-letter code must be a
// known region, a longer one a known alpha-3 code (Kosovo's "XKS" gives "XK").
// What the console shows in place of a figure it does not have.
QString adminMissingFigure();

// The console writes its numbers and amounts as US English does.
const QLocale& adminUSEnglish();

std::optional<QString> adminCountryCode(const std::optional<QString>& code);
// The region's name in the user's locale, else its alpha-2 code; nothing for an unknown code.
std::optional<QString> countryName(const std::optional<QString>& code);
// The flag emoji of the code; nothing for an unknown code.
std::optional<QString> countryFlag(const std::optional<QString>& code);

// An admin app's address as its line in the console names it: the host (percent-encoded) with its
// port when the address gives one (two servers on one computer differ only there), else the whole
// address.
QString adminAppAddress(const QUrl& baseURL);

// A search the console quotes back: at most `limit` characters (code points), the rest cut to "…".
inline constexpr int kAdminQuotedSearchLimit = 40;
QString adminQuotedSearch(const QString& search, int limit = kAdminQuotedSearchLimit);

// "iOS", "macOS", "Android", "Web" in any case; "—" for anything else.
QString platformName(const std::optional<QString>& code);

// "1023 B", "2 KB", "4.8 MB"; "—" when absent.
QString adminByteSizeText(const std::optional<qint64>& bytes);

// Where an error-log entry came from: "iOS", "Android" or "Web" for the app's sources
// ("client:ios", "client-android", "client"), "Server" for the rest.
QString adminErrorSourceLabel(const QString& source);

// One labelled value of an error's context.
struct AdminContextRow {
    QString key;
    QString value;
    bool operator==(const AdminContextRow&) const = default;
};
// The context (a JSON object in text, written by whoever reported the error) as rows in ascending
// key order (by Unicode value): a string value as it stands, any other value as compact JSON. A
// context that is no JSON object gives no rows. So that an odd client cannot stall the error log,
// only the members that begin within its first `kAdminContextLimit` bytes are read (the last of
// them perhaps in part), a value nested more than `kAdminContextDepth` levels deep (the context
// itself counted) is shown as sent rather than read, and every value text is cut at
// `kAdminContextValueLimit` characters.
inline constexpr qsizetype kAdminContextLimit = 64 * 1024;
inline constexpr int kAdminContextDepth = 16;
inline constexpr qsizetype kAdminContextValueLimit = 4096;
struct AdminContext {
    QList<AdminContextRow> rows;
    bool truncated = false;  // the context goes on past the limit: what lies there is not shown
    bool deep = false;       // some value was nested too deeply to be read and is shown as sent
    bool operator==(const AdminContext&) const = default;
};
AdminContext adminContext(const std::optional<QString>& context);
QList<AdminContextRow> adminContextRows(const std::optional<QString>& context);
// What the error log says under rows that do not show the whole context; none when they do.
std::optional<QString> adminContextNote(const AdminContext& context);
// "App version", "Request", "Status code", ... for known keys; others in words ("requestId" gives
// "Request id", "user_agent" gives "User agent").
QString adminContextLabel(const QString& key);

// The label of one kind of synced data in an account's counts ("creditLines" gives "Cards");
// unknown kinds as words, like context keys.
QString adminDataCountLabel(const QString& key);

// The symbol of a console alert, by where it leads, else by its title.
QString adminAlertSymbolName(const std::optional<QString>& destination, const QString& title);

}  // namespace pennrook::model::admin
