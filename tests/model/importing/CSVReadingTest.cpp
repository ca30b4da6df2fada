// Reading CSV files into tables: encodings, the delimiter hint and choice, strict quotes, blank
// rows, row widths and the size and row limits.

#include "model/importing/CSVReading.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringEncoder>

#include <gtest/gtest.h>

namespace csvReadingTest {

using namespace pennrook::model;

namespace {

// Expected wherever read() finds no usable table, whatever the reason: bad quotes, one column, no
// rows or too many rows. The exact cause shows only through splitRows(), which later tests call
// directly.
const QString kNoHeaderRow =
    QStringLiteral("CSV: choose a header row and at least one transaction. Check delimiters and quotes.");

QByteArray utf16(const QString& text, QStringConverter::Encoding encoding)
{
    // Without WriteBom the encoder emits no byte order mark, and the bytes would not tell which
    // UTF-16 order they use.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    // encode() returns a lazy result that refers to the encoder. Converting it to QByteArray in
    // the return statement runs the encoding while the encoder is still alive.
    return encoder.encode(text);
}

struct ReadCase {
    const char* name;
    // A plain literal converts only up to its first null byte, so the odd-length case passes its
    // size: 2 for the mark, 8 for the header line, 4 for "1," and 1 stray byte make 15. Literals
    // are split after hex and null escapes where the next character would otherwise be read as
    // part of the escape.
    QByteArray data;
    QStringList headers;      // empty when the read fails
    QList<QStringList> rows;
    // Empty means the read must succeed; the loop picks its branch by this field.
    QString failure;
};

}  // namespace

TEST(CSVReading, TablesAndFailuresOfSmallFiles)
{
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    // Delimiter example: in "A,B;C" with rows "1;2" and "3;4", both delimiters give a header of
    // two columns, but only the semicolon gives rows of two cells, so it wins 2 to 0. In "a,b;c"
    // with "1,2;3" each matches one row, and the comma is taken. Row numbers in messages count the
    // header and skip blank rows: in the "blank rows not counted" case "1,2" is row 2, the quoted
    // field with a line break is part of row 3, and "1,2,3" is row 4.
    const ReadCase cases[] = {
        {"utf-8 mark dropped", "\xEF\xBB\xBF" "A,B\n1,2\n", ab, {{"1", "2"}}, {}},
        {"utf-16 little-endian", utf16(QStringLiteral("A;B\r\nü;2\r\n"), QStringConverter::Utf16LE), ab, {{"ü", "2"}}, {}},
        {"utf-16 big-endian", utf16(QStringLiteral("A\tB\n1\t€\n"), QStringConverter::Utf16BE), ab, {{"1", "€"}}, {}},
        {"malformed utf-8", "A,B\n\xC3\x28,2\n", {}, {}, QStringLiteral("CSV: save the file as UTF-8 or UTF-16.")},
        {"odd utf-16 length", QByteArray("\xFF\xFE" "A\0,\0B\0\n\0" "1\0,\0" "2", 15), {}, {},
         QStringLiteral("CSV: save the file as UTF-8 or UTF-16.")},
        {"sep hint removes its line", "sep=;\nA;B\n1,5;2\n", ab, {{"1,5", "2"}}, {}},
        {"upper-case hint with CR LF", "SEP=;\r\nA;B\r\n1;2", ab, {{"1", "2"}}, {}},
        {"unknown hint stays in the text", "sep=|\nA,B\n1,2\n", {}, {}, kNoHeaderRow},
        {"semicolon header is never split by commas", "A;B\n1,5;2,5\n3;4\n", ab, {{"1,5", "2,5"}, {"3", "4"}}, {}},
        {"more matching rows win", "A,B;C\n1;2\n3;4\n", {"A,B", "C"}, {{"1", "2"}, {"3", "4"}}, {}},
        {"ties go to the comma", "a,b;c\n1,2;3\n", {"a", "b;c"}, {{"1", "2;3"}}, {}},
        {"quoted delimiter and doubled quotes", "A,B\n\"x,y\",\"p\"\"q\"\n", ab, {{"x,y", "p\"q"}}, {}},
        {"quoted CR LF stays in the field", "A,B\r\n\"l1\r\nl2\",2\r\n", ab, {{"l1\r\nl2", "2"}}, {}},
        {"spaces after a closing quote dropped", "A,B,C\na,\"b\"  ,c\n", {"A", "B", "C"}, {{"a", "b", "c"}}, {}},
        {"space before an opening quote", "A,B\n \"b\",c\n", {}, {}, kNoHeaderRow},
        {"quote after unquoted text", "A,B\nab\"c\",d\n", {}, {}, kNoHeaderRow},
        {"unclosed quote", "A,B\n\"open,1\n", {}, {}, kNoHeaderRow},
        {"header trimmed, cells kept", " A ,\tB\n 1 ,2 \n", ab, {{" 1 ", "2 "}}, {}},
        {"no final line end", "A,B\n1,2", ab, {{"1", "2"}}, {}},
        {"a delimiter carrying a combining mark is text", "A,B\n1,\xCC\x81x,2\n", ab,
         {{QString::fromUtf8("1,\xCC\x81x"), "2"}}, {}},
        {"lone CRs end lines", "A,B\r1,2\r", ab, {{"1", "2"}}, {}},
        // An override would turn the amount around where the row is shown; a bell is nothing to see.
        {"control and direction characters go", "A\xE2\x80\x8F,B\n\xE2\x80\xAE" "000.52,\"x\x07\xE2\x80\xA8y\"\n", ab,
         {{"000.52", QString::fromUtf8("x\ny")}}, {}},
        {"empty data", "", {}, {}, kNoHeaderRow},
        {"blank lines only", "\n\r\n , \n", {}, {}, kNoHeaderRow},
        {"header only", "A,B\n", {}, {}, kNoHeaderRow},
        {"one column", "A\n1\n", {}, {}, kNoHeaderRow},
        {"empty header", "A, \n1,2\n", {}, {}, QStringLiteral("CSV: every column needs a header.")},
        {"blank rows not counted", "A,B\n\n , \n1,2\n\"x\ny\",2\n1,2,3\n", {}, {},
         QStringLiteral("CSV row 4: column count does not match the header.")},
        {"a short row", "A,B,C\n1,2,3\n4,5\n", {}, {}, QStringLiteral("CSV row 3: column count does not match the header.")},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = importing::read(c.data);
        if (!c.failure.isEmpty()) {
            // ASSERT leaves the whole test, so later cases do not run. It has to come first
            // because the next line reads an error that only a failed result holds.
            ASSERT_FALSE(table.has_value());
            EXPECT_EQ(table.error().message, c.failure);
            continue;
        }
        // The streamed message is evaluated only when the assertion fails, so error() is not
        // touched on a good table.
        ASSERT_TRUE(table.has_value()) << table.error().message.toStdString();
        EXPECT_EQ(table->headers, c.headers);
        EXPECT_EQ(table->rows, c.rows);
    }
}

// The same quote mistakes give read() just the general header message. Here the delimiter is
// handed in, so no choice between delimiters hides the cause.
TEST(CSVReading, SplitFailuresNameTheirCause)
{
    const struct {
        const char* text;
        QString failure;
    } cases[] = {
        {" \"a\",b", QStringLiteral("CSV: invalid quotes.")},
        {"a\"b\",c", QStringLiteral("CSV: invalid quotes.")},
        {"\"a\"b,c", QStringLiteral("CSV: invalid quotes.")},
        {"a,\"b", QStringLiteral("CSV: unclosed quoted field.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rows = importing::splitRows(QString::fromUtf8(c.text), u',');
        ASSERT_FALSE(rows.has_value());
        EXPECT_EQ(rows.error().message, c.failure);
    }
    // A quote ending the text closes its field.
    EXPECT_EQ(importing::splitRows(u"a,\"\"", u','), (QList<QStringList>{{"a", ""}}));
}

TEST(CSVReading, EveryReadIsANewTable)
{
    const QByteArray data = "A,B\n1,2\n";
    // Both reads get identical bytes, so an id derived from the content alone would come out equal
    // and fail here.
    EXPECT_NE(importing::read(data)->id, importing::read(data)->id);
}

TEST(CSVReading, FileSizeLimitIsInclusive)
{
    QByteArray data = "A,B\n1,";
    // The text so far is 6 bytes, so filling with the limit minus 6 makes the file exactly as
    // large as allowed. All of the filler lands in the second cell, whose length is checked below.
    data.append(QByteArray(importing::kLargestCSVFileBytes - data.size(), '2'));
    const auto largest = importing::read(data);
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->rows.first()[1].size(), importing::kLargestCSVFileBytes - 6);

    // One byte over the limit is enough for the refusal.
    data.append('2');
    EXPECT_EQ(importing::read(data).error().message, QStringLiteral("CSV: maximum file size is 10 MB."));
}

TEST(CSVReading, FiftyThousandRowsAtMost)
{
    QByteArray data = "Date,Amount\r\n";
    // The header does not count towards the limit: these are 50,001 lines of text, yet 50,000
    // table rows.
    for (int i = 0; i < 50'000; ++i) data.append("2024-01-01,5\r\n");
    const auto largest = importing::read(data);
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->rows.size(), 50'000);

    data.append("2024-01-02,6\r\n");
    // Row 50,001 makes the split fail, and read() turns that into its general message; the split
    // below names the limit itself.
    EXPECT_EQ(importing::read(data).error().message, kNoHeaderRow);
    const auto split = importing::splitRows(QString::fromLatin1(data), u',');
    ASSERT_FALSE(split.has_value());
    EXPECT_EQ(split.error().message, QStringLiteral("CSV: maximum 50,000 transactions."));
}

}  // namespace csvReadingTest
