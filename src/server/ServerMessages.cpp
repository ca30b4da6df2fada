/*
 * Turns the English sentences a server answers with into text in the user's language, and
 * recognises the ones that report a sync conflict. A sentence is trimmed, looked up whole in a
 * hash, then tried against a few regular expressions that pull out numbers and dates; what comes
 * out is a string-table key with its arguments, which localize() renders. Conflict detection
 * doesn't go through that lookup: it works on text that may already be localized, so it needs the
 * language the text was rendered in. The two lookup tables are built on first use and never change
 * afterwards, so the functions can be called in any order.
 */
#include "server/ServerMessages.h"

#include "locale/IcuDates.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"
#include "platform/OutsideText.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>


namespace pennrook::server::ServerMessages {

namespace {

// Plain pointers to null-terminated UTF-16 literals keep the table below constexpr; QStrings are
// made from them only once, in exactTable().
struct Sentence {
    const char16_t* text;
    const char16_t* key;
};

// Every server sentence the client knows, by the key of its user-facing text.
constexpr Sentence kSentences[] = {
    {u"Unauthorized", u"serverError.unauthorized"},
    {u"A session is required.", u"serverError.unauthorized"},
    {u"Forbidden", u"serverError.forbidden"},
    {u"Not found.", u"serverError.notFound"},
    {u"Not found", u"serverError.notFound"},
    {u"Too many attempts. Try again in a few minutes.", u"serverError.tooManyAttempts"},
    {u"Too many searches. Try again in a few minutes.", u"serverError.tooManySearches"},
    {u"Too many price requests. Try again in a few minutes.", u"serverError.tooManyPriceRequests"},
    {u"Refreshed too often. The cache already serves fresh prices; try again later.", u"serverError.refreshTooOften"},
    {u"Incorrect email or password.", u"serverError.wrongCredentials"},
    {u"Invalid credentials", u"serverError.wrongCredentials"},
    {u"Incorrect password.", u"serverError.wrongPassword"},
    {u"Current password is incorrect.", u"serverError.currentPasswordWrong"},
    {u"Password must be at least 8 characters.", u"serverError.passwordTooShort"},
    {u"New password must be at least 8 characters.", u"serverError.newPasswordTooShort"},
    {u"Enter a valid email address.", u"serverError.invalidEmail"},
    {u"An account with that email or username already exists.", u"serverError.accountExists"},
    {u"An account with that email already exists.", u"serverError.emailExists"},
    {u"That username is already taken.", u"serverError.usernameTaken"},
    {u"Username must be 3-20 characters, using only lowercase letters, numbers, - or _.", u"serverError.usernameInvalid"},
    {u"That's already your current email.", u"serverError.sameEmail"},
    {u"That email was taken by another account in the meantime.", u"serverError.emailTakenMeanwhile"},
    {u"That email change request wasn't found. Start over.", u"serverError.emailChangeNotFound"},
    {u"This code has expired. Start over.", u"serverError.codeExpired"},
    {u"One or both codes are incorrect.", u"serverError.codesIncorrect"},
    {u"Enter the 6-digit code.", u"serverError.enterCode"},
    {u"Enter both confirmation codes.", u"serverError.enterBothCodes"},
    {u"Invalid or expired reset link.", u"serverError.resetLinkInvalid"},
    {u"Failed to start the email change.", u"serverError.emailChangeStartFailed"},
    {u"Failed to resend the confirmation codes.", u"serverError.resendFailed"},
    {u"Failed to confirm the email change.", u"serverError.emailChangeConfirmFailed"},
    {u"Failed to change username.", u"serverError.usernameChangeFailed"},
    {u"Failed to change password.", u"serverError.passwordChangeFailed"},
    {u"Failed to delete account.", u"serverError.deleteFailed"},
    {u"Admin accounts can't be deleted here.", u"serverError.adminDelete"},
    {u"Account not found.", u"serverError.accountNotFound"},
    {u"Account not found", u"serverError.accountNotFound"},
    {u"Login failed. Try again.", u"serverError.loginFailed"},
    {u"Login failed.", u"serverError.loginFailed"},
    {u"Authentication request failed.", u"serverError.loginFailed"},
    {u"Registration failed.", u"serverError.registerFailed"},
    {u"Sign in with Apple failed. Try again.", u"serverError.appleSignInFailed"},
    {u"Sign in with Apple failed.", u"serverError.appleSignInFailed"},
    {u"Could not verify Apple sign-in.", u"serverError.appleVerify"},
    {u"Apple didn't share an email for this sign-in. Try again.", u"serverError.appleNoEmail"},
    {u"Unsupported image type. Use JPEG or WebP.", u"serverError.imageType"},
    {u"Image too large.", u"serverError.imageTooLarge"},
    {u"Empty upload.", u"serverError.emptyUpload"},
    {u"Request too large", u"serverError.tooLarge"},
    {u"Message is required.", u"serverError.messageRequired"},
    {u"Message is too long.", u"serverError.messageTooLong"},
    {u"Daily feature request limit reached. Try again tomorrow.", u"serverError.dailyLimit"},
    {u"Please wait before sending another test.", u"serverError.testWait"},
    {u"Data changed repeatedly during sync. Your edits remain on this device; retry shortly.", u"serverError.syncBusy"},
    {u"The same data changed on another device. Your edits are saved locally; review them before syncing.", u"serverError.syncConflict"},
    {u"Newer changes are available. Refresh before syncing again.", u"serverError.newerChanges"},
    {u"Partner data changed. Reload before syncing again.", u"serverError.partnerChanged"},
    {u"Sync response was incomplete.", u"serverError.syncIncomplete"},
    {u"Could not load household status.", u"serverError.householdLoad"},
    {u"Could not create household.", u"serverError.connectFailed"},
    {u"Could not join household.", u"serverError.connectFailed"},
    {u"Could not create invite.", u"serverError.inviteCreate"},
    {u"Could not generate an invite code, please try again.", u"serverError.inviteCreate"},
    {u"Could not leave household.", u"serverError.leaveFailed"},
    {u"You're already sharing with a partner. Leave your household before inviting someone new.", u"serverError.alreadySharingInvite"},
    {u"You're already sharing with a partner. Leave your household before joining a new one.", u"serverError.alreadySharingJoin"},
    {u"That code is invalid or has expired.", u"serverError.codeInvalid"},
    {u"That code was already used or has expired.", u"serverError.codeUsed"},
    {u"You can't join your own invite code.", u"serverError.ownCode"},
    {u"That household is already full.", u"serverError.householdFull"},
    {u"Joined, but couldn't load household status.", u"serverError.joinedNoStatus"},
    {u"You're not currently sharing with a partner.", u"serverError.notSharing"},
    {u"Missing request id.", u"serverError.generic"},
    {u"Missing Apple identity token.", u"serverError.generic"},
    {u"Invalid body.", u"serverError.generic"},
    {u"Invalid JSON", u"serverError.generic"},
    {u"Invalid request", u"serverError.generic"},
    {u"Invalid cursor.", u"serverError.generic"},
    {u"Invalid pagination", u"serverError.generic"},
    {u"Invalid account ID.", u"serverError.generic"},
    {u"A device token is required.", u"serverError.generic"},
    {u"A valid device token is required.", u"serverError.generic"},
    {u"Invalid notification.", u"serverError.generic"},
    {u"Notification does not match this app.", u"serverError.generic"},
    {u"Could not process notification.", u"serverError.generic"},
    {u"Supply 1–50 notification IDs.", u"serverError.generic"},
    {u"Processing failed.", u"serverError.generic"},
    {u"unavailable", u"serverError.generic"},
};

// Lookup is by exact, case-sensitive text, which is why "Not found." and "Not found" each have a
// row above. If two rows had the same text, the later one would win, because insert() replaces the
// value.
const QHash<QString, QString>& exactTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const auto& s : kSentences) t.insert(QString::fromUtf16(s.text), QString::fromUtf16(s.key));
        return t;
    }();
    return table;
}

// A sentence with variable parts. names[i] labels capture group i + 1, so the names must stand in
// the order of the groups in the regex; swapping "days" and "date" would send the number of days
// to rewriteDate().
struct Pattern {
    QRegularExpression regex;
    QString key;
    QStringList names;
};

const QList<Pattern>& patterns()
{
    static const QList<Pattern> list = [] {
        // Anchored at both ends, so a longer text that merely contains such a sentence does not
        // match. The wrapping group captures nothing, so the group numbers stay as written in the
        // pattern.
        auto whole = [](const QString& p) { return QRegularExpression(QRegularExpression::anchoredPattern(p)); };
        return QList<Pattern>{
            {whole(QStringLiteral(R"(Request failed \((\d+)\)\.)")), QStringLiteral("serverError.requestFailed"),
             {QStringLiteral("code")}},
            {whole(QStringLiteral(
                 R"(You can only change your username once every (\d+) days\. Try again on (\d{4}-\d{2}-\d{2})\.)")),
             QStringLiteral("serverError.usernameCooldown"), {QStringLiteral("days"), QStringLiteral("date")}},
            {whole(QStringLiteral(
                 R"(You can only change your email once every (\d+) days\. Try again on (\d{4}-\d{2}-\d{2})\.)")),
             QStringLiteral("serverError.emailCooldown"), {QStringLiteral("days"), QStringLiteral("date")}},
            {whole(QStringLiteral(R"(Message must be (\d+) characters or fewer\.)")),
             QStringLiteral("serverError.messageMax"), {QStringLiteral("max")}},
        };
    }();
    return list;
}

// Keys whose localized text isSyncConflict() recognises. "serverError.syncBusy" is not among them:
// its sentence asks for a retry, not for a decision about diverging data.
const char16_t* const kSyncConflictKeys[] = {u"serverError.syncConflict", u"serverError.newerChanges",
                                             u"serverError.partnerChanged"};

}  // namespace

// Gives the key and arguments of a known sentence, or nullopt, which is also the result for empty
// text. For example "Request failed (502)." is in no row of the exact table, matches the first
// pattern and yields "serverError.requestFailed" with code = "502".
std::optional<Match> match(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Both iterators must come from the same hash, which holds because exactTable() returns a
    // reference to one static object.
    if (const auto it = exactTable().constFind(trimmed); it != exactTable().cend()) return Match{*it, {}};
    for (const auto& pattern : patterns()) {
        const auto m = pattern.regex.match(trimmed);
        if (!m.hasMatch()) continue;
        Match out{pattern.key, {}};
        // Group 0 is the whole match, hence i + 1. A group that took no part in the match has
        // start -1 and adds no argument.
        for (qsizetype i = 0; i < pattern.names.size(); ++i)
            if (m.capturedStart(int(i + 1)) >= 0) out.args.append({pattern.names[i], m.captured(int(i + 1))});
        return out;
    }
    return std::nullopt;
}

// Turns an ISO date into the language's own form: 2025-03-09 becomes "Mar 9, 2025" in a US English
// locale. The text comes back unchanged when it is no real date (the patterns check only the
// digits, so 2025-13-40 gets this far) or when the formatter gives no result.
QString rewriteDate(const QString& text, locale::AppLanguage language)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return text;
    return locale::icu::formatWithSkeleton(language.localeIdentifier(), QStringLiteral("yMMMd"), date).value_or(text);
}

QString localize(const QString& text, locale::AppLanguage language)
{
    const auto found = match(text);
    // A sentence the client does not know is shown as the server wrote it, but never with a control
    // or direction character: a server (or whoever wrote into it) could reorder the window's text.
    if (!found) return platform::plainOutsideLine(text);
    QList<locale::LocalizeArg> args;
    // Values captured from the server's text are cleaned like an unknown sentence. A date skips
    // that step because its pattern admits only digits and hyphens, even when rewriteDate() hands
    // it back as it came.
    for (const auto& [name, value] : found->args)
        args.append({name, name == QStringLiteral("date") ? rewriteDate(value, language) : platform::plainOutsideLine(value)});
    return locale::localize(found->key, args, language);
}

QString localize(const QString& text) { return localize(text, locale::LanguageStore::storedLanguage()); }

// Accepts the server's raw English as well as text localize() has produced. For the latter,
// `language` must be the one used to produce it, since the comparison is with that language's
// strings.
bool isSyncConflict(const QString& text, locale::AppLanguage language)
{
    // All three conflict sentences in kSentences contain this phrase, so raw server text is
    // normally settled here, whatever the language.
    if (text.contains(QStringLiteral("before syncing"))) return true;
    if (text.contains(QStringLiteral("Partner data changed"))) return true;
    // Localized text has to equal the table's string completely. A key absent from the language's
    // table is compared through its English string, and one absent there too through the key
    // itself.
    for (const char16_t* key : kSyncConflictKeys) {
        const QStringView k(key);
        const QString* value = locale::stringTable(language).find(k);
        if (!value) value = locale::stringTable(locale::AppLanguage::en).find(k);
        if ((value ? *value : k.toString()) == text) return true;
    }
    return false;
}

// The stored language is read at each call, so text localized before a language switch is compared
// with the new language's strings.
bool isSyncConflict(const QString& text) { return isSyncConflict(text, locale::LanguageStore::storedLanguage()); }

}  // namespace pennrook::server::ServerMessages
