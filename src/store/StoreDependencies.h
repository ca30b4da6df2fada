#pragma once

#include "model/document/AppDataFwd.h"
#include "model/calendar/Clock.h"
#include "model/document/EncodedCards.h"
#include "server/Account.h"
#include "locale/AppLanguage.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <expected>
#include <memory>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::store::deps {

// The services of other layers that the store calls, gathered in one place.

// The user-facing text (in `language`) of the first problem of a document, or nothing when it is
// valid. Safe on any thread.
std::expected<void, QString> validate(const model::AppData& document, locale::AppLanguage language);
// The document's JSON, checked on the same pass (see `validate` for the failure's text). The
// unchanged cards of the document last written with `cards` stand in it shared from there.
std::expected<model::EncodedText, QString> encodeValidated(const model::AppData& document, locale::AppLanguage language,
                                                           model::StateValidation::EncodedCards& cards);
// The check of `encodeValidated` and the length of its text, writing only the cards the document
// changed since the one last written or checked with `cards`.
std::expected<qsizetype, QString> checkValidated(const model::AppData& document, locale::AppLanguage language,
                                                 model::StateValidation::EncodedCards& cards);
// A document in any form the backup reader accepts.
std::optional<model::AppData> readArchivedDocument(const QByteArray& data);
// Today's net-worth and asset-category entries recorded into `document`.
model::AppData withDailySnapshot(const model::AppData& document, const QString& dayKey, std::optional<qint64> partnerId,
                                 const model::calendar::Clock& clock);
// The active local account's folder.
QString accountDirectory();
// Whether a local account is active (somebody was signed in when the application last ran).
bool hasActiveAccount();
// The account verified locally for `token`.
std::optional<server::Account> verifiedAccount(const QString& token);

}  // namespace pennrook::store::deps
