/*
 * Checks how English sentences from the server become the text a user sees: match finds the known
 * sentence and its placeholders, localize writes it in the chosen language, and isSyncConflict
 * recognises certain sentences again afterwards. The first three tests pass the language in. The
 * last goes through APIError, which takes it from the stored defaults, and so needs a home
 * directory of its own.
 */
#include "platform/UserDefaults.h"
#include "server/APIError.h"
#include "server/ServerMessages.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace serverMessagesTest {

using namespace pennrook;
using locale::AppLanguage;
namespace ServerMessages = server::ServerMessages;

TEST(ServerMessages, RecognisesKnownSentencesAndLeavesTheRestAlone)
{
    struct Case {
        const char* text;
        AppLanguage language;
        const char* expected;
    };
    // Blanks around a sentence are ignored for matching, but a text that matches nothing comes
    // back with its blanks. A known sentence may be reworded even in English, as "Invalid
    // credentials" is. There is no month 13, so 2027-13-05 stays as written while 2027-01-05
    // becomes Jan 5, 2027. In the "Blocked" row the bytes E2 80 AE are the right-to-left override
    // and 1B is the escape character; both are dropped, and the harmless "[2J" after the escape
    // remains.
    const Case cases[] = {
        {" \t Not found.\n", AppLanguage::en, "Not found."},
        {"  not found.  ", AppLanguage::en, "  not found.  "},  // case matters; unchanged, spaces kept
        {"Not found", AppLanguage::id, "Tidak ditemukan."},
        {"Incorrect email or password.", AppLanguage::en, "Incorrect email or password."},
        {"Incorrect email or password.", AppLanguage::id, "Email atau kata sandi salah."},
        {"Invalid credentials", AppLanguage::en, "Incorrect email or password."},
        {"That email was taken by another account in the meantime.", AppLanguage::en,
         "That email was just taken by another account."},
        {"Supply 1–50 notification IDs.", AppLanguage::en, "Something went wrong. Try again."},
        {"Request failed (429).", AppLanguage::en, "Something went wrong (429). Try again."},
        {"Request failed (502).", AppLanguage::id, "Terjadi kesalahan (502). Coba lagi."},
        {"Request failed (429). Retry", AppLanguage::en, "Request failed (429). Retry"},  // must match whole
        {"You can only change your username once every 30 days. Try again on 2027-01-05.", AppLanguage::en,
         "You can only change your username once every 30 days. Try again on Jan 5, 2027."},
        {"You can only change your username once every 30 days. Try again on 2027-13-05.", AppLanguage::en,
         "You can only change your username once every 30 days. Try again on 2027-13-05."},
        {"You can only change your email once every 7 days. Try again on 2026-12-31.", AppLanguage::en,
         "You can only change your email once every 7 days. Try again on Dec 31, 2026."},
        {"Message must be 500 characters or fewer.", AppLanguage::en, "The message can be up to 500 characters."},
        {"Something the client never heard of.", AppLanguage::id, "Something the client never heard of."},
        // Shown as it came, but never with what could reorder it or the window's text around it.
        {"Blocked: \xE2\x80\xAE" "gnp.exe\x1B[2J", AppLanguage::en, "Blocked: gnp.exe[2J"},
        {"", AppLanguage::en, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows hold UTF-8, such as the dash in "1–50", so both sides are decoded as such
        // before they are compared.
        EXPECT_EQ(ServerMessages::localize(QString::fromUtf8(c.text), c.language), QString::fromUtf8(c.expected));
    }
}

TEST(ServerMessages, PatternsCaptureTheirPlaceholders)
{
    const auto cooldown =
        ServerMessages::match(QStringLiteral("You can only change your username once every 30 days. Try again on 2027-01-05."));
    ASSERT_TRUE(cooldown);
    EXPECT_EQ(cooldown->key, QStringLiteral("serverError.usernameCooldown"));
    // Asserted before the indexing below, which would otherwise reach past the end of a shorter
    // list.
    ASSERT_EQ(cooldown->args.size(), 2);
    // Arguments are named and come in the order of the sentence, as the raw text found there. The
    // date is still 2027-01-05 at this point; only localize turns it into the form of the
    // language.
    EXPECT_EQ(cooldown->args[0], std::pair(QStringLiteral("days"), QStringLiteral("30")));
    EXPECT_EQ(cooldown->args[1], std::pair(QStringLiteral("date"), QStringLiteral("2027-01-05")));
    // The date is written by the language's own "yMMMd" form.
    EXPECT_NE(ServerMessages::rewriteDate(QStringLiteral("2027-01-05"), AppLanguage::de),
              ServerMessages::rewriteDate(QStringLiteral("2027-01-05"), AppLanguage::en));
    // The placeholder for the status takes digits only: 429 and 502 match in the table above,
    // "abc" does not.
    EXPECT_FALSE(ServerMessages::match(QStringLiteral("Request failed (abc).")));
}

TEST(ServerMessages, SyncConflictsInEveryLanguage)
{
    EXPECT_TRUE(ServerMessages::isSyncConflict(QStringLiteral("Partner data changed. Reload before syncing again."),
                                               AppLanguage::en));
    EXPECT_TRUE(ServerMessages::isSyncConflict(
        QStringLiteral("Newer changes are available. Refresh before syncing again."), AppLanguage::en));
    const QString indonesian = ServerMessages::localize(
        QStringLiteral("The same data changed on another device. Your edits are saved locally; review them before syncing."),
        AppLanguage::id);
    // Shows that the sentence really was translated. A sentence that localize does not know comes
    // back in English, and the next check would then say nothing about Indonesian.
    EXPECT_FALSE(indonesian.contains(QStringLiteral("before syncing")));
    EXPECT_TRUE(ServerMessages::isSyncConflict(indonesian, AppLanguage::id));
    // The conflict is recognised in the text of the language passed in, so a caller has to give
    // the same language that the text was localized with.
    EXPECT_FALSE(ServerMessages::isSyncConflict(indonesian, AppLanguage::en));
    // Even 409, the HTTP status for a conflict, does not count here: the sentence decides, not the
    // number in it.
    for (int status : {400, 409, 500})
        EXPECT_FALSE(ServerMessages::isSyncConflict(QStringLiteral("Request failed (%1).").arg(status), AppLanguage::en));
}

TEST(ServerMessages, ErrorTextsFollowTheStoredLanguage)
{
    // Comes before the first use of the stored defaults, because this test writes a language into
    // them.
    testsupport::TempHome home;
    // Made once, while no language is stored. The same constant object then answers in English and
    // later in Indonesian, so message() must look up the language at each call and not when the
    // error is created.
    const auto wrong = server::APIError::server(QStringLiteral("Incorrect email or password."));
    EXPECT_EQ(wrong.message(), QStringLiteral("Incorrect email or password."));
    platform::UserDefaults::standard().setString(QStringLiteral("app.pennrook.language"), QStringLiteral("id"));
    EXPECT_EQ(wrong.message(), QStringLiteral("Email atau kata sandi salah."));
    // An unknown text passes through with its blanks, although the stored language is now
    // Indonesian.
    EXPECT_EQ(server::APIError::server(QStringLiteral(" unknown ")).message(), QStringLiteral(" unknown "));
    EXPECT_EQ(server::APIError::server(QStringLiteral("Request failed (502).")).message(),
              QStringLiteral("Terjadi kesalahan (502). Coba lagi."));
}

}  // namespace serverMessagesTest
