// The inspector's header: the card's face, name and kind, and its search, details and more
// buttons with the more menu.

#include "features/cards/CardInspector.h"

#include "ui/PlainText.h"
#include "interface/AreaContext.h"
#include "interface/SessionState.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardInspectorLayout.h"
#include "ui/page/WalletRows.h"
#include "features/cards/WalletControls.h"
#include "model/document/CreditLineOperations.h"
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

namespace {

// The search button's label: the field's placeholder without its dots.
QString searchButtonTitle()
{
    // Only dots at the two ends go: a placeholder "Search transactions…" gives "Search
    // transactions", while a dot between words stays because each loop stops at the first other
    // character. The isEmpty() tests come first since front() and back() must not be called on an
    // empty QString, which a text of nothing but dots would become.
    QString t = localize(u"cards.searchTransactionsPlaceholder");
    // Both the full stop and the single ellipsis character count, so a translation may end in
    // "..." or "…".
    auto strip = [](QChar c) { return c == u'.' || c == QChar(0x2026); };
    while (!t.isEmpty() && strip(t.front())) t.remove(0, 1);
    while (!t.isEmpty() && strip(t.back())) t.chop(1);
    return t;
}

}  // namespace

// Builds the whole row from m_line as it is now and returns it for the caller to place. The name,
// subtitle, icons and enabled states are set once here; the object names let the parts be found
// again afterwards. From left to right come the optional close button, the face, the titles,
// search, details where the card shows them, and more.
QWidget* CardInspector::buildHeader()
{
    auto* header = new QWidget(this);
    auto* h = inspectorLayout::row(DesignTokens::spacing::l);
    header->setLayout(h);
    if (m_withClose) {
        auto* close = new SheetCloseButton(localize(u"common.close"), header);
        close->setObjectName(QStringLiteral("inspectorClose"));
        connect(close, &QAbstractButton::clicked, this, &CardInspector::closeRequested);
        h->addWidget(close);
    }
    h->addWidget(new CardFaceView(m_line, QSize(54, 34), DesignTokens::radius::s, header));
    auto* titles = inspectorLayout::column(header, DesignTokens::textStack::spacing);
    auto* name = new ui::KitLabel(model::displayName(m_line), 19, FontWeight::semibold, DesignTokens::inkPrimary(), titles);
    name->setObjectName(QStringLiteral("inspectorTitle"));
    name->setMinimumScale(0.85);
    auto* sub = new ui::KitLabel(subtitle(), 13.5, FontWeight::regular, DesignTokens::inkTertiary(), titles);
    sub->setObjectName(QStringLiteral("inspectorSubtitle"));
    titles->layout()->addWidget(name);
    titles->layout()->addWidget(sub);
    // The two labels are also given as one name on their container, joined by a comma, so that an
    // assistive reader can speak the card's name and kind together.
    titles->setAccessibleName(name->text() + QStringLiteral(", ") + sub->text());
    // The titles are the one item with a stretch, so they take the spare width and keep the
    // buttons at the far end of the row.
    h->addWidget(titles, 1);

    auto* search = new GlassCircleButton(QStringLiteral("magnifyingglass"), searchButtonTitle(), 34, header);
    search->setObjectName(QStringLiteral("searchButton"));
    connect(search, &QAbstractButton::clicked, this, &CardInspector::toggleSearch);
    h->addWidget(search);
    if (showsCardDetails()) {
        auto* details = new GlassCircleButton(QStringLiteral("creditcard"), localize(u"cardDetails.title"), 34, header);
        details->setObjectName(QStringLiteral("cardDetailsButton"));
        // Without an app context there is no session to ask, and the button stays disabled; the
        // test for m_context.app must come first.
        details->setEnabled(m_context.app && m_context.app->session().canEdit());
        // The lambda reads m_line when the button is clicked, so the signal carries the card as it
        // is then, not as it was when the header was built.
        connect(details, &QAbstractButton::clicked, this, [this] { Q_EMIT cardDetailsRequested(m_line); });
        h->addWidget(details);
    }
    auto* more = new GlassCircleButton(QStringLiteral("ellipsis"), localize(u"mac.more"), 34, header);
    more->setObjectName(QStringLiteral("moreButton"));
    // The menu is a child of its button and goes with it. The click handler below can therefore
    // hold both as plain pointers: it runs on the button's own signal, when both still exist.
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("moreMenu"));
    const QColor ink = palette().text().color();
    // Cash wallets get a shorter menu, edit and delete; other cards also get the statement import
    // ahead of them. The flag also picks the wording of the other two items.
    const bool cash = model::isCashWallet(m_line);
    if (!cash)
        menu->addAction(symbolIcon(QStringLiteral("square.and.arrow.down"), 13, ink), ui::withoutMnemonics(inspectorLayout::withEllipsis(localize(u"cards.importStatement"))),
                        this, [this] { showSheet(InspectorSheet::importStatement); });
    // QMenu reads "&" in an item's text as the mark of a keyboard mnemonic, so the localized
    // titles go through withoutMnemonics before they become actions.
    menu->addAction(symbolIcon(QStringLiteral("pencil"), 13, ink), ui::withoutMnemonics(inspectorLayout::withEllipsis(localize(cash ? u"cards.editCash" : u"cards.editCard"))),
                    this, &CardInspector::editCard);
    menu->addSeparator();
    menu->addAction(symbolIcon(QStringLiteral("trash"), 13, ink),
                    ui::withoutMnemonics(cash ? inspectorLayout::withEllipsis(localize(u"cards.delete")) : localize(u"mac.deleteCard2")), this, &CardInspector::askDeleteCard);
    connect(more, &QAbstractButton::clicked, this, [more, menu] { popUpMenuBelow(menu, more); });
    h->addWidget(more);
    return header;
}

// Makes a heading with the title on the left and, where the caller gives both a label and an
// action, an edit button on the right. With either one missing the heading is the title alone.
QWidget* CardInspector::sectionHeading(const QString& title, const QString& editLabel, std::function<void()> action)
{
    auto* w = new QWidget(this);
    auto* h = inspectorLayout::row(0);
    w->setLayout(h);
    // The fixed height keeps headings with and without an edit button equally tall, so the
    // sections line up.
    w->setFixedHeight(DesignTokens::cardInspector::headerRowHeight);
    h->addWidget(new ui::KitLabel(title, 13.5, FontWeight::regular, DesignTokens::inkTertiary(), w), 1);
    // An empty std::function tests false, so a button that would do nothing is not made.
    if (!editLabel.isEmpty() && action) {
        auto* edit = new WalletEditButton(editLabel, w);
        edit->setObjectName(QStringLiteral("editButton"));
        // The action is moved into the connection, so it must not be used after this line. With
        // the inspector as the context object, the connection ends when the inspector is
        // destroyed.
        connect(edit, &QAbstractButton::clicked, this, std::move(action));
        h->addWidget(edit);
    }
    return w;
}

}  // namespace pennrook::features
