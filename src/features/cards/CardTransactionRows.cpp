/*
 * Turns a card transaction into the facts of one history row, then paints those facts. The first
 * step does the lookups in the document, the rates and the category looks; the painting step works
 * from the finished facts and reads just the display settings, the theme and the capsule's text. A
 * separate check answers whether a row carries the unbilled capsule without building its facts, so
 * its conditions have to match the ones used there. The row's extra height and the painted capsule
 * come from the same height helpers, which keeps the space reserved and the space drawn equal.
 */
#include "features/cards/CardTransactionRows.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "model/document/CreditLineOperations.h"
#include "model/currency/ExchangeRateLabel.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "ui/Lane.h"
#include "ui/Theme.h"
#include "ui/page/WalletRows.h"
#include "locale/AmountDisplayStore.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace pennrook::features {

using namespace pennrook::ui;
using locale::localize;

namespace {

AdaptiveColor fromHex(const model::categories::AdaptiveHex& hex) { return adaptiveHexColor(hex.light, hex.dark); }

// Whether the record is still to be billed, before asking whether the row has room for the capsule.
bool unbilledOnly(const model::Transaction& tx, const model::CreditLine& line, const TransactionRowInputs& in)
{
    // A value given by the caller wins, even when it is false. Without one, the statement cutoff
    // is worked out from today's date, so the answer can change from one day to the next.
    return in.unbilled ? *in.unbilled : model::isUnbilled(tx, line, model::statementCutoff(line, QDate::currentDate()));
}

QFont unbilledFont() { return kitFont(walletRowsMetrics::pillTextSize); }

// The capsule's height in the language shown: its text's marks above and below the kit's line
// (Devanagari's, Arabic's) make it taller than the Latin capsule.
double unbilledCapsuleHeight()
{
    // Measured in the font the capsule is painted with; another font here would let the text
    // outgrow its capsule.
    return walletRowsMetrics::pillHeight + paint::heightBeyondLine(unbilledFont(), localize(u"cards.unbilled"));
}

// The second line's band: the taller of its text and the capsule drawn on it.
double secondLineHeight(double smallH, bool unbilled) { return std::max(smallH, unbilled ? unbilledCapsuleHeight() : 0.0); }

}  // namespace

double unbilledRowGrowth()
{
    const double smallH = paint::lineHeight(kitFont(walletRowsMetrics::subtitleSize));
    const double latin = std::max(smallH, walletRowsMetrics::pillHeight);
    // Growth counts from the Latin band, the larger of the subtitle line and the plain pill, and
    // rounds up so that no fraction is cut off. With a 15 high line, a 16 high pill and a capsule
    // of 18.4, the difference of 2.4 becomes 3; a capsule of 16 gives 0.
    return std::max(0.0, std::ceil(secondLineHeight(smallH, true) - latin));
}

bool showsUnbilled(const model::Transaction& tx, const model::CreditLine& line, const TransactionRowInputs& in)
{
    // These exits follow the conditions in transactionRowFacts: a linked asset counts just for a
    // record without a category, and an asset or an exchange rate rules the capsule out. A change
    // in one place needs the same change in the other, or a row's height and its content disagree.
    // Without a document both tests are skipped.
    if (in.document && (!tx.category || tx.category->isEmpty()) && model::cards::linkedAsset(*in.document, tx)) return false;
    if (in.document && in.rates && model::currency::exchangeRateText(*in.document, tx, line, *in.rates)) return false;
    return unbilledOnly(tx, line, in);
}

TransactionRowFacts transactionRowFacts(const model::Transaction& tx, const model::CreditLine& line,
                                        const TransactionRowInputs& in)
{
    namespace cards = model::cards;
    TransactionRowFacts f;
    f.id = tx.id;
    // The rates are dereferenced without a test, so a caller must set them here, while the
    // document may stay null.
    const currency::FxRates& rates = *in.rates;
    // A missing category and an empty one are treated alike: the label stays empty, and the title
    // and second line then pass over it.
    const QString categoryLabel = tx.category && !tx.category->isEmpty() ? cards::historyCategoryLabel(*tx.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()) : QString();
    // A category on the record takes precedence over a linked asset, so the asset is looked up
    // only where there is none.
    const model::Asset* asset = in.document && (!tx.category || tx.category->isEmpty()) ? cards::linkedAsset(*in.document, tx) : nullptr;
    if (asset) {
        f.systemImage = model::categories::categoryIcon(model::categories::CategoryKind::asset, asset->category, app::currentCategoryLooks());
        f.iconColor = fromHex(model::categories::categoryColor(asset->category, app::currentCategoryLooks()));
    } else {
        const auto icon = model::categories::cardTransactionIcon(tx, app::currentCategoryLooks());
        f.systemImage = icon.symbol;
        f.iconColor = fromHex(icon.color);
    }
    const QString description = cards::displayDescription(tx, line);
    // The title is the first text that exists: the description, the category's label, then the
    // uncategorised label, so a row is not left nameless by an empty description.
    f.title = !description.isEmpty() ? description : !categoryLabel.isEmpty() ? categoryLabel : model::categories::uncategorisedLabel(locale::LanguageStore::shared().language());

    std::optional<QString> exchangeRate;
    if (in.document) exchangeRate = model::currency::exchangeRateText(*in.document, tx, line, rates);
    // The capsule shares the second line with the rate or the asset text and yields to both.
    if (!exchangeRate && !asset) f.unbilled = unbilledOnly(tx, line, in);
    const QString dayText = in.showDate ? locale::relativeDayLabel(tx.date) : QString();
    QStringList parts;
    // An asset outranks an exchange rate when a record has both.
    if (asset)
        parts = {cards::assetLinkText(*in.document, tx), dayText};
    else if (exchangeRate)
        parts = {*exchangeRate, dayText};
    else
        parts = {categoryLabel, dayText};
    // Empty parts go before the join, as they would leave a stray separator. "Food" with no day
    // shown gives "Food", not "Food · ".
    parts.removeAll(QString());
    f.secondLine = parts.join(QStringLiteral(" · "));

    f.amount = cards::signedAmountText({tx}, line, rates);
    // Zero falls on the same side as negative amounts, which decides the colour when amounts are
    // colour coded.
    f.amountAbove0 = tx.amount > 0;
    if (locale::AmountDisplayStore::shared().showsMainUnderAmounts())
        f.mainAmount = currency::CardCurrency{line.currency}.mainAmountHint(tx.amount, tx.date).value_or(QString());
    if (tx.foreignCurrency && tx.foreignAmount)
        f.foreign = cards::foreignAmountText(*tx.foreignCurrency, *tx.foreignAmount);
    QStringList notes;
    const auto points = model::rewards::transactionPoints(tx, line.pointsProgram);
    if (points.points > 0)
        notes.append(localize(u"cards.ptsSuffix", {{u"points", cards::pointsText(points.points)}}) +
                     (points.overridden ? localize(u"cards.manualSuffix") : QString()));
    // Cashback that is found but does not count leaves no note.
    if (const auto cashback = cards::rowCashback(tx, line, in.rewards); cashback && cashback->counts)
        notes.append(localize(u"cards.cashbackSuffix", {{u"amount", currency::formatMoney(cashback->amount)}}) +
                     (cashback->manual ? localize(u"cards.manualSuffix") : QString()));
    f.notes = notes.join(QStringLiteral("  "));
    return f;
}

void paintTransactionRow(QPainter& painter, const QRectF& rect, const TransactionRowFacts& f, const PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect.adjusted(walletRowsMetrics::side, 0, -walletRowsMetrics::side, 0);
    // Horizontal positions below are offsets from the leading edge of the inset row; the lanes
    // turn them into rectangles for either direction, so no later step needs its own right-to-left
    // case.
    const ui::LeadingLanes lanes(r, ctx.rightToLeft());
    const double cy = r.center().y();
    paintIconTile(painter, lanes.box(0, walletRowsMetrics::tile, cy - walletRowsMetrics::tile / 2, walletRowsMetrics::tile), f.systemImage, f.iconColor, ctx);

    const QFont titleFont = kitFont(walletRowsMetrics::titleSize);
    const QFont amountFont = kitFont(walletRowsMetrics::titleSize, FontWeight::semibold);
    const QFont small = kitFont(walletRowsMetrics::subtitleSize);
    const double smallH = paint::lineHeight(small);
    const QColor muted = ctx.color(DesignTokens::inkTertiary());

    // Right column: amount, main-currency amount, notes with the foreign chip.
    const bool colour = locale::AmountDisplayStore::shared().colorCodeAmounts();
    const QColor amountColor =
        ctx.color(!colour ? DesignTokens::inkPrimary() : f.amountAbove0 ? DesignTokens::negative() : DesignTokens::info());
    const double chipW = f.foreign.isEmpty() ? 0 : paint::textWidth(small, f.foreign) + 2 * walletRowsMetrics::chipPadding;
    const double notesW = f.notes.isEmpty() ? 0 : paint::textWidth(small, f.notes);
    // The gap of 5 is added only between a chip and notes: 40 and 60 make 105, while a chip alone
    // stays 40. The drawing below advances by the same 5.
    const double notesLine = chipW + notesW + (chipW > 0 && notesW > 0 ? 5 : 0);
    // The amount column takes its widest line but at most 55 % of the row, which leaves room for
    // the title: in a row 300 wide it stops at 165.
    const double rightW = std::min(r.width() * 0.55, std::max({paint::textWidth(amountFont, f.amount),
                                                                f.mainAmount.isEmpty() ? 0.0 : paint::textWidth(small, f.mainAmount),
                                                                notesLine}));
    const double titleH = paint::lineHeight(titleFont);
    // Only the lines that exist are counted, so the column stays centred on the row with one, two
    // or three of them.
    const double rightH = titleH + (f.mainAmount.isEmpty() ? 0 : smallH + walletRowsMetrics::lineGap) + (notesLine > 0 ? smallH + walletRowsMetrics::lineGap : 0);
    double y = cy - rightH / 2;
    const double rx = r.width() - rightW;
    paint::drawTextLine(painter, lanes.box(rx, rightW, y, titleH), f.amount, amountFont, amountColor, Qt::AlignTrailing | Qt::AlignVCenter);
    y += titleH + walletRowsMetrics::lineGap;
    if (!f.mainAmount.isEmpty()) {
        paint::drawTextLine(painter, lanes.box(rx, rightW, y, smallH), f.mainAmount, small, muted, Qt::AlignTrailing | Qt::AlignVCenter);
        y += smallH + walletRowsMetrics::lineGap;
    }
    if (notesLine > 0) {
        double from = r.width() - notesLine;
        if (chipW > 0) {
            const QRectF chip = lanes.box(from, chipW, y, smallH);
            paint::fillPath(painter, paint::capsule(chip.adjusted(0, -1, 0, 1)), ctx.color(DesignTokens::chipFill()));
            paint::drawTextLine(painter, chip, f.foreign, small, muted, Qt::AlignCenter);
            from += chipW + 5;
        }
        if (notesW > 0) paint::drawTextLine(painter, lanes.box(from, notesW, y, smallH), f.notes, small, muted, Qt::AlignLeading | Qt::AlignVCenter);
    }

    // Middle: title, then the second line with the unbilled capsule.
    const double left = walletRowsMetrics::tile + walletRowsMetrics::spacing;
    // The title gets what the tile and the amount column leave, never less than zero in a very
    // narrow row.
    const double width = std::max(0.0, r.width() - left - rightW - walletRowsMetrics::gap);
    const bool second = !f.secondLine.isEmpty() || f.unbilled;
    // The second line is as tall as the capsule on it, so that a capsule taller than the line
    // (a Hindi or an Arabic one) grows the block, and the row with it, instead of reaching up
    // over the title's descenders.
    const double secondH = second ? secondLineHeight(smallH, f.unbilled) : 0;
    const double leftH = titleH + (second ? secondH + walletRowsMetrics::lineGap : 0);
    y = cy - leftH / 2;
    paint::drawTextLine(painter, lanes.box(left, width, y, titleH), f.title, titleFont, ctx.color(DesignTokens::inkPrimary()),
                        Qt::AlignLeading | Qt::AlignVCenter);
    if (!second) return;
    // Centres the text line in the taller band. With a line of 15 and a capsule of 19 the text
    // starts 2 lower, and the capsule, centred on the text, begins 2 above it, exactly at the
    // band's top.
    y += titleH + walletRowsMetrics::lineGap + (secondH - smallH) / 2;
    const QFont pillFont = unbilledFont();
    const QString pill = localize(u"cards.unbilled");
    const double pillW = f.unbilled ? paint::textWidth(pillFont, pill) + 2 * walletRowsMetrics::pillPadding : 0;
    // The dot between the line and the capsule is placed as a part of its own, so that it stays
    // between them in either direction (written into the line, a right-to-left row showed it at the
    // line's far end, with nothing after it).
    const QString dot = QStringLiteral("\u00B7");
    const double dotW = f.unbilled && !f.secondLine.isEmpty() ? paint::textWidth(small, QStringLiteral(" \u00B7 ")) : 0;
    // The text gives way first, since the capsule and the dot keep their full width. With 150
    // available, a capsule of 50 and a dot lane of 10, the text gets at most 90.
    const double textW = std::max(0.0, std::min(paint::textWidth(small, f.secondLine), width - pillW - dotW));
    if (!f.secondLine.isEmpty())
        paint::drawTextLine(painter, lanes.box(left, textW, y, smallH), f.secondLine, small, muted, Qt::AlignLeading | Qt::AlignVCenter);
    if (dotW > 0) paint::drawTextLine(painter, lanes.box(left + textW, dotW, y, smallH), dot, small, muted, Qt::AlignCenter);
    if (f.unbilled) {
        const double at = left + textW + dotW;
        const double pillH = unbilledCapsuleHeight();
        const QRectF capsule = lanes.box(at, pillW, y + smallH / 2 - pillH / 2, pillH);
        paint::fillPath(painter, paint::capsule(capsule), ctx.color(DesignTokens::chipFill()));
        paint::drawTextLine(painter, capsule, pill, pillFont, ctx.color(DesignTokens::inkSecondary()), Qt::AlignCenter);
    }
}

}  // namespace pennrook::features
