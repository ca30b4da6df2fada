// The sheet that edits money moved between a wallet and a holding without lots: into the holding
// with an admin fee and a note, and out of it.

#include "gallery/Gallery.h"

#include "features/assets/PlainAssetTransferSheet.h"
#include "gallery/pages/OfflineStore.h"

#include <QtCore/QDate>

namespace pennrook::gallery::plainTransferShots {

namespace {

// The day the store's clock is pinned to. The transfer and the holding's last update are both
// dated 2025-03-12, eight days earlier, as written-out texts that don't follow this constant.
const QDate kPlainTransferToday(2025, 3, 20);

struct PlainTransferFixture : OfflineModel {
    PlainTransferFixture() : OfflineModel(QStringLiteral("gallery.plainTransfer.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kPlainTransferToday));
    }
};

model::CreditLine plainTransferWallet()
{
    model::CreditLine l;
    l.id = QStringLiteral("payroll");
    l.type = model::CreditLineType::debitCard;
    l.bankName = QStringLiteral("BCA");
    l.productName = QStringLiteral("Tahapan Xpresi");
    l.totalLimit = 38'500'000;
    l.last4 = QStringLiteral("4821");
    l.createdAt = QStringLiteral("2024-02-01T03:00:00Z");
    return l;
}

// Nothing is set for lots, pricing or an instrument, which makes this the plain kind of holding
// the sheet is for. Its id is what the transaction's assetId refers to.
model::Asset plainTransferHolding()
{
    model::Asset a;
    a.id = QStringLiteral("fund");
    a.name = QStringLiteral("Emergency fund");
    a.category = QStringLiteral("savings");
    a.value = 42'750'000;
    a.updatedAt = QStringLiteral("2025-03-12T02:00:00Z");
    return a;
}

// The sign of the amount gives the direction: positive into the holding, negative out of it. The
// fixture is shared and never destroyed, and its document is replaced on each call.
QWidget* plainTransferSheet(double amount, std::optional<double> fee, const QString& note)
{
    static PlainTransferFixture* const f = new PlainTransferFixture;
    model::Transaction t;
    t.id = QStringLiteral("move");
    t.date = QStringLiteral("2025-03-12");
    t.createdAt = QStringLiteral("2025-03-12T02:00:00Z");
    t.description = note;
    t.amount = amount;
    t.adminFee = fee;
    t.assetId = QStringLiteral("fund");
    model::CreditLine wallet = plainTransferWallet();
    // The transaction goes into the wallet before the document is stored, so the store and the
    // sheet are given the same wallet, transaction and holding.
    wallet.transactions = {t};
    const model::Asset holding = plainTransferHolding();
    f->store.replaceState(model::AppData::empty().withCreditLines({wallet}).withAssets({holding}));
    return new features::assets::PlainAssetTransferSheet(f->context, wallet, t, holding);
}

void addPlainTransferShots(Registry& registry)
{
    const QString area = QStringLiteral("assets");
    const QString view = QStringLiteral("transfer");
    registry.addScreen(area, view, QStringLiteral("into-with-fee"), QSize(), [] {
        // 2,506,500 is a round 2,500,000 plus the fee of 6,500. The other screen has no fee and an
        // empty note.
        return plainTransferSheet(2'506'500, 6'500, QStringLiteral("Transfer to Emergency fund"));
    });
    registry.addScreen(area, view, QStringLiteral("out"), QSize(), [] { return plainTransferSheet(-1'250'000, std::nullopt, {}); });
}

const Registration registration(addPlainTransferShots);

}  // namespace

}  // namespace pennrook::gallery::plainTransferShots
