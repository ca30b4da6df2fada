// "automation.json", the capture inbox, the records of confirmed captures and the automation
// settings of an account, as a backup hands it over (and as the store reads it at start: both go
// through the same reading). Every item that reads writes and reads back unchanged; a file the
// backup check accepts has only safe, unique ids and names only receipts the backup carries.

#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "model/capture/CaptureRecord.h"
#include "store/capture/CaptureStore.h"

#include <QtCore/QSet>

using namespace pennrook;
using store::CaptureStore;

namespace PENNROOK_FUZZ_FILE {

// The receipt a backup would carry under this name, when the name can be one.
void addReceipt(CaptureStore::BackupFiles& files, const std::optional<QString>& name)
{
    if (name && CaptureStore::isSafeFileName(*name)) files.insert(QStringLiteral("Receipts/") + *name, QByteArray());
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(automation_file)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CaptureStore::BackupFiles files{{QStringLiteral("automation.json"), bytes}};

    QSet<QString> ids;
    bool unsafe = false;
    if (const auto document = platform::JsonDocument::parse(bytes)) {
        const platform::JsonReader root = document->root();
        root.member("inbox").forEachElement([&](const platform::JsonReader& element) {
            const auto capture = model::capture::CapturedTransaction::decode(element);
            if (!capture) return;
            PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(*capture));
            unsafe = unsafe || !CaptureStore::isSafeFileName(capture->id) || ids.contains(capture->id);
            ids.insert(capture->id);
            addReceipt(files, capture->receiptFile);
        });
        root.member("records").forEachMember([&](std::string_view key, const platform::JsonReader& value) {
            const auto record = model::capture::CaptureRecord::decode(value);
            if (!record) return;
            PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(*record));
            unsafe = unsafe || !CaptureStore::isSafeFileName(QString::fromUtf8(key.data(), qsizetype(key.size())));
            addReceipt(files, record->receiptFile);
        });
        if (const auto settings = model::capture::AutomationSettings::decode(root.member("settings")))
            PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(*settings));
    }

    const auto valid = CaptureStore::validateBackupFiles(files);
    if (!valid) {
        PENNROOK_FUZZ_CHECK(!valid.error().isEmpty());
        return 0;
    }
    PENNROOK_FUZZ_CHECK(!unsafe);
    // Without the receipts it names, the same file is refused unless it names none.
    CaptureStore::BackupFiles alone{{QStringLiteral("automation.json"), bytes}};
    PENNROOK_FUZZ_CHECK(CaptureStore::validateBackupFiles(alone).has_value() == (files.size() == 1));
    return 0;
}
