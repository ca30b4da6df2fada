#include "store/StoreDependencies.h"

#include "model/BackupArchive.h"
#include "model/NetWorth.h"
#include "model/StateValidation.h"
#include "server/LocalAccountStorage.h"
#include "ui/locale/Localize.h"

namespace pennrook::store::deps {

std::expected<void, QString> validate(const model::AppData& document, locale::AppLanguage language)
{
    auto valid = model::StateValidation::validate(document);
    if (valid) return {};
    if (const model::InvalidDocument* invalid = valid.error().invalid()) {
        QList<locale::LocalizeArg> args;
        const auto arguments = invalid->textArguments();
        for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) args.append({it.key(), it.value()});
        return std::unexpected(locale::localize(invalid->textKey(), args, language));
    }
    return std::unexpected(valid.error().message());
}

std::optional<model::AppData> readArchivedDocument(const QByteArray& data)
{
    auto archive = model::BackupArchive::read(data);
    if (!archive) return std::nullopt;
    return std::move(archive->data);
}

model::AppData withDailySnapshot(const model::AppData& document, const QString& dayKey, std::optional<qint64> partnerId,
                                 const model::Clock&)
{
    return model::recordingNetWorthSnapshot(document, dayKey, partnerId);
}

QString accountDirectory()
{
    return server::LocalAccountStorage::accountDirectory();
}

std::optional<server::Account> verifiedAccount(const QString& token)
{
    auto verified = server::LocalAccountStorage::verifiedAccount(token);
    if (!verified) return std::nullopt;
    return verified->account;
}

}  // namespace pennrook::store::deps
