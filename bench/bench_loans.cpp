#include "model/loans/InstallmentSchedule.h"

#include <QtCore/QDate>
#include <QtCore/QTimeZone>

#include <benchmark/benchmark.h>

using namespace pennrook;

namespace {

const model::calendar::Clock kLoansClock = model::calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone("Asia/Jakarta"));

// The longest plan a schedule keeps: 1,200 months, a tenth of them ticked week by week and the
// next few partly paid, as a long-running plan's record holds them.
model::Installment longestPlan()
{
    model::Installment plan;
    plan.id = QStringLiteral("plan");
    plan.name = QStringLiteral("Long plan");
    plan.totalAmount = 1'200'000'000;
    plan.remainingBalance = 1'080'000'000;
    plan.monthlyInstallment = 1'000'000;
    plan.dueDay = 31;
    plan.firstPaymentMonth = QStringLiteral("2020-01");
    QList<QString> paid;
    for (const auto& week : model::loans::installmentWeeklyRows(plan, kLoansClock)) {
        if (week.month > 130) break;
        if (week.month <= 120 || week.week <= 2) paid.append(week.id);
    }
    plan.schedulePaidIds = paid;
    return plan;
}

}  // namespace

// The monthly rows of a 1,200-month plan, computed afresh as the store's cache does on a miss.
// Goal: under 1 ms.
static void BM_InstallmentMonthlyRows1200(benchmark::State& state)
{
    const model::Installment plan = longestPlan();
    for (auto _ : state) {
        auto rows = model::loans::installmentMonthlyRows(plan, kLoansClock);
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel("1,200 months, 4,800 weeks");
}
BENCHMARK(BM_InstallmentMonthlyRows1200)->Unit(benchmark::kMicrosecond);
