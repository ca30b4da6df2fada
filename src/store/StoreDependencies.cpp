#include "store/StoreDependencies.h"

#include "model/document/BackupArchive.h"
#include "model/assets/NetWorth.h"
#include "currency/FxContext.h"
#include "model/document/StateValidation.h"
#include "server/LocalAccountStorage.h"
#include "locale/Localize.h"

#include <QtCore/QLoggingCategory>

namespace pennrook::store::deps {

namespace {

Q_LOGGING_CATEGORY(lcDocumentCheck, "pennrook.store.check")

QString textOf(const model::DocumentError& error, locale::AppLanguage language)
{
    // The account's own document: its keys mean nothing to the person reading, so the path goes to
    // the log and the text says what happened.
    qCWarning(lcDocumentCheck).noquote() << "The account document was refused:" << error.message();
    const model::InvalidDocument* invalid = error.invalid();
    if (invalid && invalid->kind == model::InvalidDocument::Kind::tooLarge) return locale::localize(invalid->textKey(), {}, language);
    using Reason = model::InvalidDocument::Reason;
    switch (invalid ? invalid->reason : Reason::value) {
    case Reason::repeatedId: return locale::localize(u"mac.dataRepeatedId", {}, language);
    case Reason::badId: return locale::localize(u"mac.dataBadId", {}, language);
    case Reason::tooMany:
        if (invalid->path.endsWith(QLatin1String(".transactions")))
            return locale::localize(u"mac.dataTooManyTransactions", {}, language);
        return locale::localize(u"mac.dataTooManyEntries", {}, language);
    case Reason::value: break;
    }
    return locale::localize(u"mac.dataNotKeepable", {}, language);
}

}  // namespace

std::expected<void, QString> validate(const model::AppData& document, locale::AppLanguage language)
{
    auto valid = model::StateValidation::validate(document);
    if (valid) return {};
    return std::unexpected(textOf(valid.error(), language));
}

std::expected<model::EncodedText, QString> encodeValidated(const model::AppData& document, locale::AppLanguage language,
                                                           model::StateValidation::EncodedCards& cards)
{
    auto encoded = model::StateValidation::encodeValidatedInPieces(document, cards);
    if (encoded) return std::move(*encoded);
    return std::unexpected(textOf(encoded.error(), language));
}

std::expected<qsizetype, QString> checkValidated(const model::AppData& document, locale::AppLanguage language,
                                                 model::StateValidation::EncodedCards& cards)
{
    auto checked = model::StateValidation::checkValidated(document, cards);
    if (checked) return *checked;
    return std::unexpected(textOf(checked.error(), language));
}

std::optional<model::AppData> readArchivedDocument(const QByteArray& data)
{
    auto archive = model::BackupArchive::read(data);
    if (!archive) return std::nullopt;
    return std::move(archive->data);
}

model::AppData withDailySnapshot(const model::AppData& document, const QString& dayKey, std::optional<qint64> partnerId,
                                 const model::calendar::Clock&)
{
    return model::assets::recordingNetWorthSnapshot(document, dayKey, partnerId, *currency::FxContext::shared().snapshot());
}

QString accountDirectory()
{
    return server::LocalAccountStorage::accountDirectory();
}

bool hasActiveAccount()
{
    return server::LocalAccountStorage::activeAccountKey().has_value();
}

std::optional<server::Account> verifiedAccount(const QString& token)
{
    auto verified = server::LocalAccountStorage::verifiedAccount(token);
    if (!verified) return std::nullopt;
    return verified->account;
}

}  // namespace pennrook::store::deps
