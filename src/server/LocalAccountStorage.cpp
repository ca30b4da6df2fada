/*
 * Gives each signed-in account its own folder and scoped settings on a computer that several
 * accounts may share. Activation turns an e-mail address into a 64-digit key through a stored
 * alias table and saves that key as the active one; folder paths are then derived from it on each
 * call. A separate record ties a hashed session token to its account and key, so a session can
 * find its account again after its address changes. Deletion points the aliases at a new key and
 * keeps the old one on a pending list until its folder is gone, which the next activation retries.
 */
#include "server/LocalAccountStorage.h"

#include "model/document/BackupArchive.h"

#include "platform/AccountGeneration.h"
#include "platform/ActiveAccount.h"
#include "platform/JsonReader.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/UserDefaults.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QStandardPaths>
#include <QtCore/QUuid>

Q_LOGGING_CATEGORY(lcAccounts, "pennrook.accounts")

namespace pennrook::server::LocalAccountStorage {

using platform::UserDefaults;

namespace {

UserDefaults& defaults() { return UserDefaults::standard(); }

QString accountsDirectory() { return baseDirectory() + QStringLiteral("/Accounts"); }

// Empty unless a test has set it, and an empty function means the real removal runs.
FolderRemoval& accountFolderRemoval()
{
    static FolderRemoval removal;
    return removal;
}

// A link in the folder's place goes as the link: what it leads to is not the account's to remove.
std::expected<void, QString> removeAccountFolderTree(const QString& folder)
{
    if (const FolderRemoval& standIn = accountFolderRemoval()) return standIn(folder);
    return platform::removeWithoutFollowingLinks(folder);
}

QMap<QString, QString> readAliases() { return defaults().stringMapValue(kAliasesKey).value_or(QMap<QString, QString>()); }

// Files moved in from elsewhere get the modes of the folder they now live in.
void makeOwnerOnly(const QString& path)
{
    // Links are left alone because setting permissions follows them and would change a target
    // outside the folder. The iterator lists one level only; the recursion covers the rest, after
    // the folder itself has been made readable.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) makeOwnerOnly(it.next());
    } else if (info.isFile() && !info.isSymLink()) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Needs the active key stored and its folder created beforehand, since the target path comes from
// the active key and a rename does not create missing parents. Data the account already has wins:
// an existing target file or scoped icon or colour setting leaves the unscoped one where it is.
void migrateLegacyData(const QString& resolvedKey)
{
    const QString base = baseDirectory();
    const QString target = accountDirectory();
    for (const QLatin1String name : {QLatin1String("cached_state.json"), QLatin1String("baseline_state.json"),
                                     model::BackupArchive::automationFile, model::BackupArchive::receiptsFolder}) {
        const QString from = base + u'/' + name;
        const QString to = target + u'/' + name;
        if (!QFileInfo::exists(from) || QFileInfo::exists(to)) continue;
        if (QDir().rename(from, to)) makeOwnerOnly(to);
        else qCWarning(lcAccounts) << "could not move" << from << "into the account folder";
    }
    const QString active = activeAccountKeyOrSignedOut();
    for (const char* bare : {"app.pennrook.categoryIconOverrides", "app.pennrook.categoryColorOverrides"}) {
        const QString key = QLatin1String(bare);
        const QString scoped = key + u'.' + active;
        if (!defaults().contains(key) || defaults().contains(scoped)) continue;
        defaults().copyValue(key, scoped);
        defaults().remove(key);
    }
    // Unlike the two settings above, these are copied without checking for an existing scoped
    // value. The unscoped entry is removed only once the copy reports success.
    for (const char* bare : {"app.pennrook.hasPendingSyncChanges", "app.pennrook.syncRevisions"}) {
        const QString key = QLatin1String(bare);
        if (!defaults().copyValue(key, key + u'.' + resolvedKey)) continue;
        defaults().remove(key);
    }
}

}  // namespace

// Only the active key goes. Aliases, the verified record and the folder stay, so a later sign-in
// can resolve to the same data.
void deactivate()
{
    // Announced even when nobody was active: a sign-out leaves every store in the signed-out state,
    // whatever it held before.
    defaults().remove(kActiveAccountKey);
    platform::ActiveAccount::announceChange();
}

// ---- verified account ---------------------------------------------------------------------------

std::expected<VerifiedAccount, platform::DecodeError> VerifiedAccount::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    VerifiedAccount v;
    v.account = o.required<Account>("account");
    v.tokenHash = o.required<QString>("tokenHash");
    // Optional, so a record without a key still decodes; activation then falls back to the alias
    // table.
    v.accountKey = o.optional<QString>("accountKey");
    return o.finish(std::move(v));
}

void VerifiedAccount::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.field("account", account);
    writer.field("tokenHash", tokenHash);
    writer.optionalField("accountKey", accountKey);
    writer.endObject();
}

// ---- keys and folders ----------------------------------------------------------------------------

QString sha256Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString emailKey(const QString& email) { return sha256Hex(email.trimmed().toLower()); }

// The form sha256Hex produces: 32 bytes as 64 lower-case hexadecimal digits. Keys become folder
// names, so this check also keeps separators and ".." out of paths.
bool isValidAccountKey(const QString& key)
{
    if (key.size() != 64) return false;
    for (QChar c : key)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

std::optional<QString> activeAccountKey()
{
    const auto stored = defaults().stringValue(kActiveAccountKey);
    if (!stored) return std::nullopt;
    if (!isValidAccountKey(*stored)) {
        qCWarning(lcAccounts) << "ignoring an active account key of the wrong form";
        return std::nullopt;
    }
    return stored;
}

QString activeAccountKeyOrSignedOut() { return activeAccountKey().value_or(kSignedOut); }

QString baseDirectory() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString accountDirectory() { return accountsDirectory() + u'/' + activeAccountKeyOrSignedOut(); }

std::expected<QString, QString> ensureAccountDirectory()
{
    // Each level owner-only: the base folder and "Accounts" list which accounts use this computer.
    for (const QString& dir : {baseDirectory(), accountsDirectory(), accountDirectory()})
        if (auto made = platform::ensureOwnerOnlyDir(dir); !made) return std::unexpected(made.error());
    return accountDirectory();
}

// ---- activation ------------------------------------------------------------------------------------

void activate(const Account& account, bool allowLegacyMigration, platform::SessionKeychain& keychain)
{
    if (!account.authenticated || !account.email) return;
    // Comes before the folder is created further down; the other way round, a listed key that is
    // activated again would lose the folder just made for it.
    purgePendingDeletions();

    const QString byEmail = emailKey(*account.email);
    QMap<QString, QString> aliases = readAliases();

    std::optional<VerifiedAccount> verified;
    if (const auto token = keychain.sessionToken()) verified = verifiedAccount(*token);

    // The key recorded for the current token wins, then the alias, then the address's own hash. If
    // a session with key K changes its address from a to b, b has no alias yet, but the record
    // still gives K, so b is aliased to K and the same folder stays in use. A missing alias reads
    // as an empty string and fails the length check.
    QString resolved = byEmail;
    if (verified && verified->accountKey && isValidAccountKey(*verified->accountKey))
        resolved = *verified->accountKey;
    else if (const QString alias = aliases.value(byEmail); isValidAccountKey(alias))
        resolved = alias;

    aliases.insert(byEmail, resolved);
    defaults().setStringMap(kAliasesKey, aliases);

    // Activating the same key again announces nothing. On a change the key is stored before the
    // announcement, so whoever reads it in response gets the new one.
    if (defaults().stringValue(kActiveAccountKey) != resolved) {
        platform::advanceAccountGeneration();
        defaults().setString(kActiveAccountKey, resolved);
        platform::ActiveAccount::announceChange();
    }

    if (auto made = ensureAccountDirectory(); !made)
        qCWarning(lcAccounts) << "cannot create the account folder:" << made.error();

    // Declining also sets the flag, so unscoped data is not handed to an account activated later.
    if (!allowLegacyMigration) {
        defaults().setBool(kMigrationCompleteKey, true);
        return;
    }
    const bool alreadyDecided = defaults().boolValue(kMigrationCompleteKey, false);
    // Set before the move starts, so migration is attempted at most once, even if it is
    // interrupted or a file cannot be moved.
    defaults().setBool(kMigrationCompleteKey, true);
    if (!alreadyDecided) migrateLegacyData(resolved);
}

// ---- verified account ---------------------------------------------------------------------------

std::optional<VerifiedAccount> verifiedAccount(const QString& token)
{
    const auto data = defaults().dataValue(kVerifiedAccountKey);
    if (!data) return std::nullopt;
    // Asked on every commit: the record is decoded again only when its stored bytes changed.
    static QMutex decoding;
    static std::optional<QByteArray> decodedFrom;
    static std::optional<VerifiedAccount> decoded;
    std::optional<VerifiedAccount> record;
    {
        QMutexLocker lock(&decoding);
        // A failed decode is remembered as well, so unreadable bytes are not parsed on each call.
        // The result is copied out under the lock because another thread may replace it.
        if (decodedFrom != data) {
            auto read = platform::decodeJson<VerifiedAccount>(*data);
            decoded = read ? std::optional(std::move(*read)) : std::nullopt;
            decodedFrom = data;
        }
        record = decoded;
    }
    // A record left by another session does not answer for this token.
    if (!record || record->tokenHash != sha256Hex(token)) return std::nullopt;
    return record;
}

// Call after activate: the record takes whichever key is active at that moment. Only the token's
// hash is stored, and a failed encoding leaves the previous record in place.
void rememberVerifiedAccount(const Account& account, const QString& token)
{
    if (!account.authenticated) return;
    const VerifiedAccount record{account, sha256Hex(token), activeAccountKey()};
    auto encoded = platform::encodeJson(record);
    if (!encoded) return;
    defaults().setData(kVerifiedAccountKey, *encoded);
}

std::optional<Account> cachedAccount(const QString& token)
{
    auto record = verifiedAccount(token);
    if (!record) return std::nullopt;
    return record->account;
}

// ---- deletion ---------------------------------------------------------------------------------------

bool removeAccountFolder(const QString& key)
{
    if (!isValidAccountKey(key)) return false;
    const QString folder = accountsDirectory() + u'/' + key;
    // exists() follows links and is false for a dangling one, hence the separate link test.
    if (!QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink()) return false;
    return !removeAccountFolderTree(folder).has_value();
}

void purgePendingDeletions()
{
    const QStringList pending = defaults().stringListValue(kPendingDeletionsKey).value_or(QStringList());
    QStringList kept;
    for (const QString& key : pending)
        if (removeAccountFolder(key)) kept.append(key);
    defaults().setStringList(kPendingDeletionsKey, kept);
}

void setFolderRemovalForTesting(FolderRemoval removal) { accountFolderRemoval() = std::move(removal); }

// Call before deactivate: without an active key it returns success and removes nothing. The active
// key itself is left set.
std::expected<void, QString> deleteActiveAccountData()
{
    const auto active = activeAccountKey();
    if (!active) return {};

    // Hashing a random identifier gives a key of the valid form that cannot be derived from the
    // address. Several addresses may share the old key, so each alias holding it is changed.
    const QString fresh = sha256Hex(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    QMap<QString, QString> aliases = readAliases();
    for (auto it = aliases.begin(); it != aliases.end(); ++it)
        if (it.value() == *active) it.value() = fresh;
    defaults().setStringMap(kAliasesKey, aliases);

    defaults().remove(QStringLiteral("app.pennrook.categoryIconOverrides.") + *active);
    defaults().remove(QStringLiteral("app.pennrook.categoryColorOverrides.") + *active);

    // Listed before the removal begins, so a failure or a crash midway leaves the key for
    // purgePendingDeletions; it comes off the list only after success.
    QStringList pending = defaults().stringListValue(kPendingDeletionsKey).value_or(QStringList());
    if (!pending.contains(*active)) pending.append(*active);
    defaults().setStringList(kPendingDeletionsKey, pending);

    const QString folder = accountDirectory();
    if (auto removed = removeAccountFolderTree(folder); !removed)
        return std::unexpected(QStringLiteral("could not remove the account folder ") + folder + QStringLiteral(": ") +
                               removed.error());

    pending.removeAll(*active);
    defaults().setStringList(kPendingDeletionsKey, pending);
    return {};
}

}  // namespace pennrook::server::LocalAccountStorage
