#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QString>

#include <expected>

namespace pennrook::model {

// The document of a backup made by another local account, as the restoring account's own: every
// household owner marker ("ownerAccountId") goes, at any depth, through the document's generic JSON
// form, and nothing else changes (who recorded a record stays). The failure is a text for logs.
std::expected<AppData, QString> documentWithoutOwners(const AppData& document);

}  // namespace pennrook::model
