// The installments page with no plan, one plan and a household's twelve, the detail with its whole
// schedule shown, and the installment form for a new and an edited plan.

#include "gallery/Gallery.h"

#include "features/loans/InstallmentDetail.h"
#include "features/loans/InstallmentFormSheet.h"
#include "features/loans/InstallmentsPage.h"
#include "gallery/pages/OfflineStore.h"
#include "model/loans/InstallmentSchedule.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QDate>

namespace pennrook::gallery::installmentsShots {

namespace {

using model::AppData;
using model::CreditLine;
using model::CreditLineType;
using model::Installment;

// Prepares a household with a chosen number of instalment plans and registers the screens that
// show it. Plan figures are worked out in installmentsPlan, the household takes the first few
// plans, and the laptop plan then has months ticked through the model's own functions. Each
// factory calls installmentsFixture first, which reloads the single shared store, and only then
// builds its page or sheet. The fixed day is used both for the ticking and for the store's clock,
// so the two agree on which months are past.
const QDate kInstallmentsToday(2025, 3, 20);

CreditLine installmentsCard(const char* id, CreditLineType type, const char* bank, const char* product, const char* last4)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    l.last4 = QString::fromUtf8(last4);
    l.totalLimit = 40'000'000;
    l.dueDay = 5;
    l.statementDay = 20;
    l.createdAt = QStringLiteral("2023-06-01T00:00:00Z");
    return l;
}

// Balance and months left are derived from the months already paid, so they cannot disagree with
// the total. The sofa, for example, is 9,600,000 - 9 x 800,000 = 2,400,000, which is 3 months at
// 800,000. The monthly amount must be above zero because it is used as a divisor.
Installment installmentsPlan(const char* id, const char* name, const char* provider, double total, double monthly,
                             int monthsPaid, const char* firstMonth, qint64 dueDay, const char* card = nullptr)
{
    Installment i;
    i.id = QString::fromUtf8(id);
    i.name = QString::fromUtf8(name);
    i.provider = QString::fromUtf8(provider);
    i.totalAmount = total;
    i.monthlyInstallment = monthly;
    // The floor at zero keeps a plan with more payments than its total from getting a negative
    // balance.
    i.remainingBalance = std::max(0.0, total - monthsPaid * monthly);
    // Rounding up counts a smaller last payment as a month of its own. The camera kit is fully
    // paid, 12 x 1,250,000 = 15,000,000, so it gets a balance of 0 and 0 months.
    i.remainingMonths = qint64(std::ceil(i.remainingBalance / monthly));
    i.dueDay = dueDay;
    i.firstPaymentMonth = QString::fromUtf8(firstMonth);
    if (card) i.paymentCreditLineId = QString::fromUtf8(card);
    return i;
}

// Marks the first `months` months of the plan paid the way a tick does, so the pictures show real
// paid rows with their records.
AppData withMonthsTicked(AppData d, const QString& id, int months)
{
    const model::calendar::Clock clock = model::calendar::Clock::atDay(kInstallmentsToday);
    // Each turn ticks one row, the first still unpaid, and works on the document the turn before
    // produced. The plan and its rows are looked up again every time because assigning d replaces
    // the list that plan points into.
    for (int m = 0; m < months; ++m) {
        const Installment* plan = nullptr;
        for (const auto& p : d.installments)
            if (p.id == id) plan = &p;
        // An id that is not in the document ends the loop and returns the document as it came.
        if (!plan) break;
        const auto rows = model::loans::installmentMonthlyRows(*plan, clock);
        for (const auto& row : rows) {
            if (row.paid) continue;
            // The result is optional: when the row cannot be set, d stays as it is and the turn
            // ends without a tick.
            if (auto next = model::loans::setInstallmentRowsPaid(row, id, d, QStringLiteral("2025-03-01T02:00:00Z"),
                                                                    currency::FxRates{}, clock))
                d = *next;
            // Leaves after the first unpaid row, so one turn never ticks two months.
            break;
        }
    }
    return d;
}

AppData installmentsHousehold(int plans)
{
    AppData d = AppData::empty().withCreditLines(
        {installmentsCard("bca", CreditLineType::creditCard, "BCA", "Everyday", "4821"),
         installmentsCard("mandiri", CreditLineType::creditCard, "Mandiri", "Signature", "1177"),
         installmentsCard("jago", CreditLineType::debitCard, "Jago", "Tabungan", "0042")});
    // The order matters to the shots. The laptop comes first so that it is there for any count
    // from 1 up, and the edit form picks its plan by position.
    const QList<Installment> all = {
        installmentsPlan("laptop", "MacBook Air", "-", 18'000'000, 1'500'000, 0, "2025-01", 12, "bca"),
        installmentsPlan("phone", "Phone upgrade", "Akulaku", 12'000'000, 1'000'000, 4, "2024-11", 5),
        installmentsPlan("sofa", "Living room sofa", "IKEA Kredit", 9'600'000, 800'000, 9, "2024-05", 25, "mandiri"),
        installmentsPlan("bike", "Motorbike", "Adira Finance", 27'000'000, 1'125'000, 14, "2024-01", 15),
        installmentsPlan("fridge", "Fridge", "Home Credit", 6'000'000, 500'000, 11, "2024-04", 8, "bca"),
        installmentsPlan("course", "Design course", "-", 4'500'000, 750'000, 2, "2025-01", 1, "mandiri"),
        installmentsPlan("camera", "Camera kit", "Kredivo", 15'000'000, 1'250'000, 12, "2024-03", 20),
        installmentsPlan("dental", "Dental braces", "Klinik Senyum", 8'400'000, 700'000, 3, "2024-12", 28),
        installmentsPlan("tv", "Television", "-", 7'200'000, 600'000, 6, "2024-09", 10, "bca"),
        installmentsPlan("aircon", "Air conditioner", "Spektra", 5'400'000, 450'000, 1, "2025-02", 18),
        installmentsPlan("washer", "Washing machine", "Home Credit", 4'800'000, 400'000, 7, "2024-08", 22, "mandiri"),
        installmentsPlan("guitar", "Guitar", "-", 3'600'000, 300'000, 5, "2024-10", 3),
    };
    // The list is cut before the ticking, so the ticks are recorded in the document that holds the
    // chosen plans. The laptop starts in 2025-01 with no months paid, so its two ticks fall on
    // January and February.
    d = d.withInstallments(all.mid(0, plans));
    // The laptop's first two months ticked by hand.
    if (plans >= 1) d = withMonthsTicked(d, QStringLiteral("laptop"), 2);
    return d;
}

struct InstallmentsFixture : OfflineModel {
    InstallmentsFixture() : OfflineModel(QStringLiteral("gallery.installments.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kInstallmentsToday));
        model.setDemo(true);
    }
};

// Builds the household afresh on every call, ticks included, and swaps it into the one store the
// shots share. Anything an earlier shot changed there is gone.
InstallmentsFixture& installmentsFixture(int plans)
{
    // Kept for the whole run, since the pages and sheets go on using its model and store after
    // this function returns.
    static InstallmentsFixture* const f = new InstallmentsFixture;
    useRupiahRates(kInstallmentsToday, {{QStringLiteral("USD"), 16'250}});
    f->store.replaceState(installmentsHousehold(plans));
    return *f;
}

QWidget* installmentsPage(int plans)
{
    InstallmentsFixture& f = installmentsFixture(plans);
    auto* p = new features::loans::InstallmentsPage(f.model, f.model, f.model, f.store, f.context.services().cards());
    p->setMinimumHeight(1000);
    return p;
}

void addInstallmentsShots(Registry& registry)
{
    const QSize size(1320, 1060);
    const QString area = QStringLiteral("loans");
    const QString view = QStringLiteral("installments");
    registry.addScreen(area, view, QStringLiteral("empty"), size, [] { return installmentsPage(0); });
    registry.addScreen(area, view, QStringLiteral("one"), size, [] { return installmentsPage(1); });
    registry.addScreen(area, view, QStringLiteral("twelve-by-due-date"), size, [] {
        // The cast relies on installmentsPage creating an InstallmentsPage, although it returns a
        // plain QWidget pointer.
        auto* p = static_cast<features::loans::InstallmentsPage*>(installmentsPage(12));
        p->setSort(features::loans::InstallmentsPage::Sort::dueDate);
        p->select(QStringLiteral("phone"));
        return p;
    });
    // The detail with every month listed: months paid before tracking began, ticked ones, the next.
    registry.addScreen(area, view, QStringLiteral("detail-all-months"), QSize(1320, 1500), [] {
        auto* p = static_cast<features::loans::InstallmentsPage*>(installmentsPage(12));
        // Raises the minimum of 1000 set by installmentsPage so that the full list of months has
        // room in the 1500 high picture.
        p->setMinimumHeight(1440);
        p->select(QStringLiteral("phone"));
        // The plan is selected first because the detail belongs to the selection. Without a
        // detail, the page is drawn as it stands.
        if (p->detail()) p->detail()->setShowsAllRows(true);
        return p;
    });
    registry.addScreen(area, view, QStringLiteral("twelve-rightToLeft"), size, [] { return installmentsPage(12); })
        .direction = Qt::RightToLeft;

    const QString form = QStringLiteral("installment-form");
    registry.addScreen(area, form, QStringLiteral("new"), QSize(), [] {
        InstallmentsFixture& f = installmentsFixture(1);
        auto* sheet = new features::loans::InstallmentFormSheet(f.model, f.store, f.context.services().cards(), std::nullopt);
        return static_cast<QWidget*>(sheet);
    });
    // Starts from the same empty form as the new shot and types into it. The remaining 7,500,000
    // is exactly six payments of 1,250,000.
    registry.addScreen(area, form, QStringLiteral("filled"), QSize(), [] {
        InstallmentsFixture& f = installmentsFixture(1);
        auto* sheet = new features::loans::InstallmentFormSheet(f.model, f.store, f.context.services().cards(), std::nullopt);
        sheet->monthlyField()->setText(QStringLiteral("1,250,000"));
        sheet->nameField()->setText(QStringLiteral("Office chair"));
        sheet->remainingRow()->setText(QStringLiteral("7,500,000"));
        sheet->setHasFirstPayment(true);
        return static_cast<QWidget*>(sheet);
    });
    registry.addScreen(area, form, QStringLiteral("edit"), QSize(), [] {
        InstallmentsFixture& f = installmentsFixture(12);
        // Position 2 is the sofa, with three payments left. It needs at least three plans loaded,
        // which is why this shot asks for twelve and not one like the other forms.
        return static_cast<QWidget*>(
            new features::loans::InstallmentFormSheet(f.model, f.store, f.context.services().cards(), f.store.state()->installments.at(2)));
    });
}

const Registration registration(addInstallmentsShots);

}  // namespace

}  // namespace pennrook::gallery::installmentsShots
