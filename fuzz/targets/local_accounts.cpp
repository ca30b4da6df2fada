// Which local account is active and what belongs to it, as the local account storage reads it from
// the preferences (a file any of the user's programs can write): the input holds, separated by NUL,
// the active account key, the aliases (one "e-mail key=account key" line each), the keys of
// folders waiting to be removed (one a line) and the verified account's record. Whatever they say,
// a key becomes a folder name only in the one form (64 lower-case hexadecimal digits), every folder
// touched is an account's folder directly in "Accounts", and signing in activates a key of that form.

#include "FuzzSupport.h"

#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"

#include <QtCore/QDir>

using namespace pennrook;
namespace Local = server::LocalAccountStorage;

namespace PENNROOK_FUZZ_FILE {

// The folder of a key the storage may build a path from, else nothing.
bool isAccountFolder(const QString& path)
{
    const QFileInfo info(path);
    return QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(Local::baseDirectory() + QStringLiteral("/Accounts")) &&
           (Local::isValidAccountKey(info.fileName()) || info.fileName() == Local::kSignedOut);
}

platform::SessionKeychain& keychain()
{
    static platform::SessionKeychain k(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("fuzz.session"));
    return k;
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(local_accounts)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    static QStringList removed;
    static const bool standIn = [] {
        Local::setFolderRemovalForTesting([](const QString& path) -> std::expected<void, QString> {
            removed.append(path);
            return {};
        });
        keychain().hold().save(QStringLiteral("token-1"), platform::SessionKeychain::kSessionToken);
        return true;
    }();
    (void)standIn;
    removed.clear();

    const QStringList parts = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QChar(u'\0'));
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    for (const QString& key : {Local::kActiveAccountKey, Local::kAliasesKey, Local::kPendingDeletionsKey, Local::kVerifiedAccountKey})
        defaults.remove(key);
    if (parts.size() > 0) defaults.setString(Local::kActiveAccountKey, parts[0]);
    if (parts.size() > 1) {
        QMap<QString, QString> aliases;
        for (const QString& line : parts[1].split(u'\n')) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals >= 0) aliases.insert(line.left(equals), line.mid(equals + 1));
        }
        defaults.setStringMap(Local::kAliasesKey, aliases);
    }
    if (parts.size() > 2) defaults.setStringList(Local::kPendingDeletionsKey, parts[2].split(u'\n'));
    if (parts.size() > 3) defaults.setData(Local::kVerifiedAccountKey, parts.sliced(3).join(QChar(u'\0')).toUtf8());

    if (const auto active = Local::activeAccountKey()) PENNROOK_FUZZ_CHECK(Local::isValidAccountKey(*active));
    PENNROOK_FUZZ_CHECK(isAccountFolder(Local::accountDirectory()));
    (void)Local::cachedAccount(QStringLiteral("token-1"));

    // Signing in: the key resolved from the verified account, the aliases or the e-mail.
    server::Account account;
    account.authenticated = true;
    account.id = 7;
    account.email = QStringLiteral("Person@Example.com ");
    Local::activate(account, false, keychain());
    const auto active = Local::activeAccountKey();
    PENNROOK_FUZZ_CHECK(active && Local::isValidAccountKey(*active));
    PENNROOK_FUZZ_CHECK(QFileInfo(Local::accountDirectory()).isDir() && isAccountFolder(Local::accountDirectory()));
    // Every folder removed was an account's own; the pending list keeps only keys of the form.
    for (const QString& path : std::as_const(removed)) PENNROOK_FUZZ_CHECK(isAccountFolder(path));
    for (const QString& key : defaults.stringListValue(Local::kPendingDeletionsKey).value_or(QStringList()))
        PENNROOK_FUZZ_CHECK(Local::isValidAccountKey(key));

    // The verified account remembered for the token is found again for it, and for no other.
    Local::rememberVerifiedAccount(account, QStringLiteral("token-1"));
    PENNROOK_FUZZ_CHECK(Local::cachedAccount(QStringLiteral("token-1")) == account);
    PENNROOK_FUZZ_CHECK(!Local::cachedAccount(QStringLiteral("token-2")));
    return 0;
}
