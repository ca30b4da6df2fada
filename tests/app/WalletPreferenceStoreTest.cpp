/*
 * Checks loadWalletPreferences and storeWalletPreferences against a UserDefaults file in a
 * temporary directory. One test writes raw texts under the sort, style and display keys and reads
 * them back as enum values. The other loads once, stores two edited copies against that same
 * starting snapshot and looks at what the file then holds. Both tests build their own Suite, so
 * neither sees keys written by the other.
 */
#include "app/WalletPreferenceStore.h"

#include "platform/UserDefaults.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace walletPreferenceStoreTest {

using namespace pennrook;
using app::WalletPreferenceKeys;
using model::cards::CardStackStyle;
using model::cards::WalletDisplay;
using model::cards::WalletPreferences;
using model::cards::WalletSort;

namespace {

// The order of the members matters: defaults takes its path from dir, so dir must be built first.
// It is also destroyed last, after defaults is done with the file inside it.
struct Suite {
    QTemporaryDir dir;
    platform::UserDefaults defaults{dir.filePath(QStringLiteral("prefs.plist"))};
};

}  // namespace

TEST(WalletPreferenceStore, StoredTextsThatNameNoCaseReadAsTheDefaults)
{
    Suite s;
    const struct {
        const char* sort;
        const char* style;
        const char* display;
        WalletSort wantSort;
        CardStackStyle wantStyle;
        WalletDisplay wantDisplay;
    } cases[] = {
        {"name", "byBank", "grid", WalletSort::name, CardStackStyle::byBank, WalletDisplay::grid},
        {"Name", "ByBank", "Grid", WalletSort::mostUsed, CardStackStyle::compact, WalletDisplay::stack},
        {"", "", "", WalletSort::mostUsed, CardStackStyle::compact, WalletDisplay::stack},
        {"highestLimit", "spotlight", "stack", WalletSort::highestLimit, CardStackStyle::spotlight, WalletDisplay::stack},
    };
    // The rows share one store, so each pass overwrites all three keys. Matching is by exact case:
    // "name" gives WalletSort::name, while "Name" names no case and gives mostUsed.
    for (const auto& c : cases) {
        s.defaults.setString(WalletPreferenceKeys::sort, QString::fromLatin1(c.sort));
        s.defaults.setString(WalletPreferenceKeys::style, QString::fromLatin1(c.style));
        s.defaults.setString(WalletPreferenceKeys::display, QString::fromLatin1(c.display));
        const WalletPreferences p = app::loadWalletPreferences(s.defaults);
        EXPECT_EQ(p.sort, c.wantSort) << c.sort;
        EXPECT_EQ(p.style, c.wantStyle) << c.style;
        EXPECT_EQ(p.display, c.wantDisplay) << c.display;
    }
    s.defaults.setString(WalletPreferenceKeys::statsHidden, QStringLiteral("yes"));  // not a Boolean
    EXPECT_FALSE(app::loadWalletPreferences(s.defaults).statsHidden);
}

TEST(WalletPreferenceStore, APageKeepsOnlyWhatItChanged)
{
    Suite s;
    // Two card pages read the preferences when they are made; each then changes one choice.
    const WalletPreferences creditPage = app::loadWalletPreferences(s.defaults);
    const WalletPreferences debitPage = creditPage;

    WalletPreferences credit = creditPage;
    credit.sort = WalletSort::highestUtilization;
    credit.statsHidden = true;
    // The store call compares the copy with the snapshot it came from and writes the fields that
    // differ, here sort and statsHidden.
    app::storeWalletPreferences(s.defaults, creditPage, credit);

    // The debit page still holds the old order: choosing a style there leaves the credit page's
    // order and hidden stats as they were chosen.
    WalletPreferences debit = debitPage;
    debit.style = CardStackStyle::spotlight;
    app::storeWalletPreferences(s.defaults, debitPage, debit);

    const WalletPreferences held = app::loadWalletPreferences(s.defaults);
    EXPECT_EQ(held.sort, WalletSort::highestUtilization);
    EXPECT_TRUE(held.statsHidden);
    EXPECT_EQ(held.style, CardStackStyle::spotlight);
    EXPECT_EQ(held.display, WalletDisplay::stack);
    EXPECT_FALSE(s.defaults.contains(WalletPreferenceKeys::display));  // never chosen, never written
}

}  // namespace walletPreferenceStoreTest
