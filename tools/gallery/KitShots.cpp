// The kit's components, each in the states a person reviewing them needs to see.

#include "gallery/Gallery.h"

#include "ui/Accent.h"
#include "ui/PlainText.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::gallery {

namespace {

using namespace pennrook::ui;
namespace T = DesignTokens;

// Literals in these shots hold characters beyond ASCII, such as "≈", "−" and "·", so the bytes are
// decoded as UTF-8.
QString text(const char* s) { return QString::fromUtf8(s); }

// Lays `widgets` out in `into`, in a row or a column; rows keep their children at their natural
// width from the leading edge.
QWidget* lay(QWidget* into, Qt::Orientation orientation, std::initializer_list<QWidget*> widgets, int spacing)
{
    // Building the layout with `into` installs it there, so `into` must not have a layout yet: Qt
    // refuses a second one. Adding the children then makes `into` their parent, which hands over
    // their ownership. The casts give both branches the one type that ?: needs.
    QBoxLayout* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(into))
                                                       : static_cast<QBoxLayout*>(new QVBoxLayout(into));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : widgets) {
        // AlignVCenter keeps a child of a row at its own height, centred, instead of stretching it
        // to the tallest one. In a column no alignment is given, so a child may fill the full
        // width.
        if (orientation == Qt::Horizontal) layout->addWidget(child, 0, Qt::AlignVCenter);
        else layout->addWidget(child);
    }
    // The children have stretch 0, so this spacer takes the spare width and they stay packed at
    // the leading edge, which is the right one in a right-to-left shot.
    if (orientation == Qt::Horizontal) layout->addStretch(1);
    return into;
}

// The new widget has no parent: it belongs to the caller until a layout adopts it or a shot's
// `make` returns it.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 10)
{
    return lay(new QWidget, Qt::Horizontal, widgets, spacing);
}

// Unlike row(), this takes the widget to fill from the caller. A shot can so create its root
// first, let it own a menu, and lay out the controls that use the menu afterwards.
QWidget* column(QWidget* into, std::initializer_list<QWidget*> widgets, int spacing = 12)
{
    return lay(into, Qt::Vertical, widgets, spacing);
}

// A widget with side padding, as the rows of a list give their content.
QWidget* padded(QWidget* content, int sides)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(sides, 0, sides, 0);
    layout->addWidget(content);
    return box;
}

// Several buttons of a shot can open this one menu, so `owner` should be the shot's root, which
// outlives them all, and not one of the buttons.
QMenu* sampleMenu(QWidget* owner)
{
    auto* menu = new QMenu(owner);
    // Qt reads a single "&" in a menu entry as the mark of a mnemonic and doesn't draw it, so
    // "Food & Drinks" would lose its ampersand without withoutMnemonics().
    for (const char* title : {"Newest first", "Oldest first", "Food & Drinks"}) menu->addAction(withoutMnemonics(text(title)));
    return menu;
}

// Gives `widget` the keyboard focus in its (off-screen) window, so the picture shows its focus ring.
void giveFocus(QWidget* widget)
{
    // Needs a widget that isn't null and is already in its window. A widget only holds the focus
    // while its window is the active one, so the window is activated first.
    QWidget* window = widget->window();
    window->activateWindow();
    // Activation arrives as an event, so events are processed until it has taken effect. The wait
    // is bounded: 50 rounds of at most 10 ms, about half a second, after which the focus is
    // requested anyway.
    for (int i = 0; i < 50 && QApplication::activeWindow() != window; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The reason travels with the focus event, so a control that tells keyboard focus from a mouse
    // click sees this as a press of Tab.
    widget->setFocus(Qt::TabFocusReason);
}

QWidget* glassControls()
{
    // The root comes before the controls because it owns the menu that the capsule menu and the
    // chip in the last row share.
    auto* root = new QWidget;
    QMenu* menu = sampleMenu(root);
    auto* capsule = new GlassCapsule;
    capsule->addWidget(new CapsuleIconButton(text("plus"), text("Add")));
    capsule->addWidget(new CapsuleIconButton(text("magnifyingglass"), text("Search")));
    auto* disabled = new CapsuleIconButton(text("square.and.arrow.up"), text("Share"));
    disabled->setEnabled(false);
    capsule->addWidget(disabled);
    auto* periods = new GlassSegmented({text("Month"), text("Quarter"), text("Year")});
    periods->setSelection(0);
    auto* styles = new GlassSegmented({text("Stack"), text("Grid")}, {text("rectangle.stack"), text("square.grid.2x2")});
    styles->setSelection(1);
    return column(root, {row({capsule, new GlassCircleButton(text("gearshape"), text("Settings"), 34),
                              new GlassCircleButton(text("bell"), text("Alerts"), 40)}),
                         row({periods, styles}),
                         row({new CapsuleMenu(text("All cards"), menu), new ChipMenu(text("Newest"), menu)})});
}

// A patch of a card's artwork, for the buttons drawn on cards.
class Artwork : public QWidget {
protected:
    // The colour is resolved at each paint from the widget's current context, so the same code
    // serves the light and the dark picture.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), PaintContext::current(this).color(accentColor(AccentChoice::teal)));
    }
};

QWidget* capsuleButtons()
{
    using Kind = PNCapsuleButtonStyle::Kind;
    // Without a symbol the image is never set, which gives the text-only buttons such as
    // "Transfer".
    const auto button = [](const char* title, Kind kind, bool small, const char* symbol = nullptr) {
        auto* b = new PNCapsuleButton(text(title), {kind, small, false});
        if (symbol) b->setSystemImage(text(symbol));
        return b;
    };
    // Artwork has no size of its own: its height comes from this layout. The layout keeps the
    // style's default margins, unlike those made by lay(), so a band of the colour shows around
    // the buttons.
    auto* artwork = new Artwork;
    auto* onArtwork = new QHBoxLayout(artwork);
    onArtwork->addWidget(button("Pay now", Kind::onCard, true));
    onArtwork->addWidget(button("Details", Kind::onCardDim, true));
    onArtwork->addStretch(1);
    return column(new QWidget,
                  {row({button("Add card", Kind::primary, false, "plus"), button("Transfer", Kind::secondary, false),
                        button("Pay statement", Kind::accent, false, "checkmark"),
                        button("Delete", Kind::destructive, false, "trash")}),
                   row({button("Small", Kind::primary, true), button("Secondary", Kind::secondary, true),
                        button("Accent", Kind::accent, true)}),
                   artwork});
}

QWidget* tiles()
{
    auto* root = new QWidget;
    QMenu* menu = sampleMenu(root);
    auto* figure = new Figure(text("Rp 12,480,000"), 30);
    auto* caption = new AnimatedNumber(text("1,250 of 4,000"));
    caption->setColor(T::inkTertiary());
    // The two bars show a partly filled line (0.62) and the edge case of a fraction of 0, where
    // only an empty bar is left to see.
    auto* tile = new Tile(column(new QWidget,
                                 {row({new IconTile(text("creditcard.fill"), accentColor(AccentChoice::burgundy)),
                                       new StatusPill(text("Due in 3 days"), T::warning()),
                                       new StatusPill(text("Paid"), T::positive())}),
                                  figure, caption, new LineBar(0.62, accentColor(AccentChoice::burgundy), 6),
                                  new LineBar(0, T::negative(), 6)},
                                 8));
    // A list's rows bring their own side padding, as wide as the dividers' inset, so their texts
    // keep clear of the card's rounded edge.
    constexpr int inset = 16;
    auto* list = new TileList(inset);
    for (const char* name : {"Groceries", "Transport", "Dining out"}) {
        auto* heading = new HistoryGroupHeading(text(name), text("Rp 215,000"));
        // A fixed height stops the layout from stretching the headings unevenly, so the three rows
        // come out alike.
        heading->setFixedHeight(40);
        list->addRow(padded(heading, inset));
    }
    return column(root, {new SectionHeading(text("This month"), new ChipMenu(text("By date"), menu)), tile, list});
}

QWidget* historyAndPeriods()
{
    auto* locked = new PeriodNavigator(text("March 2025"), false);
    // This row is laid out by hand because its menu needs `sorts` as owner before the chips can be
    // made, while row() creates its widget only once it is given finished children.
    auto* sorts = new QWidget;
    auto* sortRow = new QHBoxLayout(sorts);
    sortRow->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenu(sorts);
    // The entries come from the model's own lists, so an order or grouping added there shows up
    // here without a change. Both chips below open this same menu.
    for (model::HistorySort sort : allHistorySorts()) menu->addAction(historySortTitle(sort));
    for (model::HistoryGrouping grouping : allHistoryGroupings()) menu->addAction(historyGroupingTitle(grouping));
    sortRow->addWidget(new ChipMenu(historySortShortTitle(model::HistorySort::dateDesc), menu));
    sortRow->addWidget(new ChipMenu(historyGroupingTitle(model::HistoryGrouping::category), menu));
    sortRow->addStretch(1);
    return column(new QWidget, {row({new PeriodNavigator(text("February 2025"), true), locked}), sorts,
                                new HistoryGroupHeading(historyGroupTitle(text("2024-03-05")), text("−Rp 84,500"))});
}

QWidget* entryForm()
{
    auto* root = new QWidget;
    QMenu* menu = sampleMenu(root);
    auto* kind = new EntrySheetSwitch({{0, text("Expense"), text("arrow.up.right")}, {1, text("Income"), text("arrow.down.left")}},
                                      0);
    auto* hero = new EntryHeroAmount(text("0"));
    // typeAmount() finds the field by this name. If the two strings differ, the search comes back
    // empty and the picture keeps the "0".
    hero->setObjectName(QStringLiteral("galleryHero"));
    hero->setPrefix(text("Rp"));
    // This is a fixed text, not a conversion: it goes with the 125000 that typeAmount() enters, at
    // roughly 16,360 rupiah to the dollar. Change the two together.
    hero->setCaption(text("≈ US$ 7.64"));
    auto* name = new EntryNameField(text("Name"));
    auto* tokens = new EntryTokens(true);
    auto* category = new EntryMenuToken(text("Groceries"), menu, text("cart.fill"));
    category->setDetail(text("Food"));
    tokens->addWidget(category);
    // Both tokens count from the day of drawing: on 2 March 2025 the second would hold 27
    // February. What they show can therefore differ between runs, unlike the calendar shots with
    // their fixed dates.
    tokens->addWidget(new EntryDateToken(QDate::currentDate()));
    tokens->addWidget(new EntryDateToken(QDate::currentDate().addDays(-3)));
    auto* warning = new EntryMenuToken(text("Pick a card"), menu, text("creditcard"));
    warning->setWarning(true);
    tokens->addWidget(warning);
    auto* chips = new EntryChips(true);
    chips->addWidget(new EntryOnChip(text("Auto-debit"), text("bolt.fill")));
    chips->addWidget(new EntryExtraChip(text("Platform"), text("plus")));
    chips->addWidget(new EntryExtraChip(text("Notes"), text("plus")));
    auto* select = new EntryChips(false);
    select->addWidget(new EntrySelectChip(text("All"), accentColor(AccentChoice::burgundy), true));
    // The select chips use entries 1 and 2 of the palette, so it must hold at least three colours.
    auto* food = new EntrySelectChip(text("Food & Drinks"), T::chartPalette()[1], false);
    food->setSystemImage(text("fork.knife"));
    food->setBadge(text("3"));
    select->addWidget(food);
    select->addWidget(new EntrySelectChip(text("Compact"), T::chartPalette()[2], true, true));
    auto* group = new EntryGroup;
    group->addRow(new EntryTextRow(text("Merchant"), text("Optional"), text("storefront")));
    auto* money = new EntryMoneyRow(text("Admin fee"), text("0"), text("Rp"), text("percent"), true);
    // This text is handed over with its digits already grouped, whereas typeAmount() passes plain
    // digits to the hero field.
    money->setText(text("2,500"));
    group->addRow(money);
    group->addRow(new EntryPickerRow(text("Repeat"), {{1, text("Monthly")}, {2, text("Weekly")}}, 1, text("repeat")));
    auto* toggle = new EntryToggleRow(text("Remind me"), text("A reminder the day before it is due."), text("bell"));
    toggle->setOn(true);
    group->addRow(toggle);
    auto* tinted = new EntryGroup(T::warning());
    tinted->addRow(new EntryToggleRow(text("Counted in totals")));
    auto* grid = new EntryChoiceGrid(EntryChoiceGrid::dayItems(), 7, 14);
    // The list is the order from top to bottom, 14 pixels apart. The backdrop's height is fixed
    // where the shot is added (1120), so another control here may need a taller one there.
    return column(root,
                  {kind, hero, new EntryHeroFigure(text("Rp 1,250,000"), T::positive(), text("Paid this month")), name,
                   tokens, chips, select,
                   new EntrySectionTitle(text("Details"), new StatusPill(text("2"), T::info())), group, tinted, grid,
                   new EntryHint(text("Amounts are saved in rupiah and shown in your display currency.")),
                   new EntryDangerButton(text("Delete bill"))},
                  14);
}

// Types into the hero amount once it shows, so the picture has its grouped digits.
void typeAmount(QWidget* form)
{
    // The search goes through the whole tree below `form`, however deep the field sits, and does
    // nothing when no field has the name.
    if (auto* hero = form->findChild<EntryHeroAmount*>(QStringLiteral("galleryHero"))) hero->setText(text("125000"));
}

QWidget* entrySheet()
{
    // The sheet has no parent, so the caller of this function owns it. Its size is given here
    // because the shot is added with an empty one and has no backdrop to fit.
    auto* sheet = new EntrySheet(nullptr, 540, 700);
    sheet->setCenter(new EntrySheetTitle(text("New bill"), text("Due every month")));
    sheet->addContent(new EntryHeroAmount(text("0")));
    sheet->addContent(new EntryNameField(text("Name")));
    // Saving is switched on by hand, as no form stands behind this sheet to judge its fields: the
    // picture has an empty name beside the enabled state.
    sheet->setCanSave(true);
    return sheet;
}

QWidget* savingSheet()
{
    auto* sheet = new EntrySheet(nullptr, 540, 700);
    sheet->setCenter(new EntrySheetTitle(text("New bill")));
    sheet->addContent(new EntryNameField(text("Name")));
    // Nothing here ends the saving, so the sheet is still in that state when it is rendered.
    sheet->setSaving(true);
    return sheet;
}

QWidget* detailSheet()
{
    auto* detail = new DetailSheet(text("Electricity — a rather long title that must stay clear of the buttons"),
                                   text("Monthly · PLN"), nullptr, 540, 700);
    // The trailing button takes room in the header, which puts the long title under pressure from
    // that side too.
    detail->setTrailing(new GlassCircleButton(text("pencil"), text("Edit"), 38));
    detail->addContent(new EntryDangerButton(text("Delete bill")));
    return detail;
}

// No direction is set here: it comes from the shot's `direction`, given where it is added. The
// texts stay English, so the picture tests the mirrored layout rather than a translation.
QWidget* rightToLeft()
{
    auto* group = new EntryGroup;
    auto* merchant = new EntryTextRow(text("Merchant"), text("Optional"), text("storefront"));
    merchant->setText(text("Blue Bottle"));
    group->addRow(merchant);
    auto* money = new EntryMoneyRow(text("Admin fee"), text("0"), text("Rp"), text("percent"), true);
    money->setText(text("2,500"));
    group->addRow(money);
    auto* chips = new EntryChips(false);
    chips->addWidget(new EntryOnChip(text("Auto-debit"), text("bolt.fill")));
    chips->addWidget(new EntryExtraChip(text("Notes"), text("plus")));
    return column(new QWidget, {new PeriodNavigator(text("March 2025"), true), new EntrySectionTitle(text("Details")),
                                new HistoryGroupHeading(text("Groceries"), text("Rp 84,500")),
                                new LineBar(0.4, accentColor(AccentChoice::blue), 6), chips, group});
}

// Runs while the program's static objects are built, before main() creates the QApplication. It
// may only store functions and settings: Qt aborts when a widget is constructed that early, so
// widgets belong inside the `make` functions.
void addKitShots(Registry& gallery)
{
    // The name is what --only looks for and also the stem of the file name, so it must be unique:
    // two components of the same name would write to the same picture.
    gallery.addComponent(QStringLiteral("glass-controls"), {560, 200}, glassControls);
    gallery.addComponent(QStringLiteral("capsule-buttons"), {640, 190}, capsuleButtons);
    gallery.addComponent(QStringLiteral("tiles"), {560, 440}, tiles);
    gallery.addComponent(QStringLiteral("history-period"), {480, 190}, historyAndPeriods);
    // The reference points into the registry's vector, which may move its elements when it grows.
    // Finish the settings of `form` before the next addComponent(); the same goes for `field`,
    // `grid` and `calendarRtl`.
    Shot& form = gallery.addComponent(QStringLiteral("entry-form"), {540, 1120}, entryForm);
    form.background = T::sheetBackground();
    form.prepare = typeAmount;
    gallery.addComponent(QStringLiteral("rtl"), {480, 330}, rightToLeft).direction = Qt::RightToLeft;

    // Keyboard focus on the controls that draw their own ring.
    gallery.addComponent(QStringLiteral("focus-segmented"), {300, 66}, [] {
        // The row keeps the control at its natural width on the backdrop. The shot's widget is
        // then the row, so `prepare` has to search for the control inside it.
        auto* control = new GlassSegmented({text("Month"), text("Quarter"), text("Year")});
        control->setSelection(1);
        return row({control});
    }).prepare = [](QWidget* w) { giveFocus(w->findChild<GlassSegmented*>()); };
    Shot& field = gallery.addComponent(QStringLiteral("focus-name-field"), {360, 72},
                                       [] { return new EntryNameField(text("Name")); });
    field.background = T::sheetBackground();
    // The cast is valid only because `make` returns the EntryNameField itself. Wrapped in row() or
    // padded(), it would have to be found with findChild(), as for the segmented control. The
    // focus goes to the inner field, not to the widget around it.
    field.prepare = [](QWidget* w) { giveFocus(static_cast<EntryNameField*>(w)->field()); };
    Shot& grid = gallery.addComponent(QStringLiteral("focus-choice-grid"), {400, 262},
                                      [] { return new EntryChoiceGrid(EntryChoiceGrid::dayItems(), 7, 5); });
    grid.background = T::sheetBackground();
    // The grid is the shot's own widget and takes the focus itself, so giveFocus() serves as
    // `prepare` directly.
    grid.prepare = giveFocus;

    // The month calendar of the date tokens: a chosen day, and the days after the last that can be
    // picked, in a past month of its own so that the picture does not change from day to day.
    const auto calendar = [] {
        auto* c = new EntryCalendar(QDate(2025, 3, 12));
        // The empty first date is a null QDate, so only the end is limited: with 24 March as the
        // last day, 25 to 31 March show as out of reach.
        c->setDateRange({}, QDate(2025, 3, 24));
        return c;
    };
    // The lambda is copied into both calendar shots and builds a new calendar at each call, so the
    // two differ only in their direction.
    gallery.addComponent(QStringLiteral("calendar"), {340, 330}, calendar).background = T::sheetBackground();
    Shot& calendarRtl = gallery.addComponent(QStringLiteral("calendar-rtl"), {340, 330}, calendar);
    calendarRtl.background = T::sheetBackground();
    calendarRtl.direction = Qt::RightToLeft;

    // Sheets, drawn as windows of their own.
    gallery.addComponent(QStringLiteral("entry-sheet"), {}, entrySheet);
    // Here {} is a default QSize, which counts as empty, so the sheet is rendered as it is and the
    // 540 by 700 passed to its constructor applies.
    gallery.addComponent(QStringLiteral("entry-sheet-saving"), {}, savingSheet);
    gallery.addComponent(QStringLiteral("detail-sheet"), {}, detailSheet);
}

// Constructing this object adds the shots; nothing else refers to it. The file must be linked into
// the program directly, since a linker may drop it from a static library, and its shots would
// vanish without an error. Across several such files the order of construction isn't fixed by the
// language, so no shot may count on its place in the registry.
const Registration registration(addKitShots);

}  // namespace

}  // namespace pennrook::gallery
