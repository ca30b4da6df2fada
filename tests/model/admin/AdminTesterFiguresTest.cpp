/*
 * Checks the words and choices of the admin tester list: which rows show and in what order, which
 * one is selected, and what the buttons, confirmations and row texts say. The builder makes
 * testers from an id and a status, and each test passes them to free functions and compares the
 * exact English text. Time is passed in as an argument, so the age of a sign-up does not depend on
 * the machine's clock.
 */
#include "model/admin/AdminTesterFigures.h"

#include <gtest/gtest.h>

namespace adminTesterFiguresTest {

using namespace pennrook::model::admin;
using Kind = AdminTesterConfirmation::Kind;

AdminTester tester(qint64 id, AdminTesterStatus status)
{
    AdminTester t;
    t.id = id;
    t.email = QStringLiteral("t%1@mail.test").arg(id);
    t.status = status;
    return t;
}

// Keeps the order of the list, so one comparison checks both the filter and the sort.
QList<qint64> idsOf(const QList<AdminTester>& list)
{
    QList<qint64> ids;
    for (const auto& t : list) ids.append(t.id);
    return ids;
}

TEST(AdminTesterFigures, RowsGoByStatusThenNewestAndTheSelectionFallsBack)
{
    // The input order matches none of the expected ones. New testers come first, then added, then
    // emailed; the creation times are equal, so within a status the higher id leads: 4, 2, 3, 1.
    const QList<AdminTester> all = {tester(1, AdminTesterStatus::emailed), tester(2, AdminTesterStatus::new_),
                                    tester(3, AdminTesterStatus::added), tester(4, AdminTesterStatus::new_)};
    struct Case {
        std::optional<AdminTesterStatus> filter;
        QList<qint64> ids;
    };
    for (const Case& c : {Case{std::nullopt, {4, 2, 3, 1}}, Case{AdminTesterStatus::new_, {4, 2}},
                          Case{AdminTesterStatus::emailed, {1}}})
        EXPECT_EQ(idsOf(adminShownTesters(all, c.filter)), c.ids);

    const auto shown = adminShownTesters(all, AdminTesterStatus::new_);
    EXPECT_EQ(adminSelectedTester(shown, 2)->id, 2);
    EXPECT_EQ(adminSelectedTester(shown, 1)->id, 4);  // filtered out: the first row
    EXPECT_EQ(adminSelectedTester(shown, std::nullopt)->id, 4);
    // With no rows there is nothing to fall back on, so the result is empty even though an id was
    // asked for.
    EXPECT_FALSE(adminSelectedTester({}, 4).has_value());
}

TEST(AdminTesterFigures, ButtonTextsCountInPlainDigits)
{
    EXPECT_EQ(adminCopyNewLabel(0, false), QStringLiteral("Copy New Emails"));
    EXPECT_EQ(adminCopyNewLabel(1, false), QStringLiteral("Copy 1 New Email"));
    // Four digits show that no thousands separator gets in.
    EXPECT_EQ(adminCopyNewLabel(1200, false), QStringLiteral("Copy 1200 New Emails"));
    // The copied state wins over the count, so the 3 does not appear.
    EXPECT_EQ(adminCopyNewLabel(3, true), QStringLiteral("Copied"));
    // Zero drops the number and uses the plural; one takes the singular.
    EXPECT_EQ(adminEmailAddedLabel(0), QStringLiteral("Email Added Testers"));
    EXPECT_EQ(adminEmailAddedLabel(1), QStringLiteral("Email 1 Added Tester"));
    EXPECT_EQ(adminEmailAddedLabel(2), QStringLiteral("Email 2 Added Testers"));
}

TEST(AdminTesterFigures, ConfirmationsSayWhatWillHappen)
{
    const AdminTester fresh = tester(7, AdminTesterStatus::new_);
    const AdminTester added = tester(8, AdminTesterStatus::added);
    const AdminTester mailed = tester(9, AdminTesterStatus::emailed);
    struct Case {
        AdminTesterConfirmation c;
        const char* title;
        const char* button;
    };
    // One recipient is named by address, several are counted. "Again" appears for a single tester
    // already emailed; a group with one such tester still reads as a first sending.
    const Case cases[] = {
        {{Kind::markAllAdded, {fresh}}, "Mark 1 new tester as added?", "Mark Added"},
        {{Kind::markAllAdded, {fresh, added}}, "Mark 2 new testers as added?", "Mark Added"},
        {{Kind::email, {added}}, "Send the install email to t8@mail.test?", "Send"},
        {{Kind::email, {mailed}}, "Send the install email to t9@mail.test again?", "Send Again"},
        {{Kind::email, {added, mailed}}, "Send the install email to 2 testers?", "Send"},
        {{Kind::remove, {fresh}}, "Delete t7@mail.test?", "Delete"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(adminConfirmationTitle(c.c), QString::fromUtf8(c.title));
        EXPECT_EQ(adminConfirmationButton(c.c), QString::fromUtf8(c.button));
    }

    const QString plain = QStringLiteral("Do this after adding their emails to the Pennrook testers list in Play Console.");
    // The second argument of the message is the list of ids whose addresses were copied. An empty
    // list means no copy was made and gives no warning. With 7 copied and 10 not, one tester is
    // left over and the text asks for another copy.
    const AdminTesterConfirmation mark{Kind::markAllAdded, {fresh, tester(10, AdminTesterStatus::new_)}};
    EXPECT_EQ(adminConfirmationMessage(mark, {}), plain);
    EXPECT_EQ(adminConfirmationMessage(mark, {7, 10}), plain);
    EXPECT_EQ(adminConfirmationMessage(mark, {7}),
              QStringLiteral("1 tester signed up after you copied the emails. Copy again and add them to Play Console first."));
    EXPECT_EQ(adminConfirmationMessage({Kind::remove, {fresh}}, {}), QStringLiteral("The sign-up is deleted for good. This can't be undone."));
    // A tester who was already emailed is also in the console's list, so the message says what
    // deleting here does not undo.
    EXPECT_EQ(adminConfirmationMessage({Kind::remove, {mailed}}, {}),
              QStringLiteral("The sign-up is deleted for good. It stays in Play Console's list until you remove it there."));
}

// A row's words: the language in English (or its code in capitals), the avatar's name from the
// address, the second line with what is known, and the country with its flag.
TEST(AdminTesterFigures, ARowNamesTheSignUpsLanguageCountryAndAge)
{
    // A missing language and an empty one both give no name. The lookup ignores case, as "ID"
    // shows, and an unknown code comes back in capitals.
    const struct {
        std::optional<QString> language;
        std::optional<QString> name;
    } languages[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("ID"), QStringLiteral("Indonesian")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("German")},
        {QStringLiteral("qq"), QStringLiteral("QQ")},
    };
    for (const auto& c : languages) {
        AdminTester t = tester(1, AdminTesterStatus::new_);
        t.language = c.language;
        EXPECT_EQ(adminTesterLanguageName(t), c.name) << c.language.value_or(QStringLiteral("(none)")).toStdString();
    }

    // The result is the first non-empty piece between the @ signs. A leading @ is skipped, an
    // address without one is returned whole, and "@@" has no piece at all.
    const std::pair<QString, QString> locals[] = {
        {QStringLiteral("rina@mail.test"), QStringLiteral("rina")},
        {QStringLiteral("nobody"), QStringLiteral("nobody")},
        {QStringLiteral("@@"), QString()},
        {QString(), QString()},
        {QStringLiteral("@odd@mail.test"), QStringLiteral("odd")},
    };
    for (const auto& [email, local] : locals) EXPECT_EQ(adminTesterLocalPart(email), local) << email.toStdString();

    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());
    AdminTester full = tester(2, AdminTesterStatus::added);
    full.name = QStringLiteral("Rina Putri");
    full.country = QStringLiteral("ID");
    full.language = QStringLiteral("id");
    // 300 seconds before the fixed time is the "5 min ago" expected below. The string is in UTC
    // because the time it comes from is.
    full.createdAt = now.addSecs(-300).toString(Qt::ISODate);
    EXPECT_EQ(adminTesterSubtitle(full, now), QStringLiteral("Rina Putri \u00B7 Indonesia \u00B7 Indonesian \u00B7 5 min ago"));
    // Without name, country and language their separators go too, leaving the age alone.
    AdminTester bare = tester(3, AdminTesterStatus::new_);
    bare.createdAt = full.createdAt;
    EXPECT_EQ(adminTesterSubtitle(bare, now), QStringLiteral("5 min ago"));  // never empty

    EXPECT_EQ(adminTesterCountryText(QStringLiteral("ID")), QStringLiteral("\U0001F1EE\U0001F1E9 Indonesia"));
    EXPECT_EQ(adminTesterCountryText(std::nullopt), QStringLiteral("\u2014"));
}

}  // namespace adminTesterFiguresTest
