// Reading statements into text lines: words grouped into lines and joined, pasted text, statement
// PDFs made here (two banks' layouts, a scanned page, a locked file) and the limits on what is read.

#include "model/importing/StatementExtraction.h"
#include "model/importing/StatementParser.h"
#include "platform/PdfDocument.h"

#include "support/StatementPdfs.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace statementExtractionTest {

using namespace pennrook;
namespace SP = pennrook::model::importing;
namespace pdfs = pennrook::testing::statementPdfs;

// The vertical position comes in as a centre, while QRectF wants the top edge, so half the height
// is taken off: centre 100 with height 10 gives a box from 95 to 105. The cases can then state the
// distance between two centres directly, whatever the heights.
SP::TextPiece piece(const char* text, double left, double centreY, double width, double height)
{
    return SP::TextPiece{QString::fromUtf8(text), QRectF(left, centreY - height / 2, width, height)};
}

// The file is closed and its buffer flushed when `file` goes out of scope, so the bytes are on
// disk before a caller hands the path to readPDF. The open is checked with EXPECT because a fatal
// ASSERT returns without a value and does not compile in a function that returns a path. Writing a
// name twice in one directory replaces the earlier file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// What a test compares of a row: everything but the raw text, whose spacing follows the layout.
struct RowFace {
    QString date;
    QString description;
    // Signed: charges are positive and credits negative, so "1,500,000.00 CR" and "(1.500.000)"
    // both read as -1500000.
    double amount;
    // Empty when the statement names no card, as in the locked statement below.
    std::optional<QString> card;
    // Amounts are compared exactly, with no tolerance. That holds here because the expected
    // amounts are whole numbers, which a double stores without rounding.
    bool operator==(const RowFace&) const = default;
};

// GoogleTest finds this operator through the namespace of RowFace, so the two must stay together.
// Without it a failed comparison of rows would print bytes instead of dates and amounts.
std::ostream& operator<<(std::ostream& out, const RowFace& row)
{
    return out << row.date.toStdString() << " | " << row.description.toStdString() << " | " << row.amount << " | "
               << row.card.value_or(QStringLiteral("-")).toStdString();
}

// The year is inferred from all the lines before any row is parsed, because a row such as "28 DEC"
// carries none. With "Statement Date 15 Jan 2024" among the lines, that row becomes 2023-12-28 and
// "02 JAN" becomes 2024-01-02.
QList<RowFace> rowsOf(const QStringList& lines)
{
    QList<RowFace> out;
    for (const SP::ParsedStatementRow& row : SP::parseRows(lines, SP::inferYear(lines)))
        out.append(RowFace{row.date, row.description, row.amount, row.cardLast4});
    return out;
}

// An English statement over two pages, dated in January, with December rows before it.
const QList<pdfs::Page> kEnglishStatement{
    {"NORTHWIND BANK\t\tCREDIT CARD STATEMENT", "Statement Date\t15 Jan 2024", "Card Number\t\t4111 XXXX XXXX 1234",
     "Transaction Date\tDescription\tAmount (IDR)", "28 DEC\tGRAB*FOOD JAKARTA\t45,000.00", "30 DEC\tTOKOPEDIA\t250,000.00"},
    {"Transaction Date\tDescription\tAmount (IDR)", "02 JAN\tPAYMENT THANK YOU\t1,500,000.00 CR",
     "05 JAN\tSTARBUCKS PLAZA\t65,000.00", "Page 2 of 2"},
};

// An Indonesian one: Indonesian months, day/month dates, brackets for credits.
const QList<pdfs::Page> kIndonesianStatement{
    {"BANK SENTOSA\t\tLEMBAR TAGIHAN", "Tanggal Cetak\t14 Januari 2024", "Nomor Kartu\t\tXXXX XXXX XXXX 5678",
     "Tanggal Transaksi\tKeterangan\tJumlah", "28 DES\tINDOMARET CIPUTAT\tRp 45.000", "31/12\tGRAB*RIDE\t23.500",
     "03/01\tPEMBAYARAN TERIMA KASIH\t(1.500.000)", "07/01\tTOKO ABC\t120.000", "SALDO AKHIR\t\t2.000.000"},
};

// Two distances are under test. The vertical one, between centres, decides whether pieces share a
// line; the horizontal one, from the right edge of a piece to the left edge of the next, decides
// whether a space goes between them. The second grows with the text height: "45" ends at 10, so
// ",000" starting at 12.5 still joins at height 20, while a start at 13.1 gives "45 ,000".
TEST(StatementExtraction, PiecesGroupIntoLinesAndJoin)
{
    const struct {
        const char* name;
        QList<SP::TextPiece> pieces;
        // The largest allowed distance between centres, itself included: 2.5 still shares a line
        // and 2.6 does not. It is measured from the piece that opened the line, so pieces at 100,
        // 102 and 104 give two lines although each is only 2 from the one before.
        double tolerance;
        QStringList lines;
    } cases[] = {
        {"centres 2.5 apart share a line", {piece("A", 0, 100, 10, 10), piece("B", 20, 102.5, 10, 10)}, 2.5, {"A B"}},
        {"centres 2.6 apart do not", {piece("A", 0, 100, 10, 10), piece("B", 20, 102.6, 10, 10)}, 2.5, {"A", "B"}},
        {"compared with the line's first piece",
         {piece("A", 0, 100, 10, 10), piece("B", 20, 102, 10, 10), piece("C", 40, 104, 10, 10)}, 2.5, {"A B", "C"}},
        {"top line first, left to right",
         {piece("lower", 0, 200, 30, 10), piece("right", 60, 100, 30, 10), piece("left", 0, 100, 30, 10)}, 2.5,
         {"left right", "lower"}},
        {"1 apart at height 10 joins", {piece("45", 0, 50, 10, 10), piece(",000", 11, 50, 20, 10)}, 2.5, {"45,000"}},
        {"2.5 apart at height 20 joins", {piece("45", 0, 50, 10, 20), piece(",000", 12.5, 50, 20, 20)}, 2.5, {"45,000"}},
        {"3.1 apart at height 20 is a space", {piece("45", 0, 50, 10, 20), piece(",000", 13.1, 50, 20, 20)}, 2.5, {"45 ,000"}},
        {"minus sign and blanks tidied", {piece("REFUND", 0, 50, 30, 10), piece("\u22121.000\t ", 40, 50, 30, 10)}, 2.5, {"REFUND -1.000"}},
        {"nothing", {}, 2.5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SP::groupIntoLines(c.pieces, c.tolerance), c.lines);
    }
}

TEST(StatementExtraction, PastedTextAndRecognitionSizes)
{
    // A "\r\n" pair counts as one break, and a lone "\r" as one too. A form feed ends its line and
    // adds an empty one, the same mark readPDF leaves after each page.
    EXPECT_EQ(SP::pastedTextLines(QStringLiteral("a\r\nb\rc\fd")), (QStringList{"a", "b", "c", "", "d"}));
    // Blank lines are kept, and a final line break leaves an empty last line.
    EXPECT_EQ(SP::pastedTextLines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "", "b", ""}));

    // Letter: three times its size (2376 pixels high), lines 7.128 pixels apart at most.
    EXPECT_DOUBLE_EQ(SP::recognitionScale(QSizeF(612, 792)), 3.0);
    // The tolerance follows the height of the picture: 2376 × 0.003 = 7.128.
    EXPECT_DOUBLE_EQ(SP::recognitionLineTolerance(2376), 7.128);
    // A large landscape page: 2400 pixels on its longer side; small images keep 3 pixels.
    EXPECT_DOUBLE_EQ(SP::recognitionScale(QSizeF(1600, 1000)), 1.5);
    // The same share of 500 would be 1.5, so the lower bound of 3 applies.
    EXPECT_DOUBLE_EQ(SP::recognitionLineTolerance(500), 3.0);
}

// Headings, page numbers and the closing balance line must not turn into rows, so each expected
// list holds just the dated entries. December entries fall in the year before the January
// statement date, whether written "28 DES" or "31/12".
TEST(StatementExtraction, TextLayerStatementsOfTwoBanks)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QList<pdfs::Page> pages;
        QString line;  // one of the lines as the reader joins it
        QList<RowFace> rows;
    } cases[] = {
        {"English, two pages, year rollover",
         kEnglishStatement,
         "28 DEC GRAB*FOOD JAKARTA 45,000.00",
         {{"2023-12-28", "GRAB*FOOD JAKARTA", 45'000, "1234"},
          {"2023-12-30", "TOKOPEDIA", 250'000, "1234"},
          {"2024-01-02", "PAYMENT THANK YOU", -1'500'000, "1234"},
          {"2024-01-05", "STARBUCKS PLAZA", 65'000, "1234"}}},
        {"Indonesian",
         kIndonesianStatement,
         "03/01 PEMBAYARAN TERIMA KASIH (1.500.000)",
         {{"2023-12-28", "INDOMARET CIPUTAT", 45'000, "5678"},
          {"2023-12-31", "GRAB*RIDE", 23'500, "5678"},
          {"2024-01-03", "PEMBAYARAN TERIMA KASIH", -1'500'000, "5678"},
          {"2024-01-07", "TOKO ABC", 120'000, "5678"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int recognitions = 0;
        // Answers with an empty list, which means a recognition that worked and found nothing.
        // Were it called by mistake, no failure would be reported by readPDF itself, so the count
        // below is what shows that the text layer was enough.
        const SP::PageRecognizer counting = [&](const QImage&) {
            ++recognitions;
            return std::optional<QList<SP::TextPiece>>(QList<SP::TextPiece>{});
        };
        // The case name doubles as the file name, so it has to stay valid as one and differ
        // between cases.
        const QString path = writeFile(dir, QString::fromUtf8(c.name) + ".pdf", pdfs::textStatementPdf(c.pages));
        const SP::PDFLines read = SP::readPDF(path, std::nullopt, counting);
        EXPECT_FALSE(read.issue.has_value());
        EXPECT_FALSE(read.usedTextRecognition);
        EXPECT_EQ(recognitions, 0);
        // QList::count compares by value and a null QString equals an empty one, so the check
        // after this one counts all blank lines: two for the English statement, one for the
        // Indonesian.
        EXPECT_TRUE(read.lines.contains(c.line)) << read.lines.join(u'\n').toStdString();
        // Each page's lines end with one empty line.
        EXPECT_EQ(read.lines.count(QString()), c.pages.size());
        EXPECT_EQ(read.lines.last(), QString());
        EXPECT_EQ(rowsOf(read.lines), c.rows);
    }
}

TEST(StatementExtraction, PagesWithoutRowsAreReadByRecognition)
{
    QTemporaryDir dir;
    const QString scanned = writeFile(dir, "scan.pdf", pdfs::scannedStatementPdf({{"blank"}, {"blank"}}, 50));
    // The recognizer sees the page drawn three times its size and answers in the picture's pixels.
    QList<QSize> sizes;
    // The centres 400, 403 and 398 differ by up to 5. They share a line because the tolerance for
    // a picture 2376 pixels high is 7.128; the 2.5 used in the grouping cases would split them.
    const SP::PageRecognizer reading = [&](const QImage& image) {
        sizes.append(image.size());
        return std::optional<QList<SP::TextPiece>>(QList<SP::TextPiece>{
            piece("05/01/2024", 150, 400, 200, 30), piece("TOKO ABC", 420, 403, 160, 30), piece("45.000", 1500, 398, 120, 30),
            piece("Halaman 1", 150, 2200, 180, 30)});
    };
    const SP::PDFLines read = SP::readPDF(scanned, std::nullopt, reading);
    // 612 × 3 = 1836 and 792 × 3 = 2376, once for each of the two pages.
    EXPECT_EQ(sizes, (QList<QSize>{{1836, 2376}, {1836, 2376}}));
    EXPECT_TRUE(read.usedTextRecognition);
    EXPECT_FALSE(read.issue.has_value());
    EXPECT_EQ(read.lines, (QStringList{"05/01/2024 TOKO ABC 45.000", "Halaman 1", "", "05/01/2024 TOKO ABC 45.000", "Halaman 1", ""}));

    // Recognition that fails leaves the page's own (empty) text and says so; a text page never asks.
    const SP::PageRecognizer failing = [](const QImage&) { return std::optional<QList<SP::TextPiece>>(); };
    // No value at all means the recognizer failed, unlike an empty list, which means it found no
    // text.
    const SP::PDFLines failed = SP::readPDF(scanned, std::nullopt, failing);
    // An issue does not imply empty lines: here each page still leaves its closing blank line.
    EXPECT_EQ(failed.issue, SP::PDFIssue::textRecognitionFailed);
    EXPECT_FALSE(failed.usedTextRecognition);
    EXPECT_EQ(failed.lines, (QStringList{"", ""}));

    // A page whose recognised text has no rows either keeps its own text-layer lines.
    const QString text = writeFile(dir, "norows.pdf", pdfs::textStatementPdf({{"Dear customer,", "Thank you."}}));
    // One word without a date or amount makes no row, so it must not replace the text the page
    // already has.
    const SP::PageRecognizer noRows = [](const QImage&) {
        return std::optional<QList<SP::TextPiece>>(QList<SP::TextPiece>{piece("smudge", 0, 10, 50, 10)});
    };
    const SP::PDFLines kept = SP::readPDF(text, std::nullopt, noRows);
    // The flag tells whether recognised text was used in the result, not whether a recognizer was
    // at hand.
    EXPECT_FALSE(kept.usedTextRecognition);
    EXPECT_EQ(kept.lines, (QStringList{"Dear customer,", "Thank you.", ""}));
}

// A scanned statement (pages as pictures, no text at all) through the platform's text recognition.
TEST(StatementExtraction, ScannedStatementThroughRecognition)
{
    QTemporaryDir dir;
    const QList<pdfs::Page> scan{{"BANK SENTOSA", "Tanggal Cetak 14 Januari 2024", "XXXX XXXX XXXX 5678", "28 DES\tINDOMARET CIPUTAT\t45.000",
                                  "03/01\tPEMBAYARAN TERIMA KASIH\t(1.500.000)", "07/01\tTOKO ABC\t120.000"}};
    const QString path = writeFile(dir, "scanned.pdf", pdfs::scannedStatementPdf(scan, 200, 12));
    const SP::PDFLines read = SP::readPDF(path, std::nullopt, SP::platformPageRecognizer());
    // The streamed value is evaluated only when the assertion fails, which is exactly when the
    // issue is present, so the dereference is valid. ASSERT stops the test there, since rows
    // compared after a failed reading would tell nothing more.
    ASSERT_FALSE(read.issue.has_value()) << int(*read.issue);
    EXPECT_TRUE(read.usedTextRecognition);
    // The rows are compared in parsed form, so differences in spacing between recognised words and
    // the drawn ones do not matter as long as date, description, amount and card come out right.
    EXPECT_EQ(rowsOf(read.lines), (QList<RowFace>{{"2023-12-28", "INDOMARET CIPUTAT", 45'000, "5678"},
                                                  {"2024-01-03", "PEMBAYARAN TERIMA KASIH", -1'500'000, "5678"},
                                                  {"2024-01-07", "TOKO ABC", 120'000, "5678"}}))
        << read.lines.join(u'\n').toStdString();
}

TEST(StatementExtraction, LockedStatementsNeedTheirPassword)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "locked.pdf",
                                   pdfs::lockedStatementPdf({"Statement Date 15/01/2024", "05/01 TOKO ABC 45.000", "06/01 GRAB 12.500"}, "rahasia"));
    // An empty recognizer is enough, as the unlocked page has rows in its text layer and needs no
    // recognition.
    const SP::PageRecognizer none;
    EXPECT_EQ(SP::readPDF(path, std::nullopt, none).issue, SP::PDFIssue::passwordRequired);
    EXPECT_TRUE(SP::readPDF(path, std::nullopt, none).lines.isEmpty());
    // A wrong password is told apart from a missing one, so a caller can ask for the first time or
    // ask again.
    EXPECT_EQ(SP::readPDF(path, QByteArray("wrong"), none).issue, SP::PDFIssue::incorrectPassword);
    const SP::PDFLines opened = SP::readPDF(path, QByteArray("rahasia"), none);
    EXPECT_FALSE(opened.issue.has_value());
    // No card number is printed on this statement, so the card stays empty. The rows take their
    // year from "15/01/2024".
    EXPECT_EQ(rowsOf(opened.lines), (QList<RowFace>{{"2024-01-05", "TOKO ABC", 45'000, {}}, {"2024-01-06", "GRAB", 12'500, {}}}));
}

TEST(StatementExtraction, LimitsDamageAndCancellation)
{
    QTemporaryDir dir;
    const QString statement = writeFile(dir, "statement.pdf", pdfs::textStatementPdf(kEnglishStatement));
    const SP::PageRecognizer none;
    const platform::CancellationToken uncancelled;
    // Each call tightens one limit and leaves the other generous, so the issue can come from one
    // cause alone: first a size bound of 1000 bytes, then one page allowed for a statement of two.
    EXPECT_EQ(SP::readPDF(statement, std::nullopt, none, uncancelled, platform::PdfLimits{.maxBytes = 1000, .maxPages = 200}).issue, SP::PDFIssue::tooLarge);
    EXPECT_EQ(SP::readPDF(statement, std::nullopt, none, uncancelled, platform::PdfLimits{.maxBytes = 50'000'000, .maxPages = 1}).issue, SP::PDFIssue::tooManyPages);
    // A file that is no PDF and a path with no file behind it give the same issue.
    EXPECT_EQ(SP::readPDF(writeFile(dir, "notes.pdf", "just some notes"), std::nullopt, none).issue, SP::PDFIssue::unreadable);
    EXPECT_EQ(SP::readPDF(dir.filePath("missing.pdf"), std::nullopt, none).issue, SP::PDFIssue::unreadable);
    // The same file within the usual limits reads without an issue.
    EXPECT_EQ(SP::readPDF(statement, std::nullopt, none).issue, std::nullopt);

    platform::CancellationSource before;
    before.cancel();
    const SP::PDFLines early = SP::readPDF(statement, std::nullopt, none, before.token());
    EXPECT_EQ(early.issue, SP::PDFIssue::cancelled);
    EXPECT_TRUE(early.lines.isEmpty());

    // Cancelled while the first page is being recognised: the second page is never drawn.
    const QString scanned = writeFile(dir, "scan.pdf", pdfs::scannedStatementPdf({{"a"}, {"b"}}, 50));
    platform::CancellationSource during;
    int recognitions = 0;
    // The recognizer cancels and then answers as if all went well, so readPDF has to look at the
    // token again after recognition instead of trusting the answer. The source is captured by
    // reference and its token passed below, so both refer to the same cancellation.
    const SP::PageRecognizer cancelling = [&](const QImage&) {
        ++recognitions;
        during.cancel();
        return std::optional<QList<SP::TextPiece>>(QList<SP::TextPiece>{});
    };
    const SP::PDFLines stopped = SP::readPDF(scanned, std::nullopt, cancelling, during.token());
    EXPECT_EQ(stopped.issue, SP::PDFIssue::cancelled);
    // Lines gathered before the cancellation are dropped; a cancelled reading gives no partial
    // statement.
    EXPECT_TRUE(stopped.lines.isEmpty());
    EXPECT_EQ(recognitions, 1);
}

}  // namespace statementExtractionTest
