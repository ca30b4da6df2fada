#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::model::loans {

// Deletes the installment plan `installmentId` with its payment history (the records its ticked
// months wrote). Nothing when the document holds neither the plan nor a record of it, so the caller
// can tell.
std::optional<AppData> deletingInstallment(const AppData& data, const QString& installmentId);

}  // namespace pennrook::model::loans
