/*
 * Exercises the card screens without a real server or account, from the pure rules for picking
 * card art up to whole sheets driven by clicks, key walks and state edits, with transaction rows
 * checked pixel by pixel. Sheet tests build their backing objects first, then the sheet, then look
 * widgets up by object name, so those names are part of what is tested. Edits go through the
 * sheet's form, and the tests compare the form state with the widgets that result. Gallery tests
 * hold a fake server's replies so that loading can be observed, and release them at the end.
 * Language, reduced motion and stored defaults are shared by the whole process, so a test that
 * changes one puts it back or clears it first.
 */
#include "app/AppModelTestSupport.h"
#include "program/ModelContext.h"
#include "app/cardart/CardArtCache.h"
#include "features/cards/CardArtGallerySheet.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardFormSheet.h"
#include "features/cards/PayEarlySheet.h"
#include "features/cards/WalletControls.h"
#include "features/cards/CardTransactionRows.h"
#include "model/cards/CardArtGallery.h"
#include "platform/AccountGeneration.h"
#include "platform/UserDefaults.h"
#include "support/FakeHttpServer.h"
#include "support/KeyWalk.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryReveal.h"
#include "ui/entry/EntryRows.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "model/cards/CardArtCatalog.h"

#include <QtCore/QBuffer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

namespace cardViewsTest {

using namespace apptest;
using namespace pennrook;
namespace Gallery = pennrook::model::cards;

namespace {

// Art addresses are built on this base and matched against it. Names ending in .test are reserved
// and do not resolve on the public internet, so a stray request reaches no real host.
const QUrl kServer(QStringLiteral("https://api.pennrook.test"));

// An application model with no account bound: the sheets work on their own state.
struct Unbound {
    // Members are built in the order they are declared and destroyed in reverse, and each one
    // below is constructed from those above it: secrets, keychain, client, session, model, lent.
    // Moving a line up would hand a constructor something that does not exist yet.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("test.views.session")};
    server::APIClient client{kServer, keychain};
    server::SessionStore session{client};
    // The effects object is the recording one from the test support, so the model has something to
    // call without the real application around it.
    app::AppModel model{client, session, std::make_shared<RecordingEffects>()};
    // The model's parts as the registry hands them to the views.
    program::ModelContext lent{model};
};

// Makes a predictable catalogue: the country repeats every 10 rows, the bank every 37, and each
// third row is a debit card. As 10 and 3 share no factor, any 30 rows in a run give every country
// both kinds. Row numbers are part of the id, so ids do not repeat.
QList<model::cards::CardArtOption> generatedRows(int count)
{
    static const char* countries[] = {"id", "us", "sg", "my", "jp", "de", "fr", "it", "au", "gb"};
    QList<model::cards::CardArtOption> rows;
    for (int i = 0; i < count; ++i) {
        const QString country = QString::fromLatin1(countries[i % 10]);
        // Row 12, for example, is country "sg" (12 % 10 = 2), "Bank 12", "Card 12" and a debit
        // card (12 % 3 = 0). Its file ends in the row number as twelve hexadecimal digits,
        // 00000000000c.
        rows.append({QStringLiteral("%1-bank%2-card%3").arg(country).arg(i % 37).arg(i), QStringLiteral("Bank %1").arg(i % 37),
                     QStringLiteral("Card %1").arg(i), i % 3 == 0 ? model::CreditLineType::debitCard : model::CreditLineType::creditCard,
                     QStringLiteral("%1-bank%2-card%3-%4.png").arg(country).arg(i % 37).arg(i).arg(i, 12, 16, QLatin1Char('0'))});
    }
    return rows;
}

// Settings for a cache that keeps its directories under the given folder and has no session token.
// Callers declare the QTemporaryDir before the cache, so the folder is removed only after the
// cache is gone. Two caches in one test get different folders to keep their files apart.
app::CardArtCacheSettings cacheSettings(const QString& folder, QUrl base)
{
    app::CardArtCacheSettings s;
    s.maxPixel = 640;
    s.directoryOverride = folder + QStringLiteral("/thumbs");
    s.legacyDirectory = folder + QStringLiteral("/legacy");
    // The base is captured by value because the cache calls this after the function has returned,
    // when its parameters no longer exist. The folder in accountDirectory is copied for the same
    // reason.
    s.serverBase = [base] { return base; };
    s.sessionToken = [] { return std::optional<QString>(); };
    s.accountKey = [] { return std::optional<QString>(QStringLiteral("views")); };
    s.accountDirectory = [folder]() -> QString { return folder + QStringLiteral("/account"); };
    s.accountGeneration = [] { return platform::currentAccountGeneration(); };
    return s;
}

// Finds a descendant at any depth by object name and type, or null. The tests use the result as a
// yes or no: it says that the widget exists, not that it is visible, and a widget of the right
// name but another type also gives null.
template <class T>
T* child(QWidget* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}

// An edited credit card with a fee and its waiver, and points with a manual expiry.
model::CreditLine rewardedCard()
{
    model::CreditLine line;
    line.id = QStringLiteral("c1");
    line.type = model::CreditLineType::creditCard;
    line.bankName = QStringLiteral("Harbor Bank");
    line.productName = QStringLiteral("Classic");
    line.totalLimit = 10'000'000;
    line.dueDay = 15;
    line.annualFee = 300'000;
    line.annualFeeWaiverThreshold = 50'000'000;
    // Dates in the model are year-month-day text, while the form works with QDate. The calendar
    // row test expects this one as QDate(2024, 7, 15) and the points expiry below as QDate(2025,
    // 12, 31).
    line.annualFeeWaiverPeriodStart = QStringLiteral("2024-07-15");
    model::PointsProgram points;
    points.enabled = true;
    points.pointsPerAmount = 10'000;
    points.manualExpiryDate = QStringLiteral("2025-12-31");
    line.pointsProgram = points;
    return line;
}

// Turns the app's reduce-motion preference on for one scope.
struct ReducedMotion {
    // The destructor also runs when a failed ASSERT leaves the test early, so later tests get
    // their motion back. It sets the preference to off instead of restoring an earlier value, so
    // two of these must not be nested: the inner one would end the outer one's effect.
    ReducedMotion() { locale::AmountDisplayStore::shared().setReduceMotion(true); }
    ~ReducedMotion() { locale::AmountDisplayStore::shared().setReduceMotion(false); }
};

}  // namespace

TEST(CardArtGallery, TabsPreselectionChipsAndSearch)
{
    // The gallery opens on the card's own kind where it has a tab for it; a kta line has none and
    // starts among the credit cards.
    EXPECT_EQ(Gallery::initialArtKind(model::CreditLineType::kta), model::CreditLineType::creditCard);
    EXPECT_EQ(Gallery::initialArtKind(model::CreditLineType::debitCard), model::CreditLineType::debitCard);
    EXPECT_EQ(Gallery::initialArtKind(model::CreditLineType::paylater), model::CreditLineType::paylater);

    // Only the full address of the catalogue picture, server included, marks an option as already
    // chosen. The bare path of the same file and the address of its thumbnail both leave the
    // gallery without a preselection.
    const auto& first = model::cards::cardArtCatalog().front();
    EXPECT_EQ(Gallery::preselectedArt(model::cards::artPictureUrl(first, kServer), kServer)->id, first.id);
    EXPECT_FALSE(Gallery::preselectedArt(QStringLiteral("/api/card-art/catalog/") + first.file, kServer));
    EXPECT_FALSE(Gallery::preselectedArt(model::cards::artThumbnailUrl(first, kServer), kServer));

    const auto rows = generatedRows(200);
    // The first candidate present in the rows wins, compared without regard to case and returned
    // in lower case. The rows hold "sg" and "id" but neither "br" nor "xx", so the three calls
    // step through first choice, second choice and all countries.
    EXPECT_EQ(Gallery::defaultArtCountry(QStringLiteral("SG"), QStringLiteral("ID"), rows), QStringLiteral("sg"));
    EXPECT_EQ(Gallery::defaultArtCountry(QStringLiteral("BR"), QStringLiteral("ID"), rows), QStringLiteral("id"));
    EXPECT_EQ(Gallery::defaultArtCountry(QStringLiteral("BR"), QStringLiteral("XX"), rows), Gallery::kAllCountries);
    const auto chips = Gallery::quickArtCountries(model::CreditLineType::creditCard, Gallery::kAllCountries,
                                               Gallery::kAllCountries, QStringLiteral("en"), rows);
    // The limit of eight counts the "all countries" chip too, which leaves room for seven
    // countries.
    EXPECT_EQ(chips.size(), 8);
    EXPECT_EQ(chips.front(), Gallery::kAllCountries);
    // A default country takes the place right after "all countries", and the row stays at eight
    // chips instead of growing to nine.
    const auto withDefault = Gallery::quickArtCountries(model::CreditLineType::creditCard, QStringLiteral("sg"),
                                                     QStringLiteral("sg"), QStringLiteral("en"), rows);
    EXPECT_EQ(withDefault.mid(0, 2), (QList<QString>{Gallery::kAllCountries, QStringLiteral("sg")}));
    EXPECT_EQ(withDefault.size(), 8);
    const auto more = Gallery::moreArtCountries(model::CreditLineType::creditCard, QStringLiteral("sg"), QStringLiteral("sg"),
                                             QStringLiteral("en"), rows);
    for (const QString& code : more) EXPECT_FALSE(withDefault.contains(code));
    // The one extra is the "all countries" chip, which is no country. With ten countries, the
    // chips hold it and seven of them, and three go to "more": 3 + 8 = 10 + 1. Together with the
    // loop above, this shows that no country is lost or listed twice.
    EXPECT_EQ(more.size() + withDefault.size(), Gallery::allArtCountries(rows).size() + 1);

    // A search spans every country of the kind, whatever country is chosen; blanks alone are no search.
    const auto found = Gallery::filteredArtOptions(model::CreditLineType::creditCard, QStringLiteral("id"),
                                                QStringLiteral("  CARD 1 "), QStringLiteral("en"), rows);
    EXPECT_GT(found.size(), 1);
    QSet<QString> countries;
    for (const auto& r : found) countries.insert(r.countryCode());
    EXPECT_GT(countries.size(), 1);
    EXPECT_EQ(Gallery::filteredArtOptions(model::CreditLineType::creditCard, QStringLiteral("id"), QStringLiteral("   "),
                                       QStringLiteral("en"), rows),
              Gallery::filteredArtOptions(model::CreditLineType::creditCard, QStringLiteral("id"), QString(), QStringLiteral("en"), rows));
}

TEST(CardFaceColours, ShadesAndThemes)
{
    struct Case {
        const char* hex;
        double amount;
        QColor expected;
    };
    // The amount mixes towards white when positive and towards black when negative, with 0 leaving
    // the colour alone. Blanks around the text are ignored, and of more than six digits the last
    // six count: 112233445566 gives 44, 55, 66. Text that is not hex still yields a colour, here
    // what black moved half way to white would be: 0 + (1 - 0) * 0.5 = 0.5.
    const Case cases[] = {{" #FF0000 ", 0, QColor(255, 0, 0)},
                          {"#FF0000", 1, QColor(255, 255, 255)},
                          {"#FF0000", -1, QColor(0, 0, 0)},
                          {"zz", 0.5, QColor::fromRgbF(0.5f, 0.5f, 0.5f)},
                          {"#112233445566", 0, QColor(0x44, 0x55, 0x66)}};
    for (const auto& c : cases) {
        const QColor got = features::parseHexColor(QString::fromLatin1(c.hex), c.amount);
        // One step of an 8-bit channel is 1/255, about 0.0039, so this tolerance forgives rounding
        // but not a neighbouring shade.
        EXPECT_NEAR(got.redF(), c.expected.redF(), 0.003) << c.hex;
        EXPECT_NEAR(got.greenF(), c.expected.greenF(), 0.003) << c.hex;
        EXPECT_NEAR(got.blueF(), c.expected.blueF(), 0.003) << c.hex;
    }
    const auto clay = features::cardThemeColors(model::CardTheme::clay);
    EXPECT_EQ(clay[0], QColor(0x37, 0x41, 0x51));
    EXPECT_EQ(clay[2], QColor(0x03, 0x07, 0x12));
}

TEST(CardFaceView, APictureInMemoryShowsOnTheFirstFrame)
{
    QTemporaryDir folder;
    app::CardArtCache cache(cacheSettings(folder.path(), kServer));
    QImage image(40, 25, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The picture travels inside the address itself, so the cache can decode it without any
    // server.
    const QString source = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    // The picture has to be in the cache's memory before the face is made. The check below comes
    // straight after setCache, with no turn of the event loop in which a load could finish.
    ASSERT_TRUE(run(cache.image(source)));

    model::CreditLine line;
    line.imageUrl = source;
    line.currency = QStringLiteral("usd");
    features::CardFaceView face(line);
    face.setCache(&cache);
    EXPECT_TRUE(face.shownPicture());
    // This address was not loaded into the cache, so nothing can replace the old picture
    // immediately. Keeping the old one meanwhile would show one card's art on another card.
    line.imageUrl = QStringLiteral("https://api.pennrook.test/never.png");
    face.setLine(line);
    EXPECT_FALSE(face.shownPicture());  // the old picture goes at once
}

// The pay-early sheet's "Pay from" token: the bank icon for an account not tracked; for a debit
// card its face, whose picture is decoded off the GUI thread while the gradient stands in.
TEST(PayEarlySheet, TheChosenDebitCardsPictureArrivesWithoutWaiting)
{
    Unbound app;
    QTemporaryDir folder;
    app::CardArtCache cache(cacheSettings(folder.path(), kServer));
    QImage image(52, 34, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    model::CreditLine visa;
    visa.id = QStringLiteral("visa");
    visa.type = model::CreditLineType::creditCard;
    model::CreditLine bank;
    bank.id = QStringLiteral("bank");
    bank.type = model::CreditLineType::debitCard;
    bank.bankName = QStringLiteral("Harbor Bank");
    bank.imageUrl = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    // The sheet has a stored source under a key made from the card's id. A value left by an
    // earlier run could start it on something other than "Other account", so the key is cleared
    // before the sheet is constructed.
    platform::UserDefaults::standard().remove(features::PayEarlySheet::sourceKey(visa.id));
    features::CurrencyViewContext context;
    context.app = &app.lent;
    features::PayEarlySheet sheet(context, visa, 250'000, 0, 0, {bank});
    // The cache has to be in place before a source is chosen, so that the debit card's picture is
    // requested from the test's cache and its temporary folder.
    sheet.facePictures()->setCache(&cache);
    EXPECT_EQ(sheet.sourceToken()->title(), QStringLiteral("Other account"));
    EXPECT_FALSE(sheet.showsSourceFace());

    // Choosing a source has two effects at different times: the title changes within this call,
    // while the face follows once decoding is done.
    sheet.setSource(bank.id);
    EXPECT_EQ(sheet.sourceToken()->title(), QStringLiteral("Harbor Bank"));
    EXPECT_FALSE(sheet.showsSourceFace());  // asked for, not decoded yet: nothing waited for it
    // qWaitFor runs the event loop, which is what lets the decoded picture be delivered to the GUI
    // thread. It returns as soon as the face is shown; the 15 seconds are only the limit for a
    // slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.showsSourceFace(); }, 15000));
}

TEST(CardFormSheet, PictureChoiceSwatchesChipsAndTypeRows)
{
    Unbound app;
    // No line is passed, which makes this the form for a new card, and the type given beside it is
    // the one it starts with. The edit tests pass a line instead.
    features::CardFormSheet sheet(app.lent, std::nullopt, model::CreditLineType::creditCard);
    EXPECT_FALSE(sheet.canSave());
    EXPECT_TRUE(child<QWidget>(&sheet, "featureChips"));
    EXPECT_TRUE(child<QWidget>(&sheet, "addShared"));
    EXPECT_FALSE(child<QWidget>(&sheet, "addPoints"));  // a new card never offers the reward chips
    EXPECT_TRUE(child<QWidget>(&sheet, "theme:Clay"));
    EXPECT_FALSE(child<QWidget>(&sheet, "removeCardArt"));

    // Catalogue art and the theme swatches exclude each other: picking a picture takes the
    // swatches away and brings the button that removes the picture. The option also fills in the
    // bank name, which the user has not typed here.
    sheet.form().useCatalogueArt(model::cards::cardArtCatalog().front());
    QCoreApplication::processEvents();
    EXPECT_FALSE(child<QWidget>(&sheet, "theme:Clay"));
    EXPECT_TRUE(child<QWidget>(&sheet, "removeCardArt"));
    EXPECT_TRUE(child<QWidget>(&sheet, "rewardsHint"));
    EXPECT_EQ(sheet.form().state().bankName, QStringLiteral("BCA"));

    // The empty form could not be saved. With the art chosen and a limit typed it can, and none of
    // the fields filled in further down is needed for that.
    child<ui::EntryMoneyRow>(&sheet, "limit")->setText(QStringLiteral("1000000"));
    EXPECT_TRUE(sheet.canSave());

    auto* last4 = child<ui::EntryTextRow>(&sheet, "last4");
    // Letters are dropped before the text is cut to four characters: "12a345" becomes "12345" and
    // then "1234". Cutting first would leave "12a3" and so only "123". The row and the form state
    // must both hold the filtered text, or the user would see something other than what is saved.
    last4->setText(QStringLiteral("12a345"));
    EXPECT_EQ(last4->text(), QStringLiteral("1234"));
    EXPECT_EQ(sheet.form().state().last4, QStringLiteral("1234"));
    // Four typed digits get their slash from the row, so "0527" is stored as "05/27".
    child<ui::EntryTextRow>(&sheet, "expiry")->setText(QStringLiteral("0527"));
    EXPECT_EQ(sheet.form().state().expiry, QStringLiteral("05/27"));

    // A debit card has no billing cycle to enter, so both day rows and the feature chips go. The
    // limit row stays for this type as well.
    sheet.form().edit([](model::cards::CardFormState& s) { s.type = model::CreditLineType::debitCard; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(child<QWidget>(&sheet, "dueDay"));
    EXPECT_FALSE(child<QWidget>(&sheet, "statementDay"));
    EXPECT_TRUE(child<QWidget>(&sheet, "limit"));
    EXPECT_FALSE(child<QWidget>(&sheet, "featureChips"));
}

TEST(CardFormSheet, WaiverStartAndPointsExpiryDatesAreCalendarRows)
{
    Unbound app;
    features::CardFormSheet sheet(app.lent, rewardedCard(), model::CreditLineType::creditCard);
    auto* start = child<features::WalletDateField>(&sheet, "waiverPeriodStart");
    auto* expiry = child<features::WalletDateField>(&sheet, "pointsExpiryDate");
    ASSERT_TRUE(start && expiry);
    EXPECT_EQ(start->date(), QDate(2024, 7, 15));
    EXPECT_EQ(expiry->date(), QDate(2025, 12, 31));
    EXPECT_FALSE(start->title().isEmpty());

    // Setting the date writes through to the form state, and the very same widget has to survive
    // it. If the edit rebuilt the section, the field would be destroyed together with the calendar
    // open beneath it.
    start->setDate(QDate(2025, 2, 1));
    EXPECT_EQ(sheet.form().state().annualFeeWaiverPeriodStart, QDate(2025, 2, 1));
    EXPECT_EQ(child<features::WalletDateField>(&sheet, "waiverPeriodStart"), start);  // no rebuild under the calendar

    // A day picked in the calendar is written at once and closes it.
    start->click();
    ASSERT_TRUE(start->isOpen());
    // The calendar is looked up through the field's own popup because the sheet has a second date
    // field, and this ties the pick to the waiver's start.
    auto* calendar = start->popup()->findChild<ui::EntryCalendar*>();
    ASSERT_TRUE(calendar);
    // The signal is raised directly, which stands for a click on that day without having to work
    // out where its cell is painted.
    Q_EMIT calendar->clicked(QDate(2025, 3, 1));
    EXPECT_FALSE(start->isOpen());
    EXPECT_EQ(sheet.form().state().annualFeeWaiverPeriodStart, QDate(2025, 3, 1));

    // Switching the waiver off hides its rows but keeps the day for when it comes back.
    sheet.form().edit([](model::cards::CardFormState& s) { s.annualFeeWaiverEnabled = false; });
    EXPECT_FALSE(child<QWidget>(&sheet, "waiverRows"));
    sheet.form().edit([](model::cards::CardFormState& s) { s.annualFeeWaiverEnabled = true; });
    // The rows were taken away and made again, so the field is looked up afresh. The earlier
    // pointer must not be used from here on, since its widget may no longer exist.
    ASSERT_TRUE(child<features::WalletDateField>(&sheet, "waiverPeriodStart"));
    EXPECT_EQ(child<features::WalletDateField>(&sheet, "waiverPeriodStart")->date(), QDate(2025, 3, 1));

    // One flag governs both rows, so the expiry amount goes together with the date.
    sheet.form().edit([](model::cards::CardFormState& s) { s.pointsExpiryEnabled = false; });
    EXPECT_FALSE(child<QWidget>(&sheet, "pointsExpiryDate"));
    EXPECT_FALSE(child<QWidget>(&sheet, "pointsExpiryAmount"));
}

TEST(CardFormSheet, ASpinnerCoversThePreviewWhileAPhotoIsPrepared)
{
    Unbound app;
    features::CardFormSheet sheet(app.lent, rewardedCard(), model::CreditLineType::creditCard);
    EXPECT_FALSE(child<QWidget>(&sheet, "photoProgress"));
    sheet.form().edit([](model::cards::CardFormState& s) { s.processingPhoto = true; });
    auto* preview = child<QWidget>(&sheet, "cardPreview");
    auto* spinner = child<QWidget>(&sheet, "photoProgress");
    ASSERT_TRUE(preview && spinner);
    EXPECT_EQ(spinner->parentWidget(), preview);
    // A child's geometry is in its parent's coordinates, so the two centres can be compared only
    // because the spinner sits directly in the preview. The two pixels allow for halves lost when
    // odd and even sizes are centred.
    EXPECT_LE((spinner->geometry().center() - preview->rect().center()).manhattanLength(), 2);
    EXPECT_LT(spinner->width(), preview->width() / 4);  // a small indicator, not a cover
    // While a photo is being prepared, a second upload and saving are both held back, but choosing
    // catalogue art stays open. Clearing the flag below removes the spinner and gives the upload
    // back.
    EXPECT_FALSE(child<QWidget>(&sheet, "uploadPhoto")->isEnabled());
    EXPECT_TRUE(child<QWidget>(&sheet, "chooseCardArt")->isEnabled());
    EXPECT_FALSE(sheet.canSave());

    sheet.form().edit([](model::cards::CardFormState& s) { s.processingPhoto = false; });
    EXPECT_FALSE(child<QWidget>(&sheet, "photoProgress"));
    EXPECT_TRUE(child<QWidget>(&sheet, "uploadPhoto")->isEnabled());
}

TEST(CardFormSheet, SectionsOpenAndCloseWithMotionOrAtOnceWhenMotionIsReduced)
{
    Unbound app;
    model::CreditLine line = rewardedCard();
    // Without a points program the form offers the "addPoints" chip that the test presses; the
    // unchanged rewarded card already has its points section.
    line.pointsProgram.reset();
    features::CardFormSheet sheet(app.lent, line, model::CreditLineType::creditCard);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    // The state changes at once; the new section grows in and ends at its natural height.
    child<QAbstractButton>(&sheet, "addPoints")->click();
    EXPECT_TRUE(sheet.form().state().pointsEnabled);
    QWidget* points = child<QWidget>(&sheet, "pointsSection");
    ASSERT_TRUE(points);
    EXPECT_TRUE(ui::isEntryBlockAnimating(points));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ui::isEntryBlockAnimating(points); }, 5000));
    // Growing a section means limiting its height for a time. QWIDGETSIZE_MAX is Qt's value for no
    // limit, so this shows that the limit was lifted; one left behind would cut off rows added to
    // the section later. A leftover graphics effect would likewise outlive the motion.
    EXPECT_EQ(points->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_FALSE(points->graphicsEffect());
    // The layout takes the released height on its next pass, which a busy machine may delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return points->height() > 100; }, 5000)) << points->height();

    // Removing it: the flag is off at once, the section stays, inert, until it has closed.
    QPointer<QWidget> closing = child<QWidget>(&sheet, "pointsSection");
    sheet.form().edit([](model::cards::CardFormState& s) { s.pointsEnabled = false; });
    EXPECT_FALSE(sheet.form().state().pointsEnabled);
    // The lookup by name still finds the section because it is closing, not gone. It is disabled
    // meanwhile, so that nobody can type into a part the form state has already dropped.
    closing = child<QWidget>(&sheet, "pointsSection");
    ASSERT_TRUE(closing);
    EXPECT_FALSE(closing->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child<QWidget>(&sheet, "pointsSection"); }, 5000));
    EXPECT_TRUE(child<QWidget>(&sheet, "addPoints"));

    // With reduced motion sections come and go in one step.
    ReducedMotion reduced;
    sheet.form().edit([](model::cards::CardFormState& s) { s.cashbackEnabled = true; });
    QWidget* cashback = child<QWidget>(&sheet, "cashbackSection");
    ASSERT_TRUE(cashback);
    EXPECT_FALSE(ui::isEntryBlockAnimating(cashback));
    EXPECT_TRUE(cashback->isEnabled());
    sheet.form().edit([](model::cards::CardFormState& s) { s.cashbackEnabled = false; });
    EXPECT_FALSE(child<QWidget>(&sheet, "cashbackSection"));
}

TEST(CardFormSheet, EditedCashWalletOpensTheWalletSheet)
{
    Unbound app;
    model::CreditLine wallet;
    wallet.id = QStringLiteral("w");
    wallet.type = model::CreditLineType::debitCard;
    wallet.cashWallet = true;
    wallet.bankName = QStringLiteral("Pocket");
    // The line's cash wallet flag decides the class, over both its debit type and the credit type
    // passed as the starting one. There is no parent widget, so the unique_ptr is the owner.
    std::unique_ptr<ui::EntrySheet> sheet(features::makeCardFormSheet(app.lent, wallet, model::CreditLineType::creditCard, false, nullptr));
    // The cast is the real check: it gives null if the factory had made the ordinary card form.
    auto* cash = dynamic_cast<features::CashFormSheet*>(sheet.get());
    ASSERT_TRUE(cash);
    EXPECT_EQ(child<ui::EntryTextRow>(cash, "walletName")->text(), QStringLiteral("Pocket"));
    EXPECT_TRUE(child<QWidget>(cash, "look:green"));
}

TEST(CardArtGallerySheet, OnlyTilesInViewLoadAndALoadThatFailedKeepsTheSheetOpen)
{
    testsupport::FakeHttpServer fake;
    fake.setHolding(true);  // thumbnails stay loading while the test looks
    QTemporaryDir folder;
    app::CardArtCache thumbs(cacheSettings(folder.path(), fake.url()));
    // Full pictures are pointed at a local port where the test starts no server, so loading one
    // fails quickly. Thumbnails use the fake server through their own cache, which lets the two
    // outcomes be tested side by side.
    app::CardArtCache full(cacheSettings(folder.path() + QStringLiteral("/full"), QUrl(QStringLiteral("https://127.0.0.1:1"))));
    const auto rows = generatedRows(1000);
    features::CardArtGallerySheet sheet(std::nullopt, model::CreditLineType::kta, fake.url(), nullptr, rows, &full, &thumbs);
    sheet.resize(980, 680);
    sheet.show();
    // All countries are chosen so that the grid is long. Of 1000 rows, 334 are debit cards and 666
    // remain, well over the 500 demanded below.
    sheet.chooseCountry(Gallery::kAllCountries);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.kind(), model::CreditLineType::creditCard);
    const qsizetype tiles = sheet.tiles()->rowCount();
    ASSERT_GT(tiles, 500);
    // With 666 tiles and fewer than 64 loads, the count shows that loading follows the visible
    // part of the grid and not the whole list. The held replies keep these loads pending,
    // otherwise the set could be empty by now.
    const auto first = sheet.loadingThumbnails();
    EXPECT_GT(first.size(), 0);
    EXPECT_LT(first.size(), 64);

    sheet.grid()->verticalScrollBar()->setValue(sheet.grid()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const auto later = sheet.loadingThumbnails();
    EXPECT_GT(later.size(), 0);
    EXPECT_LT(later.size(), 64);
    for (const QString& url : first) EXPECT_FALSE(later.contains(url));  // scrolled away: stopped
    // Leaving the sheet's own list is not enough: the cache must have dropped the request too, or
    // a long scroll would pile up downloads nobody looks at.
    for (const QString& url : first) EXPECT_FALSE(thumbs.isLoading(url));

    EXPECT_FALSE(sheet.canSave());
    sheet.select(sheet.tiles()->row(0));
    EXPECT_TRUE(sheet.canSave());
    bool used = false;
    sheet.onUse = [&](const model::cards::CardArtOption&) { used = true; };
    // Applying needs the full picture, which cannot be loaded here. The callback must then stay
    // uncalled and the sheet open with its failure shown, so that the user can try another tile.
    run(sheet.apply());
    EXPECT_FALSE(used);
    EXPECT_TRUE(sheet.applyFailed());
    EXPECT_TRUE(sheet.isVisible());
    // A new selection clears the failure, since that belonged to the tile chosen before.
    sheet.select(sheet.tiles()->row(1));
    EXPECT_FALSE(sheet.applyFailed());
    fake.releaseHeld();
}

TEST(CardArtGallerySheet, TilesFillFourColumns)
{
    testsupport::FakeHttpServer fake;
    fake.setHolding(true);
    QTemporaryDir folder;
    app::CardArtCache thumbs(cacheSettings(folder.path(), fake.url()));
    app::CardArtCache full(cacheSettings(folder.path() + QStringLiteral("/full"), fake.url()));
    features::CardArtGallerySheet sheet(std::nullopt, model::CreditLineType::creditCard, fake.url(), nullptr,
                                        generatedRows(60), &full, &thumbs);
    sheet.show();
    sheet.chooseCountry(Gallery::kAllCountries);
    {
        const int width = sheet.width();
        QCoreApplication::processEvents();
        // The 60 rows hold 40 credit cards. Eight tiles are two full rows of four, enough for the
        // fifth tile to have a place below the first.
        ASSERT_GE(sheet.tiles()->rowCount(), 8);
        QList<QRect> cells;
        // visualRect gives positions inside the viewport, so the cells can be compared with one
        // another and with the viewport's width.
        for (int i = 0; i < 5; ++i) cells.append(sheet.grid()->visualRect(sheet.tiles()->index(i)));
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(cells[i].top(), cells[0].top()) << width << " tile " << i;
            EXPECT_GT(cells[i].left(), cells[i - 1].left()) << width;
        }
        EXPECT_GT(cells[4].top(), cells[0].top()) << width;  // the fifth starts the second row
        EXPECT_EQ(cells[4].left(), cells[0].left()) << width;
        // The fourth column has to end inside the viewport. Four equal whole-pixel columns lose at
        // most 3 pixels: a viewport of 803 gives cells of 200, and 4 * 200 = 800 is still within
        // the 4 pixels allowed below.
        EXPECT_LE(cells[3].right(), sheet.grid()->viewport()->width()) << width;
        // Columns share the width: four cells cover all but a rounding remainder.
        EXPECT_GE(4 * cells[0].width(), sheet.grid()->viewport()->width() - 4) << width;
    }
    fake.releaseHeld();
}

// The country chips show each name whole in every language, wrapping onto another line when the
// names run long, and never reach past the sheet.
TEST(CardArtGallerySheet, TheCountryChipsShowEveryNameWhole)
{
    testsupport::FakeHttpServer fake;
    fake.setHolding(true);
    QTemporaryDir folder;
    app::CardArtCache thumbs(cacheSettings(folder.path(), fake.url()));
    app::CardArtCache full(cacheSettings(folder.path() + QStringLiteral("/full"), fake.url()));
    for (const locale::AppLanguage language : {locale::AppLanguage::en, locale::AppLanguage::de, locale::AppLanguage::ru}) {
        // The language is set before the sheet is built, so its texts are made in that language. A
        // fresh sheet for each language also keeps the chip layout of one from affecting the next.
        locale::LanguageStore::shared().setLanguage(language);
        features::CardArtGallerySheet sheet(std::nullopt, model::CreditLineType::creditCard, fake.url(), nullptr,
                                            model::cards::cardArtCatalog(), &full, &thumbs);
        sheet.show();
        sheet.chooseCountry(Gallery::kAllCountries);
        QCoreApplication::processEvents();
        const QList<ui::EntrySelectChip*> chips = sheet.findChildren<ui::EntrySelectChip*>();
        ASSERT_GE(chips.size(), 4) << int(language);
        for (const ui::EntrySelectChip* chip : chips) {
            if (!chip->isVisible()) continue;
            // The size hint is the width the chip asks for to show its whole name, so anything
            // narrower would cut the name short.
            EXPECT_GE(chip->width(), chip->sizeHint().width()) << int(language) << " " << chip->objectName().toStdString();
            // The chip's right edge is converted into the sheet's coordinates first, because its
            // own position is relative to whatever container holds it.
            EXPECT_LE(chip->mapTo(&sheet, QPoint(chip->width(), 0)).x(), sheet.width()) << int(language);
        }
    }
    // Other tests compare English texts such as "Other account", so the shared store goes back to
    // English.
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    fake.releaseHeld();
}

// "More" lists every country the chips leave out, made when first asked for, and a country picked
// there is the one the grid then shows.
TEST(CardArtGallerySheet, MoreListsTheRemainingCountriesAndPicksOne)
{
    testsupport::FakeHttpServer fake;
    fake.setHolding(true);
    QTemporaryDir folder;
    app::CardArtCache thumbs(cacheSettings(folder.path(), fake.url()));
    app::CardArtCache full(cacheSettings(folder.path() + QStringLiteral("/full"), fake.url()));
    features::CardArtGallerySheet sheet(std::nullopt, model::CreditLineType::creditCard, fake.url(), nullptr,
                                        generatedRows(400), &full, &thumbs);
    sheet.show();
    sheet.chooseCountry(Gallery::kAllCountries);
    QCoreApplication::processEvents();
    ASSERT_FALSE(sheet.moreMenu().isEmpty());
    auto* more = sheet.findChild<ui::PNCapsuleButton*>(QStringLiteral("moreCountries"));
    ASSERT_TRUE(more);
    // No menu exists before the first press; the button creates it on demand and becomes its
    // parent, which is where the lookup after the click finds it.
    EXPECT_FALSE(more->findChild<QMenu*>());
    QTest::mouseClick(more, Qt::LeftButton);
    auto* menu = more->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), sheet.moreMenu().size());
    // The country is copied before the action fires, because picking one may change what moreMenu
    // returns. Taking the last of both lists relies on the actions standing in the same order as
    // the countries.
    const QString picked = sheet.moreMenu().back();
    menu->actions().back()->trigger();
    EXPECT_EQ(sheet.country(), picked);
    QCoreApplication::processEvents();
    // The country name alone could change without the grid following, so the rows themselves are
    // checked.
    for (int row = 0; row < sheet.tiles()->rowCount(); ++row)
        EXPECT_EQ(sheet.tiles()->row(row).countryCode(), picked) << row;
    fake.releaseHeld();
}

// Every row of the card form is a stop of the Tab order, the currency's too: a currency that can
// still change opens its list, one that cannot (the card has transactions) is read in its turn.
TEST(CardFormSheet, TheCurrencyRowIsAStopWhetherOrNotItCanChange)
{
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "with transactions" : "without");
        Unbound app;
        model::CreditLine line = rewardedCard();
        // A single transaction is enough to fix the currency. Apart from it the two passes use the
        // same card, so a difference between them comes from that row.
        if (recorded) {
            model::Transaction t;
            t.id = QStringLiteral("t");
            t.date = QStringLiteral("2025-03-02");
            t.amount = 1000;
            line.transactions = {t};
        }
        features::CardFormSheet sheet(app.lent, line, model::CreditLineType::creditCard);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // The walk moves through the shown sheet by keyboard and reports the widgets that took the
        // focus; its description is printed on failure to show where the order broke.
        const testsupport::KeyWalkReport walked = testsupport::walkByKeys(&sheet);
        EXPECT_TRUE(walked.holds()) << walked.describe();
        auto* row = child<QWidget>(&sheet, "currencyRow");
        ASSERT_TRUE(row);
        // The row counts as reached when the focus stopped on something inside it. isAncestorOf is
        // false for the row itself, and a stop whose widget has since been destroyed reads as null
        // and is skipped.
        const bool reached = std::any_of(walked.stops.begin(), walked.stops.end(),
                                         [&](const QPointer<QWidget>& stop) { return stop && row->isAncestorOf(stop); });
        EXPECT_TRUE(reached) << walked.describe();
    }
}

// A foreign amount on a history row keeps its currency's minor units: 12.50 dollars are "$12.50".
TEST(TransactionRow, AForeignAmountKeepsItsCurrencysDecimals)
{
    model::CreditLine card;
    card.id = QStringLiteral("visa");
    card.bankName = QStringLiteral("Bank");
    card.productName = QStringLiteral("Visa");
    // The row inputs keep only a pointer to the rates, so this object has to outlive them. It is
    // left empty: the foreign text is written from the amount and code alone.
    const currency::FxRates rates;
    // The decimals follow the currency, not the number: 12 dollars still show ".00", while yen and
    // won show none. Codes are accepted in lower case, and the franc, shown without a symbol, gets
    // its code and a space in front.
    const struct {
        const char* code;
        double amount;
        const char* shown;
    } cases[] = {{"USD", 12.5, "$12.50"}, {"usd", 12, "$12.00"},   {"JPY", 1500, "¥1,500"},
                 {"EUR", 0.5, "€0.50"},  {"CHF", 9.99, "CHF 9.99"}, {"KRW", 12000, "₩12,000"}};
    for (const auto& c : cases) {
        model::Transaction t;
        t.id = QStringLiteral("t");
        t.date = QStringLiteral("2025-03-02");
        t.amount = 200'000;
        t.foreignCurrency = QString::fromUtf8(c.code);
        t.foreignAmount = c.amount;
        features::TransactionRowInputs in;
        in.rates = &rates;
        EXPECT_EQ(features::transactionRowFacts(t, card, in).foreign, QString::fromUtf8(c.shown)) << c.code;
    }
}

// An unbilled row's second line reads "Electronics · [Unbilled]": the dot stands between the
// category and the capsule, in a right-to-left row too, never alone at the line's far end.
TEST(TransactionRow, TheDotBeforeTheUnbilledCapsuleStaysBetweenThemInEitherDirection)
{
    model::CreditLine card;
    card.id = QStringLiteral("visa");
    const currency::FxRates rates;
    model::Transaction t;
    t.id = QStringLiteral("t");
    t.date = QStringLiteral("2025-03-02");
    t.amount = 200'000;
    t.description = QStringLiteral("Laptop");
    t.category = QStringLiteral("Electronics");
    features::TransactionRowInputs in;
    in.rates = &rates;
    in.unbilled = true;
    const features::TransactionRowFacts facts = features::transactionRowFacts(t, card, in);
    ASSERT_TRUE(facts.unbilled);
    // The text itself must not end in the dot. The dot is drawn along with the capsule instead,
    // since at the end of the text it could land on the wrong side in a right-to-left row.
    EXPECT_FALSE(facts.secondLine.endsWith(QStringLiteral("\u00B7")));

    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        ui::PaintContext ctx;
        ctx.direction = direction;
        const QSize size(640, 64);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setLayoutDirection(direction);
            features::paintTransactionRow(painter, QRectF(QPointF(0, 0), size), facts, ctx);
        }
        // The second line's band, below the row's middle, and the capsule's columns in it.
        const QRgb chip = ctx.color(ui::DesignTokens::chipFill()).rgb();
        // The bounds start reversed, so a band without any capsule pixel leaves pillRight at -1
        // and the assertion below reports it.
        int pillLeft = size.width(), pillRight = -1;
        QList<bool> ink(size.width(), false);
        // For a height of 64 the band covers rows 36 to 63. The 60 columns at either side are left
        // out, so what is drawn near the row's ends does not count as ink.
        for (int y = size.height() / 2 + 4; y < size.height(); ++y)
            for (int x = 60; x < size.width() - 60; ++x) {
                const QRgb p = image.pixel(x, y);
                // The capsule is recognised by its exact fill, so blended edge pixels do not widen
                // it. Other pixels count as ink when clearly darker than the white ground, which
                // leaves out faint smoothing around letters.
                if (p == chip) pillLeft = std::min(pillLeft, x), pillRight = std::max(pillRight, x);
                else if (qGray(p) < 200) ink[x] = true;
            }
        ASSERT_GE(pillRight, 0) << (rtl ? "rtl" : "ltr");
        // The runs of ink on the capsule's near side, nearest first: a space apart, not a letter.
        QList<std::pair<int, int>> runs;
        const int step = rtl ? 1 : -1;
        // The scan starts beside the capsule and moves away from it on the side where the text
        // lies: to the left in a left-to-right row, to the right in a right-to-left one. The first
        // run found is therefore the nearest.
        for (int x = rtl ? pillRight + 1 : pillLeft - 1; x >= 60 && x < size.width() - 60; x += step) {
            if (!ink[x] || (x >= pillLeft && x <= pillRight)) continue;
            // Ink columns at most 2 apart join one run. Going left over ink at 200, 198 and 195,
            // the first two make one run and 195 starts another, as it is 3 away. This keeps the
            // strokes of a letter together but separates the dot from the word.
            if (!runs.isEmpty() && std::abs(x - runs.last().second) <= 2) runs.last().second = x;
            else runs.append({x, x});
        }
        ASSERT_GE(runs.size(), 2) << (rtl ? "rtl" : "ltr");
        // The nearest run may span at most five columns, which fits a dot but not a word; if the
        // dot stood at the line's far end, letters would come first here. The remaining runs
        // together must be wider than 40 pixels, as a category name is.
        EXPECT_LE(std::abs(runs[0].second - runs[0].first), 4) << (rtl ? "rtl" : "ltr") << ": the dot comes first";
        EXPECT_GT(std::abs(runs.last().second - runs[1].first), 40) << (rtl ? "rtl" : "ltr") << ": then the category";
    }
}

// The unbilled capsule of a language whose letters reach above and below the Latin line (Hindi's
// «बिल नहीं हुआ», Arabic's «غير مُفوتر») sits on its own line under the title: the row grows by
// what the capsule adds, and the capsule never covers the descenders of the title above it.
TEST(TransactionRow, ATallerUnbilledCapsuleGrowsTheRowInsteadOfCoveringTheTitle)
{
    model::CreditLine card;
    card.id = QStringLiteral("visa");
    const currency::FxRates rates;
    model::Transaction t;
    t.id = QStringLiteral("t");
    t.date = QStringLiteral("2025-03-02");
    t.amount = 200'000;
    t.description = QStringLiteral("Shopping gypsy jeans");
    t.category = QStringLiteral("Groceries");
    features::TransactionRowInputs in;
    in.rates = &rates;
    in.unbilled = true;
    // The guard runs however the test ends, a failed ASSERT included, so the tests that follow
    // find English again.
    const auto english = qScopeGuard([] { locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en); });
    for (const locale::AppLanguage language : {locale::AppLanguage::en, locale::AppLanguage::hi, locale::AppLanguage::ar}) {
        locale::LanguageStore::shared().setLanguage(language);
        // Facts and growth are both taken after the language is set, because the capsule's text
        // and its height depend on it. English is the measure: its capsule fits the ordinary row
        // and adds nothing.
        const features::TransactionRowFacts facts = features::transactionRowFacts(t, card, in);
        ASSERT_TRUE(facts.unbilled);
        EXPECT_TRUE(features::showsUnbilled(t, card, in));
        const double growth = features::unbilledRowGrowth();
        if (language == locale::AppLanguage::en) {
            EXPECT_EQ(growth, 0);
        }
        ui::PaintContext ctx;
        ctx.direction = language == locale::AppLanguage::ar ? Qt::RightToLeft : Qt::LeftToRight;
        // The image is exactly as tall as the grown row, so a capsule running out of the row would
        // reach the last line of pixels.
        const QSize size(640, features::kRowHeight + int(growth));
        const auto draw = [&](const features::TransactionRowFacts& shown) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setLayoutDirection(ctx.direction);
            features::paintTransactionRow(painter, QRectF(QPointF(0, 0), size), shown, ctx);
            return image;
        };
        // Only the title is removed, and both pictures have the same size and the same remaining
        // content. A pixel that differs therefore belongs to the title, whatever its colour or
        // script.
        features::TransactionRowFacts untitled = facts;
        untitled.title.clear();
        const QImage whole = draw(facts);
        const QImage bare = draw(untitled);
        // The title's ink is what the untitled row lacks; the capsule is its fill in the untitled row.
        const QRgb chip = ctx.color(ui::DesignTokens::chipFill()).rgb();
        int inkBottom = -1, pillTop = size.height(), pillBottom = -1;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                if (whole.pixel(x, y) != bare.pixel(x, y)) inkBottom = std::max(inkBottom, y);
                if (bare.pixel(x, y) == chip) pillTop = std::min(pillTop, y), pillBottom = std::max(pillBottom, y);
            }
        // Both must be found before they are compared. With no title ink inkBottom would stay at
        // -1, and with no capsule pillTop would stay at the image height, and either would satisfy
        // the comparison below without showing anything.
        ASSERT_GE(inkBottom, 0) << int(language);
        ASSERT_GE(pillBottom, 0) << int(language);
        // The comparison is strict: the lowest line with title ink must lie above the first line
        // of capsule fill, so the two may not share even one line of pixels. The title's g, p, y
        // and j supply the descenders.
        EXPECT_LT(inkBottom, pillTop) << int(language) << ": the capsule covers the title's descenders";
        EXPECT_GT(pillTop, 0) << int(language);
        // Fill on the first or last line of the image would mean that the capsule touches or
        // crosses the edge of its row.
        EXPECT_LT(pillBottom, size.height() - 1) << int(language) << ": the capsule reaches out of its row";
    }
}

}  // namespace cardViewsTest
