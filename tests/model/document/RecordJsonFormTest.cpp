// The JSON form of the records is what the cache files, the backups and the server already hold:
// it must not change by a byte. These tests pin it with recorded encodings: the fixtures decoded
// and written again, and generated records with every optional field present and with none.

#include "model/ModelTestSupport.h"
#include "model/RecordFiller.h"

#include "model/document/DocumentFields.h"

#include <QtCore/QFile>

#include <algorithm>
#include <type_traits>

namespace recordJsonFormTest {

using namespace pennrook::model;
using namespace pennrook::platform;
using modeltest::decodeOrFail;
using modeltest::encodeOrFail;

namespace {

// The recorded encodings sit beside the fixtures. After a deliberate change of the JSON form, run
// the test once with PENNROOK_RECORD_ENCODINGS=1 to write them again, and review the difference.
void expectRecorded(const char* name, const QByteArray& bytes)
{
    const QString path = testsupport::testsDir() + QStringLiteral("/model/fixtures/") + QString::fromUtf8(name);
    if (qEnvironmentVariableIsSet("PENNROOK_RECORD_ENCODINGS")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
        out.write(bytes);
        return;
    }
    const QByteArray recorded = modeltest::readFixture(name);
    EXPECT_EQ(bytes, recorded) << name << ": the JSON form changed; first difference at byte "
                               << std::mismatch(bytes.cbegin(), bytes.cend(), recorded.cbegin(), recorded.cend()).first -
                                      bytes.cbegin();
}

template <class T>
QByteArray expectStableRoundTrip(const T& value)
{
    const QByteArray bytes = encodeOrFail(value);
    const T back = decodeOrFail<T>(bytes);
    EXPECT_TRUE(back == value) << bytes.left(400).toStdString();
    EXPECT_EQ(encodeOrFail(back), bytes);
    return bytes;
}

}  // namespace

TEST(RecordJsonForm, FixturesEncodeAsRecorded)
{
    // The document: decoded (repairs and migrations included) and written in the fixed key order.
    const QByteArray document = encodeOrFail(modeltest::fixtureDocument());
    expectRecorded("document.encoded.json", document);
    EXPECT_EQ(encodeOrFail(decodeOrFail<AppData>(document)), document);

    // The backup, read the way a restore reads it (preferences filtered).
    const auto backup = BackupArchive::read(modeltest::readFixture("backup-v2.json"));
    ASSERT_TRUE(backup.has_value()) << backup.error().message().toStdString();
    const QByteArray archive = encodeOrFail(*backup);
    expectRecorded("backup-v2.encoded.json", archive);
    EXPECT_EQ(encodeOrFail(decodeOrFail<BackupArchive>(archive)), archive);
}

TEST(RecordJsonForm, GeneratedRecordsRoundTripWithOptionalsPresentAndAbsent)
{
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "every optional field present" : "no optional field present");
        modeltest::RecordFiller filler(present);
        // A backup holds a whole document; the sync reply and the backup header are the other
        // records that travel on their own.
        QByteArray lines;
        lines += expectStableRoundTrip(filler.make<BackupArchive>()) + '\n';
        lines += expectStableRoundTrip(filler.make<SyncResponse>()) + '\n';
        lines += expectStableRoundTrip(filler.make<BackupArchive::Header>()) + '\n';
        expectRecorded(present ? "generated-present.encoded.json" : "generated-absent.encoded.json", lines);
        // The records a document holds by the thousand, on their own: every key, or only the
        // required ones.
        const QByteArray transaction = expectStableRoundTrip(filler.make<Transaction>());
        EXPECT_EQ(transaction.count("\":"), present ? qsizetype(JsonFields<Transaction>::fields.size) : 4);
        const QByteArray entry = expectStableRoundTrip(filler.make<SpendingEntry>());
        EXPECT_EQ(entry.count("\":"), present ? qsizetype(JsonFields<SpendingEntry>::fields.size) : 5);
        if (present) {
            EXPECT_FALSE(lines.contains("null"));
        } else {
            // Required members and the document's lists are all that is left.
            EXPECT_FALSE(lines.contains("\"ownerAccountId\""));
            EXPECT_TRUE(lines.contains("\"creditLines\":[{"));
        }
    }
}

}  // namespace recordJsonFormTest
