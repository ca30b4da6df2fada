#include "store/StoreDependencies.h"

#include "platform/JsonReader.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace pennrook::store::deps {

// Stand-ins until the document validation, the backup reader, the daily history and the local
// account storage are part of the program.
std::expected<void, QString> validate(const model::AppData&)
{
    return {};
}

std::optional<model::AppData> readArchivedDocument(const QByteArray& data)
{
    auto doc = platform::JsonDocument::parse(data);
    if (!doc) return std::nullopt;
    const platform::JsonReader root = doc->root();
    const platform::JsonReader inner = root.contains("state") && !root.contains("version") ? root.member("state")
                                       : root.contains("data")                              ? root.member("data")
                                                                                            : root;
    auto document = inner.decode<model::AppData>();
    if (!document) return std::nullopt;
    return std::move(*document);
}

model::AppData withDailySnapshot(const model::AppData& document, const QString&, std::optional<qint64>,
                                 const model::Clock&)
{
    return document;
}

QString accountDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Accounts/signed-out"));
}

std::optional<server::Account> verifiedAccount(const QString&)
{
    return std::nullopt;
}

}  // namespace pennrook::store::deps
