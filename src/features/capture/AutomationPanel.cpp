/*
 * Offers the ways into capture as a grid of clickable tiles, with two option switches and a
 * fold-out help on bus calls beneath. A click on one of the first three tiles goes out through the
 * window's navigation, while the scripts tile opens or closes the help inside the panel. The
 * switches write to the capture inbox and are then read back by refresh(), which also runs when
 * the inbox reports changed settings. A flag held during refresh() keeps the switches from writing
 * back what was just read. The help text is built on first showing and kept from then on.
 */
#include "features/capture/AutomationPanel.h"

#include "interface/CaptureInbox.h"
#include "features/capture/CaptureParts.h"
#include "locale/Localize.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryRows.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Capture.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::capture {

using locale::localize;
namespace T = ui::DesignTokens;

namespace {

// Used as both the tile's minimum height and its size hint, so the two can't drift apart. The
// token is a double, cut to int where Qt wants whole pixels.
constexpr double kEntryTileMinHeight = T::capture::entryTileMinHeight;

// Makes the panel's plain texts. Wrapping is the default; headings, badges and method names pass
// false to stay on one line.
ui::ThemedLabel* panelText(const QString& text, double size, ui::FontWeight weight, const ui::AdaptiveColor& color,
                           bool wraps = true)
{
    auto* label = wraps ? new ui::ThemedLabel(text, size, weight, color, ui::TextLines::wrapped)
                        : new ui::ThemedLabel(text, size, weight, color);
    // The label lets the mouse through, so a click on a tile's title or badge reaches the button
    // beneath it. Text made here can't be selected for the same reason, which is why the help's
    // code blocks are made separately.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

// ---- CaptureEntryTile

CaptureEntryTile::CaptureEntryTile(const QString& systemImage, int paletteIndex, const QString& badge, const QString& title,
                                   const QString& subtitle, QWidget* parent)
    : ui::KitButton(parent), m_title(title)
{
    // The title is drawn by a child label and the button's own text stays unset, so assistive
    // tools need the name given here.
    setAccessibleName(title);
    setToolTip(title);
    setMinimumHeight(int(kEntryTileMinHeight));
    // Tiles may grow both ways to fill their grid cell, but the size hint is the least height the
    // policy asks for.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::block, T::spacing::block, T::spacing::block, T::spacing::block);
    column->setSpacing(T::spacing::ml);
    auto* top = new QHBoxLayout;
    top->setSpacing(T::spacing::s);
    const auto& palette = T::chartPalette();
    // The index wraps round the palette, so it must be zero or more but may exceed the palette's
    // size: with a palette of 6 colours, index 7 takes colour 1.
    auto* icon = new ui::IconTile(systemImage, palette[paletteIndex % palette.size()], T::capture::automationTileSide,
                                  T::capture::automationTileRadius);
    // Without this the icon would take the hover and click meant for the tile, as a label would.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addStretch(1);
    // The stretch before it pushes the badge to the far end of the top line. An empty badge adds
    // no label.
    if (!badge.isEmpty()) top->addWidget(panelText(badge, T::typeSize::caption, ui::FontWeight::medium, T::inkSecondary(), false), 0, Qt::AlignTop);
    column->addLayout(top);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    auto* titleLabel = panelText(title, T::typeSize::body, ui::FontWeight::semibold, T::inkPrimary());
    titleLabel->setObjectName(QStringLiteral("tileTitle"));
    texts->addWidget(titleLabel);
    texts->addWidget(panelText(subtitle, T::typeSize::footnote, ui::FontWeight::regular, T::inkSecondary()));
    column->addLayout(texts);
    // Takes up spare height, so that icon and texts stay at the top when the grid makes the tile
    // taller than its content.
    column->addStretch(1);
}

// A fixed hint, not measured from the texts: a long title or subtitle wraps and does not ask for a
// wider tile.
QSize CaptureEntryTile::sizeHint() const { return {160, int(kEntryTileMinHeight)}; }

// Paints just the card behind the content, since icon and labels are child widgets that draw
// themselves on top. Hovered and pressed share one fill, laid over the surface once even when both
// hold.
void CaptureEntryTile::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r = shapeRect();
    ui::paint::drawSurface(painter, r, T::surfaceCard::radius, ctx.color(T::surface()));
    if (isDown() || isHovered()) ui::paint::fillPath(painter, ui::paint::continuousRect(r, T::surfaceCard::radius), ctx.color(T::hoverFill()));
}

// ---- AutomationPanel

QList<AutomationPanel::BusExample> AutomationPanel::busExamples()
{
    // Bus name, object path and interface go in as %1, %2 and %3 in the order busctl expects them.
    // The trailing space matters, as the method name is appended straight after it.
    const QString call = QStringLiteral("busctl --user call %1 %2 %3 ")
                             .arg(QLatin1String(kBusName), QLatin1String(kBusPath), QLatin1String(kBusInterface));
    // After a method's name comes its D-Bus signature, then one argument per letter: "dssss" is a
    // double and four strings, so five arguments follow, starting with 25000. "h" is a file
    // descriptor: the shell opens receipt.jpg as descriptor 3 and the call passes that number.
    // Methods without arguments need no signature. A change to a method's parameters must be
    // repeated here.
    return {
        {QStringLiteral("LogTransaction"), call + QStringLiteral("LogTransaction dssss 25000 \"Kopi Senja\" cash \"\" \"\"")},
        {QStringLiteral("LogBankMessage"),
         call + QStringLiteral("LogBankMessage ss \"BCA: Transaksi Rp 150.000 di STARBUCKS\" \"\"")},
        {QStringLiteral("LogReceiptImage"), call + QStringLiteral("LogReceiptImage h 3 3< receipt.jpg")},
        {QStringLiteral("ScanReceipt"), call + QStringLiteral("ScanReceipt")},
        {QStringLiteral("OpenInbox"), call + QStringLiteral("OpenInbox")},
        {QStringLiteral("Cards"), call + QStringLiteral("Cards")},
        {QStringLiteral("Categories"), call + QStringLiteral("Categories")},
    };
}

// Both references are kept for the click handlers and refresh(), so navigation and inbox must
// outlive the panel. The help tile and both switches have to exist before the closing refresh(),
// which uses the switches unchecked.
AutomationPanel::AutomationPanel(app::WindowNavigation& navigation, app::CaptureInbox& inbox, QWidget* parent)
    : QWidget(parent), m_navigation(navigation), m_inbox(inbox)
{
    setObjectName(QStringLiteral("automationPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);

    auto* heading = panelText(localize(u"mac.logFromMessageReceipt2"), T::typeSize::headline, ui::FontWeight::semibold,
                              T::inkPrimary(), false);
    heading->setMinimumHeight(T::capture::headingMinHeight);
    column->addWidget(heading);

    auto* grid = new QWidget;
    auto* even = new ui::EvenGrid(ui::geometry::EvenGridParams{140, 12, 2, false}, grid);
    even->setContentsMargins(0, 0, 0, 0);
    // Adds a tile to the grid and to m_tiles, so tiles() lists them in the order they are added
    // below. The lambda captures locals by reference and must not be kept beyond the constructor.
    const auto addTile = [&](const QString& symbol, int tint, const QString& badge, const QString& title,
                             const QString& subtitle, const char* name) {
        auto* tile = new CaptureEntryTile(symbol, tint, badge, title, subtitle);
        tile->setObjectName(QLatin1String(name));
        even->addWidget(tile);
        m_tiles.append(tile);
        return tile;
    };
    // The keys as the menus write them: the key sequence's own text.
    const auto keys = [](QKeyCombination combination) { return QKeySequence(combination).toString(QKeySequence::NativeText); };
    // The badge only displays the key combination; no shortcut is bound here. If the keys change
    // where they are handled, this line must follow.
    auto* message = addTile(QStringLiteral("message.fill"), 0, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N), localize(u"mac.bankMessage"),
                            localize(u"automation.bankMessages"), "tile.bankMessage");
    auto* receipt = addTile(QStringLiteral("doc.text.viewfinder"), 1, QString(), localize(u"mac.receiptScreenshot"),
                            localize(u"mac.dropReceiptPhotoScreenshotHere"), "tile.receipt");
    auto* clipboard = addTile(QStringLiteral("doc.on.clipboard"), 2, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                              localize(u"mac.logFromClipboard"), localize(u"mac.readMacTextIsnT"), "tile.clipboard");
    auto* scripts = addTile(QStringLiteral("bolt.fill"), 3, QString(), localize(u"automation.busTitle"),
                            localize(u"automation.busSubtitle"), "tile.scripts");
    // A request left at its defaults opens capture for a bank message; the receipt tile below
    // differs only in setting the receipt flag.
    connect(message, &QAbstractButton::clicked, this, [this] {
        app::CaptureRequest request;
        m_navigation.setCapture(std::move(request));
    });
    connect(receipt, &QAbstractButton::clicked, this, [this] {
        app::CaptureRequest request;
        request.receipt = true;
        m_navigation.setCapture(std::move(request));
    });
    connect(clipboard, &QAbstractButton::clicked, this, [this] { m_navigation.logFromClipboard(); });
    // Visibility itself is the open or closed state, so no separate flag can disagree with it. It
    // works because the panel is on screen when the user clicks.
    connect(scripts, &QAbstractButton::clicked, this, [this] { setBusHelpShown(!m_busHelp->isVisible()); });
    column->addWidget(grid);

    // Its content is made the first time it is shown: hidden, it would still be laid out each time
    // the page is drawn, its wrapped lines of code measured at a width no one sees.
    m_busHelp = new ui::Tile(nullptr, T::tile::padding, T::tile::radius);
    m_busHelp->setObjectName(QStringLiteral("busHelp"));
    // Hidden explicitly before the panel is shown: otherwise Qt would show the tile together with
    // its parent.
    m_busHelp->hide();
    column->addWidget(m_busHelp);

    m_saveRightAway = new ui::EntryToggleRow(localize(u"automation.saveRightAway"), localize(u"automation.saveRightAwayHint"));
    m_saveRightAway->setObjectName(QStringLiteral("saveRightAway"));
    // refresh() sets this switch too. The guard drops a toggled signal raised that way, so that
    // only the user's change is written to the inbox.
    connect(m_saveRightAway, &ui::EntryToggleRow::toggled, this, [this](bool on) {
        if (m_refreshing) return;
        m_inbox.setSavesRightAway(on);
        // Reads the setting back after writing, so the switch shows what the inbox holds and not
        // merely what was clicked.
        refresh();
    });
    column->addWidget(new ui::Tile(m_saveRightAway, T::capture::optionTilePadding, T::tile::radius));

    m_busRequests = new ui::EntryToggleRow(localize(u"automation.allowBusRequests"),
                                           localize(u"automation.allowBusRequestsHint"));
    m_busRequests->setObjectName(QStringLiteral("allowBusRequests"));
    connect(m_busRequests, &ui::EntryToggleRow::toggled, this, [this](bool on) {
        if (m_refreshing) return;
        // Nothing changes while nobody is signed in: the switch then falls back.
        m_inbox.setAllowsBusRequests(on);
        refresh();
    });
    column->addWidget(new ui::Tile(m_busRequests, T::capture::optionTilePadding, T::tile::radius));

    auto* hint = panelText(localize(u"mac.captureLocalHint"), T::typeSize::subheadline, ui::FontWeight::regular,
                           T::inkSecondary());
    hint->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    column->addWidget(hint);

    // Keeps the switches right when the settings change elsewhere. The direct call after it gives
    // them their first state, as no signal has come yet.
    connect(&inbox, &app::CaptureInbox::settingsChanged, this, &AutomationPanel::refresh);
    refresh();
}

namespace {

// How a script calls the bus: the object, the interface and one call per method, to copy.
QWidget* makeBusHelp()
{
    // Returned without a parent, so the caller must hand it to a widget that takes it in.
    auto* help = new QWidget;
    auto* helpColumn = new QVBoxLayout(help);
    helpColumn->setSpacing(T::spacing::m);
    helpColumn->addWidget(panelText(localize(u"automation.busIntro"), T::typeSize::footnote, ui::FontWeight::regular,
                                    T::inkSecondary()));
    // Uses a QLabel and not panelText(), whose labels ignore the mouse, because the user has to
    // select and copy the text. Plain text format keeps QLabel from guessing at rich text in
    // commands that hold characters such as "<".
    const auto addCode = [&](const QString& text, const char* name) {
        auto* code = new QLabel(text);
        code->setObjectName(QLatin1String(name));
        code->setTextFormat(Qt::PlainText);
        code->setWordWrap(true);
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont mono = ui::kitFont(T::typeSize::caption);
        // Families are tried in order; the style hint steers the choice to another fixed-width
        // font where neither is installed.
        mono.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        mono.setStyleHint(QFont::Monospace);
        code->setFont(mono);
        helpColumn->addWidget(code);
        return code;
    };
    // The object and its interface in one block: the bus's names are read as a whole, not one by one.
    addCode(localize(u"automation.busObject") + QStringLiteral(": ") + QLatin1String(AutomationPanel::kBusPath) + u'\n'
                + localize(u"automation.busInterface") + QStringLiteral(": ") + QLatin1String(AutomationPanel::kBusInterface),
            "busAddress");
    // Every example becomes a method name followed by its command, in the order busExamples()
    // lists them. A new entry there shows up here without further work.
    for (const AutomationPanel::BusExample& example : AutomationPanel::busExamples()) {
        helpColumn->addWidget(panelText(example.method, T::typeSize::footnote, ui::FontWeight::semibold, T::inkPrimary(), false));
        addCode(example.command, "busExample");
    }
    return help;
}

}  // namespace

// Returns the tile around the help, which exists from construction on, even while its content is
// still unmade. Defined here because the header only forward-declares ui::Tile, and the conversion
// to QWidget* needs the full type.
QWidget* AutomationPanel::busHelp() const { return m_busHelp; }

void AutomationPanel::setBusHelpShown(bool shown)
{
    // Content is made at most once: hiding keeps it, and later openings find it in place. It goes
    // in before the tile turns visible, so no empty tile is shown.
    if (shown && !m_busHelp->content()) m_busHelp->setContent(makeBusHelp());
    m_busHelp->setVisible(shown);
}

void AutomationPanel::refresh()
{
    // Raised before the first setOn() and lowered after the last. An early return added in between
    // would leave the flag up, and both switches would then ignore the user.
    m_refreshing = true;
    const model::capture::AutomationSettings& settings = m_inbox.settings();
    m_saveRightAway->setOn(settings.autoSave);
    // A setting that was never made counts as off. The switch is set before the hint is chosen,
    // because the hint is picked from isOn().
    m_busRequests->setOn(settings.allowsBusRequests.value_or(false));
    // The hint says what the switch does as it stands, not what turning it off would.
    m_busRequests->setHint(localize(m_busRequests->isOn() ? u"automation.allowBusRequestsOnHint" : u"automation.allowBusRequestsHint"));
    m_refreshing = false;
}

}  // namespace pennrook::features::capture

#include "moc_AutomationPanel.cpp"
