// The inspector's figure blocks: a credit line's limit and payment due, a debit line's balance
// and its ways to move money.

#include "features/cards/CardInspector.h"

#include "interface/AreaContext.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardInspectorLayout.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/calendar/DueDates.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/categories/CategoryLabels.h"
#include "platform/UserDefaults.h"
#include "interface/DocumentView.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntrySheet.h"
#include "locale/AmountDisplayStore.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/FigureTexts.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using namespace pennrook::ui;
using locale::localize;
using model::CreditLineType;
namespace cards = model::cards;

// Picks the blocks by the line's type: a debit line gets its balance tile and perhaps the wallet
// actions, any other type the limit and payment tiles. The sections are built first and then
// handed to their tiles.
QWidget* CardInspector::buildKindBlock()
{
    if (m_line.type == CreditLineType::debitCard) {
        QWidget* block = inspectorLayout::column(this, DesignTokens::spacing::l);
        block->layout()->addWidget(new Tile(buildBalanceSection(), DesignTokens::spacing::xl, DesignTokens::surfaceCard::radius, false, block));
        // A cash wallet is left out because its balance section carries a top-up button of its
        // own.
        if (!model::isCashWallet(m_line) && canTransfer()) block->layout()->addWidget(buildWalletActions());
        return block;
    }
    const auto f = figure();
    const double limit = cards::shownLimit(m_line, f);
    // The fraction is worked out here and passed on with the limit, so the bar, the percentage and
    // the limit in the text of buildLimitSection rest on one pair of values.
    const double fraction = cards::usedFraction(cards::usedLimit(m_line, f), limit);
    auto* block = new QWidget(this);
    // Side by side while the limit keeps its room, the due date under it when the page is narrow:
    // squeezed together, the due tile would stand over the limit's edit button.
    auto* h = new ui::LeadRow(ui::geometry::LeadRowParams{{double(DesignTokens::cardInspector::dueTileWidth)},
                                                          double(DesignTokens::cardInspector::limitTileMinWidth),
                                                          double(DesignTokens::spacing::l)},
                              block);
    auto* limitTile = new Tile(buildLimitSection(limit, fraction, unbilledAmount()), DesignTokens::spacing::xl, DesignTokens::surfaceCard::radius, false, block);
    auto* dueTile = new Tile(buildPaymentDueSection(), DesignTokens::spacing::xl, DesignTokens::surfaceCard::radius, false, block);
    // The limit tile goes in before the due tile; the row's parameters above give a minimum width
    // for the first and a width for the second, so the order has to stay.
    h->addWidget(limitTile);
    h->addWidget(dueTile);
    return block;
}

// The large figure is what remains, while the bar and the texts under it tell what is used, so the
// two move in opposite directions. The heading's edit control opens the limit sheet.
QWidget* CardInspector::buildLimitSection(double limit, double fraction, double unbilled)
{
    const auto f = figure();
    // A line without a figure shows 0 remaining; usedLimit takes the empty optional itself and
    // needs no such fallback.
    const double remaining = f ? f->remaining : 0;
    // This is the same call that buildKindBlock made for the fraction. Change one without the
    // other and the "used" text no longer agrees with the bar.
    const double used = cards::usedLimit(m_line, f);
    const currency::CardCurrency cc{m_line.currency};
    QWidget* section = inspectorLayout::column(this);
    auto* l = section->layout();
    l->addWidget(sectionHeading(localize(u"cards.remainingLimit"), localize(u"cards.editLimitTitle"),
                                [this] { showSheet(InspectorSheet::limit); }));
    auto* figureText = new Figure(cc.formatAmount(remaining), 24, section);
    figureText->setObjectName(QStringLiteral("wallet-inspector-remaining"));
    l->addWidget(figureText);
    // The note is optional and the label is made only when there is one, so a line without a note
    // leaves no empty row.
    if (const auto note = cards::conversionNote(m_line, remaining, m_context.rates())) {
        auto* n = new ui::KitLabel(*note, 13.5, FontWeight::regular, DesignTokens::inkTertiary(), section);
        n->setObjectName(QStringLiteral("conversionNote"));
        l->addWidget(n);
    }
    // The layout is held as a plain QLayout, which has no addSpacing, so the gaps are fixed spacer
    // items: no width, 12 high, and no growth when the tile is taller than its content.
    l->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
    l->addWidget(new LineBar(fraction, DesignTokens::inkPrimary(), DesignTokens::lineBar::thickness, section));
    l->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* usage = new QWidget(section);
    auto* u = inspectorLayout::row(DesignTokens::spacing::m);
    usage->setLayout(u);
    auto* usedText = new ui::KitLabel(localize(u"cards.usedOfLimit", {{u"used", cc.formatAmount(used)}, {u"limit", cc.formatAmount(limit)}}),
                                    13.5, FontWeight::regular, DesignTokens::inkTertiary(), usage);
    usedText->setMinimumScale(0.8);
    // The stretch of 1 gives this text the spare width and pushes the percentage to the right edge
    // at its own size.
    u->addWidget(usedText, 1);
    auto* percent = new ui::KitLabel(localize(u"cards.percentUsed", {{u"percent", QString::number(cards::percentOf(fraction))}}),
                                   13.5, FontWeight::regular, DesignTokens::inkTertiary(), usage);
    percent->setObjectName(QStringLiteral("limitPercent"));
    u->addWidget(percent);
    l->addWidget(usage);
    // Zero and negative amounts add nothing. The gap of 6 is made inside the branch too, so no
    // blank space stays behind.
    if (unbilled > 0) {
        auto* text = new ui::KitLabel(localize(u"cards.unbilled") + QStringLiteral(" · ") + cc.formatAmount(unbilled), 13.5,
                                    FontWeight::regular, DesignTokens::inkTertiary(), section);
        text->setObjectName(QStringLiteral("unbilledLine"));
        l->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
        l->addWidget(text);
    }
    // addStretch belongs to the box layouts, hence the cast. It is unchecked and holds only while
    // inspectorLayout::column installs a QVBoxLayout. The stretch takes the spare height, so the
    // content stays at the top when the tile grows to match its neighbour.
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    section->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return section;
}

// Besides building widgets this records m_shownStatementKey, which markPaidThisMonth and
// askMarkUnpaid read later. It therefore has to run whenever the due state on screen is to change,
// or the buttons would act on the earlier key.
QWidget* CardInspector::buildPaymentDueSection()
{
    // Read once, so the date, the pill, the button and the stored key all describe the same state.
    const cards::DueState due = dueState();
    // What the section shows is what its mark and the pay-early sheet settle, whenever they are pressed.
    m_shownStatementKey = due.statementKey;
    const currency::CardCurrency cc{m_line.currency};
    QWidget* section = inspectorLayout::column(this);
    auto* l = section->layout();
    l->addWidget(sectionHeading(localize(u"cards.paymentDue")));
    auto* line = new QWidget(section);
    auto* h = inspectorLayout::row(DesignTokens::spacing::m);
    line->setLayout(h);
    // An invalid QDate gives 0 for both month and day. The fallback passes 1 and 1 instead, so the
    // formatter gets a real day, the first of January, and never month 0.
    h->addWidget(new Figure(locale::formatDayMonth(due.dueDate.isValid() ? due.dueDate.month() : 1,
                                                   due.dueDate.isValid() ? due.dueDate.day() : 1),
                            24, line));
    // Only a credit card can be marked and unmarked here. Other types that reach this section see
    // the same date and status, with nothing to press.
    const bool credit = m_line.type == CreditLineType::creditCard;
    if (due.paid) {
        auto* pill = new StatusPill(localize(u"cards.paidThisMonth"), DesignTokens::positive(), line);
        // eventFilter looks for exactly this name. The unpaid pill below is named differently, so
        // a click on it would not ask anything even with the filter installed.
        pill->setObjectName(QStringLiteral("paidPill"));
        if (credit) {
            // The paid pill of a credit card asks whether to take the mark back.
            pill->setToolTip(localize(u"mac.markUnpaid"));
            pill->setCursor(Qt::PointingHandCursor);
            pill->installEventFilter(this);
        }
        h->addWidget(pill);
    } else {
        auto* pill = new StatusPill(cards::dueBadgeText(due), DesignTokens::warning(), line);
        pill->setObjectName(QStringLiteral("duePill"));
        h->addWidget(pill);
    }
    // The stretch keeps the date and the pill together on the left instead of spreading them over
    // the row.
    h->addStretch(1);
    l->addWidget(line);
    // The amount comes from statementBalance(), the same figure that markPaidThisMonth tests to
    // choose between the pay-early sheet and a direct mark.
    auto* statement = new ui::KitLabel(localize(u"mac.statement", {{u"amount", cc.formatAmount(statementBalance())}}), 13.5,
                                     FontWeight::regular, DesignTokens::inkTertiary(), section);
    statement->setObjectName(QStringLiteral("statementLine"));
    statement->setMinimumScale(0.75);
    l->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    l->addWidget(statement);
    // The complement of the clickable pill: an unpaid credit card gets this button, a paid one
    // gets the pill that takes the mark back, so never both at once.
    if (credit && !due.paid) {
        auto* mark = new PNCapsuleButton(localize(u"cards.markPaidThisMonth"),
                                         PNCapsuleButtonStyle{PNCapsuleButtonStyle::Kind::secondary, true, false}, section);
        mark->setObjectName(QStringLiteral("markPaidButton"));
        connect(mark, &QAbstractButton::clicked, this, &CardInspector::markPaidThisMonth);
        l->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
        // Added straight to the column, the button could be stretched over the whole width. The
        // row with its trailing stretch keeps it at its own size on the left; addLayout then hands
        // the row to the column.
        auto* holder = new QHBoxLayout;
        holder->addWidget(mark);
        holder->addStretch(1);
        static_cast<QVBoxLayout*>(l)->addLayout(holder);
    }
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    section->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return section;
}

// Serves bank accounts and cash wallets alike: the balance, its share used this month and, for
// cash only, the row about top-ups.
QWidget* CardInspector::buildBalanceSection()
{
    const auto f = figure();
    const double value = balance();
    // The month's use is measured against the balance at its start, not against the present one.
    // With no figure both values are 0, and usedFraction is called with 0 and 0.
    const double monthStart = f ? f->debitMonthStart : 0;
    const double monthUsed = f ? f->debitMonthUsed : 0;
    const double fraction = cards::usedFraction(monthUsed, monthStart);
    const currency::CardCurrency cc{m_line.currency};
    QWidget* section = inspectorLayout::column(this);
    auto* l = static_cast<QVBoxLayout*>(section->layout());
    l->addWidget(sectionHeading(localize(u"cards.balance"), localize(u"cards.editBalanceTitle"),
                                [this] { showSheet(InspectorSheet::balance); }));
    auto* figureText = new Figure(cc.formatAmount(value), 24, section);
    figureText->setObjectName(QStringLiteral("wallet-inspector-balance"));
    // Only a balance below zero takes the negative colour; exactly 0 keeps the ordinary ink.
    figureText->setColor(value < 0 ? DesignTokens::negative() : DesignTokens::inkPrimary());
    l->addWidget(figureText);
    if (const auto note = cards::conversionNote(m_line, value, m_context.rates()))
        l->addWidget(new ui::KitLabel(*note, 13.5, FontWeight::regular, DesignTokens::inkTertiary(), section));
    l->addSpacing(DesignTokens::spacing::l);
    l->addWidget(new LineBar(fraction, DesignTokens::inkPrimary(), DesignTokens::lineBar::thickness, section));
    l->addSpacing(DesignTokens::spacing::m);
    // Here the row is a bare layout and not a widget as in buildLimitSection, so its labels take
    // the section as parent and the layout joins the column through addLayout.
    auto* usage = inspectorLayout::row(DesignTokens::spacing::m);
    // The text's "limit" placeholder is filled with the balance at the start of the month, since a
    // debit line has no limit to name.
    auto* usedText = new ui::KitLabel(
        localize(u"cards.usedThisMonth", {{u"used", cc.formatAmount(monthUsed)}, {u"limit", cc.formatAmount(monthStart)}}), 13.5,
        FontWeight::regular, DesignTokens::inkTertiary(), section);
    usedText->setMinimumScale(0.8);
    usage->addWidget(usedText, 1);
    usage->addWidget(new ui::KitLabel(localize(u"cards.percentUsed", {{u"percent", QString::number(cards::percentOf(fraction))}}),
                                    13.5, FontWeight::regular, DesignTokens::inkTertiary(), section));
    l->addLayout(usage);
    // Everything below is for cash wallets. A bank account ends here, and its ways to move money
    // come from buildWalletActions.
    if (!model::isCashWallet(m_line)) return section;

    l->addSpacing(DesignTokens::spacing::block);
    l->addWidget(new PNDivider(0, 0, section));
    l->addSpacing(DesignTokens::spacing::block);
    auto* topUp = inspectorLayout::row(DesignTokens::spacing::l);
    auto* tile = new IconTile(QStringLiteral("arrow.down.left"), DesignTokens::info(), DesignTokens::cardInspector::topUpTileSide,
                             DesignTokens::cardInspector::topUpTileRadius, section);
    topUp->addWidget(tile);
    QWidget* texts = inspectorLayout::column(section, DesignTokens::textStack::spacing);
    texts->layout()->addWidget(new ui::KitLabel(localize(u"cards.lastTopUp"), 13.5, FontWeight::regular, DesignTokens::inkTertiary(), texts));
    const auto last = cards::lastTopUpDate(m_line);
    // A wallet with no top-up to report shows a dash, so the row keeps its two lines of text.
    auto* lastText = new ui::KitLabel(last ? locale::relativeDayLabel(*last) : QStringLiteral("–"), 17, FontWeight::semibold,
                                    DesignTokens::inkPrimary(), texts);
    lastText->setObjectName(QStringLiteral("lastTopUp"));
    texts->layout()->addWidget(lastText);
    topUp->addWidget(texts, 1);
    // Without transfers only the button goes; the date of the last top-up stays.
    if (canTransfer()) {
        auto* button = new PNCapsuleButton(localize(u"cards.topUp"), PNCapsuleButtonStyle{PNCapsuleButtonStyle::Kind::primary, true, false},
                                           section);
        button->setObjectName(QStringLiteral("topUpButton"));
        button->setSystemImage(QStringLiteral("arrow.down"));
        connect(button, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::topUp); });
        topUp->addWidget(button);
    }
    l->addLayout(topUp);
    return section;
}

// The caller has already checked canTransfer(), so the transfer button is made unconditionally and
// only the exchange depends on a further test.
QWidget* CardInspector::buildWalletActions()
{
    auto* actions = new QWidget(this);
    auto* h = inspectorLayout::row(DesignTokens::spacing::l);
    actions->setLayout(h);
    const model::AppData* d = document();
    // An exchange needs another wallet in a different currency, looked for among the document's
    // other wallet lines. The check of d comes first because the lines are read through it;
    // without a document there is no exchange button.
    const bool exchange = d && cards::hasOtherCurrencyWallet(m_line, cards::otherWalletLines(d->creditLines, m_line.id),
                                                             currency::displayCurrencyCode());
    if (exchange) {
        auto* b = new PNCapsuleButton(localize(u"cards.exchange"), PNCapsuleButtonStyle{PNCapsuleButtonStyle::Kind::primary, false, true},
                                      actions);
        b->setObjectName(QStringLiteral("exchangeButton"));
        b->setSystemImage(QStringLiteral("arrow.left.arrow.right"));
        connect(b, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::exchange); });
        h->addWidget(b, 1);
    }
    // The row keeps one primary button. With an exchange beside it the transfer is secondary;
    // alone, it becomes the primary one.
    auto* t = new PNCapsuleButton(localize(u"cards.transferButton"),
                                  PNCapsuleButtonStyle{exchange ? PNCapsuleButtonStyle::Kind::secondary : PNCapsuleButtonStyle::Kind::primary,
                                                       false, true},
                                  actions);
    t->setObjectName(QStringLiteral("transferButton"));
    t->setSystemImage(QStringLiteral("arrow.right"));
    connect(t, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::transfer); });
    // Both buttons have a stretch of 1, so they share the width evenly, and a lone transfer button
    // fills the row.
    h->addWidget(t, 1);
    return actions;
}

}  // namespace pennrook::features
