/*
 * Pins down where the widget files live, how identifiers become picture file names, and which
 * links the widgets carry. The path checks run inside a temporary home and go from pure path
 * building, which creates nothing, to ensureWidgetContainer, which makes the folder and sets its
 * mode. That order matters, since the folder must still be absent when the paths are first asked
 * for.
 */
#include "shared/SharedLinks.h"
#include "shared/WidgetContainer.h"

#include "support/TempHome.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace widgetContainerTest {

using namespace pennrook::shared;

namespace {
// Keeps only the nine permission bits, so a directory's type bits do not disturb the comparison:
// 040700 becomes 0700. A failed stat gives 0, which can never equal the expected 0700.
mode_t widgetFolderMode(const QString& path)
{
    struct stat st {};
    if (::stat(path.toLocal8Bit().constData(), &st) != 0) return 0;
    return st.st_mode & 0777;
}
}  // namespace

TEST(WidgetPictureNames, KeepLettersAndNumbersOfAnyScriptAndReplaceEveryOtherCharacterOnce)
{
    struct Case {
        const char* identifier;
        const char* expected;
    };
    // Replacement is per character as a reader sees it, and runs are not merged: "../x" has three
    // replaced characters and gives "___x", while a joined family emoji gives a single "_".
    // Different identifiers may share a name, as "a/b" and "a_b" do.
    const Case cases[] = {
        {"A/B 1", "A_B_1"},
        {"2024-x", "2024-x"},
        {"card.v2", "card_v2"},
        {"Café", "Café"},
        {"Cafe\u0301", "Cafe\u0301"},  // a letter with its combining accent is one character and stays
        {"Straße", "Straße"},
        {"\u0661\u0662\u0663", "\u0661\u0662\u0663"},  // Arabic-Indic digits
        {"カード", "カード"},
        {"a💳b", "a_b"},
        {"👨‍👩‍👧", "_"},  // one emoji of several code points is one character
        {"a_b", "a_b"},  // "_" is neither letter nor number, and gives "_" again
        {"a/b", "a_b"},
        {"../x", "___x"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(widgetPictureName(QString::fromUtf8(c.identifier)), QString::fromUtf8(c.expected)) << c.identifier;
}

TEST(WidgetContainer, LivesUnderTheUsersDataFolderAndIsMadeOwnerOnly)
{
    testsupport::TempHome home;
    const QString container = home.dataHome() + QStringLiteral("/group.app.pennrook.desktop");
    EXPECT_EQ(widgetContainerPath(), container);
    EXPECT_EQ(widgetSnapshotPath(), container + QStringLiteral("/widget-snapshot.json"));
    EXPECT_EQ(widgetContainerEntry(QLatin1String(kWidgetCardsFolderName)), container + QStringLiteral("/widget-cards"));
    EXPECT_FALSE(QFileInfo::exists(container));  // finding it makes nothing

    EXPECT_EQ(cardPictureURL(QStringLiteral("A/B 1")), QUrl::fromLocalFile(container + QStringLiteral("/widget-cards/A_B_1.jpg")));
    EXPECT_EQ(brandPictureURL(QStringLiteral("pln")), QUrl::fromLocalFile(container + QStringLiteral("/widget-brands/pln.png")));
    // An empty identifier still yields a path, made of the extension alone.
    EXPECT_EQ(cardPictureURL(QString()), QUrl::fromLocalFile(container + QStringLiteral("/widget-cards/.jpg")));

    ASSERT_EQ(ensureWidgetContainer(), container);
    EXPECT_EQ(widgetFolderMode(container), 0700u);
    // Loosened by hand, so that the next call meets a folder that already exists and must correct
    // its mode rather than create it.
    ASSERT_EQ(::chmod(container.toLocal8Bit().constData(), 0755), 0);
    ASSERT_TRUE(ensureWidgetContainer());
    EXPECT_EQ(widgetFolderMode(container), 0700u);  // a looser folder is tightened
}

TEST(WidgetLinks, OpenPagesOfTheApplicationsScheme)
{
    EXPECT_EQ(sharedURLScheme(), widgetURLScheme());
    const QString scheme = widgetURLScheme();
    EXPECT_FALSE(scheme.isEmpty());
    EXPECT_EQ(widgetLink(QLatin1String(widgetPage::dashboard)), QUrl(scheme + QStringLiteral("://open/dashboard")));
    EXPECT_EQ(widgetLink(QLatin1String(widgetPage::spending))->path(), QStringLiteral("/spending"));
    const auto card = cardWidgetLink(QStringLiteral("3f2a-77"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->toString(), scheme + QStringLiteral("://open/card/3f2a-77"));
    // An id that makes no valid link leaves the widget without one.
    EXPECT_FALSE(cardWidgetLink(QStringLiteral("A B")));
}

}  // namespace widgetContainerTest
