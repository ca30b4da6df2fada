/*
 * Changes the process-wide state that tests share, piece by piece, then calls one restore callback
 * and checks that no change is left. The single test depends on its order: it reads the old
 * values, takes the snapshot, makes the changes, restores and compares. Most pieces are compared
 * by value, the preference suites also by their raw file bytes, while the registry is recognised
 * by its address and the installed reader by the type of its callable. Shared state added later
 * needs a line in each of these steps to be covered here.
 */
#include "interface/NotificationRoute.h"
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "features/cards/StatementImportSheet.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryOverrideStores.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"
#include "support/SharedState.h"
#include "ui/page/Registry.h"
#include "ui/Accent.h"
#include "locale/AmountDisplayStore.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"
#include "locale/TextSizeStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <typeinfo>

namespace sharedStateTest {

using namespace pennrook;
using platform::UserDefaults;

namespace {

// An unreadable or absent file gives nullopt, an empty one gives an empty byte array. The
// comparison after the restore therefore also notices a file that appeared where there was none.
std::optional<QByteArray> suiteFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace

// What the test main puts back after every test: each shared store a test can change, in memory and
// in the preference files, the areas' registries, the environment and the clipboard.
TEST(SharedState, EveryPieceATestChangesIsPutBack)
{
    auto& language = locale::LanguageStore::shared();
    auto& amounts = locale::AmountDisplayStore::shared();
    auto& textSize = locale::TextSizeStore::shared();
    auto& appearance = locale::AppAppearanceStore::shared();
    auto& accent = ui::AccentStore::shared();
    auto& renames = model::categories::CategoryOverridesStore::shared();
    auto& icons = model::categories::CategoryIconStore::shared();
    auto& colours = model::categories::CategoryColorStore::shared();

    // These are copies and not references, so the changes below cannot reach them. The references
    // above stay bound to the live stores and show the restored values at the end.
    const locale::AppLanguage languageBefore = language.language();
    const bool decimalsBefore = amounts.showDecimals();
    const bool reduceMotionBefore = amounts.reduceMotion();
    const QString currencyBefore = amounts.currencyCode();
    const locale::TextSizePreference sizeBefore = textSize.preference();
    const locale::AppAppearance appearanceBefore = appearance.appearance();
    const ui::AccentChoice accentBefore = accent.choice();
    const currency::FxRates ratesBefore = currency::FxContext::shared().rates();
    const currency::FxQuoteMap quotesBefore = currency::FxQuotes::shared().quotes();
    const model::BuiltInCategoryOverrides renamesBefore = renames.overrides();
    const auto iconsBefore = icons.overrides();
    const auto coloursBefore = colours.overrides();
    const std::optional<QByteArray> standardBefore = suiteFile(UserDefaults::standardSuitePath());
    const std::optional<QByteArray> groupBefore = suiteFile(UserDefaults::appGroupSuitePath());
    const QString clipboardBefore = QGuiApplication::clipboard()->text();
    const bool adminBefore = server::SessionStore::currentAccountIsAdmin();
    // The address is kept, since the question is which registry is active and not what it holds.
    const features::Registry* registryBefore = &features::Registry::active();
    // The readers the cards area installed (or none): the test's own reader below must not stay.
    const std::type_info& readTextBefore = features::StatementImportSheet::readers().readText.target_type();
    // The probe folder really exists on disk, so the last two checks have something to delete.
    // Both assertions stand before the snapshot: if one stops the test, no shared store has been
    // changed yet. A probe variable that was already set would be restored as set and fail the
    // later check.
    const QString accountKey = server::LocalAccountStorage::emailKey(QStringLiteral("probe@example.com"));
    const QString accountFolder = server::LocalAccountStorage::baseDirectory() + QStringLiteral("/Accounts/") + accountKey;
    ASSERT_TRUE(QDir().mkpath(accountFolder));
    ASSERT_FALSE(qEnvironmentVariableIsSet("PENNROOK_SHARED_STATE_PROBE"));

    // The snapshot has to come before the first setter, because whatever is changed earlier would
    // be taken for the state to put back.
    const testsupport::SharedState::Restore restore = testsupport::SharedState::takeAll();

    // The new value is chosen against the old one so that something really changes: a start in id
    // goes to en, any other language goes to id. The text size, appearance and accent below use
    // the same pattern, and the booleans are negated.
    language.setLanguage(languageBefore == locale::AppLanguage::id ? locale::AppLanguage::en : locale::AppLanguage::id);
    amounts.setShowDecimals(!decimalsBefore);
    amounts.setReduceMotion(!reduceMotionBefore);
    amounts.setCurrencyCode(QStringLiteral("JPY"));
    textSize.setPreference(sizeBefore == locale::TextSizePreference::larger ? locale::TextSizePreference::small
                                                                            : locale::TextSizePreference::larger);
    appearance.setAppearance(appearanceBefore == locale::AppAppearance::dark ? locale::AppAppearance::light
                                                                             : locale::AppAppearance::dark);
    accent.setChoice(accentBefore == ui::AccentChoice::teal ? ui::AccentChoice::pink : ui::AccentChoice::teal);
    // The callback gets the rates by value and returns them with one entry altered, so the other
    // rates pass through unchanged.
    currency::FxContext::shared().update([](currency::FxRates rates) {
        rates.own.insert(QStringLiteral("USD"), 15'000);
        return rates;
    });
    currency::FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), currency::FxQuote{16'000.0, {}}}});
    // The rename goes into a second copy, which leaves renamesBefore intact for the comparison.
    model::BuiltInCategoryOverrides renamed = renamesBefore;
    renamed.expense.insert(QStringLiteral("foods_groceries"), QStringLiteral("Meals"));
    renames.setOverrides(renamed);
    icons.setIcon(QStringLiteral("cart"), model::categories::CategoryKind::expense, QStringLiteral("shopping"));
    colours.setColor(4, QStringLiteral("shopping"));
    app::PendingRoute::shared().handOver({app::NotificationRoute::Kind::card, QStringLiteral("visa")});
    // Static storage keeps the registry alive until the program ends, so the pointer handed to
    // activate() cannot dangle once the test returns.
    static const features::Registry otherRegistry;
    features::Registry::activate(&otherRegistry);
    // What counts is the type of this lambda, which no other callable shares, so target_type() can
    // tell it from the reader installed before.
    features::StatementImportSheet::readers().readText = [](QString) -> QCoro::Task<features::StatementImportSheet::Reading> {
        co_return {};
    };
    // While this callback is installed, a folder removal is answered with an error and the disk is
    // left alone.
    server::LocalAccountStorage::setFolderRemovalForTesting(
        [](const QString&) -> std::expected<void, QString> { return std::unexpected(QStringLiteral("refused")); });
    server::SessionStore::setCurrentAccountIsAdminForTesting(!adminBefore);
    // One unknown key goes into each suite, so both the stored values and the file contents have
    // something to lose again.
    UserDefaults::standard().setString(QStringLiteral("test.sharedState"), QStringLiteral("left behind"));
    UserDefaults::appGroup().setBool(QStringLiteral("test.sharedState"), true);
    qputenv("PENNROOK_SHARED_STATE_PROBE", "1");
    QGuiApplication::clipboard()->setText(QStringLiteral("copied in a test"));

    // Everything is put back before the first check, and the checks use EXPECT, so one leftover
    // piece does not hide the others.
    restore();

    EXPECT_EQ(language.language(), languageBefore);
    EXPECT_EQ(amounts.showDecimals(), decimalsBefore);
    EXPECT_EQ(amounts.reduceMotion(), reduceMotionBefore);
    EXPECT_EQ(amounts.currencyCode(), currencyBefore);
    EXPECT_EQ(textSize.preference(), sizeBefore);
    EXPECT_EQ(appearance.appearance(), appearanceBefore);
    EXPECT_EQ(accent.choice(), accentBefore);
    EXPECT_EQ(currency::FxContext::shared().rates(), ratesBefore);
    EXPECT_EQ(currency::FxQuotes::shared().quotes(), quotesBefore);
    EXPECT_EQ(renames.overrides(), renamesBefore);
    EXPECT_EQ(icons.overrides(), iconsBefore);
    EXPECT_EQ(colours.overrides(), coloursBefore);
    // No earlier route was saved for comparison: the visa card handed over above must simply be
    // gone.
    EXPECT_TRUE(app::PendingRoute::shared().isEmpty());
    EXPECT_EQ(&features::Registry::active(), registryBefore);
    // Callables held this way cannot be compared with each other, so their target types are. With
    // no reader installed, both sides are the type of void.
    EXPECT_EQ(features::StatementImportSheet::readers().readText.target_type(), readTextBefore);
    EXPECT_EQ(server::SessionStore::currentAccountIsAdmin(), adminBefore);
    // The stores wrote their values back and the files are as they were, byte for byte.
    EXPECT_EQ(suiteFile(UserDefaults::standardSuitePath()), standardBefore);
    EXPECT_EQ(suiteFile(UserDefaults::appGroupSuitePath()), groupBefore);
    // The byte comparison covers the files, and these two lines cover what the suites answer in
    // memory.
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("test.sharedState")));
    EXPECT_FALSE(UserDefaults::appGroup().contains(QStringLiteral("test.sharedState")));
    // A variable set to empty text still counts as set, so the restore has to remove it and not
    // just blank it.
    EXPECT_FALSE(qEnvironmentVariableIsSet("PENNROOK_SHARED_STATE_PROBE"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), clipboardBefore);
    // The folder removal is the disk's again.
    EXPECT_FALSE(server::LocalAccountStorage::removeAccountFolder(accountKey));
    // The missing folder shows that a real deletion ran and not the refusing callback, and it also
    // clears away the probe.
    EXPECT_FALSE(QFileInfo::exists(accountFolder));
}

}  // namespace sharedStateTest
