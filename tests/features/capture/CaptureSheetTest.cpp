// The capture sheet as a user drives it: a pasted message read into the review form, the picture
// reading with its busy and failed states, the checks before saving, and the save itself.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"
#include "features/capture/FakeCaptureInbox.h"

#include "features/capture/CaptureParts.h"
#include "features/capture/CaptureSheet.h"
#include "locale/Localize.h"
#include "model/capture/CaptureChanges.h"
#include "ui/controls/GlassControls.h"
#include "platform/AccountGeneration.h"
#include "ui/page/TxWarningHint.h"
#include "support/TestPaths.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtWidgets/QPlainTextEdit>

namespace captureSheetTest {

using namespace featuretest;
using features::capture::CaptureDropArea;
using features::capture::CaptureSheet;
using fakeCaptureInbox::FakeCaptureInbox;
using Mode = CaptureSheet::Mode;

namespace {

// Dots group thousands here, so Rp 150.000 is 150,000, and the date is day first: 05/03/24 is 5
// March 2024. The ending ****1234 ties the message to the card in captureDocument(). One test
// compares a capture's rawText with this constant character for character, so a change to its
// spacing or words has to be made in that test's input too.
const QString kBcaMessage =
    QStringLiteral("BCA: Transaksi Rp 150.000 di STARBUCKS GRAND INDONESIA kartu ****1234 pada 05/03/24");

// One card only. Its last4 has to equal the ending in kBcaMessage, or the reading finds no card
// and the tests that expect lineId "bca" fail. With a single card, creditLines.first() is surely
// the one a save wrote to.
model::AppData captureDocument()
{
    model::CreditLine bca = testlite::card("bca");
    bca.bankName = QStringLiteral("BCA");
    bca.last4 = QStringLiteral("1234");
    return testlite::withCategories({bca});
}

class CaptureSheetTest : public SheetTest {
protected:
    // The document goes in before any sheet is opened, so each sheet finds the card from its first
    // reading on.
    void SetUp() override
    {
        SheetTest::SetUp();
        install(captureDocument());
    }

    // The account generation is taken at the moment of opening; a test that advances it later
    // leaves this sheet with an outdated one. Text given here is read before the constructor
    // returns, without the pause that typing has, so tests may look at item() straight away. The
    // default empty text opens a sheet with nothing to read.
    std::unique_ptr<CaptureSheet> open(Mode mode, const QString& text = {})
    {
        CaptureSheet::Start start;
        start.mode = mode;
        start.text = text;
        start.generation = platform::currentAccountGeneration();
        return std::make_unique<CaptureSheet>(areaContext(), inbox, start);
    }

    // Shared with the sheets, so a test can set nextReading after opening one. As a fixture member
    // it outlives the sheets, which are locals of the test bodies.
    FakeCaptureInbox inbox;
};

}  // namespace

TEST_F(CaptureSheetTest, APastedBankMessageIsReadIntoTheReviewForm)
{
    auto sheet = open(Mode::message, kBcaMessage);
    ASSERT_TRUE(sheet->item());
    EXPECT_EQ(sheet->item()->amount, 150'000.0);
    EXPECT_EQ(sheet->item()->lineId, QStringLiteral("bca"));
    EXPECT_EQ(sheet->item()->source, model::capture::CaptureSource::bankSMS);
    // The form shows the amount with comma grouping, whatever grouping the message used.
    EXPECT_EQ(sheet->amountText(), QStringLiteral("150,000"));
    // The fifth of March, not the third of May: the day comes first.
    EXPECT_EQ(sheet->date(), QDate(2024, 3, 5));
    EXPECT_FALSE(sheet->problem());
    EXPECT_FALSE(sheet->reviewForm()->isHidden());
    EXPECT_TRUE(sheet->problemLine()->isHidden());
    // An expense on a card asks for no category and may be saved as it is.
    EXPECT_TRUE(sheet->categoryHint()->isHidden());
    EXPECT_TRUE(sheet->canSaveNow());
}

// Copied from another program, a message may carry a right-to-left override that turns what follows
// it around: it is read, and its capture kept, without it.
TEST_F(CaptureSheetTest, APastedMessageIsReadWithoutControlAndDirectionCharacters)
{
    auto sheet = open(Mode::message, QStringLiteral(u"BCA: Transaksi Rp 150.000 di \u202ESTARBUCKS\u202C GRAND\u0007 INDONESIA "
                                                    u"kartu ****1234 pada 05/03/24"));
    ASSERT_TRUE(sheet->item());
    EXPECT_EQ(sheet->item()->amount, 150'000.0);
    // Equality with the plain message shows that the override, its closing mark and the bell
    // character are dropped outright. A space left in place of any of them would fail here.
    EXPECT_EQ(sheet->item()->rawText, kBcaMessage);
    EXPECT_FALSE(sheet->item()->description.contains(QChar(0x202E)));
}

TEST_F(CaptureSheetTest, TextsThatAreNoBankMessageSayWhy)
{
    // The three cases part two questions: whether a capture is drafted, and whether a problem is
    // told. Too little text gives neither, words without an amount give a problem alone, and an
    // amount outside a bank message gives both a draft and a warning.
    struct Case {
        const char* text;
        bool drafted;
        const char* problem;  // key, or none
    } cases[] = {
        {"  Rp 5000  ", false, nullptr},  // 7 characters once trimmed: not read at all
        {"Kopi susu sama teman", false, "mac.noAmountFoundText"},
        {"Bayar parkir Rp 15.000 tadi pagi", true, "mac.notBankMessage"},
    };
    for (const Case& c : cases) {
        auto sheet = open(Mode::message, QString::fromUtf8(c.text));
        EXPECT_EQ(sheet->item().has_value(), c.drafted) << c.text;
        if (c.problem) EXPECT_EQ(sheet->problem(), locale::localize(QString::fromLatin1(c.problem))) << c.text;
        else EXPECT_FALSE(sheet->problem()) << c.text;
        // A warning has to be visible beside the draft, since the review form alone would look
        // like an ordinary success.
        if (c.drafted) { EXPECT_FALSE(sheet->problemLine()->isHidden()) << c.text; }
    }
}

TEST_F(CaptureSheetTest, TypingClearsTheReviewAtOnceAndReadsAgainAfterAPause)
{
    auto sheet = open(Mode::message);
    sheet->messageEditor()->setPlainText(kBcaMessage);
    // Setting the text only starts the pause. Control has not returned to the event loop yet, so
    // no reading can have come from a timer.
    EXPECT_FALSE(sheet->item()) << "read before the pause";
    ASSERT_TRUE(eventually([&] { return sheet->item().has_value(); }));
    // Even an edit that adds nothing but white space drops the capture at once, so the form never
    // shows a review of text that has since changed.
    sheet->messageEditor()->appendPlainText(QStringLiteral(" "));
    EXPECT_FALSE(sheet->item());
    EXPECT_TRUE(sheet->reviewForm()->isHidden());
    ASSERT_TRUE(eventually([&] { return sheet->item().has_value(); }));

    // The text survives a trip to the receipt mode, where nothing is read, and is read again back.
    sheet->setMode(Mode::receipt);
    EXPECT_FALSE(sheet->item());
    EXPECT_TRUE(sheet->messagePanel()->isHidden());
    sheet->setMode(Mode::message);
    // Compares the editor with the sheet's own copy of the text, so the two must still agree after
    // the mode went away and came back.
    EXPECT_EQ(sheet->messageEditor()->toPlainText(), sheet->text());
    EXPECT_TRUE(eventually([&] { return sheet->item().has_value(); }));
}

TEST_F(CaptureSheetTest, APictureIsReadWhileTheDropAreaShowsItIsBusy)
{
    auto sheet = open(Mode::receipt);
    inbox.nextReading = QStringList{QStringLiteral("TOKO MAJU JAYA"), QStringLiteral("Teh botol 8.000"),
                                    QStringLiteral("TOTAL 23.500"), QStringLiteral("12/03/2025")};
    QImage picture(40, 40, QImage::Format_RGB32);
    // Runs up to the inbox's wait and comes back with the reading still open, which is what lets
    // the busy state be checked without a race.
    auto reading = sheet->readImage(picture, model::capture::CaptureSource::receipt);
    EXPECT_TRUE(sheet->isReading());
    EXPECT_TRUE(sheet->dropArea()->isReading());
    EXPECT_EQ(sheet->dropArea()->title(), locale::localize(u"mac.readingReceipt"));
    EXPECT_EQ(sheet->dropArea()->symbol(), QStringLiteral("hourglass"));
    // Both buttons stay usable while a picture is read.
    EXPECT_TRUE(sheet->dropArea()->chooseButton()->isEnabled());
    EXPECT_TRUE(sheet->dropArea()->pasteButton()->isEnabled());
    // The signal is sent once and not kept, so the reading must already be waiting when this is
    // called.
    inbox.release();
    ASSERT_TRUE(eventually([&] { return !sheet->isReading(); }));
    ASSERT_TRUE(sheet->item());
    EXPECT_EQ(sheet->item()->amount, 23'500.0);
    EXPECT_EQ(sheet->item()->source, model::capture::CaptureSource::receipt);
    EXPECT_EQ(sheet->dropArea()->symbol(), QStringLiteral("doc.text.viewfinder"));
    // Demonstration mode keeps no pictures.
    EXPECT_TRUE(inbox.storedPictures.isEmpty());
}

TEST_F(CaptureSheetTest, APictureThatCannotBeReadSaysSoAndShowsNoReview)
{
    // A failed reader, a picture without text and text without a total each have their own
    // message. Only the last leaves a capture, since its amount can still be typed.
    struct Case {
        std::expected<QStringList, QString> reading;
        QString problem;
        bool reviewed;
    } cases[] = {
        {std::unexpected(QStringLiteral("no engine")),
         locale::localize(u"mac.textCouldnTBeRead", {{u"localizedDescription", QStringLiteral("no engine")}}), false},
        {QStringList{}, locale::localize(u"mac.noTextFoundImage"), false},
        // Text without a total: the capture is shown with an empty amount to type.
        {QStringList{QStringLiteral("WARUNG BU SRI"), QStringLiteral("Terima kasih")},
         locale::localize(u"mac.noTotalFoundTypeAmount"), true},
    };
    for (const Case& c : cases) {
        // A new sheet for each case, so no problem or capture carries over from the one before.
        auto sheet = open(Mode::receipt);
        inbox.nextReading = c.reading;
        auto reading = sheet->readImage(QImage(20, 20, QImage::Format_RGB32), model::capture::CaptureSource::screenshot);
        inbox.release();
        ASSERT_TRUE(eventually([&] { return !sheet->isReading(); }));
        EXPECT_EQ(sheet->problem(), c.problem);
        EXPECT_EQ(sheet->item().has_value(), c.reviewed) << c.problem.toStdString();
        EXPECT_FALSE(sheet->problemLine()->isHidden());
        // Holds for all three: two have no capture to save, and the third has an empty amount.
        EXPECT_FALSE(sheet->canSaveNow());
        if (c.reviewed) {
            EXPECT_EQ(sheet->amountText(), QString());
            // The source passed to readImage is kept on the capture even when no total was found.
            EXPECT_EQ(sheet->item()->source, model::capture::CaptureSource::screenshot);
        }
    }
}

TEST_F(CaptureSheetTest, AFileTooLargeOrNotAPictureIsRefused)
{
    auto sheet = open(Mode::receipt);
    QTemporaryFile text;
    ASSERT_TRUE(text.open());
    text.write("not a picture at all");
    // The bytes have to reach the disk before the sheet opens the file by its name.
    text.flush();
    auto importing = sheet->importFile(text.fileName());
    ASSERT_TRUE(eventually([&] { return sheet->problem().has_value(); }));
    EXPECT_EQ(sheet->problem(), locale::localize(u"mac.fileIsnTImagePennrook"));
    // Still zero: the refusal came before the inbox was asked to read anything.
    EXPECT_EQ(inbox.readingsStarted, 0);

    // A second sheet starts without a problem, so the wait below cannot be met by the first
    // refusal.
    auto big = open(Mode::receipt);
    QTemporaryFile large;
    ASSERT_TRUE(large.open());
    // Resizing gives the file its length without writing twenty million bytes from the test.
    ASSERT_TRUE(large.resize(20'000'001));
    auto importingLarge = big->importFile(large.fileName());
    ASSERT_TRUE(eventually([&] { return big->problem().has_value(); }));
    EXPECT_EQ(big->problem(), locale::localize(u"mac.fileIsnTImagePennrook"));
    EXPECT_EQ(inbox.readingsStarted, 0);
}

// A file dropped on the window opens the sheet on it, read as a file chosen in the sheet: a
// picture goes to the reader, and a hostile one is refused before any decoder sees it.
TEST_F(CaptureSheetTest, ASheetHandedAFileReadsItAsAChosenFile)
{
    // Declared before the sheets, so the folder and its files are removed only after they are
    // gone.
    QTemporaryDir folder;
    // Writes the bytes to a file and opens a sheet through a capture request, the path a dropped
    // file takes. The file is closed first so that the sheet finds it complete. EXPECT is used
    // because ASSERT returns without a value, which a lambda with a result does not allow.
    const auto sheetOn = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        app::CaptureRequest request;
        request.file = file.fileName();
        return std::make_unique<CaptureSheet>(areaContext(), inbox, CaptureSheet::Start::ofRequest(request, platform::currentAccountGeneration()));
    };
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(300, 200, QImage::Format_RGB32).save(&buffer, "PNG");
    auto picture = sheetOn(QStringLiteral("receipt.png"), png);
    EXPECT_EQ(picture->mode(), Mode::receipt);
    // The count goes up as a reading begins, so the test need not release it.
    ASSERT_TRUE(eventually([&] { return inbox.readingsStarted == 1; }));

    QFile hostile(testsupport::testsDir() + QStringLiteral("/../fuzz/corpus/images/png-chunk-longer-than-file.png"));
    ASSERT_TRUE(hostile.open(QIODevice::ReadOnly));
    auto refused = sheetOn(QStringLiteral("hostile.png"), hostile.readAll());
    ASSERT_TRUE(eventually([&] { return refused->problem().has_value(); }));
    EXPECT_EQ(refused->problem(), locale::localize(u"mac.fileIsnTImagePennrook"));
    // The one reading is the good picture's; the refused file added none.
    EXPECT_EQ(inbox.readingsStarted, 1);
}

TEST_F(CaptureSheetTest, TheDropAreaTakesPicturesAndLocalFilesOnly)
{
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QMimeData local;
    // The test creates no such file: what is judged is that the URL is local, not what lies behind
    // it.
    local.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/receipt.jpg"))});
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/receipt.jpg"))});
    QMimeData words;
    words.setText(QStringLiteral("receipt"));
    EXPECT_TRUE(CaptureDropArea::accepts(&picture));
    EXPECT_TRUE(CaptureDropArea::accepts(&local));
    EXPECT_FALSE(CaptureDropArea::accepts(&remote));
    EXPECT_FALSE(CaptureDropArea::accepts(&words));
    EXPECT_FALSE(CaptureDropArea::accepts(nullptr));
}

TEST_F(CaptureSheetTest, SavingNeedsAnAmountAndACategoryUnlessTheExpenseIsOnACard)
{
    auto sheet = open(Mode::message, kBcaMessage);
    ASSERT_TRUE(sheet->canSaveNow());
    // Each refusal says why, as every amount field does.
    const auto problemText = [&] {
        // TxWarningHint is needed for text(). The cast is not checked at run time, so
        // problemLine() has to stay that type. A hidden line counts as no text.
        auto* line = static_cast<features::transactions::TxWarningHint*>(sheet->problemLine());
        return line->isHidden() ? QString() : line->text();
    };
    // One input for each reason. The space in "1 0" does not group digits, so it is no number and
    // not ten.
    const struct {
        const char* typed;
        locale::AmountIssue issue;
    } refusals[] = {
        {"0", locale::AmountIssue::zero},
        {"-5", locale::AmountIssue::negative},
        {"1 0", locale::AmountIssue::notANumber},
        {"1,000,000,000,000,001", locale::AmountIssue::tooLarge},
    };
    for (const auto& r : refusals) {
        sheet->setAmountText(QString::fromLatin1(r.typed));
        EXPECT_FALSE(sheet->canSaveNow()) << r.typed;
        EXPECT_FALSE(sheet->canSave()) << "the save button follows";
        EXPECT_EQ(problemText(), locale::amountIssueText(r.issue, locale::AmountRule::positive(locale::kPlainNumberDecimals)))
            << r.typed;
    }
    // The comma groups and the point marks decimals, giving 1250.5. The earlier refusal text must
    // go once the amount is good.
    sheet->setAmountText(QStringLiteral("1,250.50"));
    EXPECT_TRUE(sheet->canSaveNow());
    EXPECT_EQ(problemText(), QString());

    // A message whose amount is beyond what any form keeps is read, and says why it cannot be saved.
    auto huge = open(Mode::message, QStringLiteral("BCA: Transaksi Rp 1.000.000.000.000.001 di TOKO kartu ****1234"));
    // The amount is 1,000,000,000,000,001, the same as the last refusal above, but here it comes
    // from a message. The capture is still drafted, so the user can correct it.
    ASSERT_TRUE(huge->item());
    EXPECT_FALSE(huge->canSaveNow());
    EXPECT_FALSE(huge->problemLine()->isHidden());
    EXPECT_EQ(static_cast<features::transactions::TxWarningHint*>(huge->problemLine())->text(),
              locale::amountIssueText(locale::AmountIssue::tooLarge));
    // Income on a card needs a category; so does cash.
    sheet->setKind(model::SpendingType::income);
    // The amount is still 1,250.50 and valid, so only the missing category can hold the save back,
    // here and in the cash case below.
    EXPECT_FALSE(sheet->canSaveNow());
    EXPECT_FALSE(sheet->categoryHint()->isHidden());
    sheet->setKind(model::SpendingType::expense);
    sheet->chooseCard(std::nullopt);
    EXPECT_FALSE(sheet->canSaveNow());
    sheet->chooseCategory(QStringLiteral("transportation"));
    EXPECT_TRUE(sheet->canSaveNow());
    // A category chosen by hand no longer counts as a guess.
    EXPECT_FALSE(sheet->item()->categoryGuessed);
    EXPECT_TRUE(sheet->categoryHint()->isHidden());
}

TEST_F(CaptureSheetTest, SaveWritesTheReviewedCaptureThroughTheAppAndCloses)
{
    auto sheet = open(Mode::message, kBcaMessage);
    // The sheet has to be visible first. Otherwise the wait for it to hide would be met at once,
    // before the save had finished.
    sheet->show();
    sheet->setAmountText(QStringLiteral("1,250.50"));
    sheet->setDescription(QStringLiteral("Kopi pagi"));
    sheet->setDate(QDate(2024, 3, 6));
    // Taken before saving, while the sheet surely still holds the capture. The record's id derives
    // from the capture's id, which is how the saved entry is found again.
    const QString id = model::capture::recordId(sheet->item()->id);
    auto saving = sheet->saveNow();
    ASSERT_TRUE(eventually([&] { return !sheet->isVisible(); }));
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    const auto& doc = *store().state();
    ASSERT_TRUE(model::capture::holdsRecord(doc, id));
    const model::Transaction& saved = doc.creditLines.first().transactions.last();
    // The edited values win over those read from the message: 1250.5 and not 150,000, and 6 March
    // and not the 5th.
    EXPECT_EQ(saved.amount, 1250.5);
    EXPECT_EQ(saved.description, QStringLiteral("Kopi pagi"));
    EXPECT_EQ(saved.date, QStringLiteral("2024-03-06"));
    // Demonstration mode: saved, never recorded, and no check-later button.
    EXPECT_TRUE(inbox.confirmed.isEmpty());
    EXPECT_TRUE(sheet->checkLaterButton()->isHidden());
}

TEST_F(CaptureSheetTest, AnotherAccountDropsTheReadingWithoutAWord)
{
    auto sheet = open(Mode::receipt);
    inbox.nextReading = QStringList{QStringLiteral("TOTAL 23.500")};
    auto reading = sheet->readImage(QImage(20, 20, QImage::Format_RGB32), model::capture::CaptureSource::receipt);
    // The account changes while the reading waits, so the sheet's generation from open() no longer
    // matches. Later tests are not disturbed, as each open() asks for the current one.
    platform::advanceAccountGeneration();
    // The reading itself succeeds, with a total that would otherwise fill the form. The empty
    // result below therefore comes from the changed account, while the busy state still has to
    // end.
    inbox.release();
    ASSERT_TRUE(eventually([&] { return !sheet->isReading(); }));
    EXPECT_FALSE(sheet->item());
    EXPECT_FALSE(sheet->problem());
    EXPECT_FALSE(sheet->canSaveNow());
}

}  // namespace captureSheetTest
