// A backup file, as the restore and the older cache form read it; every preference it keeps must
// be one the archive accepts.

#include "FuzzSupport.h"

#include "model/document/BackupArchive.h"

using namespace pennrook;

PENNROOK_FUZZ_TARGET(backup)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    auto archive = model::BackupArchive::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!archive) {
        (void)archive.error().message();
        return 0;
    }
    PENNROOK_FUZZ_CHECK(archive->validateLocalFiles().has_value());
    if (archive->preferences)
        for (auto it = archive->preferences->cbegin(); it != archive->preferences->cend(); ++it)
            PENNROOK_FUZZ_CHECK(model::BackupArchive::isAllowedPreference(it.key(), it.value()));
    return 0;
}
