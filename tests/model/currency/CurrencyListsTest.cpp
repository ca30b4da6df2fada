/*
 * Checks how currency codes are gathered from a document, the display setting and a user's added
 * codes, and how the picker, the wallet totals and the backup written before a currency switch
 * build on them. Documents are built in memory by the small helpers below. The cached lists are
 * compared with the plain functions given the same inputs, so the plain ones act as the reference.
 * Preferences and backups go through real files in a temporary directory, which is removed when
 * the test ends.
 */
#include "model/document/BackupArchive.h"
#include "model/TestDocuments.h"
#include "model/currency/CurrencyLists.h"
#include "model/currency/CurrencyPickerRows.h"
#include "platform/JsonReader.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace currencyListsTest {

using namespace pennrook::model;
using namespace pennrook::model::currency;
using pennrook::locale::AppLanguage;

namespace {

// Both fields get the same code, so these tests do not tell the display setting apart from the
// other field.
DisplayCodes display(const char* code) { return {QString::fromUtf8(code), QString::fromUtf8(code)}; }

// The currency is stored exactly as passed, which lets tests use lower-case codes; nullopt leaves
// the wallet without a currency of its own.
CreditLine wallet(const char* id, std::optional<QString> currency, double limit = 0, QList<Transaction> tx = {})
{
    CreditLine l = testdocs::line(QString::fromUtf8(id), CreditLineType::debitCard, limit, std::move(tx));
    l.currency = std::move(currency);
    return l;
}

}  // namespace

TEST(CurrencyLists, OfferedSuggestedAndMultiple)
{
    const std::optional<AppData> none;
    // Without a document the display currency is still offered, and alone it does not count as
    // several.
    EXPECT_EQ(availableCurrencyCodes(none, display("IDR"), {}), QStringList{"IDR"});
    EXPECT_FALSE(usesMultipleCurrencies(none, display("IDR")));

    AppData usdCard = AppData::empty().withCreditLines({wallet("w", QStringLiteral("usd"))});
    // The card stores "usd" but the list offers "USD": codes taken from the document are
    // upper-cased, and the display currency comes first.
    EXPECT_EQ(availableCurrencyCodes(usdCard, display("IDR"), {}), (QStringList{"IDR", "USD"}));
    EXPECT_TRUE(usesMultipleCurrencies(usdCard, display("IDR")));

    AppData idrCard = AppData::empty().withCreditLines({wallet("w", QStringLiteral("IDR"))});
    // One card is enough for two currencies, since the display currency counts as one of them.
    EXPECT_TRUE(usesMultipleCurrencies(idrCard, display("USD")));
    EXPECT_FALSE(usesMultipleCurrencies(AppData::empty(), display("USD")));
    EXPECT_EQ(availableCurrencyCodes(idrCard, display("USD"), {}), (QStringList{"USD", "IDR"}));

    // Own rates follow the currencies in use, sorted; added codes are offered exactly as stored.
    AppData own = AppData::empty();
    own.currencyRates = QMap<QString, double>{{QStringLiteral("sgd"), 11800}, {QStringLiteral("JPY"), 105}};
    own.mainCurrency = QStringLiteral("EUR");
    // IDR is the display currency and EUR the main one; JPY and SGD follow from the rates. Of the
    // added codes "EUR" is already listed and dropped, while "eur" differs in case and stays.
    EXPECT_EQ(availableCurrencyCodes(own, display("IDR"), {QStringLiteral("eur"), QStringLiteral("EUR")}),
              (QStringList{"IDR", "EUR", "JPY", "SGD", "eur"}));
    // The display currency leads and is not repeated further down among the suggestions.
    EXPECT_EQ(suggestedCurrencyCodes(none, display("EUR")),
              (QStringList{"EUR", "USD", "GBP", "SGD", "THB", "JPY", "AUD", "IDR"}));
}

// The kept lists give what the plain ones give through every kind of change, and walk the entries
// again only for a new version of them.
TEST(CurrencyLists, KeptListsFollowTheDocumentAndWalkTheEntriesOncePerVersion)
{
    // Entries differ only in id and currency; date and amount play no part in the lists.
    const auto entry = [](const char* id, std::optional<QString> currency) {
        SpendingEntry e;
        e.id = QString::fromUtf8(id);
        e.date = QStringLiteral("2025-03-01");
        e.amount = 10;
        e.foreignCurrency = std::move(currency);
        return e;
    };
    // SGD occurs in two letter cases, and one wallet and one entry have no currency, so the lists
    // must cope with duplicates and gaps.
    AppData doc = AppData::empty()
                      .withCreditLines({wallet("w", QStringLiteral("usd")), wallet("x", std::nullopt)})
                      .withSpendingEntries({entry("e1", QStringLiteral("sgd")), entry("e2", std::nullopt), entry("e3", QStringLiteral("SGD")),
                                            entry("e4", QStringLiteral("jpy"))});
    struct Case {
        const char* name;
        // Gets all three inputs by reference, so a case can alter the document, the display codes
        // or the added codes.
        std::function<void(AppData&, DisplayCodes&, QStringList&)> change;
        int walks;  // of the entries, for this change
    };
    const Case cases[] = {
        {"nothing", [](AppData&, DisplayCodes&, QStringList&) {}, 0},
        {"a card's currency", [](AppData& d, DisplayCodes&, QStringList&) {
             // Replacing the cards leaves the entries as they were, so the new code must appear
             // without another walk.
             QList<CreditLine> lines = d.creditLines;
             lines[1].currency = QStringLiteral("eur");
             d = d.withCreditLines(lines);
         }, 0},
        {"the main currency", [](AppData& d, DisplayCodes&, QStringList&) { d.mainCurrency = QStringLiteral("AUD"); }, 0},
        {"the display setting", [](AppData&, DisplayCodes& c, QStringList&) { c = display("THB"); }, 0},
        {"an added code", [](AppData&, DisplayCodes&, QStringList& added) { added = {QStringLiteral("chf")}; }, 0},
        {"an entry's currency", [](AppData& d, DisplayCodes&, QStringList&) {
             // This entry had no currency before, so a list kept from the earlier walk would miss
             // GBP.
             QList<SpendingEntry> entries = d.spendingEntries;
             entries[1].foreignCurrency = QStringLiteral("gbp");
             d = d.withSpendingEntries(entries);
         }, 1},
        {"the entries read anew, equal", [](AppData& d, DisplayCodes&, QStringList&) {
             // The values are equal but the list is a new one. The expected walk shows that a new
             // version is not recognised as unchanged by comparing its contents.
             d = d.withSpendingEntries(QList<SpendingEntry>(d.spendingEntries.begin(), d.spendingEntries.end()));
         }, 1},
        {"no entries", [](AppData& d, DisplayCodes&, QStringList&) { d = d.withSpendingEntries({}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh cache and a fresh copy of the document per case keep the walk counts independent
        // of the order of the cases.
        KeptCurrencyLists kept;
        AppData d = doc;
        DisplayCodes codes = display("IDR");
        QStringList added;
        EXPECT_EQ(kept.available(d, codes, added), availableCurrencyCodes(d, codes, added));
        // The first call has nothing kept yet, so it costs one walk; the counts after the change
        // build on this 1.
        EXPECT_EQ(kept.walks(), 1);
        c.change(d, codes, added);
        EXPECT_EQ(kept.available(d, codes, added), availableCurrencyCodes(d, codes, added));
        EXPECT_EQ(kept.inUse(d, codes.setting), currenciesInUse(d, codes.setting));
        // Two different lists were asked for since the change, yet at most one walk is added: both
        // draw on the same kept result.
        EXPECT_EQ(kept.walks(), 1 + c.walks);
    }
    // A cache that has seen no document must also answer like the plain function.
    EXPECT_EQ(KeptCurrencyLists().inUse(std::nullopt, QStringLiteral("usd")), currenciesInUse(std::nullopt, QStringLiteral("usd")));
}

TEST(CurrencyLists, AddedCodesPerAccount)
{
    QTemporaryDir dir;
    pennrook::platform::UserDefaults defaults(dir.filePath(QStringLiteral("prefs.json")));
    saveAddedCurrencyCodes(defaults, QStringLiteral("abc"), {QStringLiteral("USD"), QStringLiteral("EUR")});
    // The codes are joined with commas under a key that ends in the account's id.
    EXPECT_EQ(defaults.stringValue(QStringLiteral("currency.added.abc")), QStringLiteral("USD,EUR"));
    // Written directly to get stray commas into the value; loading skips the empty parts instead
    // of returning empty codes.
    defaults.setString(QStringLiteral("currency.added.signed-out"), QStringLiteral(",USD,,EUR,"));
    EXPECT_EQ(loadAddedCurrencyCodes(defaults, QStringLiteral("signed-out")), (QStringList{"USD", "EUR"}));
    // An account without a stored value gets an empty list, not another account's codes.
    EXPECT_TRUE(loadAddedCurrencyCodes(defaults, QStringLiteral("other")).isEmpty());
}

TEST(CurrencyLists, WalletTotalsPerCurrency)
{
    const auto rates = testdocs::rates({{"USD", 16000}});
    // The limit is in the main currency and currencyLimit in the wallet's own: 1,000 dollars at
    // 16,000 make 16,000,000.
    CreditLine usd1 = wallet("u1", QStringLiteral("USD"), 16'000'000);
    usd1.currencyLimit = 1000;
    CreditLine usd2 = wallet("u2", QStringLiteral("usd"), 1'600'000);
    usd2.currencyLimit = 100;
    CreditLine plain = wallet("p", std::nullopt, 500'000, {testdocs::tx(QStringLiteral("t"), QStringLiteral("2025-03-01"), 100'000)});
    CreditLine eur = wallet("e", QStringLiteral("EUR"), 170'000);  // no rate: counts unconverted

    const auto foreign = foreignWalletTotals({usd1, usd2, plain, eur}, rates);
    // Three totals, not two: "USD" and "usd" are not merged here, unlike in the list of offered
    // codes. The plain wallet is not among them.
    ASSERT_EQ(foreign.size(), 3);
    EXPECT_EQ(foreign[0], (assets::CurrencyTotal{QStringLiteral("USD"), 1000, 16'000'000}));
    EXPECT_EQ(foreign[1].amount, 100);
    // With no euro rate, 170,000 stands both as the amount and as the converted value.
    EXPECT_EQ(foreign[2], (assets::CurrencyTotal{QStringLiteral("EUR"), 170'000, 170'000}));
    // Only the wallet without a currency counts: its 500,000 less the 100,000 transaction.
    EXPECT_EQ(mainCurrencyWalletTotal({usd1, usd2, plain, eur}, rates), 400'000);
}

TEST(CurrencySwitchBackup, WrittenOwnerOnlyUnderAFileNameFromTheTable)
{
    QTemporaryDir dir;
    // The nested folder does not exist yet; writing the backup has to create it.
    const QString folder = dir.filePath(QStringLiteral("Pennrook/Backups"));
    const QDateTime at(QDate(2025, 3, 10), QTime(23, 59, 59), QTimeZone::utc());
    AppData document = AppData::empty().withCreditLines({wallet("w", QStringLiteral("USD"))});
    ASSERT_TRUE(writeCurrencySwitchBackup(document, QStringLiteral("usd"), folder, at));

    // The name carries the code in upper case although "usd" was passed, and hyphens in place of
    // the colons of the time.
    const QString file = QDir(folder).filePath(QStringLiteral("before-USD-2025-03-10T23-59-59Z.json"));
    ASSERT_TRUE(QFileInfo::exists(file));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(file) & others, QFile::Permissions());
    // Masked to the owner bits because Qt may also report the current user's own permission bits.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOwner | QFile::WriteOwner), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFileInfo(folder).permissions() & others, QFile::Permissions());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read back through the ordinary archive decoder, so the backup has to be a complete archive
    // and not just some JSON.
    const auto archive = pennrook::platform::decodeJson<BackupArchive>(f.readAll());
    ASSERT_TRUE(archive) << archive.error().message().toStdString();
    EXPECT_EQ(archive->exportedAt, QStringLiteral("2025-03-10T23:59:59Z"));
    EXPECT_EQ(archive->data.creditLines.size(), 1);

    // A second switch adds a file; nothing is ever deleted.
    ASSERT_TRUE(writeCurrencySwitchBackup(document, QStringLiteral("EUR"), folder, at.addSecs(1)));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    // The code becomes part of a path: anything but a code of the table is refused.
    for (const char* bad : {"../x", "US", "USDX", "XYZ", "U/D", ""})
        EXPECT_FALSE(writeCurrencySwitchBackup(document, QString::fromUtf8(bad), folder, at)) << bad;
    // An empty folder path is refused too. The count below still being 2 shows that the refusals
    // left no file in the folder.
    EXPECT_FALSE(writeCurrencySwitchBackup(document, QStringLiteral("USD"), QString(), at));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(CurrencyPicker, SectionsAndSearch)
{
    const std::optional<AppData> none;
    const auto alone = pickerSections(none, display("EUR"), {}, QString());
    EXPECT_EQ(alone.yours, QStringList{"EUR"});
    EXPECT_EQ(alone.suggestions, (QStringList{"USD", "GBP", "SGD", "THB", "JPY", "AUD", "IDR"}));
    EXPECT_FALSE(alone.searching);

    // Once the user has a second currency, the suggestions disappear.
    const auto two = pickerSections(none, display("EUR"), {QStringLiteral("JPY")}, QString());
    EXPECT_EQ(two.yours, (QStringList{"EUR", "JPY"}));
    EXPECT_TRUE(two.suggestions.isEmpty());
    // Blanks alone already switch the picker to searching, although the filter trims them and then
    // returns the whole table of 154.
    EXPECT_TRUE(pickerSections(none, display("EUR"), {}, QStringLiteral("   ")).searching);

    EXPECT_EQ(filteredCurrencies(QStringLiteral("   "), AppLanguage::en).size(), 154);
    // The query is trimmed and compared without regard to case, so it still finds the dollar by
    // its code.
    EXPECT_EQ(filteredCurrencies(QStringLiteral(" usd\t"), AppLanguage::en).size(), 1);
    const auto dollars = filteredCurrencies(QStringLiteral("dollar"), AppLanguage::en);
    EXPECT_GT(dollars.size(), 10);
    for (const auto& c : dollars) EXPECT_TRUE(c.name.contains(QStringLiteral("Dollar"))) << c.code.toStdString();
    // Currency symbols are not searched, only codes and names.
    EXPECT_TRUE(filteredCurrencies(QStringLiteral("$"), AppLanguage::en).isEmpty());
    // A search in the interface's language finds the currency by the name it shows there.
    const auto rupiah = filteredCurrencies(QStringLiteral("рупия"), AppLanguage::ru);
    EXPECT_TRUE(std::any_of(rupiah.cbegin(), rupiah.cend(), [](const auto& c) { return c.code == u"IDR"; }));
    EXPECT_TRUE(filteredCurrencies(QStringLiteral("рупия"), AppLanguage::en).isEmpty());
}

TEST(CurrencyPicker, RateTexts)
{
    auto idrMain = testdocs::rates({{"USD", 15800}, {"EUR", 17064}});
    EXPECT_EQ(pickerRate(QStringLiteral("USD"), idrMain, true, true).text, QStringLiteral("$1 = Rp15,800"));
    // The main currency has no rate against itself, so its row shows none.
    EXPECT_EQ(pickerRate(QStringLiteral("IDR"), idrMain, true, true).kind, PickerRate::Kind::none);
    auto usdMain = idrMain;
    // Only the main currency changes; the rates stay quoted in rupiah. The euro against the dollar
    // is thus a quotient: 17,064 / 15,800 = 1.08.
    usdMain.main = QStringLiteral("USD");
    EXPECT_EQ(pickerRate(QStringLiteral("IDR"), usdMain, true, true).text, QStringLiteral("$1 = Rp15,800"));
    EXPECT_EQ(pickerRate(QStringLiteral("EUR"), usdMain, true, true).text, QStringLiteral("€1 = $1.08"));
    // Without a rate: blank while a supported currency's quote loads, else the hint.
    EXPECT_EQ(pickerRate(QStringLiteral("GBP"), idrMain, true, false).kind, PickerRate::Kind::none);
    EXPECT_EQ(pickerRate(QStringLiteral("GBP"), idrMain, false, false).kind, PickerRate::Kind::setYourRate);
    // Same flags as the first pound case, but BGN has no supported quote to wait for, so the hint
    // appears at once.
    EXPECT_EQ(pickerRate(QStringLiteral("BGN"), idrMain, true, false).kind, PickerRate::Kind::setYourRate);
    // Smaller than the table of 154, so not every currency offered has a symbol to request.
    EXPECT_EQ(pickerRateSymbols().size(), 137);
}

}  // namespace currencyListsTest
