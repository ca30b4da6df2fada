/*
 * Pins down which backup files are read, what is kept of them and how the others are refused.
 * Small helpers assemble archives as JSON text, so that a case can spoil one member at a time, and
 * another reduces the outcome of a read to one comparable text. A fault in the wrapper or in an
 * attachment refuses the whole file, while a bad preference or source account is merely left out.
 * An archive that was read is also written and read again, which must lose nothing.
 */
#include "model/ModelTestSupport.h"

#include "model/document/BackupArchive.h"

namespace backupArchiveTest {

using namespace pennrook::model;
using namespace pennrook::platform;
using modeltest::encodeOrFail;

namespace {

// The path of a refusal, "" when the file reads.
QString refusal(const QByteArray& bytes)
{
    const auto r = BackupArchive::read(bytes);
    if (r) return QString();
    if (const InvalidDocument* invalid = r.error().invalid()) return invalid->path;
    // Other errors are put in angle brackets, so they match neither a plain path nor the empty
    // text of a file that reads.
    return QStringLiteral("<") + r.error().message() + u'>';
}

// The members are pasted in between the data value and the closing brace, so a text that is not
// empty must begin with a comma. The data is pasted in as raw JSON too, which lets a case put a
// string where the object belongs.
QByteArray archive(const QByteArray& members, const QByteArray& data = R"({"creditLines":[],"assets":[]})")
{
    return R"({"app":"pennrook","version":2,"exportedAt":"2025-03-01T10:15:00Z","baseCurrency":"IDR","data":)" + data +
           members + "}";
}

// Makes a members text for archive(), with the leading comma that needs. The content is stored as
// base64, the form in which the reader expects attachments.
QByteArray withFiles(const QMap<QString, QByteArray>& files)
{
    QByteArray json = R"(,"localFiles":{)";
    bool first = true;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Keys go through the JSON encoder because some hold backslashes or control characters.
        // Unescaped, they would break the JSON itself, and the path check would never be reached.
        json += (first ? "" : ",") + encodeOrFail(it.key()) + ':' + '"' + it.value().toBase64() + '"';
        first = false;
    }
    return json + "}";
}

}  // namespace

TEST(BackupArchive, ReadsAVersionTwoArchive)
{
    const auto r = BackupArchive::read(modeltest::readFixture("backup-v2.json"));
    ASSERT_TRUE(r.has_value()) << r.error().message().toStdString();
    EXPECT_EQ(r->version, 2);
    EXPECT_EQ(r->exportedAt, QStringLiteral("2025-03-01T10:15:00Z"));
    EXPECT_EQ(r->data, modeltest::fixtureDocument());
    EXPECT_EQ(r->localFiles->value(QStringLiteral("automation.json")), QByteArray(R"({"items":[]})"));
    EXPECT_EQ(r->sourceAccount, QStringLiteral("9f2c4e1b7a"));
    // Only entries of known keys with allowed values are kept.
    EXPECT_EQ(r->preferences->keys(),
              (QList<QString>{QStringLiteral("app.pennrook.appearance"), QStringLiteral("app.pennrook.categoryColorOverrides"),
                              QStringLiteral("app.pennrook.notifications.paydayDay"),
                              QStringLiteral("app.pennrook.reminders.leadDay"), QStringLiteral("mac.showInMenuBar")}));

    // Written again, it reads back the same.
    const auto again = BackupArchive::read(encodeOrFail(*r));
    ASSERT_TRUE(again.has_value()) << again.error().message().toStdString();
    EXPECT_EQ(*again, *r);
}

TEST(BackupArchive, AcceptedForms)
{
    const QByteArray doc = modeltest::readFixture("document.json");
    const QByteArray wrapped = R"({"state":)" + doc + "}";
    // A document may stand alone or inside a state member. Both read as version 1 with an empty
    // export time.
    for (const QByteArray& bytes : {wrapped, doc}) {
        const auto r = BackupArchive::read(bytes);
        ASSERT_TRUE(r.has_value()) << r.error().message().toStdString();
        EXPECT_EQ(r->version, 1);
        EXPECT_TRUE(r->exportedAt.isEmpty());
        EXPECT_EQ(r->data, modeltest::fixtureDocument());
    }
    // A version 1 archive keeps only its document.
    QByteArray v1 = archive(R"(,"sourceAccount":"abc","localFiles":{},"preferences":{})");
    // Only the version number changes. The text still has its export time and the three extra
    // members, yet none of them comes through.
    v1.replace(R"("version":2)", R"("version":1)");
    const auto one = BackupArchive::read(v1);
    ASSERT_TRUE(one.has_value());
    EXPECT_TRUE(one->exportedAt.isEmpty());
    EXPECT_FALSE(one->localFiles || one->preferences || one->sourceAccount);

    // A bare document with only the two collections takes the defaults for the rest.
    const auto bare = BackupArchive::read(R"({"creditLines":[],"assets":[]})");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->data, AppData::empty());

    // Repeated transaction ids are let through the check and repaired by decoding.
    const QByteArray line = R"({"id":"L","type":"credit_card","bankName":"B","productName":"P","totalLimit":1,"dueDay":1,)"
                            R"("theme":"ink","createdAt":"x","transactions":[{"id":"A","date":"2025-01-01","description":"d","amount":1}]})";
    // Both cards hold a transaction with the id A; only the ids of the cards differ. The
    // replacement works on a copy, as it edits the array in place.
    const QByteArray twoCards =
        R"({"assets":[],"creditLines":[)" + line + "," + QByteArray(line).replace(R"("id":"L")", R"("id":"M")") + "]}";
    const auto repaired = BackupArchive::read(twoCards);
    ASSERT_TRUE(repaired.has_value()) << repaired.error().message().toStdString();
    EXPECT_NE(repaired->data.creditLines[1].transactions[0].id, QStringLiteral("A"));

    // Exactly the size limit is read.
    QByteArray padded = R"({"creditLines":[],"assets":[]})";
    // Spaces after the JSON change nothing but the length, so the size alone decides. One more
    // byte is refused in the next test.
    padded.append(QByteArray(BackupArchive::maxFileBytes - padded.size(), ' '));
    EXPECT_EQ(refusal(padded), QString());
}

TEST(BackupArchive, Refusals)
{
    QByteArray tooBig = R"({"creditLines":[],"assets":[]})";
    tooBig.append(QByteArray(BackupArchive::maxFileBytes + 1 - tooBig.size(), ' '));
    struct Case {
        QByteArray bytes;
        const char* path;
    };
    // The path tells which form the text was taken for. An app or a version without data is a
    // backup wrapper that fails, and a state member makes it a state wrapper, which may have no
    // version beside it. Bills may be left out, as the bare document above shows, but an explicit
    // null is refused.
    const Case cases[] = {
        {"[]", "backup"},
        {tooBig, "backup"},
        {QByteArray(archive("")).replace(R"("version":2)", R"("version":3)"), "backup version or data"},
        {QByteArray(archive("")).replace(R"("version":2)", R"("version":0)"), "backup version or data"},
        {QByteArray(archive("")).replace(R"("app":"pennrook")", R"("app":"other")"), "backup version or data"},
        {archive("", R"("text")"), "backup version or data"},
        {R"({"state":{"creditLines":[],"assets":[]},"version":1})", "state wrapper"},
        {R"({"state":[]})", "state wrapper"},
        {R"({"app":"pennrook"})", "backup wrapper"},
        {R"({"version":2})", "backup wrapper"},
        {R"({"creditLines":[]})", "missing state collections"},
        {R"({"creditLines":[],"assets":[],"baseCurrency":"USD"})", "unsupported base currency"},
        {QByteArray(archive("")).replace(R"("baseCurrency":"IDR")", R"("baseCurrency":"USD")"), "unsupported base currency"},
        {R"({"creditLines":[],"assets":[],"bills":null})", "bills"},
        {R"({"creditLines":[],"assets":[],"bills":[{"id":"a/b"}]})", "state.bills.id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(refusal(c.bytes), QString::fromUtf8(c.path));
    }
    // Decoding errors are passed on as they are.
    const auto noVersion = BackupArchive::read(R"({"app":"pennrook","data":{"creditLines":[],"assets":[]}})");
    ASSERT_FALSE(noVersion.has_value());
    // A missing version is a decoding error and no invalid document, so the test looks into the
    // error itself instead of comparing a refusal path. Cut-off JSON, below, ends the same way.
    const auto* decodeError = std::get_if<DecodeError>(&noVersion.error().error);
    ASSERT_NE(decodeError, nullptr);
    EXPECT_EQ(decodeError->kind, DecodeError::Kind::keyNotFound);
    EXPECT_EQ(decodeError->path, QStringLiteral("version"));
    EXPECT_TRUE(std::holds_alternative<DecodeError>(BackupArchive::read("{").error().error));
}

TEST(BackupArchive, LocalFilesStayInTheCaptureFolder)
{
    // The content stays the same two bytes throughout, so the path alone causes the refusal.
    const QByteArray jpeg("\xff\xd8");
    // A capture lies directly in Receipts under a visible name: subfolders, doubled slashes,
    // parent steps, a leading slash, backslashes, control characters and names starting with a dot
    // are refused. So is an extension in capitals, while Receipts/a.jpg is accepted further down.
    for (const char* path : {"Receipts/a.JPG", "Receipts//a.jpg", "Receipts/x/a.jpg", "notes.txt", "Receipts/../a.jpg",
                             "/Receipts/a.jpg", "Receipts\\a.jpg", "Receipts/a\n.jpg", "Receipts/a\u0001.jpg", "Receipts/.jpg",
                             "Receipts/.hidden.jpg"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(refusal(archive(withFiles({{QString::fromUtf8(path), jpeg}}))), QStringLiteral("attachment path or size"));
    }
    // This path is written as a JSON escape because a C string would end at the zero character.
    EXPECT_EQ(refusal(archive(R"(,"localFiles":{"Receipts/a\u0000.jpg":"AA=="})")), QStringLiteral("attachment path or size"));
    // 20,000,000 bytes is the most one attachment may hold; one byte more is refused.
    EXPECT_EQ(refusal(archive(withFiles({{QStringLiteral("automation.json"), QByteArray(20000001, 'x')}}))),
              QStringLiteral("attachment path or size"));
    // The limit holds for each file and not for their sum: these two come to 20,000,002 bytes and
    // are read.
    EXPECT_EQ(refusal(archive(withFiles({{QStringLiteral("Receipts/a.jpg"), QByteArray(20000000, 'x')},
                                         {QStringLiteral("automation.json"), QByteArray("{}")}}))),
              QString());
    EXPECT_TRUE(std::holds_alternative<DecodeError>(
        BackupArchive::read(archive(R"(,"localFiles":{"automation.json":"not base64!"})")).error().error));
}

TEST(BackupArchive, PreferenceEntries)
{
    // Values are encoded the way a backup stores them before they are checked, so the check also
    // covers the type that survives the encoding.
    const auto allowed = [](const char* key, const PropertyList::Value& v) {
        return BackupArchive::isAllowedPreference(QString::fromUtf8(key), BackupArchive::encodePreferenceValue(v));
    };
    EXPECT_TRUE(allowed("app.pennrook.reminders.leadDay", qint64(3)));
    EXPECT_FALSE(allowed("app.pennrook.reminders.leadDay", qint64(2)));
    // A whole number passes even when stored as floating point, but 19.5 does not, and neither
    // does a boolean.
    EXPECT_TRUE(allowed("app.pennrook.notifications.dailyHour", 19.0));
    EXPECT_FALSE(allowed("app.pennrook.notifications.dailyHour", qint64(21)));
    EXPECT_FALSE(allowed("app.pennrook.notifications.dailyHour", 19.5));
    EXPECT_FALSE(allowed("app.pennrook.notifications.dailyHour", true));
    EXPECT_TRUE(allowed("app.pennrook.currencyCode", QStringLiteral("USD")));
    EXPECT_FALSE(allowed("app.pennrook.currencyCode", QStringLiteral("usd")));
    EXPECT_FALSE(allowed("app.pennrook.currencyCode", QStringLiteral("USDT")));
    EXPECT_TRUE(allowed("autoPrice.mode", QStringLiteral("review")));
    EXPECT_TRUE(allowed("mac.textSize", QStringLiteral("larger")));
    EXPECT_FALSE(allowed("mac.textSize", QStringLiteral("huge")));
    EXPECT_TRUE(allowed("app.pennrook.reduceMotion", false));
    EXPECT_FALSE(allowed("app.pennrook.reduceMotion", qint64(0)));
    EXPECT_FALSE(allowed("not.in.table", true));
    // The overrides are JSON held as bytes, so the same kind of text stored as a string is
    // refused. Here the numbers 0 and 7 pass and 8 does not.
    EXPECT_TRUE(allowed("app.pennrook.categoryColorOverrides", QByteArray(R"({"a":0,"b":7})")));
    EXPECT_FALSE(allowed("app.pennrook.categoryColorOverrides", QByteArray(R"({"a":8})")));
    EXPECT_FALSE(allowed("app.pennrook.categoryColorOverrides", QStringLiteral("{}")));
    EXPECT_TRUE(allowed("app.pennrook.categoryIconOverrides", QByteArray(R"({"food":"fork.knife"})")));
    EXPECT_FALSE(allowed("app.pennrook.categoryIconOverrides", QByteArray(R"({"food":1})")));
    EXPECT_FALSE(BackupArchive::isAllowedPreference(QStringLiteral("mac.showInMenuBar"), "garbage"));

    // Every default a writer stores is itself an allowed entry.
    int withDefault = 0;
    for (const QString& key : BackupArchive::allowedPreferenceKeys()) {
        if (const auto v = BackupArchive::defaultPreference(key)) {
            ++withDefault;
            EXPECT_TRUE(BackupArchive::isAllowedPreference(key, BackupArchive::encodePreferenceValue(*v))) << qPrintable(key);
        }
    }
    // The counts pin the table: 31 keys less 26 defaults leaves 5 keys without one. Adding a key
    // or a default means changing them here.
    EXPECT_EQ(withDefault, 26);
    EXPECT_EQ(BackupArchive::allowedPreferenceKeys().size(), 31);
    EXPECT_FALSE(BackupArchive::defaultPreference(QStringLiteral("mac.startPage")).has_value());

    // A property list the archive's reader cannot take is dropped, never passed to a library that
    // could abort on it: here a UTF-16 text holding U+0000, then a value that is a list.
    const char* appearanceWithNul = "YnBsaXN0MDDRAQJVdmFsdWVjAGEAAABiCAsRAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAABg=";
    // The second, valid entry shows that a bad entry costs only itself and not its neighbours or
    // the whole file.
    const auto hostile = BackupArchive::read(archive(QByteArray(R"(,"preferences":{"app.pennrook.appearance":")")
                                                     + appearanceWithNul + R"(","app.pennrook.reduceMotion":")"
                                                     + BackupArchive::encodePreferenceValue(true).toBase64() + R"("})"));
    ASSERT_TRUE(hostile.has_value()) << hostile.error().message().toStdString();
    EXPECT_EQ(hostile->preferences->keys(), QList<QString>{QStringLiteral("app.pennrook.reduceMotion")});
    const QByteArray listValue = R"(<plist><dict><key>value</key><array><string>Dark</string></array></dict></plist>)";
    EXPECT_FALSE(BackupArchive::isAllowedPreference(QStringLiteral("app.pennrook.appearance"), listValue));

    // All dropped: still present, empty.
    const auto r = BackupArchive::read(archive(R"(,"preferences":{"x":"AA=="})"));
    ASSERT_TRUE(r.has_value());
    // An empty set differs from an absent one, which is what a version 1 archive gives.
    ASSERT_TRUE(r->preferences.has_value());
    EXPECT_TRUE(r->preferences->isEmpty());
}

TEST(BackupArchive, AnUnsafeSourceAccountIsNotCarriedOn)
{
    // An account that looks like a path is dropped and the file still reads, unlike an attachment
    // with a bad path, which refuses the file.
    const auto r = BackupArchive::read(archive(R"(,"sourceAccount":"../../elsewhere")"));
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->sourceAccount.has_value());
}

}  // namespace backupArchiveTest
