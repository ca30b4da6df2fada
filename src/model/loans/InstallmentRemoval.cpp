#include "model/loans/InstallmentRemoval.h"

#include "model/document/AppData.h"
#include "model/loans/InstallmentSchedule.h"

namespace pennrook::model::loans {

std::optional<AppData> deletingInstallment(const AppData& data, const QString& installmentId)
{
    return removingInstallmentPlan(data, installmentId);
}

}  // namespace pennrook::model::loans
