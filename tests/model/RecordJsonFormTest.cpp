// The JSON form of the records is what the cache files, the backups and the server already hold:
// it must not change by a byte. These tests pin it with recorded encodings: the fixtures decoded
// and written again, and generated records with every optional field present and with none.

#include "ModelTestSupport.h"

#include "model/BackupArchive.h"

#include <QtCore/QFile>

#include <algorithm>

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
