/*
 * Reads the bytes of the price files and moves a file that cannot be used out of the way, so
 * callers get either bytes or nothing. A read tests for the directory entry, opens it and reads it
 * whole; a failure after that test ends in keepAside and a logged warning, the same way out the
 * decoding template takes for bytes that do not decode.
 */
#include "store/prices/PriceFiles.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>

#include <sys/stat.h>

namespace pennrook::store {

namespace {

Q_LOGGING_CATEGORY(lcPriceFiles, "pennrook.prices.files")

// Whether anything has the name, a link that leads nowhere included.
bool priceFileEntryExists(const QString& path)
{
    struct stat info {};
    // lstat looks at the link itself, so a link that leads nowhere counts as present; it then
    // fails to open and is set aside instead of passing for a missing file.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace

std::expected<PriceDismissals, platform::DecodeError> PriceDismissals::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    PriceDismissals d;
    d.ignored = o.required<QMap<QString, QString>>("ignored");
    return o.finish(std::move(d));
}

void PriceDismissals::encode(platform::JsonWriter& w) const
{
    w.beginObject();
    w.field("ignored", ignored);
    w.endObject();
}

std::optional<QByteArray> readPriceFile(const QString& path)
{
    if (path.isEmpty() || !priceFileEntryExists(path)) return std::nullopt;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        // readAll returns what it got even when reading broke off, so the error state decides
        // whether the bytes count.
        if (file.error() == QFile::NoError) return bytes;
    }
    qCWarning(lcPriceFiles) << "cannot read" << path << file.errorString();
    setAsideDamagedPriceFile(path);
    return std::nullopt;
}

void setAsideDamagedPriceFile(const QString& path)
{
    if (auto kept = platform::keepAside(path))
        qCWarning(lcPriceFiles) << "the damaged price file was kept as" << *kept;
    else
        qCWarning(lcPriceFiles) << "the damaged price file could not be kept:" << kept.error();
}

}  // namespace pennrook::store
