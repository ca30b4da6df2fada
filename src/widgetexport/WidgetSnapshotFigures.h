#pragma once

#include "model/document/AppDataFwd.h"
#include "model/calendar/Clock.h"
#include "model/spending/SpendingDisplay.h"
#include "shared/WidgetSnapshot.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

// What the desktop widgets show, worked out from the account's document. Two steps: the figures
// (`draftWidgetSnapshot`), pure and linear in the document, safe on any thread, and the finish
// (`finishWidgetSnapshot`) on the GUI thread, which reads the user's settings and the shared
// stores (category names, symbols and colours, bill brands, card pictures in memory) for the few
// dues, cards and the top category the figures picked.
namespace pennrook::widgetexport {

// A due whose look comes from the shared stores: its place in the list and what it was made from.
struct DueToDecorate {
    enum class Kind { bill, mortgage, installment };
    qsizetype index = 0;
    Kind kind = Kind::bill;
    QString billId;
    QString billName;
    QString billCategory;
};

struct WidgetSnapshotDraft {
    shared::WidgetSnapshot snapshot;  // every figure; no settings, no names from the stores
    std::optional<QString> topCategoryKey;
    QList<DueToDecorate> decorate;
};

// The user's settings as the snapshot carries them.
struct WidgetSnapshotSettings {
    bool isHidden = false;  // the app lock is switched on
    QString lang = QStringLiteral("en");
    shared::WidgetMoneyStyle money;
    std::optional<shared::WidgetSnapshot::Accent> accent;

    // The settings of the moment (GUI thread): the app lock switch, the language, the amount
    // display settings with the display currency's rate, the accent.
    static WidgetSnapshotSettings current();
};

// The figures of the document at the clock's moment. `entries` is the merged spending list of the
// document (`pennrook::model::spending::displayEntries`), `rates` the exchange rates it was valued with.
WidgetSnapshotDraft draftWidgetSnapshot(const model::AppData& document,
                                        const QList<model::spending::SpendingDisplayEntry>& entries,
                                        const currency::FxRates& rates, const model::calendar::Clock& clock);

// What runs off the GUI thread: the figures from the merged spending list the application keeps
// for the document, valued with `rates` (see `KeptSpending::keptDisplay`), or, when it
// keeps none, from the list built here. The same figures either way.
WidgetSnapshotDraft draftWidgetSnapshotOffTheGuiThread(
    const model::AppData& document, const std::optional<QList<model::spending::SpendingDisplayEntry>>& keptEntries,
    const currency::FxRates& rates, const model::calendar::Clock& clock);

// Whether the card art cache holds the line's picture in memory now.
using HasCardPicture = std::function<bool(const model::CreditLine&)>;
bool cardPictureInMemory(const model::CreditLine& line);

// The snapshot as it is written (GUI thread). With the app lock switched on it carries no amount
// at all: see `withoutAmounts`.
shared::WidgetSnapshot finishWidgetSnapshot(WidgetSnapshotDraft draft, const model::AppData& document,
                                            const WidgetSnapshotSettings& settings,
                                            const HasCardPicture& hasPicture = cardPictureInMemory);

// The snapshot with every amount gone: the amounts of the cards, dues and totals read 0, and the
// budget, spending and net worth are left out. Names, dates and colours stay, so the widgets still
// show which cards and dues there are. The file is read by another program and kept on disk, so
// the app lock's promise cannot rest on the widgets masking what they were given.
shared::WidgetSnapshot withoutAmounts(shared::WidgetSnapshot snapshot);

// ---- The pieces, for the tests and the preview --------------------------------------------------

// "#RRGGBB" of a colour text moved towards white (amount above 0) or black (below) by |amount|.
QString shadeHex(const QString& hex, double amount);
// The face of a card: its own colour shaded (lighter, itself, darker), else its theme's colours.
QList<QString> cardGradient(const model::CreditLine& line);
// The face of a due that has none of its own.
const QList<QString>& defaultDueFace();
// Spending per day from `first` to `last` (day texts, both included) of the expense rows dated in
// that range; empty when `first` is no day or `last` comes before it.
QList<double> dailySpending(const QList<model::spending::SpendingDisplayEntry>& rows, const QString& first, const QString& last);

inline constexpr int kMaxWidgetDues = 8;
inline constexpr int kNetWorthEarlierMonths = 6;

}  // namespace pennrook::widgetexport
