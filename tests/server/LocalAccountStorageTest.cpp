#include "platform/AccountGeneration.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>

#include <gtest/gtest.h>

namespace localAccountStorageTest {

using namespace pennrook;
using platform::SessionKeychain;
using platform::UserDefaults;
using server::Account;
namespace Storage = server::LocalAccountStorage;

namespace {

Account signedIn(const QString& email)
{
    Account a;
    a.authenticated = true;
    a.id = 1;
    a.email = email;
    return a;
}

QFile::Permissions modeOf(const QString& path)
{
    return QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::WriteOther | QFile::ExeOther);
}

const QFile::Permissions kDirMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions kFileMode = QFile::ReadOwner | QFile::WriteOwner;

void touch(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class LocalAccountStorageTest : public testsupport::TempHomeTest {
protected:
    LocalAccountStorageTest()
        : keychain(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("test.session"))
    {
    }
    void storeToken(const QString& t) { keychain.hold().save(t, SessionKeychain::kSessionToken); }
    UserDefaults& prefs() { return UserDefaults::standard(); }
    QString folderOf(const QString& key) { return Storage::baseDirectory() + QStringLiteral("/Accounts/") + key; }

    SessionKeychain keychain;
};

}  // namespace

TEST(AccountKeys, EmailKeysIgnoreCaseAndSurroundingSpace)
{
    EXPECT_EQ(Storage::sha256Hex(QStringLiteral("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const QString key = Storage::emailKey(QStringLiteral("ann@example.com"));
    EXPECT_EQ(Storage::emailKey(QStringLiteral("  Ann@Example.COM\n")), key);
    EXPECT_EQ(Storage::emailKey(QStringLiteral("\tANN@EXAMPLE.COM \r\n")), key);
    EXPECT_NE(Storage::emailKey(QStringLiteral("ann@example.co")), key);
    EXPECT_TRUE(Storage::isValidAccountKey(key));

    struct Case {
        QString key;
        bool valid;
    };
    const Case cases[] = {
        {key, true},
        {key.toUpper(), false},  // folder names are only ever lower-case
        {key.left(63), false},
        {key + u'0', false},
        {QStringLiteral("signed-out"), false},
        {QStringLiteral("../") + key.left(61), false},
        {QString(64, u'g'), false},
        {QString(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Storage::isValidAccountKey(c.key), c.valid) << c.key.toStdString();
}

TEST_F(LocalAccountStorageTest, ActivationPicksTheFolderAndMakesItOwnerOnly)
{
    EXPECT_TRUE(Storage::accountDirectory().endsWith(QStringLiteral("/Accounts/signed-out")));
    EXPECT_FALSE(QFileInfo::exists(Storage::baseDirectory()));  // computing a path creates nothing

    const auto before = platform::currentAccountGeneration();
    Storage::activate(signedIn(QStringLiteral(" Ann@Example.com")), false, keychain);
    const QString key = Storage::emailKey(QStringLiteral("ann@example.com"));
    EXPECT_EQ(Storage::activeAccountKey(), key);
    EXPECT_EQ(Storage::accountDirectory(), folderOf(key));
    EXPECT_EQ(platform::currentAccountGeneration(), before + 1);
    for (const QString& dir : QStringList{Storage::baseDirectory(), Storage::baseDirectory() + QStringLiteral("/Accounts"), folderOf(key)})
        EXPECT_EQ(modeOf(dir), kDirMode) << dir.toStdString();
    EXPECT_EQ(prefs().stringMapValue(Storage::kAliasesKey), (QMap<QString, QString>{{key, key}}));

    // The same key again: no new generation.
    Storage::activate(signedIn(QStringLiteral("ann@example.com")), false, keychain);
    EXPECT_EQ(platform::currentAccountGeneration(), before + 1);
}

TEST_F(LocalAccountStorageTest, AccountsWithoutAuthenticationOrEmailChangeNothing)
{
    prefs().setStringList(Storage::kPendingDeletionsKey, {QStringLiteral("signed-out")});
    Account noEmail = signedIn(QStringLiteral("x@y.z"));
    noEmail.email.reset();
    Account notAuthenticated = signedIn(QStringLiteral("x@y.z"));
    notAuthenticated.authenticated = false;
    for (const Account& a : {noEmail, notAuthenticated}) Storage::activate(a, true, keychain);
    EXPECT_EQ(Storage::activeAccountKey(), std::nullopt);
    EXPECT_EQ(prefs().stringListValue(Storage::kPendingDeletionsKey), QStringList{QStringLiteral("signed-out")});
    EXPECT_FALSE(prefs().contains(Storage::kMigrationCompleteKey));
}

TEST_F(LocalAccountStorageTest, KeysOfTheWrongFormAreNeverUsedAsFolders)
{
    prefs().setString(Storage::kActiveAccountKey, QStringLiteral("../../outside"));
    EXPECT_EQ(Storage::activeAccountKey(), std::nullopt);
    EXPECT_TRUE(Storage::accountDirectory().endsWith(QStringLiteral("/Accounts/signed-out")));

    // An alias pointing somewhere odd is not followed either.
    const QString key = Storage::emailKey(QStringLiteral("ann@example.com"));
    prefs().setStringMap(Storage::kAliasesKey, {{key, QStringLiteral("../../outside")}});
    Storage::activate(signedIn(QStringLiteral("ann@example.com")), false, keychain);
    EXPECT_EQ(Storage::activeAccountKey(), key);
    EXPECT_FALSE(QFileInfo::exists(Storage::baseDirectory() + QStringLiteral("/outside")));
}

TEST_F(LocalAccountStorageTest, AChangedEmailKeepsItsFolder)
{
    storeToken(QStringLiteral("token-1"));
    const Account before = signedIn(QStringLiteral("old@example.com"));
    Storage::activate(before, false, keychain);
    Storage::rememberVerifiedAccount(before, QStringLiteral("token-1"));
    const QString oldKey = Storage::emailKey(QStringLiteral("old@example.com"));

    // Same session, new address: the verified account's key wins and the new address aliases it.
    Storage::activate(signedIn(QStringLiteral("new@example.com")), false, keychain);
    EXPECT_EQ(Storage::activeAccountKey(), oldKey);
    const QString newKey = Storage::emailKey(QStringLiteral("new@example.com"));
    EXPECT_EQ(prefs().stringMapValue(Storage::kAliasesKey)->value(newKey), oldKey);

    // Signed out, then in again with the new address and a new token: found through the alias.
    prefs().remove(Storage::kActiveAccountKey);
    prefs().remove(Storage::kVerifiedAccountKey);
    storeToken(QStringLiteral("token-2"));
    Storage::activate(signedIn(QStringLiteral("NEW@example.com")), false, keychain);
    EXPECT_EQ(Storage::activeAccountKey(), oldKey);
}

TEST_F(LocalAccountStorageTest, VerifiedAccountBelongsToItsTokenOnly)
{
    Account account = signedIn(QStringLiteral("a@b.c"));
    account.username = QStringLiteral("ann");
    account.isAdmin = false;
    Storage::rememberVerifiedAccount(account, QStringLiteral("tok"));  // no active key yet
    EXPECT_EQ(Storage::cachedAccount(QStringLiteral("tok")), account);
    EXPECT_EQ(Storage::cachedAccount(QStringLiteral("other")), std::nullopt);
    const QByteArray stored = *prefs().dataValue(Storage::kVerifiedAccountKey);
    EXPECT_FALSE(stored.contains("\"tok\""));  // only the hash
    EXPECT_FALSE(stored.contains("accountKey"));
    EXPECT_TRUE(stored.contains(Storage::sha256Hex(QStringLiteral("tok")).toUtf8()));

    Account notAuthenticated = account;
    notAuthenticated.authenticated = false;
    Storage::rememberVerifiedAccount(notAuthenticated, QStringLiteral("tok2"));  // ignored
    EXPECT_EQ(Storage::cachedAccount(QStringLiteral("tok")), account);

    prefs().setData(Storage::kVerifiedAccountKey, QByteArray("{not json"));
    EXPECT_EQ(Storage::verifiedAccount(QStringLiteral("tok")), std::nullopt);
}

TEST_F(LocalAccountStorageTest, DeletedAccountDataGoesAndASignUpStartsAfresh)
{
    EXPECT_TRUE(Storage::deleteActiveAccountData().has_value());  // nobody active: nothing happens

    const QString email = QStringLiteral("gone@example.com");
    Storage::activate(signedIn(email), false, keychain);
    const QString key = *Storage::activeAccountKey();
    touch(Storage::accountDirectory() + QStringLiteral("/cached_state.json"));
    prefs().setString(QStringLiteral("app.pennrook.categoryIconOverrides.") + key, QStringLiteral("{}"));

    ASSERT_TRUE(Storage::deleteActiveAccountData().has_value());
    EXPECT_FALSE(QFileInfo::exists(folderOf(key)));
    EXPECT_FALSE(prefs().contains(QStringLiteral("app.pennrook.categoryIconOverrides.") + key));
    EXPECT_EQ(prefs().stringListValue(Storage::kPendingDeletionsKey), QStringList());
    EXPECT_EQ(Storage::activeAccountKey(), key);  // the caller signs out next

    prefs().remove(Storage::kActiveAccountKey);
    Storage::activate(signedIn(email), false, keychain);
    const QString fresh = *Storage::activeAccountKey();
    EXPECT_NE(fresh, key);
    EXPECT_TRUE(Storage::isValidAccountKey(fresh));
    EXPECT_TRUE(QDir(Storage::accountDirectory()).isEmpty());
}

TEST_F(LocalAccountStorageTest, AnAccountFolderThatIsALinkGoesAsTheLink)
{
    Storage::activate(signedIn(QStringLiteral("linked@example.com")), false, keychain);
    const QString key = *Storage::activeAccountKey();
    // The account's folder replaced by a link to a folder of the user's.
    const QString elsewhere = home.path() + QStringLiteral("/Documents");
    touch(elsewhere + QStringLiteral("/taxes.pdf"));
    ASSERT_TRUE(QDir(folderOf(key)).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, folderOf(key)));

    ASSERT_TRUE(Storage::deleteActiveAccountData().has_value());
    EXPECT_FALSE(QFileInfo(folderOf(key)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/taxes.pdf")));
    EXPECT_EQ(prefs().stringListValue(Storage::kPendingDeletionsKey), QStringList());
}

// A folder the file system will not remove (file modes would not stop the superuser, so the
// refusal is stood in for the removal itself): it stays pending through every activation until a
// removal succeeds.
TEST_F(LocalAccountStorageTest, AFolderThatWillNotGoStaysPendingUntilItDoes)
{
    Storage::activate(signedIn(QStringLiteral("stuck@example.com")), false, keychain);
    const QString key = *Storage::activeAccountKey();
    touch(Storage::accountDirectory() + QStringLiteral("/Receipts/r.jpg"));
    bool refused = true;
    QStringList tried;
    const auto restore = qScopeGuard([] { Storage::setFolderRemovalForTesting({}); });
    Storage::setFolderRemovalForTesting([&](const QString& path) -> std::expected<void, QString> {
        tried.append(QDir::cleanPath(path));
        if (refused) return std::unexpected(QStringLiteral("Operation not permitted"));
        return platform::removeWithoutFollowingLinks(path);
    });

    const auto deleted = Storage::deleteActiveAccountData();
    ASSERT_FALSE(deleted.has_value());
    EXPECT_TRUE(deleted.error().endsWith(QStringLiteral(": Operation not permitted"))) << deleted.error().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folderOf(key) + QStringLiteral("/Receipts/r.jpg")));
    EXPECT_EQ(prefs().stringListValue(Storage::kPendingDeletionsKey), QStringList{key});

    prefs().remove(Storage::kActiveAccountKey);
    Storage::activate(signedIn(QStringLiteral("other@example.com")), false, keychain);
    EXPECT_TRUE(QFileInfo::exists(folderOf(key)));
    EXPECT_EQ(prefs().stringListValue(Storage::kPendingDeletionsKey), QStringList{key});

    refused = false;
    prefs().remove(Storage::kActiveAccountKey);
    Storage::activate(signedIn(QStringLiteral("third@example.com")), false, keychain);
    EXPECT_FALSE(QFileInfo::exists(folderOf(key)));
    EXPECT_EQ(prefs().stringListValue(Storage::kPendingDeletionsKey), QStringList());
    EXPECT_EQ(tried, QStringList(3, QDir::cleanPath(folderOf(key))));
}

TEST_F(LocalAccountStorageTest, PendingEntriesOfTheWrongFormAreDroppedUntouched)
{
    const QString valid = Storage::emailKey(QStringLiteral("old@example.com"));
    for (const QString& name : {QStringLiteral("signed-out"), valid.toUpper(), valid.left(63)})
        touch(folderOf(name) + QStringLiteral("/keep.json"));
    touch(folderOf(valid) + QStringLiteral("/cached_state.json"));
    prefs().setStringList(Storage::kPendingDeletionsKey,
                          {QStringLiteral("signed-out"), valid.toUpper(), valid.left(63), valid, QStringLiteral("..")});

    Storage::activate(signedIn(QStringLiteral("new@example.com")), false, keychain);
    EXPECT_EQ(prefs().stringListValue(Storage::kPendingDeletionsKey), QStringList());
    EXPECT_TRUE(QFileInfo::exists(folderOf(QStringLiteral("signed-out")) + QStringLiteral("/keep.json")));
    EXPECT_TRUE(QFileInfo::exists(folderOf(valid.toUpper()) + QStringLiteral("/keep.json")));
    EXPECT_TRUE(QFileInfo::exists(folderOf(valid.left(63)) + QStringLiteral("/keep.json")));
    EXPECT_FALSE(QFileInfo::exists(folderOf(valid)));
    EXPECT_TRUE(QFileInfo::exists(Storage::baseDirectory()));
}

TEST_F(LocalAccountStorageTest, LegacyDataMovesInOnceAndOwnerOnly)
{
    const QString base = Storage::baseDirectory();
    touch(base + QStringLiteral("/cached_state.json"), "legacy");
    touch(base + QStringLiteral("/automation.json"), "legacy");
    touch(base + QStringLiteral("/Receipts/a.jpg"), "img");
    prefs().setString(QStringLiteral("app.pennrook.categoryIconOverrides"), QStringLiteral("bare-icons"));
    prefs().setString(QStringLiteral("app.pennrook.categoryColorOverrides"), QStringLiteral("bare-colours"));
    prefs().setBool(QStringLiteral("app.pennrook.hasPendingSyncChanges"), true);
    prefs().setString(QStringLiteral("app.pennrook.syncRevisions"), QStringLiteral("bare-revisions"));

    const QString key = Storage::emailKey(QStringLiteral("ann@example.com"));
    // The account already has an automation file, a colour override and sync revisions of its own.
    touch(folderOf(key) + QStringLiteral("/automation.json"), "mine");
    prefs().setString(QStringLiteral("app.pennrook.categoryColorOverrides.") + key, QStringLiteral("my-colours"));
    prefs().setString(QStringLiteral("app.pennrook.syncRevisions.") + key, QStringLiteral("my-revisions"));

    Storage::activate(signedIn(QStringLiteral("ann@example.com")), true, keychain);
    const QString folder = folderOf(key);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/cached_state.json")));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/cached_state.json")));
    EXPECT_EQ(modeOf(folder + QStringLiteral("/cached_state.json")), kFileMode);
    EXPECT_EQ(modeOf(folder + QStringLiteral("/Receipts")), kDirMode);
    EXPECT_EQ(modeOf(folder + QStringLiteral("/Receipts/a.jpg")), kFileMode);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/automation.json")));  // namesake exists: stays
    QFile mine(folder + QStringLiteral("/automation.json"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));

    EXPECT_EQ(prefs().stringValue(QStringLiteral("app.pennrook.categoryIconOverrides.") + key), QStringLiteral("bare-icons"));
    EXPECT_FALSE(prefs().contains(QStringLiteral("app.pennrook.categoryIconOverrides")));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("app.pennrook.categoryColorOverrides.") + key), QStringLiteral("my-colours"));
    EXPECT_TRUE(prefs().contains(QStringLiteral("app.pennrook.categoryColorOverrides")));  // left as it was
    EXPECT_EQ(prefs().boolValue(QStringLiteral("app.pennrook.hasPendingSyncChanges.") + key), true);
    EXPECT_EQ(prefs().stringValue(QStringLiteral("app.pennrook.syncRevisions.") + key), QStringLiteral("bare-revisions"));
    EXPECT_FALSE(prefs().contains(QStringLiteral("app.pennrook.syncRevisions")));
    EXPECT_EQ(prefs().boolValue(Storage::kMigrationCompleteKey), true);

    // Once decided, never again.
    touch(base + QStringLiteral("/baseline_state.json"), "late");
    Storage::activate(signedIn(QStringLiteral("ann@example.com")), true, keychain);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/baseline_state.json")));
}

TEST_F(LocalAccountStorageTest, AnActivationWithoutMigrationClosesIt)
{
    touch(Storage::baseDirectory() + QStringLiteral("/cached_state.json"));
    Storage::activate(signedIn(QStringLiteral("ann@example.com")), false, keychain);
    Storage::activate(signedIn(QStringLiteral("ann@example.com")), true, keychain);
    EXPECT_TRUE(QFileInfo::exists(Storage::baseDirectory() + QStringLiteral("/cached_state.json")));
}

}  // namespace localAccountStorageTest
