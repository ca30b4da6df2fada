/*
 * Checks how the name of a bill is recognised as a known brand. A name is folded and normalised,
 * then compared with a catalogue whose rows carry keywords, exact keywords and display data; a
 * memo keeps the answers, and a stored list of ids switches matching off for single bills. The
 * order of the catalogue is part of its behaviour, since it settles ties between matches. The
 * first tests therefore pin its size, order and sample rows, and the later ones the rules that
 * work on it.
 */
#include "model/bills/BillBrand.h"
#include "platform/TextFolding.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace billBrandTest {

using pennrook::model::bills::BillBrand;
using pennrook::model::bills::BillBrandMemo;
using pennrook::model::bills::BrandMatchingSwitch;

namespace {

// A name without a match gives a null pointer, which becomes a text here so that both outcomes fit
// in one table.
QString matchedId(const QString& name)
{
    const BillBrand* b = BillBrand::match(name);
    return b ? b->id : QStringLiteral("<none>");
}

}  // namespace

TEST(BillBrand, CatalogueShape)
{
    const auto& all = BillBrand::all();
    // Adding or removing a row means updating this number, the keyword count and, for a light
    // colour, the list below. The check is fatal because the loop and the lookups rely on the
    // catalogue.
    ASSERT_EQ(all.size(), 282);
    EXPECT_EQ(all.first().id, "pennrook");
    EXPECT_EQ(all.first().hex, "#742C45");
    EXPECT_EQ(all.last().id, "wsj");

    qsizetype keywordCount = 0;
    QSet<QString> ids;
    QStringList lightIds;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const BillBrand& b = all[i];
        keywordCount += b.keywords.size();
        EXPECT_FALSE(ids.contains(b.id)) << b.id.toStdString();
        ids.insert(b.id);
        // The first 83 rows may match inside a word, while the rows from index 83 on need the
        // keyword at the start of a word. A row inserted before that point moves the boundary, so
        // new rows have to go on the side whose rule they need.
        EXPECT_EQ(b.requiresWordStart, i >= 83) << b.id.toStdString();
        // Six digits in upper case, with the hash sign.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^#[0-9A-F]{6}$")).match(b.hex).hasMatch()) << b.id.toStdString();
        if (b.isLight()) lightIds << b.id;
    }
    EXPECT_EQ(keywordCount, 436);
    EXPECT_EQ(lightIds, (QStringList{"viu", "duolingo", "indosat", "amazonmusic", "wetv", "hulu", "dazn", "plex",
                                     "dropout", "shahid", "setapp", "skillshare", "datacamp", "norton", "keeper",
                                     "godaddy", "supabase", "telenor", "celcomdigi", "ais", "mtn", "deliverooplus",
                                     "financialtimes"}));

    // Category bands and the few per-row exceptions.
    const auto byId = [&](const char* id) {
        for (const auto& b : all)
            if (b.id == QLatin1String(id)) return b;
        // An unknown id gives an empty brand, so a missing row shows up as a failed comparison and
        // not as a crash.
        return BillBrand{};
    };
    EXPECT_EQ(byId("indihome").category, "internet_data");
    EXPECT_EQ(byId("pln").category, "housing_utilities");
    EXPECT_EQ(byId("bpjs").category, "healthcare_insurance");
    EXPECT_EQ(byId("cbn").category, "internet_data");
    EXPECT_EQ(byId("airtel").category, "internet_data");
    EXPECT_EQ(byId("uberone").category, "subscriptions");
    EXPECT_EQ(byId("icloud").initial, "i");
    // A set initial is used as it is, here in lower case; otherwise the icon text is taken from
    // the name, as with N for Netflix.
    EXPECT_EQ(byId("icloud").iconText(), "i");
    EXPECT_EQ(byId("netflix").iconText(), "N");
    EXPECT_EQ(byId("starz").artworkBackgroundHex, std::optional<QString>("#000000"));
    EXPECT_EQ(byId("hulu").artworkBackgroundHex, std::optional<QString>("#FFFFFF"));
    EXPECT_EQ(byId("netflix").artworkBackgroundHex, std::nullopt);
    // An inset of 0 is a set value and differs from having none.
    EXPECT_EQ(byId("hulu").artworkInset, std::optional<double>(0.0));
    // "au" is too short to look for inside other names, so it is an exact keyword and has to be
    // the entire name.
    EXPECT_EQ(byId("kddi").exactKeywords, QStringList{"au"});
    EXPECT_EQ(byId("dropout").keywords, (QStringList{"dropouttv", "dropoutsubscription"}));
}

TEST(BillBrand, CatalogueRowsKeepEveryField)
{
    const auto row = [](const char* id) {
        for (const auto& b : BillBrand::all())
            if (b.id == QLatin1String(id)) return b;
        return BillBrand{};
    };
    // Every field, in the order BillBrand declares them.
    const BillBrand expected[] = {
        {"pennrook", "Pennrook", "#742C45", "subscriptions", {"pennrook"}, "", "#FFFFFF", {}, std::nullopt, false},
        {"icloud", "iCloud+", "#3693F3", "subscriptions", {"icloud"}, "i", std::nullopt, {}, std::nullopt, false},
        {"runway", "Runway", "#000000", "subscriptions", {"runwayml", "runwayai", "runwaystandard", "runwaypro"}, "",
         "#FFFFFF", {"runway"}, 0.0, true},
        {"pandora", "Pandora Music", "#224099", "subscriptions", {"pandoramusic", "pandorapremium", "pandoraplus"}, "",
         std::nullopt, {"pandora"}, std::nullopt, true},
        {"cbn", "CBN Fiber", "#1B3F8F", "internet_data", {"cbn", "cbnfiber"}, "", "#FFFFFF", {}, std::nullopt, false},
        {"wsj", "The Wall Street Journal", "#0274B6", "subscriptions", {"wallstreetjournal", "wsj"}, "", "#FFFFFF", {},
         std::nullopt, true},
    };
    // The temporary bytes behind the pointer last until the end of this statement, which covers
    // the lookup.
    for (const BillBrand& e : expected) EXPECT_EQ(row(e.id.toUtf8().constData()), e) << e.id.toStdString();
}

TEST(BillBrand, Normalize)
{
    // Plus and ampersand become words, so that "Disney+" and "disney plus" end up the same; spaces
    // and other punctuation are dropped.
    EXPECT_EQ(BillBrand::normalize(QStringLiteral("Disney+")), "disneyplus");
    EXPECT_EQ(BillBrand::normalize(QStringLiteral("AT&T")), "atandt");
    EXPECT_EQ(BillBrand::normalize(QStringLiteral("e& / Etisalat")), "eandetisalat");
    EXPECT_EQ(BillBrand::normalize(QStringLiteral("Café Crème")), "cafecreme");
    // Full-width letters become ordinary ones. A name of nothing but punctuation, below, gives an
    // empty string.
    EXPECT_EQ(BillBrand::normalize(QString::fromUtf8("\uFF2E\uFF45\uFF54\uFF46\uFF4C\uFF49\uFF58")), "netflix");
    EXPECT_EQ(BillBrand::normalize(QStringLiteral(" -- !! ")), "");
}

TEST(BillBrand, Recognition)
{
    struct Case {
        const char* name;
        const char* brand;
    };
    // The longest matching keyword wins: "applemusic" with 10 letters beats "youtube" with 7.
    // "netflix" and "spotify" both have 7, so the row order decides whichever comes first in the
    // name. Short keywords such as "xl" need a whole word, which keeps "Excel" out.
    const Case cases[] = {
        {"Disney+", "disney"},
        {"disney plus", "disney"},
        {"DISNEY+", "disney"},
        {"\uFF2E\uFF45\uFF54\uFF46\uFF4C\uFF49\uFF58", "netflix"},  // full-width letters
        {"Disney+ Hotstar", "disney"},                              // "hotstar" needs no word start
        {"AT&T Internet", "att"},
        {"XL Prioritas", "xl"},
        {"Excel", "<none>"},  // two-letter keyword must be a whole word
        {"Review", "<none>"},
        {"HBO Max", "hbo"},
        {"hbomax", "<none>"},
        {"Netflix Spotify", "netflix"},
        {"Spotify Netflix", "netflix"},     // equal lengths: the earlier row wins
        {"YouTube Apple Music", "applemusic"},  // the longer keyword wins
        {"Amazon Prime Video", "primevideo"},
        {"TIM fibra", "tim"},
        {"Timeless", "<none>"},
        {"The Economist", "economist"},
        {"Economist", "<none>"},
        {"Orange", "orange"},
        {"Orangetheory", "<none>"},
        {"BT Sport", "<none>"},
        {"Sam's Club", "samsclub"},
        {"Sam\u2019s Club", "samsclub"},
        {"", "<none>"},
        {"!!! ...", "<none>"},
        {"Tagihan PLN Rumah", "pln"},
        {"iCloud+ 200GB", "icloud"},
        {"au", "kddi"},
        // Keywords written with marks meet the folded name.
        {"\u30C9\u30B3\u30E2 \u6708\u984D", "nttdocomo"},    // ドコモ 月額
        {"\u30BD\u30D5\u30C8\u30D0\u30F3\u30AF", "softbank"},  // ソフトバンク
        {"\u0623\u0646\u063A\u0627\u0645\u064A", "anghami"},    // أنغامي
        {"\uD2F0\uBE59", "tving"},                              // 티빙
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchedId(QString::fromUtf8(c.name)), QLatin1String(c.brand)) << c.name;
}

TEST(BillBrand, ExactIndexCoversNamesAndExactKeywords)
{
    const auto& index = BillBrand::exactIndex();
    // The index is asked with normalised names, so "Disney+" is found as "disneyplus".
    EXPECT_EQ(index.value(QStringLiteral("disneyplus"))->id, "disney");
    EXPECT_EQ(index.value(QStringLiteral("au"))->id, "kddi");
    EXPECT_EQ(index.value(QStringLiteral("theeconomist"))->id, "economist");
    // "hotstar" is an ordinary keyword that matches inside longer names; it is neither a full name
    // nor an exact keyword, so it has no entry here.
    EXPECT_FALSE(index.contains(QStringLiteral("hotstar")));
}

TEST(BillBrand, IsLight)
{
    // Hash signs at either end are ignored, however many there are, and none is needed.
    EXPECT_TRUE(BillBrand::isLightHex(QStringLiteral("#F8F8F5")));
    EXPECT_TRUE(BillBrand::isLightHex(QStringLiteral("F8F8F5")));
    EXPECT_TRUE(BillBrand::isLightHex(QStringLiteral("##F8F8F5###")));
    EXPECT_FALSE(BillBrand::isLightHex(QStringLiteral("#742C45")));
    EXPECT_FALSE(BillBrand::isLightHex(QStringLiteral("#171717")));
    // White in three digits is still not light, because exactly six hex digits are required.
    EXPECT_FALSE(BillBrand::isLightHex(QStringLiteral("#FFF")));
    EXPECT_FALSE(BillBrand::isLightHex(QStringLiteral("#FFFFFG")));
    EXPECT_FALSE(BillBrand::isLightHex(QStringLiteral("#F8#8F5")));
    // Six characters, but the x is not a hex digit. A number parser that accepts a 0x prefix would
    // let this through, so the digits need their own check.
    EXPECT_FALSE(BillBrand::isLightHex(QStringLiteral("0xFFFF")));
}

TEST(BillBrand, MemoRunsTheScanOncePerName)
{
    int scans = 0;
    // Counts the scans while still using the real matcher, so a repeated question shows whether
    // the answer came from memory.
    BillBrandMemo memo([&](const QString& name) {
        ++scans;
        return BillBrand::match(name);
    });
    EXPECT_EQ(memo.forName(QStringLiteral("netflix"))->id, "netflix");
    EXPECT_EQ(memo.forName(QStringLiteral("netflix"))->id, "netflix");
    EXPECT_EQ(scans, 1);
    // Names are remembered exactly as written.
    EXPECT_EQ(memo.forName(QStringLiteral("Netflix"))->id, "netflix");
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(memo.forName(QStringLiteral("Groceries")), nullptr);
    // A name without a brand is remembered too; otherwise each ordinary bill would be scanned
    // again on every request.
    EXPECT_EQ(memo.forName(QStringLiteral("Groceries")), nullptr);
    EXPECT_EQ(scans, 3);
    // The plain memo matches with the catalogue.
    BillBrandMemo catalogue;
    EXPECT_EQ(catalogue.forName(QStringLiteral("Spotify Family"))->id, "spotify");
    EXPECT_EQ(catalogue.size(), 1);
}

// Gives each test a temporary home, so the settings file is written there and not among the user's
// own settings.
class BrandMatchingSwitchTest : public testsupport::TempHomeTest {};

TEST_F(BrandMatchingSwitchTest, ReadsTheListOnceAndIgnoresOtherTypes)
{
    pennrook::platform::UserDefaults defaults(home.path() + QStringLiteral("/d.json"));
    {
        // Kept in its own block and asked before anything is stored: a missing list means that
        // nothing is switched off. The list it read stays with it, so the next check needs a new
        // object.
        BrandMatchingSwitch off(defaults);
        EXPECT_FALSE(off.isOff(QStringLiteral("B1")));
    }
    defaults.setStringList(QStringLiteral("bills.brandOffIds"), {QStringLiteral("B1")});
    BrandMatchingSwitch off(defaults);
    EXPECT_TRUE(off.isOff(QStringLiteral("B1")));
    EXPECT_FALSE(off.isOff(QStringLiteral("netflix")));
    // Written after the first question: not seen until the next run.
    defaults.setStringList(QStringLiteral("bills.brandOffIds"), {QStringLiteral("B1"), QStringLiteral("B2")});
    EXPECT_FALSE(off.isOff(QStringLiteral("B2")));

    defaults.setInt(QStringLiteral("bills.brandOffIds"), 3);
    // A new object is needed to read the changed setting. A number where a list belongs counts as
    // an empty list.
    BrandMatchingSwitch wrongType(defaults);
    EXPECT_FALSE(wrongType.isOff(QStringLiteral("B1")));
}

TEST(TextFolding, CaseDiacriticsAndWidth)
{
    using pennrook::platform::foldForMatching;
    // Case and accents go, but the space stays; removing it is left to normalize().
    EXPECT_EQ(foldForMatching(QStringLiteral("ÉCOLE Ärger")), "ecole arger");
    EXPECT_EQ(foldForMatching(QString::fromUtf8("\uFF21\uFF22\uFF23\uFF11")), "abc1");
    // Half-width katakana widen to their ordinary forms; ligatures keep their identity.
    EXPECT_EQ(foldForMatching(QString::fromUtf8("\uFF71")), QString::fromUtf8("\u30A2"));
    // The circled one is not turned into a plain 1, which a full compatibility normalisation would
    // do.
    EXPECT_EQ(foldForMatching(QString::fromUtf8("\u2460")), QString::fromUtf8("\u2460"));
    // The voicing mark of a kana counts as a diacritic and is removed, so keywords have to be
    // folded in the same way as the names they are compared with.
    EXPECT_EQ(foldForMatching(QString::fromUtf8("\u30C9")), QString::fromUtf8("\u30C8"));
}

}  // namespace billBrandTest
