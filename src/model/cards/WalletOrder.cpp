/*
 * Chooses which cards a wallet page lists, in what order, and which one is current. `pageLines`
 * keeps the document's lines of one kind and sorts them; `currentLine` and `focusStep` then work
 * on a list of lines handed to them, which need not be the whole page. Sort and display choices
 * are turned to and from raw strings here, and the transfer offer and the empty-page texts are
 * worked out as well. Nothing is kept between calls except constant tables, and a null document
 * counts as one with no cards.
 */
#include "model/cards/WalletOrder.h"

#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/cards/CardInspection.h"
#include "locale/Localize.h"

#include <QtCore/QCollator>

#include <algorithm>
#include <vector>

namespace pennrook::model::cards {

namespace {

// `walletRawValue` uses the enum's number as an index into this table, so the rows must follow the
// order of the enumerators. `sortFromRaw` searches by name and does not depend on it.
constexpr std::pair<WalletSort, const char16_t*> kSorts[] = {
    {WalletSort::highestLimit, u"highestLimit"},
    {WalletSort::highestRemaining, u"highestRemaining"},
    {WalletSort::mostUsed, u"mostUsed"},
    {WalletSort::highestUtilization, u"highestUtilization"},
    {WalletSort::name, u"name"},
};

// A card without a figure is sorted by the values of a default one, so sorting needs no special
// case. The reference points either to that shared object or into `byID`, which must stay
// unchanged while it is used.
const CreditLineFigures::Figure& figureOf(const FigureMap& byID, const QString& id)
{
    static const CreditLineFigures::Figure none;
    const auto it = byID.constFind(id);
    return it == byID.constEnd() ? none : *it;
}

}  // namespace

const QList<WalletSort>& allWalletSorts()
{
    static const QList<WalletSort> sorts = {WalletSort::highestLimit, WalletSort::highestRemaining, WalletSort::mostUsed,
                                            WalletSort::highestUtilization, WalletSort::name};
    return sorts;
}

QString walletRawValue(WalletSort sort) { return QString::fromUtf16(kSorts[std::size_t(sort)].second); }

std::optional<WalletSort> sortFromRaw(const QString& raw)
{
    // Matches the whole string with its case; an unknown one gives no value, which leaves the
    // default to the caller.
    for (const auto& [sort, name] : kSorts)
        if (raw == QStringView(name)) return sort;
    return std::nullopt;
}

QString walletTitle(WalletSort sort)
{
    switch (sort) {
    case WalletSort::highestLimit: return locale::localize(u"cards.sortHighestLimit");
    case WalletSort::highestRemaining: return locale::localize(u"cards.sortHighestRemaining");
    case WalletSort::mostUsed: return locale::localize(u"cards.sortMostUsed");
    case WalletSort::highestUtilization: return locale::localize(u"cards.sortHighestUtilization");
    case WalletSort::name: return locale::localize(u"cards.sortName");
    }
    return QString();
}

const QList<WalletDisplay>& allWalletDisplays()
{
    static const QList<WalletDisplay> displays = {WalletDisplay::stack, WalletDisplay::grid};
    return displays;
}

QString walletRawValue(WalletDisplay display)
{
    // Anything but grid is written as stack, whereas `displayFromRaw` accepts just the two known
    // strings.
    return display == WalletDisplay::grid ? QStringLiteral("grid") : QStringLiteral("stack");
}

std::optional<WalletDisplay> displayFromRaw(const QString& raw)
{
    if (raw == u"stack") return WalletDisplay::stack;
    if (raw == u"grid") return WalletDisplay::grid;
    return std::nullopt;
}

QString walletTitle(WalletDisplay display)
{
    return display == WalletDisplay::grid ? locale::localize(u"mac.walletGrid") : locale::localize(u"mac.walletStack");
}

WalletKind walletKind(const CreditLine& line)
{
    switch (line.type) {
    case CreditLineType::creditCard: return WalletKind::credit;
    // A cash wallet is stored as a debit card with a flag, and goes to the other page. A flag that
    // is not set counts as no cash wallet.
    case CreditLineType::debitCard: return line.cashWallet.value_or(false) ? WalletKind::other : WalletKind::debit;
    case CreditLineType::paylater:
    case CreditLineType::kta: return WalletKind::other;
    }
    return WalletKind::other;
}

namespace {

// The lines `order` sorts, by address: a card is a record of many fields, copied once into the
// result rather than moved about by the sort.
std::vector<const CreditLine*> pointersTo(const QList<CreditLine>& lines)
{
    std::vector<const CreditLine*> out;
    out.reserve(size_t(lines.size()));
    for (const CreditLine& line : lines) out.push_back(&line);
    return out;
}

QList<CreditLine> ordered(WalletSort sort, std::vector<const CreditLine*> lines, const FigureMap& byID)
{
    // The member pointer lets one comparison serve three sorts, largest first. The sort is stable,
    // so cards with equal figures keep the order they came in; with limits 5, 9, 5 the second card
    // leads and the first stays ahead of the third.
    const auto byNumber = [&](double CreditLineFigures::Figure::*field) {
        std::stable_sort(lines.begin(), lines.end(), [&](const CreditLine* a, const CreditLine* b) {
            return figureOf(byID, a->id).*field > figureOf(byID, b->id).*field;
        });
    };
    switch (sort) {
    case WalletSort::highestLimit: byNumber(&CreditLineFigures::Figure::limit); break;
    case WalletSort::highestRemaining: byNumber(&CreditLineFigures::Figure::remaining); break;
    case WalletSort::highestUtilization: byNumber(&CreditLineFigures::Figure::utilization); break;
    case WalletSort::mostUsed:
        // The number of transactions decides first: a card with three goes before one with two,
        // however recent those are. Equal counts fall back to the latest activity, compared as
        // text with the greater first.
        std::stable_sort(lines.begin(), lines.end(), [&](const CreditLine* a, const CreditLine* b) {
            const qsizetype ca = a->transactions.size();
            const qsizetype cb = b->transactions.size();
            if (ca != cb) return ca > cb;
            return figureOf(byID, a->id).mostRecentTransaction > figureOf(byID, b->id).mostRecentTransaction;
        });
        break;
    case WalletSort::name: {
        // The user's own locale, not the app language: names sort the way the desktop sorts them.
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(lines.begin(), lines.end(), [&](const CreditLine* a, const CreditLine* b) {
            return collator.compare(displayName(*a), displayName(*b)) < 0;
        });
        break;
    }
    }
    QList<CreditLine> out;
    out.reserve(qsizetype(lines.size()));
    // The cards are copied only now, so the list the pointers lead into must live until this loop
    // ends.
    for (const CreditLine* line : lines) out.append(*line);
    return out;
}

}  // namespace

QList<CreditLine> order(WalletSort sort, const QList<CreditLine>& lines, const FigureMap& byID)
{
    return ordered(sort, pointersTo(lines), byID);
}

QList<CreditLine> pageLines(const AppData* document, WalletKind kind, WalletSort sort, const FigureMap& byID)
{
    if (!document) return {};
    std::vector<const CreditLine*> kept;
    // Has to loop by reference: the addresses kept here must be those of the document's own lines,
    // not of a loop copy.
    for (const CreditLine& line : document->creditLines)
        if (walletKind(line) == kind) kept.push_back(&line);
    return ordered(sort, std::move(kept), byID);
}

std::optional<CreditLine> currentLine(const QList<CreditLine>& lines, const std::optional<QString>& selectedID,
                                      CardStackStyle style, WalletKind kind, const calendar::Clock& clock)
{
    if (lines.isEmpty()) return std::nullopt;
    // A selected id that is no longer in the list is ignored, and the choice falls to the rules
    // below.
    if (selectedID)
        for (const CreditLine& line : lines)
            if (line.id == *selectedID) return line;
    if (style == CardStackStyle::spotlight && kind != WalletKind::other) {
        const CreditLine* soonest = nullptr;
        qint64 best = 0;
        for (const CreditLine& line : lines) {
            // The fewest days wins, and the strict comparison lets the earlier line win a tie:
            // days of 5, 2, 2 give the second line. The list is known not to be empty here, so
            // `soonest` is set when it is read.
            const qint64 days = cards::dueState(line, clock).days;
            if (!soonest || days < best) {
                soonest = &line;
                best = days;
            }
        }
        return *soonest;
    }
    return lines.first();
}

FocusStep focusStep(const AppData* document, WalletKind pageKind, const QList<CreditLine>& lines,
                    const std::optional<QString>& focusID)
{
    if (!focusID) return {};
    // The lines on view are tried before the document, so a card already listed is selected
    // without a change of page.
    for (const CreditLine& line : lines)
        if (line.id == *focusID) return {FocusStep::Action::select, pageKind};
    if (!document) return {};
    for (const CreditLine& line : document->creditLines) {
        if (line.id != *focusID) continue;
        const WalletKind kind = walletKind(line);
        // The card belongs to this page but is not in `lines`. Asking to show the page already on
        // view would change nothing, so no step is given.
        if (kind == pageKind) return {};
        return {FocusStep::Action::showPage, kind};
    }
    return {};
}

bool pageOffersTransfer(const AppData* document)
{
    if (!document) return false;
    int debit = 0;
    for (const CreditLine& line : document->creditLines)
        if (line.type == CreditLineType::debitCard) ++debit;
    // Cash wallets have the debit type too, so one debit card and one cash wallet are enough.
    if (debit > 1) return true;
    // Fewer than two debit lines still offer a transfer if some asset has no instrument, or one
    // that is neither a bond nor a deposit. With no assets the answer is false.
    return std::any_of(document->assets.cbegin(), document->assets.cend(), [](const Asset& asset) {
        return !asset.instrument || (asset.instrument->kind != InstrumentKind::bond
                                     && asset.instrument->kind != InstrumentKind::deposit);
    });
}

QList<CreditLine> transferCards(const AppData* document)
{
    if (!document) return {};
    QList<CreditLine> cards;
    QList<CreditLine> cash;
    for (const CreditLine& line : document->creditLines) {
        // Two lists keep the document's order within each sort of wallet: cash A, card B, card C
        // comes out as B, C, A.
        if (line.type != CreditLineType::debitCard) continue;
        (line.cashWallet.value_or(false) ? cash : cards).append(line);
    }
    return cards + cash;
}

EmptyTexts emptyTexts(WalletKind kind)
{
    switch (kind) {
    case WalletKind::credit:
        return {QStringLiteral("mac.noCreditCardsYet"), QStringLiteral("mac.walletEmptyCredit"), QStringLiteral("creditcard")};
    case WalletKind::debit:
        return {QStringLiteral("assets.noDebitCardsYet"), QStringLiteral("mac.walletEmptyDebit"), QStringLiteral("creditcard")};
    case WalletKind::other: break;
    }
    return {QStringLiteral("mac.walletNoOtherYet"), QStringLiteral("mac.walletEmptyOther"),
            QStringLiteral("clock.arrow.circlepath")};
}

WalletDisplay displayInForce(WalletKind kind, WalletDisplay stored)
{
    // The stored choice is overruled here but not changed, so a stored grid still holds for the
    // credit and debit pages.
    return kind == WalletKind::other ? WalletDisplay::stack : stored;
}

}  // namespace pennrook::model::cards
