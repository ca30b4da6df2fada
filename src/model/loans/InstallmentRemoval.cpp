#include "model/loans/InstallmentRemoval.h"

#include "model/loans/InstallmentSchedule.h"

namespace pennrook::model {

std::optional<AppData> deletingInstallment(const AppData& data, const QString& installmentId)
{
    return InstallmentSchedule::removingPlan(data, installmentId);
}

}  // namespace pennrook::model
