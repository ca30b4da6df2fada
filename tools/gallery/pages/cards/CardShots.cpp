// The card and cash wallet sheets, the card picture gallery and the card faces of every theme,
// drawn for a model with no account bound and catalogue pictures drawn by our own card designs.

#include "gallery/Gallery.h"

#include "CardArtRender.h"
#include "app/AppModel.h"
#include "program/ModelContext.h"
#include "app/cardart/CardArtCache.h"
#include "features/cards/CardArtGallerySheet.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardFormSheet.h"
#include "model/cards/CardArtCatalog.h"
#include "platform/AccountGeneration.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "gallery/pages/QuietStoreEffects.h"
#include "store/StoreEffects.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace pennrook::gallery::cardShots {

namespace {

using model::CreditLine;
using model::CreditLineType;

// Picture addresses on this page are all built on this base, both when the caches are seeded and
// when a face or sheet asks for a picture. Use the same value in every place: a picture seeded
// under another base would have another address and would not be found.
const QUrl kServer(QStringLiteral("http://127.0.0.1:9"));

// Both caches get the same answers and differ only in folder and largest pixel size. A folder
// "x/full" gives "x/full/legacy" and "x/full/account", so the two caches share no directory.
app::CardArtCacheSettings settings(const QString& folder, int maxPixel)
{
    app::CardArtCacheSettings s;
    s.maxPixel = maxPixel;
    s.directoryOverride = folder;
    s.legacyDirectory = folder + QStringLiteral("/legacy");
    s.serverBase = [] { return kServer; };
    // An empty optional means there is no session token to send, which fits a model with no
    // account.
    s.sessionToken = [] { return std::optional<QString>(); };
    s.accountKey = [] { return std::optional<QString>(QStringLiteral("gallery")); };
    // The folder is captured by value because the parameter is a reference to a temporary string,
    // while this function is kept in the settings and called later.
    s.accountDirectory = [folder]() -> QString { return folder + QStringLiteral("/account"); };
    // The generation is read at each call, not fixed when the settings are made.
    s.accountGeneration = [] { return platform::currentAccountGeneration(); };
    return s;
}

// An unbound model (the sheets work on their own state), and picture caches seeded with our own
// designs so that nothing is fetched. Made once.
struct Fixture {
    // Fields are built from top to bottom and each uses those above it: the keychain takes the
    // secrets, the client the keychain, the session the client, the model both of them. Keep this
    // order when adding a field.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("gallery.cards.session")};
    server::APIClient client{kServer, keychain};
    server::SessionStore session{client};
    app::AppModel model{client, session, std::make_shared<QuietStoreEffects>()};
    program::ModelContext context{model};
    QTemporaryDir folder;
    // The folder has to be declared above the two caches, since its path is used to build their
    // settings.
    app::CardArtCache full{settings(folder.filePath(QStringLiteral("full")), 1400)};
    app::CardArtCache thumbs{settings(folder.filePath(QStringLiteral("thumbs")), 640)};

    // Each waitFor runs a nested event loop until the image task ends, so a Qt application must
    // exist before the first fixture() call, and that call returns only when all the seeding is
    // done.
    Fixture()
    {
        // A tool, not the product: it may wait for its own seeding.
        // The first tiles last, so the memory cache's limits keep the ones in view.
        auto rows = model::cards::cardArtOptions(CreditLineType::creditCard).mid(0, 24);
        // The list from mid() is a copy of at most 24 rows, so reversing it leaves the catalogue's
        // own order alone. Row 23 is stored first and row 0 last.
        std::reverse(rows.begin(), rows.end());
        for (const auto& row : rows) {
            const QString thumb = model::cards::artThumbnailUrl(row, kServer);
            QCoro::waitFor(thumbs.image(thumb, cardart::pictureBytes(row.file)));
        }
        // The catalogue must hold at least one entry, because front() on an empty list is
        // undefined. This one entry is the only picture seeded at full size, and the pictured face
        // and the catalogue-picture form both use it.
        const auto& first = model::cards::cardArtCatalog().front();
        QCoro::waitFor(full.image(model::cards::artPictureUrl(first, kServer), cardart::pictureBytes(first.file)));
    }
};

Fixture& fixture()
{
    // Built on the first call, so registering the screens stays cheap and the first screen that
    // needs it pays for the seeding. It is never deleted, so sheets and faces may keep references
    // to its context and caches for as long as they live.
    static Fixture* const f = new Fixture;
    return *f;
}

// Fills the limit, dates, yearly fee, points and cashback together, so the edit form has something
// to show in each of those sections. Two screens use it, and each call returns a fresh value.
CreditLine editedCredit()
{
    CreditLine l;
    l.id = QStringLiteral("c1");
    l.type = CreditLineType::creditCard;
    l.bankName = QStringLiteral("Harbor Bank");
    l.productName = QStringLiteral("Platinum Credit");
    l.last4 = QStringLiteral("4821");
    l.expiry = QStringLiteral("09/28");
    l.totalLimit = 25'000'000;
    l.dueDay = 25;
    l.statementDay = 10;
    l.theme = model::CardTheme::slate;
    l.createdAt = QStringLiteral("2024-01-01T00:00:00Z");
    l.annualFee = 500'000;
    l.annualFeeDueMonth = 3;
    l.annualFeeDueDay = 1;
    l.annualFeeWaiverThreshold = 20'000'000;
    l.annualFeeWaiverPeriodStart = QStringLiteral("2025-01-01");
    // The values here and in the next statement go by position, so a change in the order of the
    // program's fields must be repeated here. Each std::nullopt leaves an optional value unset.
    l.pointsProgram = model::PointsProgram{true, 10'000, 2, std::nullopt, std::nullopt, QStringLiteral("2026-03-31"), 1'500, std::nullopt};
    l.cashbackProgram = model::CashbackProgram{true, 1.5, std::nullopt, std::nullopt, 300'000, std::nullopt, false, std::nullopt};
    return l;
}

// The page comes back without a parent, so the caller owns it. The faces are its children and go
// with it.
QWidget* faces()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setSpacing(16);
    int i = 0;
    // Takes the line by value and counts faces in i, so calls to add decide the order on the page.
    auto add = [&](CreditLine line, bool picture) {
        auto* face = new features::CardFaceView(line, page);
        face->setCache(&fixture().full);
        face->setFixedSize(220, 139);
        // The constructor saw the line before the face had a cache. Giving the line again after
        // setCache lets the face look up its picture with the cache in place; plain faces have no
        // picture and skip this.
        if (picture) face->setLine(line);
        // Four faces to a row: the sixth, with i = 5, lands in row 1, column 1.
        grid->addWidget(face, i / 4, i % 4);
        ++i;
    };
    for (model::CardTheme theme : {model::CardTheme::graphite, model::CardTheme::ink, model::CardTheme::slate,
                                   model::CardTheme::olive, model::CardTheme::clay}) {
        CreditLine l;
        l.theme = theme;
        add(l, false);
    }
    // An accent colour over the default theme, with the currency code in small letters.
    CreditLine green;
    green.accentColor = QStringLiteral("#2B5B4A");
    green.currency = QStringLiteral("usd");
    add(green, false);
    CreditLine yen;
    yen.theme = model::CardTheme::olive;
    yen.currency = QStringLiteral("JPY");
    add(yen, false);
    CreditLine pictured;
    // This must be the address the fixture seeded at full size: the first catalogue entry on the
    // same base.
    pictured.imageUrl = model::cards::artPictureUrl(model::cards::cardArtCatalog().front(), kServer);
    add(pictured, true);
    return page;
}

// An empty optional opens the form for a new card, a value opens it for editing. The type is
// passed apart from the line, so for an edit it should match the line's own type.
features::CardFormSheet* cardForm(std::optional<CreditLine> existing, CreditLineType type)
{
    return new features::CardFormSheet(fixture().context, std::move(existing), type);
}

void addCardShots(Registry& registry)
{
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("form"), QStringLiteral("add-credit"), QSize(),
                       [] { return cardForm(std::nullopt, CreditLineType::creditCard); });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("form"), QStringLiteral("add-debit"), QSize(),
                       [] { return cardForm(std::nullopt, CreditLineType::debitCard); });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("form"), QStringLiteral("add-paylater"), QSize(),
                       [] { return cardForm(std::nullopt, CreditLineType::paylater); });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("form"), QStringLiteral("add-kta"), QSize(),
                       [] { return cardForm(std::nullopt, CreditLineType::kta); });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("form"), QStringLiteral("edit-credit"), QSize(),
                       [] { return cardForm(editedCredit(), CreditLineType::creditCard); });
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("form"), QStringLiteral("catalogue-picture"), QSize(),
                   [] { return cardForm(std::nullopt, CreditLineType::creditCard); })
        .prepare = [](QWidget* w) {
        // The cast is unchecked and holds because the builder just above returns a CardFormSheet.
        // Change both together.
        auto* sheet = static_cast<features::CardFormSheet*>(w);
        sheet->form().useCatalogueArt(model::cards::cardArtCatalog().front());
    };
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("form"), QStringLiteral("edit-credit-rewards"), QSize(),
                   [] { return cardForm(editedCredit(), CreditLineType::creditCard); })
        .prepare = [](QWidget* w) {
        // The fee, points and cashback sections lie below the first screen of the sheet.
        auto* area = w->findChild<QScrollArea*>();
        // Found by object name, so renaming the section in the form leaves this null and the sheet
        // simply stays at the top.
        auto* fee = w->findChild<QWidget*>(QStringLiteral("annualFeeSection"));
        // The section's top is measured within the scrolled content, less 12 pixels to leave a
        // gap: a top at 600 scrolls to 588. The form must already be laid out, or the position
        // means nothing. The scroll bar clamps values outside its range.
        if (area && fee) area->verticalScrollBar()->setValue(fee->mapTo(area->widget(), QPoint(0, 0)).y() - 12);
    };
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("form"), QStringLiteral("photo-processing"), QSize(),
                   [] { return cardForm(std::nullopt, CreditLineType::creditCard); })
        .prepare = [](QWidget* w) {
        // Sets the flag directly in the form's state, so the busy look is held with no photo being
        // processed.
        static_cast<features::CardFormSheet*>(w)->form().edit([](model::cards::CardFormState& s) { s.processingPhoto = true; });
    };
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("cash"), QStringLiteral("add"), QSize(),
                       [] { return new features::CashFormSheet(fixture().context, std::nullopt); });
    // A cash wallet is a debit line with the cashWallet flag set, and here it carries no card
    // number.
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("cash"), QStringLiteral("edit"), QSize(), [] {
        CreditLine wallet;
        wallet.id = QStringLiteral("w1");
        wallet.type = CreditLineType::debitCard;
        wallet.cashWallet = true;
        wallet.bankName = QStringLiteral("Pocket money");
        wallet.totalLimit = 750'000;
        wallet.theme = model::CardTheme::clay;
        return new features::CashFormSheet(fixture().context, wallet);
    });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("gallery"), QStringLiteral("all-countries"), QSize(), [] {
        auto* sheet = new features::CardArtGallerySheet(std::nullopt, CreditLineType::creditCard, kServer, nullptr,
                                                        model::cards::cardArtCatalog(), &fixture().full, &fixture().thumbs);
        // The country is opened to all before a row is selected, as that row comes from the
        // options for every country.
        sheet->chooseCountry(QStringLiteral("all"));
        sheet->select(model::cards::cardArtOptions(CreditLineType::creditCard).front());
        return sheet;
    });
    // The one screen here with a size of its own, since faces() sets none on its page. Four faces
    // of 220 with three gaps of 16 take 928 of the 980 pixels across; two rows of 139 with one gap
    // take 294 of the 340 down. The rest is left for margins.
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("faces"), QStringLiteral("themes"), QSize(980, 340), faces);
}

// Constructed during static initialisation, which hands over addCardShots without any call from
// elsewhere. It stands last, so kServer is already built by then.
const Registration registration(addCardShots);

}  // namespace

}  // namespace pennrook::gallery::cardShots
