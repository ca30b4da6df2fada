/*
 * Tests the card form against a running development server: photos imported from disk, saving, the
 * deletion of replaced uploads, and sheets whose card vanished from the document. The fixture
 * signs in through its base, then builds forms over one shared model context and one picture
 * cache, so the effect of a form can be read from its state, the store and the server's access
 * log. SetUp empties that log, and tests that count requests after a save empty it again. The last
 * test stands apart from the fixture: it builds its own client and model over a fake server that
 * can hold back its answer.
 */
#include "app/AppModelTestSupport.h"
#include "program/ModelContext.h"
#include "app/cardart/CardArtCache.h"
#include "features/cards/CardFormModel.h"
#include "features/cards/CardFormSheet.h"
#include "features/cards/CardTotalSheet.h"
#include "interface/CardActions.h"
#include "locale/Localize.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "model/cards/CardArtCatalog.h"
#include "platform/AccountGeneration.h"
#include "support/FakeHttpServer.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtGui/QImageWriter>

namespace cardFormModelTest {

using namespace apptest;
using namespace pennrook;

namespace {

// The noise in the blue channel makes the JPEG compress badly, so the file is large and an import
// really has to shrink it; the fixed seed gives the same bytes on each run. The rotation goes into
// the file as orientation metadata while the pixels stay 4000 by 3000, so a reader that honours it
// sees a portrait of 3000 by 4000.
QByteArray rotatedPhoto()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x % 256, y % 256, int(random.bounded(256)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    writer.write(image);
    return bytes;
}

// Ann signed in against the development server, with a photo file on disk, a card picture cache
// of the test's own, and the card deletions of the product (deleting uploads on the server).
class CardFormModelTest : public AppModelTest {
protected:
    void SetUp() override
    {
        // The server, keychain, client and model used below come from the base fixture, so its
        // SetUp has to run first.
        AppModelTest::SetUp();
        photoPath = folder.filePath(QStringLiteral("photo.jpg"));
        QFile file(photoPath);
        // A failed ASSERT here leaves SetUp at once, and GoogleTest then skips the test body, so
        // no test runs without its photo.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rotatedPhoto());
        file.close();

        app::CardArtCacheSettings s;
        s.legacyDirectory = folder.filePath(QStringLiteral("legacy"));
        const QUrl base = server.baseUrl();
        s.serverBase = [base] { return base; };
        // Asked of the keychain at each call instead of being copied once, so the cache sends the
        // token held at that moment.
        s.sessionToken = [this] { return keychain.sessionToken(); };
        s.accountKey = [] { return std::optional<QString>(QStringLiteral("ann")); };
        s.accountDirectory = [this]() -> QString { return folder.filePath(QStringLiteral("account")); };
        s.accountGeneration = [] { return platform::currentAccountGeneration(); };
        cache = std::make_unique<app::CardArtCache>(std::move(s));

        auto effects = app::OutsideEffects::none();
        effects.deleteUploadedCardArt = [this](const std::optional<QString>& url) {
            app::CardArtCache::deleteUploadedArt(url, *client);
        };
        model->setOutsideEffects(effects);
        // Emptied last, so that requests made while signing in do not count in a test.
        clearLog();
    }

    void TearDown() override
    {
        lent.reset();
        AppModelTest::TearDown();
    }

    // Without an existing card the form adds a new one. The context is made on first use and
    // shared by later forms of the same test. The form gets a bare pointer to the cache, so it
    // must not outlive the fixture.
    std::unique_ptr<features::CardFormModel> form(std::optional<model::CreditLine> existing = std::nullopt)
    {
        if (!lent) lent = std::make_unique<program::ModelContext>(*model);
        auto f = std::make_unique<features::CardFormModel>(*lent, existing, model::CreditLineType::creditCard, false);
        f->setCardArtCache(cache.get());
        return f;
    }
    void clearLog() { OtherAccount(server.baseUrl(), QStringLiteral("ann")).call("DELETE", QStringLiteral("/api/test/access-log")); }
    // Turns the server's log into lines such as "POST /api/card-art +token", in the log's order;
    // the suffix marks a request that came with authorization. The log is read through a sign-in
    // of its own, not through the client under test.
    QStringList requests()
    {
        QStringList out;
        OtherAccount probe(server.baseUrl(), QStringLiteral("ann"));
        const auto log = probe.call("GET", QStringLiteral("/api/test/access-log"));
        // The reply is kept in a variable because the loop walks through references into it; a
        // temporary at the start of this chain could be gone before the first turn.
        for (const auto& r : log.as_object().at("requests").as_array()) {
            const auto& o = r.as_object();
            const QString line = QString::fromUtf8(o.at("method").as_string().c_str()) + u' ' +
                                 QString::fromUtf8(o.at("path").as_string().c_str()) +
                                 (o.at("authorized").as_bool() ? QStringLiteral(" +token") : QString());
            // The probe's own login and its calls under the test path would otherwise show up in
            // what it measures. Logins by the app are dropped with them.
            if (!line.contains(QStringLiteral("/api/test/")) && !line.contains(QStringLiteral("/api/auth/login"))) out.append(line);
        }
        return out;
    }
    QStringList cardArtRequests()
    {
        QStringList out;
        for (const QString& r : requests())
            if (r.contains(QStringLiteral("/api/card-art"))) out.append(r);
        return out;
    }

    QTemporaryDir folder;
    QString photoPath;
    std::unique_ptr<app::CardArtCache> cache;
    // The model's parts as the registry hands them to the views; gone before the model.
    std::unique_ptr<program::ModelContext> lent;
};

}  // namespace

TEST_F(CardFormModelTest, APhotoReachesTheServerAsAnAuthenticatedSmallJpeg)
{
    auto f = form();
    // run waits for the import to end, so the state can be read on the next line.
    run(f->importPhoto(photoPath));
    EXPECT_FALSE(f->state().processingPhoto);
    EXPECT_FALSE(f->state().photoError);
    ASSERT_TRUE(f->state().cardArtURL);
    const QString url = *f->state().cardArtURL;
    ASSERT_TRUE(url.startsWith(QStringLiteral("/api/card-art/"))) << url.toStdString();
    // One authenticated upload, and the picture is not downloaded again: the cache was seeded.
    EXPECT_EQ(cardArtRequests(), QStringList{QStringLiteral("POST /api/card-art +token")});
    EXPECT_TRUE(cache->cachedImage(url));

    // Fetched through the client, so the checks below look at the bytes the server holds and not
    // at the copy in the cache.
    auto stored = run(client->send(server::APIRequest::get(url)));
    ASSERT_TRUE(stored.has_value());
    EXPECT_LE(stored->body.size(), 500'000);
    EXPECT_TRUE(stored->body.startsWith(QByteArray("\xFF\xD8\xFF", 3)));
    const QImage picture = QImage::fromData(stored->body, "JPEG");
    EXPECT_LE(picture.width(), 1200);
    // Upright, the photo is 3000 by 4000. Scaling alone would keep it a portrait, so this size
    // shows that the import also brought it to a landscape shape.
    EXPECT_EQ(picture.size(), QSize(1200, 757));
}

TEST_F(CardFormModelTest, WithTheServerDownThePhotoStaysInlineWithinItsBudget)
{
    auto f = form();
    // The budget is worked out from the document, here for a card that is not stored yet, and is
    // taken before the import so that the photo is measured against the same figure.
    const qsizetype budget = model::cards::photoByteBudget(store().state(), std::nullopt);
    // With nobody answering, the upload fails for want of a connection. That is not a photo error:
    // the picture is kept in the form as a data URL instead. A refusal by a server that does
    // answer is treated differently in the next test.
    server.stop();
    run(f->importPhoto(photoPath));
    ASSERT_TRUE(f->state().cardArtURL);
    EXPECT_TRUE(f->state().cardArtURL->startsWith(QStringLiteral("data:image/jpeg;base64,")));
    // 23 is the length of the prefix "data:image/jpeg;base64,", so the budget is compared with the
    // base64 text alone.
    EXPECT_LE(f->state().cardArtURL->size() - 23, budget);
    EXPECT_FALSE(f->state().photoError);
}

TEST_F(CardFormModelTest, APhotoTheServerRefusesSaysWhyAndTheCardKeepsItsPicture)
{
    // The account's allowance of pictures is used up: the server's own words, as with any refusal,
    // and no photo kept inline in the document instead.
    server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--card-art-per-account"), QStringLiteral("0")});
    // The new arguments are for a server that is starting, hence the restart. With an allowance of
    // 0 the very first picture is refused.
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    auto f = form();
    run(f->importPhoto(photoPath));
    EXPECT_EQ(f->state().photoError, QStringLiteral("An account can keep at most 0 card pictures. Remove a picture from a "
                                                    "card before adding another."));
    EXPECT_FALSE(f->state().cardArtURL);
    EXPECT_FALSE(f->state().processingPhoto);
}

TEST_F(CardFormModelTest, InDemonstrationModeNothingIsSent)
{
    // The server is up in this test, so the inline picture and the empty request list show that no
    // upload was even tried, as opposed to one that was tried and failed.
    model->setDemo(true);
    auto f = form();
    run(f->importPhoto(photoPath));
    ASSERT_TRUE(f->state().cardArtURL);
    EXPECT_TRUE(f->state().cardArtURL->startsWith(QStringLiteral("data:image/jpeg;base64,")));
    EXPECT_TRUE(cardArtRequests().isEmpty());
}

TEST_F(CardFormModelTest, FilesThatAreNoPhotoOrGoneSayWhy)
{
    auto f = form();
    run(f->importPhoto(folder.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_EQ(f->state().photoError, QStringLiteral("The file couldn't be opened."));
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // The same form is used again: the message for the unreadable content takes the place of the
    // one for the missing file, and neither attempt leaves a picture or a busy state behind.
    run(f->importPhoto(text));
    EXPECT_EQ(f->state().photoError, QStringLiteral("This file isn't a photo Pennrook can use."));
    EXPECT_FALSE(f->state().cardArtURL);
    EXPECT_FALSE(f->state().processingPhoto);
}

TEST_F(CardFormModelTest, ReplacingAnUploadDeletesItButACataloguePictureIsNeverDeleted)
{
    // A card with an uploaded photo.
    auto add = form();
    run(add->importPhoto(photoPath));
    const QString upload = add->state().cardArtURL.value_or(QString());
    // The picture has to be an upload and not an inline data URL, or there would be nothing on the
    // server for the later save to delete.
    ASSERT_TRUE(upload.startsWith(QStringLiteral("/api/card-art/")));
    add->edit([](model::cards::CardFormState& s) {
        s.bankName = QStringLiteral("Harbor Bank");
        s.productName = QStringLiteral("Classic");
        s.limitText = QStringLiteral("5,000,000");
    });
    ASSERT_TRUE(run(add->save()));
    ASSERT_EQ(store().state()->creditLines.size(), 1);
    // A copy, because the saves below replace the document; both later forms start from the card
    // as it was first saved.
    const model::CreditLine saved = store().state()->creditLines.front();
    EXPECT_EQ(saved.imageUrl, upload);
    clearLog();

    // Saving it unchanged sends nothing; replacing the photo by a catalogue picture deletes it.
    ASSERT_TRUE(run(form(saved)->save()));
    EXPECT_TRUE(cardArtRequests().isEmpty());
    auto edit = form(saved);
    edit->useCatalogueArt(model::cards::cardArtCatalog().front());
    ASSERT_TRUE(run(edit->save()));
    // The save does not wait for the deletion, so the log is polled for up to ten seconds.
    // Comparing the whole list also proves that there was just one card picture request and that
    // it was authorized.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardArtRequests() == QStringList{QStringLiteral("DELETE ") + upload + QStringLiteral(" +token")}; }, 10000))
        << cardArtRequests().join(u'\n').toStdString();
    EXPECT_FALSE(run(client->send(server::APIRequest::get(upload))).has_value());  // gone from the server

    // Removing the catalogue picture deletes nothing on the server.
    clearLog();
    auto removing = form(store().state()->creditLines.front());
    removing->removeArt();
    ASSERT_TRUE(run(removing->save()));
    // A request that must not come cannot be waited for, so a stray deletion gets 300 ms to reach
    // the log before the log is checked.
    QTest::qWait(300);
    EXPECT_TRUE(cardArtRequests().isEmpty());
    EXPECT_FALSE(store().state()->creditLines.front().imageUrl);
}

TEST_F(CardFormModelTest, ALockedAppLeavesTheSheetOpen)
{
    // A refused save must leave the form usable: it reports false, sends no saved signal, which is
    // what closes the sheet, and is no longer saving. The same form, with its typed text, then
    // saves once the app is unlocked.
    auto f = form();
    f->edit([](model::cards::CardFormState& s) {
        s.bankName = QStringLiteral("Harbor Bank");
        s.productName = QStringLiteral("Classic");
        s.limitText = QStringLiteral("1,000");
    });
    model->setLocked(true);
    bool closed = false;
    QObject::connect(f.get(), &features::CardFormModel::saved, [&] { closed = true; });
    EXPECT_FALSE(run(f->save()));
    EXPECT_FALSE(closed);
    EXPECT_FALSE(f->isSaving());
    model->setLocked(false);
    EXPECT_TRUE(run(f->save()));
    EXPECT_TRUE(closed);
}

// A card or wallet deleted while its sheet is open (here, or by a sync from another computer): the
// save brings nothing back, the sheet stays open with what was typed and says why.
TEST_F(CardFormModelTest, ARecordDeletedWhileItsSheetIsOpenIsNotBroughtBackAndTheSheetSaysSo)
{
    auto add = form();
    add->edit([](model::cards::CardFormState& s) {
        s.bankName = QStringLiteral("Harbor Bank");
        s.productName = QStringLiteral("Classic");
        s.limitText = QStringLiteral("5,000,000");
    });
    ASSERT_TRUE(run(add->save()));
    // The wallet form is built directly on the context and not through form(), so the test makes
    // sure itself that the context exists.
    if (!lent) lent = std::make_unique<program::ModelContext>(*model);
    features::CashFormModel wallet(*lent, std::nullopt);
    wallet.edit([](model::cards::CashFormState& s) { s.name = QStringLiteral("Pocket"); });
    ASSERT_TRUE(run(wallet.save()));
    ASSERT_EQ(store().state()->creditLines.size(), 2);

    for (const model::CreditLine& line : store().state()->creditLines) {
        SCOPED_TRACE(line.bankName.toStdString());
        std::unique_ptr<ui::EntrySheet> sheet(
            features::makeCardFormSheet(*lent, line, line.type, false, nullptr));
        sheet->show();
        const QString id = line.id;
        // The removal goes straight to the model and past the open sheet, just as a change from
        // elsewhere would. It builds a new document without the record and leaves the one it was
        // given as it is.
        app::DocumentChange removing = [id](const model::AppData& d) -> std::optional<model::AppData> {
            QList<model::CreditLine> lines = d.creditLines;
            lines.removeIf([&](const model::CreditLine& l) { return l.id == id; });
            return d.withCreditLines(std::move(lines));
        };
        ASSERT_TRUE(run(model->applyChange(std::move(removing))));
        // Counted after the removal: 1 on the first pass and 0 on the second. A save that brought
        // the record back would raise it.
        const qsizetype left = store().state()->creditLines.size();

        auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("sheetSave"));
        ASSERT_TRUE(save && save->isEnabled());
        // The click starts the save without anything to await, so the test polls for the message
        // that the failed save puts up.
        save->click();
        auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("amountIssue"));
        ASSERT_TRUE(issue);
        ASSERT_TRUE(QTest::qWaitFor([&] { return issue->isVisible(); }, 10000));
        EXPECT_EQ(issue->text(), locale::localize(u"forms.recordDeleted"));
        EXPECT_TRUE(sheet->isVisible());
        // Rejected is also the value a dialog has before it is closed, so together with the sheet
        // still being visible this shows that it was never accepted.
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
        EXPECT_EQ(store().state()->creditLines.size(), left);
        for (const model::CreditLine& l : store().state()->creditLines) EXPECT_NE(l.id, id);
    }
}

// A card's points total typed in its sheet while the card is deleted elsewhere: nothing is saved,
// and the sheet stays open with the text and says why.
TEST_F(CardFormModelTest, ATotalSheetOverACardDeletedMeanwhileSavesNothingAndSaysSo)
{
    auto add = form();
    add->edit([](model::cards::CardFormState& s) {
        s.bankName = QStringLiteral("Harbor Bank");
        s.productName = QStringLiteral("Classic");
        s.limitText = QStringLiteral("5,000,000");
        s.pointsEnabled = true;
    });
    ASSERT_TRUE(run(add->save()));
    const QString id = store().state()->creditLines.first().id;
    // The sheet edits the points total, so the card must have got its points program from
    // pointsEnabled first.
    ASSERT_TRUE(store().state()->creditLines.first().pointsProgram);
    if (!lent) lent = std::make_unique<program::ModelContext>(*model);
    app::AreaContext* context = lent.get();
    // The sheet knows nothing of the card itself: it calls the function given here with the typed
    // number. The function finds the card by its id at that moment, which is how a card deleted
    // meanwhile makes the save fail.
    features::CardTotalSheet sheet(QStringLiteral("Points"), QString(), QString(), QString(), 0,
                                   model::cards::TotalKind::points, std::nullopt, std::nullopt,
                                   [context, id](double value) { return context->cards().adjustPoints(id, value); });
    sheet.show();
    sheet.setText(QStringLiteral("5000"));
    app::DocumentChange removing = [](const model::AppData& d) -> std::optional<model::AppData> {
        return d.withCreditLines({});
    };
    ASSERT_TRUE(run(model->applyChange(std::move(removing))));
    EXPECT_FALSE(run(sheet.save()));
    EXPECT_TRUE(sheet.isVisible());
    // The text was set as 5000 and is grouped by the sheet; the failed save leaves it standing.
    EXPECT_EQ(sheet.text(), QStringLiteral("5,000"));
    auto* issue = sheet.findChild<ui::EntryIssueLine*>(QStringLiteral("amountIssue"));
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->text(), locale::localize(u"forms.recordDeleted"));
    EXPECT_TRUE(store().state()->creditLines.isEmpty());
}

// An upload that fails may normally fall back to an inline picture. This test changes the account
// while the upload is under way and expects that fallback to be dropped, since the picture would
// land in another account's form. It needs a server that holds its answer, so it builds its own
// objects in order of dependence, and they are destroyed in reverse.
TEST(CardFormPhotoGuard, AnUploadThatFailsAfterTheAccountChangedStoresNothing)
{
    testsupport::TempHome home;
    testsupport::FakeHttpServer fake([](const testsupport::FakeHttpServer::Request&) {
        return testsupport::FakeHttpServer::reply(500, QByteArray(R"({"error":"down"})"));
    });
    // Holding is switched on before the import starts, so the request is sure to be caught in
    // flight.
    fake.setHolding(true);
    auto secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain(secrets, QStringLiteral("test.guard.session"));
    server::APIClient client(fake.url(), keychain);
    server::SessionStore session(client);
    app::AppModel model(client, session, std::make_shared<RecordingEffects>());
    program::ModelContext lent(model);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rotatedPhoto());
    file.close();

    features::CardFormModel form(lent, std::nullopt, model::CreditLineType::creditCard, false);
    // Started but not awaited: waiting here would block for good on the held request. The event
    // loop inside qWaitFor carries it forward, with a long limit because the large photo is
    // processed before it is sent.
    auto importing = form.importPhoto(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.heldCount() == 1; }, 30000));
    // The order matters: the request is already out when the account changes, and the failure
    // arrives only after that.
    platform::advanceAccountGeneration();
    fake.releaseHeld();
    run(std::move(importing));
    EXPECT_FALSE(form.state().cardArtURL);
    // The busy state ends even though the result is thrown away, so the form does not stay stuck.
    EXPECT_FALSE(form.state().processingPhoto);
    // The request itself carried only the upload's own headers.
    ASSERT_EQ(fake.requests().size(), 1);
    const auto& headers = fake.requests().front().headers;
    EXPECT_EQ(headers.value("content-type"), QByteArray("image/jpeg"));
    EXPECT_EQ(headers.value("x-pennrook-platform"), QByteArray("macos"));
    EXPECT_FALSE(headers.contains("x-pennrook-app-version"));
    EXPECT_FALSE(headers.contains("x-pennrook-app-build"));
    EXPECT_FALSE(headers.contains("x-pennrook-features"));
}

}  // namespace cardFormModelTest
