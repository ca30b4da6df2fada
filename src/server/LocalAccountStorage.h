#pragma once

#include "platform/JsonCodec.h"
#include "platform/JsonWriter.h"
#include "platform/SessionKeychain.h"
#include "server/Account.h"

#include <QtCore/QString>

#include <expected>
#include <functional>
#include <optional>

namespace pennrook::server {

// Which local folder and which preference suffix belong to the signed-in account. Every account
// keeps its data apart: its folder under the data directory ("Accounts/<account key>") and the
// per-account preferences (a base key ending in "." followed by the account key). Other subsystems
// read only `activeAccountKey` (or the preference behind it) and `accountDirectory`.
//
// The account key is 64 lower-case hexadecimal characters (by default the SHA-256 of the trimmed,
// lower-cased e-mail address). Keys become folder names, so nothing else is ever accepted: a key
// of another form read from the preferences counts as absent, and no path is built from it.
//
// Everything runs on the GUI thread; preference and file operations are synchronous.
namespace LocalAccountStorage {

inline const QString kActiveAccountKey = QStringLiteral("app.pennrook.activeLocalAccount");
inline const QString kAliasesKey = QStringLiteral("app.pennrook.localAccountAliases");
inline const QString kPendingDeletionsKey = QStringLiteral("app.pennrook.pendingLocalAccountDeletions");
inline const QString kVerifiedAccountKey = QStringLiteral("app.pennrook.verifiedAccount");
inline const QString kMigrationCompleteKey = QStringLiteral("app.pennrook.scopedCacheMigrationComplete");
inline const QString kSignedOut = QStringLiteral("signed-out");

// The last account the server confirmed for the stored session token; only the token's hash is kept.
struct VerifiedAccount {
    Account account;
    QString tokenHash;
    std::optional<QString> accountKey;

    static std::expected<VerifiedAccount, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
    bool operator==(const VerifiedAccount&) const = default;
};

// SHA-256 of the UTF-8 text, as 64 lower-case hexadecimal digits.
QString sha256Hex(const QString& text);
// The account key of an e-mail address: spaces and line breaks trimmed, lower-cased.
QString emailKey(const QString& email);
// Exactly 64 characters of 0-9 and a-f.
bool isValidAccountKey(const QString& key);

// The active account key, when one is stored and has the valid form.
std::optional<QString> activeAccountKey();
// The key, or "signed-out": the suffix of per-account preference keys and folder names.
QString activeAccountKeyOrSignedOut();

// The data directory's "Pennrook" folder, and the active account's folder in "Accounts" (the
// "signed-out" folder when no account is active). Computing them creates nothing.
QString baseDirectory();
QString accountDirectory();
// Creates the active account's folder (and the folders above it) owner-only (0700).
std::expected<QString, QString> ensureAccountDirectory();

// Makes `account` the active local account: resolves its key (the verified account's key for the
// stored token, else the e-mail's alias, else the e-mail key), records the alias, moves the account
// generation on when the key changes, creates the folder and, once per installation and only when
// allowed, moves the data of a single-account installation into it. An account that is not
// authenticated or has no e-mail changes nothing. A change of the key reaches every store that
// follows the active account (platform/ActiveAccount.h).
void activate(const Account& account, bool allowLegacyMigration,
              platform::SessionKeychain& keychain = platform::SessionKeychain::shared());
// No account is active any more: every per-account key and folder resolves to "signed-out", and
// the stores that follow the active account read the signed-out state.
void deactivate();

std::optional<VerifiedAccount> verifiedAccount(const QString& token);
void rememberVerifiedAccount(const Account& account, const QString& token);
std::optional<Account> cachedAccount(const QString& token);

// After the server deleted the account: points its aliases at a fresh random key (so signing up
// again starts empty), forgets its category preferences and removes its folder. A folder that
// cannot be removed is reported and stays pending; the next activation tries again.
std::expected<void, QString> deleteActiveAccountData();
void purgePendingDeletions();
// Removes the folder of `key`; true when the key has to stay pending (the removal failed). Keys of
// any other form are dropped without touching the disk.
bool removeAccountFolder(const QString& key);

// How the account folders are removed: a folder and everything in it (a link as the link), or why
// something stayed. Tests stand in a removal that fails (file modes do not stop the superuser); an
// empty function puts back the removal from disk.
using FolderRemoval = std::function<std::expected<void, QString>(const QString& path)>;
void setFolderRemovalForTesting(FolderRemoval removal);

}  // namespace LocalAccountStorage

}  // namespace pennrook::server
