/*
 * Pins the card art catalogue through its lookups: row order and unique ids, the sorted options
 * for one card type, the single address each picture has, and the country and flag read from a
 * file name. Apart from one sort check that passes its own rows, the list tests read the real
 * table, so a new first or last row, or a renamed picture file, means changing the literals here.
 * Addresses are resolved against one fixed server, so nothing is fetched.
 */
#include "model/cards/CardArtCatalog.h"

#include <gtest/gtest.h>

namespace cardArtCatalogTest {

using namespace pennrook::model;
namespace Catalog = pennrook::model::cards;

namespace {

// Relative sources are resolved against this base, and absolute ones must match its scheme, host
// and port to count as catalogue pictures.
const QUrl kServer(QStringLiteral("https://api.pennrook.test"));
// The address of the table's first row. The hexadecimal tail is part of the file name, so it
// changes here whenever it changes in the table.
const QString kFirst = QStringLiteral("https://api.pennrook.test/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png");

}  // namespace

TEST(CardArtCatalog, TableKeepsItsOrderAndTheRowsItNames)
{
    const auto& rows = Catalog::cardArtCatalog();
    // front() and back() need at least one row, so an empty table ends the test here.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.front().id, QStringLiteral("bca-blibli-mastercard"));
    EXPECT_EQ(rows.back().id, QStringLiteral("it-mps-unica-debit"));
    // An id seen twice fails at its second row, and the message names it.
    QSet<QString> ids;
    for (const auto& row : rows) {
        EXPECT_FALSE(ids.contains(row.id)) << row.id.toStdString();
        ids.insert(row.id);
    }
    // A credit and a debit row may share one picture; the stem table keeps the first.
    const auto shared = Catalog::artByStem().value(QStringLiteral("br-nubank-roxinho"), -1);
    // The stem table gives an index into rows, and -1 stands for a missing stem; stopping here
    // keeps -1 from being used as an index.
    ASSERT_GE(shared, 0);
    EXPECT_EQ(rows[shared].id, QStringLiteral("br-nubank-roxinho-credit"));
}

TEST(CardArtCatalog, OptionsSortByBankThenProductWithLowerCaseIssuersLast)
{
    const auto credit = Catalog::cardArtOptions(CreditLineType::creditCard);
    // Two rows at least, so the front and back checks look at different rows.
    ASSERT_GE(credit.size(), 2);
    EXPECT_EQ(credit.front().bankName, QStringLiteral("ABANCA"));
    EXPECT_EQ(credit.front().productName, QStringLiteral("Proyecta Visa"));
    EXPECT_EQ(credit.back().bankName, QStringLiteral("uab bank"));
    EXPECT_EQ(credit.back().productName, QStringLiteral("Visa Platinum Credit Card"));
    for (const auto& row : credit) EXPECT_EQ(row.type, CreditLineType::creditCard);
    // A type without pictures gives an empty list, not the whole table.
    EXPECT_TRUE(Catalog::cardArtOptions(CreditLineType::kta).isEmpty());

    // Ties on both keys keep table order.
    const QList<cards::CardArtOption> rows = {{"b", "Bank", "Card", CreditLineType::debitCard, "x-b.png"},
                                       {"a", "Bank", "Card", CreditLineType::debitCard, "x-a.png"},
                                       {"c", "Bank", "Alpha", CreditLineType::debitCard, "x-c.png"}};
    // "Alpha" sorts before "Card", so c moves from last to first. The other two tie on bank and
    // product and stay b, a; breaking the tie by id would give a, b.
    const auto sorted = Catalog::cardArtOptions(CreditLineType::debitCard, rows);
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_EQ(sorted[0].id, QStringLiteral("c"));
    EXPECT_EQ(sorted[1].id, QStringLiteral("b"));
    EXPECT_EQ(sorted[2].id, QStringLiteral("a"));
}

// A picture is recognised by its stem, and the answer carries the hexadecimal tail the table holds
// now. An outdated tail such as 0123456789ab, or none, still leads to e3fa8de250d3, and jpg or
// jpeg turns into png, while a query string is kept. Another scheme, host or port, a user name, an
// extra folder, an unknown stem or an unexpected extension gives no address.
TEST(CardArtCatalog, CanonicalAddressOfEverySpellingOfOnePicture)
{
    struct Case {
        const char* source;
        // Written relative to the catalogue folder; the loop puts the server and folder in front.
        const char* expected;  // nullptr: not a catalogue picture
    };
    const Case cases[] = {
        {"/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png", "id-bca-blibli-mastercard-e3fa8de250d3.png"},
        {"https://api.pennrook.test/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png",
         "id-bca-blibli-mastercard-e3fa8de250d3.png"},
        {"/api/card-art/catalog/id-bca-blibli-mastercard-0123456789ab.png", "id-bca-blibli-mastercard-e3fa8de250d3.png"},
        {"/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.jpg", "id-bca-blibli-mastercard-e3fa8de250d3.png"},
        {"/api/card-art/catalog/id-bca-blibli-mastercard.jpeg", "id-bca-blibli-mastercard-e3fa8de250d3.png"},
        {"/api/card-art/catalog/thumbs/id-bca-blibli-mastercard.webp", "thumbs/id-bca-blibli-mastercard-e3fa8de250d3.webp"},
        {"/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png?v=2",
         "id-bca-blibli-mastercard-e3fa8de250d3.png?v=2"},
        {"/api/card-art/catalog/br-nubank-roxinho-000000000000.png", "br-nubank-roxinho-3153d7b245a0.png"},
        {"/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.gif", nullptr},
        {"/api/card-art/catalog/thumbs/id-bca-blibli-mastercard.png", nullptr},
        {"http://api.pennrook.test/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png", nullptr},
        {"https://elsewhere.test/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png", nullptr},
        {"https://api.pennrook.test:8443/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png", nullptr},
        {"https://me@api.pennrook.test/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png", nullptr},
        {"/api/card-art/catalog/more/id-bca-blibli-mastercard-e3fa8de250d3.png", nullptr},
        {"/api/card-art/catalog/no-such-card-e3fa8de250d3.png", nullptr},
        {"/api/card-art/0f1e2d.jpg", nullptr},
        {"data:image/png;base64,AAAA", nullptr},
    };
    for (const auto& c : cases) {
        const auto url = Catalog::canonicalArtURL(QString::fromUtf8(c.source), kServer);
        // Refused sources end here, since there is no address to read below.
        if (!c.expected) {
            EXPECT_FALSE(url) << c.source;
            continue;
        }
        // The address is optional and is dereferenced next, so a missing one has to stop the test.
        ASSERT_TRUE(url) << c.source;
        EXPECT_EQ(url->toString(), QStringLiteral("https://api.pennrook.test/api/card-art/catalog/") + QString::fromUtf8(c.expected))
            << c.source;
    }
    // Addresses built from a row must equal those the canonical form gives, or one picture would
    // be known by two addresses.
    EXPECT_EQ(Catalog::artPictureUrl(Catalog::cardArtCatalog().front(), kServer), kFirst);
    EXPECT_EQ(Catalog::artThumbnailUrl(Catalog::cardArtCatalog().front(), kServer),
              QStringLiteral("https://api.pennrook.test/api/card-art/catalog/thumbs/id-bca-blibli-mastercard-e3fa8de250d3.webp"));
}

TEST(CardArtCatalog, CountryCodesNamesAndFlags)
{
    // The code is the two lower-case letters before the first dash, and anything else falls back
    // to "id": "coca" is too long, "IT" is upper case, "1t" has a digit. The "discover-it" file
    // gives "us", which its prefix alone could not.
    const std::pair<const char*, const char*> codes[] = {
        {"it-mps-unica-cbe3d37daba2.png", "it"}, {"coca-debit-b42bad267fa6.png", "id"},
        {"discover-it-cash-back.jpg", "us"},     {"IT-upper-000000000000.png", "id"},
        {"1t-digit-000000000000.png", "id"},      {"nodash.png", "id"},
    };
    for (const auto& [file, code] : codes) EXPECT_EQ(Catalog::artCountryCode(QString::fromLatin1(file)), QString::fromLatin1(code)) << file;

    // The country code is accepted in either case, and the language tag may carry a script and
    // region after underscores.
    EXPECT_EQ(Catalog::artCountryName(QStringLiteral("MM"), QStringLiteral("zh_Hant_TW")), QStringLiteral("緬甸"));
    EXPECT_EQ(Catalog::artCountryName(QStringLiteral("mm"), QStringLiteral("pt_BR")), QStringLiteral("Mianmar"));
    EXPECT_EQ(Catalog::artCountryName(QStringLiteral("cn"), QStringLiteral("fr")), QStringLiteral("Chine"));
    EXPECT_EQ(Catalog::artCountryName(QStringLiteral("de"), QStringLiteral("en")), QStringLiteral("Germany"));
    EXPECT_EQ(Catalog::artCountryName(QStringLiteral("id"), QStringLiteral("id")), QStringLiteral("Indonesia"));
    EXPECT_EQ(Catalog::artCountryName(QStringLiteral("de"), QStringLiteral("id")), QStringLiteral("Jerman"));
    // A code without a known name is shown as itself in upper case.
    EXPECT_EQ(Catalog::artCountryName(QStringLiteral("qq"), QStringLiteral("en")), QStringLiteral("QQ"));

    EXPECT_EQ(Catalog::flagEmoji(QStringLiteral("ID")), QString::fromUtf8("\U0001F1EE\U0001F1E9"));
}

}  // namespace cardArtCatalogTest
