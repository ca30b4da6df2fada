#pragma once

#include "model/calendar/Clock.h"
#include "model/document/CreditLine.h"
#include "model/document/CreditLineFigures.h"
#include "model/cards/CardBadges.h"
#include "locale/FigureTexts.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
struct AppData;
}

// Which lines a wallet page shows, in which order, which of them is current, and the page's four
// remembered choices. Pure functions of the document and the figures; the page calls them on
// every redraw.
namespace pennrook::model::cards {

using locale::WalletKind;
using FigureMap = QHash<QString, CreditLineFigures::Figure>;

// The five orders of the sort menu, in menu order; stored as the case name under "mac.walletSort".
enum class WalletSort { highestLimit, highestRemaining, mostUsed, highestUtilization, name };
// The page's two layouts; stored as the case name under "mac.walletDisplay".
enum class WalletDisplay { stack, grid };

const QList<WalletSort>& allWalletSorts();
QString walletRawValue(WalletSort sort);
std::optional<WalletSort> sortFromRaw(const QString& raw);
QString walletTitle(WalletSort sort);

const QList<WalletDisplay>& allWalletDisplays();
QString walletRawValue(WalletDisplay display);
std::optional<WalletDisplay> displayFromRaw(const QString& raw);
QString walletTitle(WalletDisplay display);

// The page a line is listed on: cash wallets go with pay-later and loan lines, not with the debit
// cards they are stored as.
WalletKind walletKind(const CreditLine& line);

// `lines` in the order of `sort`; a stable sort, so lines that tie keep their incoming order. A
// line without a figure counts as 0 (and as never used).
QList<CreditLine> order(WalletSort sort, const QList<CreditLine>& lines, const FigureMap& byID);

// The lines of a page: the document's lines of the kind, ordered. Empty without a document.
QList<CreditLine> pageLines(const AppData* document, WalletKind kind, WalletSort sort, const FigureMap& byID);

// The card a page shows as current: the chosen one while it is listed; else, in the spotlight on
// the credit and debit pages, the one due soonest (the first of equals); else the first line.
std::optional<CreditLine> currentLine(const QList<CreditLine>& lines, const std::optional<QString>& selectedID,
                                      CardStackStyle style, WalletKind kind, const calendar::Clock& clock = calendar::Clock::system());

// What a page does with a request to show a card.
struct FocusStep {
    enum class Action { none, select, showPage };
    Action action = Action::none;
    WalletKind kind = WalletKind::credit;  // the page to show, for showPage
    bool operator==(const FocusStep&) const = default;
};
FocusStep focusStep(const AppData* document, WalletKind pageKind, const QList<CreditLine>& lines,
                    const std::optional<QString>& focusID);

// The debit page offers a transfer when there are two debit lines (cash wallets count) or an asset
// that is not a bond or a deposit.
bool pageOffersTransfer(const AppData* document);
// The transfer sheet's cards: the debit cards, then the cash wallets, each in document order.
QList<CreditLine> transferCards(const AppData* document);

// The page's empty texts and symbol.
struct EmptyTexts {
    QString titleKey;
    QString messageKey;
    QString systemImage;
};
EmptyTexts emptyTexts(WalletKind kind);

// The four remembered choices, shared by all card pages. The app keeps them among the preferences,
// one key each; a stored text that names no case reads as the default.
struct WalletPreferences {
    bool statsHidden = false;
    CardStackStyle style = CardStackStyle::compact;
    WalletSort sort = WalletSort::mostUsed;
    WalletDisplay display = WalletDisplay::stack;

    bool operator==(const WalletPreferences&) const = default;
};

// The layout in force: the page of other cards always shows the stack.
WalletDisplay displayInForce(WalletKind kind, WalletDisplay stored);

}  // namespace pennrook::model::cards
