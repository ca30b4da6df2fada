/*
 * Builds the appearance page from the stored preferences and writes each choice back as soon as it
 * is made. AppearanceSettings::build reads the current values from the user defaults and the
 * shared stores, lays out the controls and then puts the finished page in place of the old one.
 * Choosing a theme or a wallet layout changes what the page itself shows, so those two handlers
 * also queue another build. The enum helpers convert between the cases and the text kept in the
 * defaults, and the button and thumbnail classes draw the theme and accent choices.
 */
#include "settings/AppearanceSettings.h"

#include "ui/entry/EntryFields.h"
#include "interface/Page.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKit.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "locale/PreferenceKeys.h"
#include "locale/TextSizeStore.h"
#include "ui/tokens/Settings.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using locale::AppAppearance;
using locale::localize;

// ---- Typed preferences ---------------------------------------------------------------------------

QString rawValue(WalletDisplay display)
{
    return display == WalletDisplay::grid ? QStringLiteral("grid") : QStringLiteral("stack");
}

// Reads the defaults on each call and keeps no copy, so a build that follows setWalletDisplay
// already sees the new layout.
WalletDisplay storedWalletDisplay()
{
    const auto stored = platform::UserDefaults::standard().stringValue(kWalletDisplayKey);
    return stored == QStringLiteral("grid") ? WalletDisplay::grid : WalletDisplay::stack;
}

void setWalletDisplay(WalletDisplay display)
{
    // Stores the text from rawValue, the spelling storedWalletDisplay compares with. If only one
    // of them changed, a chosen grid would read back as stack.
    platform::UserDefaults::standard().setString(kWalletDisplayKey, rawValue(display));
}

namespace {
// The entries must stand in the order of the enum cases, because rawValue uses the case's number
// as the index. The same order is the one the style picker shows. A new case needs an entry here,
// a larger array size and a title.
constexpr std::array<std::pair<CardStackStyle, const char16_t*>, 4> kStyles{{
    {CardStackStyle::compact, u"compact"},
    {CardStackStyle::expanded, u"expanded"},
    {CardStackStyle::spotlight, u"spotlight"},
    {CardStackStyle::byBank, u"byBank"},
}};
}  // namespace

// Indexes the table without a search: byBank has the number 3 and so takes the fourth entry. A
// value outside the enum would read past the array.
QString rawValue(CardStackStyle style) { return QString::fromUtf16(kStyles[std::size_t(style)].second); }

// The reverse of rawValue, found by walking the table. The comparison is exact and case-sensitive:
// "byBank" gives the case, while "bybank" or an empty text gives no value.
std::optional<CardStackStyle> cardStackStyleFromRawValue(const QString& raw)
{
    for (const auto& [style, name] : kStyles)
        if (raw == QStringView(name)) return style;
    return std::nullopt;
}

QString title(CardStackStyle style)
{
    // There is no default branch, so a compiler that checks enum switches can point out a newly
    // added style that has no title yet.
    switch (style) {
    case CardStackStyle::compact: return localize(u"cards.styleCompact");
    case CardStackStyle::expanded: return localize(u"cards.styleExpanded");
    case CardStackStyle::spotlight: return localize(u"cards.styleSpotlight");
    case CardStackStyle::byBank: return localize(u"cards.styleByBank");
    }
    // Reached only with a value outside the four cases; the title is then empty.
    return {};
}

// ---- Thumbnails and swatches ---------------------------------------------------------------------

namespace {

// Draws one miniature in fixed 112 by 66 coordinates. It sets no clip of its own:
// ThemeThumbnail::paintEvent rounds the corners and, for the system option, limits each call to
// one half.
void paintMiniature(QPainter& painter, ui::Scheme scheme, const QColor& accent)
{
    // Colours are resolved for the scheme passed in, not for the one the window uses, so the dark
    // miniature stays dark in a light window.
    const auto c = [scheme](const ui::AdaptiveColor& color) { return color.resolve(scheme); };
    painter.fillRect(QRectF(0, 0, 112, 66), c(T::pageBackground()));
    // The sidebar leaves a margin of 7 on its outer sides: 7 + 52 + 7 = 66 in height. The rows
    // begin at 40, which is 7 + 26 + 7, and end at 105, again 7 from the edge. Changing one number
    // means adjusting the others.
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(7, 7, 26, 52), T::settings::themeThumbnailSidebarRadius), c(T::controlFill()));
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(40, 7, 65, 16), T::settings::themeThumbnailRowRadius), c(T::surface()));
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(40, 29, 65, 16), T::settings::themeThumbnailRowRadius), c(T::surface()));
    // Drawn last because it lies on the second row: the capsule spans 33 to 43 in height, the row
    // 29 to 45.
    ui::paint::fillPath(painter, ui::paint::capsule(QRectF(40, 33, 30, 10)), accent);
}

// One theme choice: a thumbnail above its caption. The selection is passed in at construction and
// also fixes the caption's weight and colour, which do not follow a later change of the checked
// state; the page is rebuilt instead.
class ThemeButton : public ui::KitButton {
public:
    ThemeButton(AppAppearance option, bool selected, QWidget* parent) : ui::KitButton(parent), m_option(option)
    {
        setObjectName(QStringLiteral("themeButton.") + locale::rawValue(option));
        setLabel(locale::title(option));
        // Cleared after setLabel, so the button has no tooltip whatever setting the label did; the
        // caption already shows the same text.
        setToolTip({});
        setCheckable(true);
        setChecked(selected);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(T::settings::appearanceSpacing);
        auto* thumbnail = new ThemeThumbnail(option);
        // The thumbnail and the caption are child widgets lying over the button. Without this
        // attribute they would receive the mouse events in place of the button.
        thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(thumbnail, 0, Qt::AlignHCenter);
        auto* caption = new ui::ThemedLabel(locale::title(option), T::typeSize::subheadline,
                                         selected ? ui::FontWeight::semibold : ui::FontWeight::regular,
                                         selected ? T::inkPrimary() : T::inkSecondary(), ui::TextLines::single);
        caption->setAlignment(Qt::AlignCenter);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(caption);
    }
    // The layout decides the size, so a long translated caption widens the button instead of being
    // measured without its children.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    double shapeRadius() const override { return 0; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // The frame has the size of the thumbnail and sits where the column places it: at the top,
        // centred across the width. In a button 140 wide the centre is 70, so the frame starts at
        // 14.
        const QRectF frame(QRectF(rect()).center().x() - 56, 0, 112, 66);
        if (isChecked())
            ui::paint::strokeInside(painter, frame, T::settings::themeThumbnailRadius, ctx.accentFill(), 2.5);
        else
            ui::paint::strokeInside(painter, frame, T::settings::themeThumbnailRadius, ctx.scheme == ui::Scheme::dark ? QColor(255, 255, 255, 26)
                                                                                : QColor(0, 0, 0, 26),
                             1);
    }

private:
    AppAppearance m_option;
};

// A round accent choice with no child widgets. Its colour is looked up at each painting for the
// scheme in use, so the button stores only the choice.
class AccentSwatch : public ui::KitButton {
public:
    AccentSwatch(ui::AccentChoice choice, bool selected, QWidget* parent) : ui::KitButton(parent), m_choice(choice)
    {
        setObjectName(QStringLiteral("accentSwatch.") + ui::accentRawValue(choice));
        setLabel(ui::accentTitle(choice));
        setCheckable(true);
        setChecked(selected);
    }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QColor color = ui::accentColor(m_choice).resolve(ctx.scheme);
        const QRectF outer(4, 4, 24, 24);
        // The selected swatch is a ring 2 wide around a smaller disc. Insetting 24 by 3 on each
        // side leaves a disc of 18, and 3 - 2 = 1 remains as the gap between them. Unselected, the
        // disc fills all 24.
        if (isChecked()) {
            ui::paint::strokeInside(painter, outer, outer.width() / 2, color, 2);
            ui::paint::fillPath(painter, ui::paint::capsule(outer.adjusted(3, 3, -3, -3)), color);
        } else {
            ui::paint::fillPath(painter, ui::paint::capsule(outer), color);
        }
    }

private:
    ui::AccentChoice m_choice;
};

}  // namespace

ThemeThumbnail::ThemeThumbnail(AppAppearance option, QWidget* parent) : QWidget(parent), m_option(option)
{
    setFixedSize(T::settings::themeThumbnailWidth, T::settings::themeThumbnailHeight);
    ui::followTheme(this);
}

void ThemeThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The accent comes from this widget's own paint context, so both halves of the system
    // thumbnail use the same accent colour.
    const QColor accent = ui::PaintContext::current(this).accentFill();
    // This clip rounds the corners and has to be set before any miniature is drawn, since each
    // miniature fills its whole rectangle.
    painter.setClipPath(ui::paint::continuousRect(QRectF(0, 0, 112, 66), T::settings::themeThumbnailRadius));
    switch (m_option) {
    case AppAppearance::light: paintMiniature(painter, ui::Scheme::light, accent); break;
    case AppAppearance::dark: paintMiniature(painter, ui::Scheme::dark, accent); break;
    case AppAppearance::system:
        // Split down the middle: the light miniature's left half beside the dark one's right half.
        painter.save();
        // Intersecting keeps the rounded clip in force; replacing it would bring back square
        // corners on the left half.
        painter.setClipRect(QRectF(0, 0, 56, 66), Qt::IntersectClip);
        paintMiniature(painter, ui::Scheme::light, accent);
        // Lifts the left-half clip but keeps the rounded one. Without it the next clip would
        // intersect 0 to 56 with 56 to 112, and nothing of the dark half would be drawn.
        painter.restore();
        painter.setClipRect(QRectF(56, 0, 56, 66), Qt::IntersectClip);
        paintMiniature(painter, ui::Scheme::dark, accent);
        break;
    }
}

// ---- Page ----------------------------------------------------------------------------------------

AppearanceSettings::AppearanceSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appearanceSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    build();
}

// Creates every control anew from the stored values, so no control has to be updated by hand. It
// runs once from the constructor, after the layout exists, and again whenever a handler queues it.
void AppearanceSettings::build()
{
    // Rebuilt in place when a choice changes what the page shows (the selected theme, the card
    // style row); the window rebuilds it for language, text size and accent.
    const auto rebuildSoon = [this] { QTimer::singleShot(0, this, [this] { build(); }); };
    auto& defaults = platform::UserDefaults::standard();
    auto& amounts = locale::AmountDisplayStore::shared();
    // Read once for each build and handed to the rows below, so they all show the same accent.
    const ui::AdaptiveColor accent = ui::AccentStore::shared().color();
    auto* page = new SettingsPage(localize(u"account.appearance"));

    // Theme and accent.
    auto* card = new SettingsCard(16);
    card->column()->setSpacing(T::spacing::l);
    auto* heading = new ui::ThemedLabel(localize(u"account.theme"), T::typeSize::subheadline, ui::FontWeight::semibold, T::inkTertiary(), ui::TextLines::single);
    heading->setObjectName(QStringLiteral("themeHeading"));
    card->column()->addWidget(heading);
    auto* themes = new QHBoxLayout;
    themes->setSpacing(T::spacing::xl);
    themes->setContentsMargins(0, T::spacing::xxs, 0, 0);
    // With nothing stored, the comparison below is made with "System", so a theme is marked even
    // before the user has chosen one.
    const QString storedAppearance = defaults.stringValue(locale::keys::appearance, QStringLiteral("System"));
    for (AppAppearance option : locale::allAppearances()) {
        auto* button = new ThemeButton(option, storedAppearance == locale::rawValue(option), card);
        connect(button, &QAbstractButton::clicked, this, [option, rebuildSoon] {
            locale::AppAppearanceStore::shared().setAppearance(option);
            // The rebuild waits for the next turn of the event loop, because the clicked button
            // belongs to the page being replaced and is still delivering its signal. The new
            // buttons take their checked state from the store, which also clears the former
            // selection.
            rebuildSoon();
        });
        themes->addWidget(button);
    }
    themes->addStretch(1);
    card->column()->addLayout(themes);
    auto* accents = new QHBoxLayout;
    accents->setSpacing(T::spacing::l);
    accents->addWidget(new ui::ThemedLabel(localize(u"account.accentColor"), T::typeSize::subheadline, ui::FontWeight::semibold, T::inkTertiary(), ui::TextLines::single));
    accents->addStretch(1);
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(T::spacing::ml);
    for (ui::AccentChoice choice : ui::allAccentChoices()) {
        auto* swatch = new AccentSwatch(choice, ui::AccentStore::shared().choice() == choice, card);
        connect(swatch, &QAbstractButton::clicked, this, [choice] { ui::AccentStore::shared().setChoice(choice); });
        swatches->addWidget(swatch);
    }
    accents->addLayout(swatches);
    card->column()->addLayout(accents);
    page->addWidget(card);

    // Layout.
    auto* layoutBlock = new SettingsBlock;
    QList<SettingsOption> pages;
    for (app::Page p : app::Pages::allCases()) pages.append({app::Pages::rawValue(p), app::Pages::title(p)});
    // The fallback only decides what the row displays; nothing is written under the key until the
    // user picks a page.
    auto* startPage = new SettingsPickerRow(localize(u"startPage.title"), pages,
                                            defaults.stringValue(kStartPageKey, QStringLiteral("creditCards")), accent);
    startPage->setObjectName(QStringLiteral("startPageRow"));
    connect(startPage->menu(), &SettingsMenuButton::chosen, this, [](const QVariant& value) {
        platform::UserDefaults::standard().setString(kStartPageKey, value.toString());
    });
    layoutBlock->addRow(startPage);

    const WalletDisplay display = storedWalletDisplay();
    auto* walletSwitch = segmentedChoice({{rawValue(WalletDisplay::stack), localize(u"mac.walletStack")},
                                          {rawValue(WalletDisplay::grid), localize(u"mac.walletGrid")}},
                                         rawValue(display), [rebuildSoon](const QVariant& value) {
                                             // The control hands back the raw value given with its
                                             // options, and this turns it into the enum again
                                             // before storing.
                                             setWalletDisplay(value.toString() == QStringLiteral("grid")
                                                                  ? WalletDisplay::grid
                                                                  : WalletDisplay::stack);
                                             rebuildSoon();
                                         });
    walletSwitch->setObjectName(QStringLiteral("walletDisplay"));
    layoutBlock->addRow(new SettingsRow({.title = localize(u"mac.walletLayout"), .color = accent, .trailing = walletSwitch}));

    // The card style matters only to the stack layout, so its row is left out for the grid. This
    // is why a change of layout queues a rebuild.
    if (display == WalletDisplay::stack) {
        QList<SettingsOption> styles;
        // Options come from the same table as the raw values, so what the picker stores can be
        // read by cardStackStyleFromRawValue.
        for (const auto& [style, name] : kStyles) styles.append({rawValue(style), title(style)});
        auto* styleRow = new SettingsPickerRow(localize(u"mac.cardStackStyle"), styles,
                                               defaults.stringValue(kCardStackStyleKey, QStringLiteral("compact")), accent);
        styleRow->setObjectName(QStringLiteral("cardStackStyleRow"));
        connect(styleRow->menu(), &SettingsMenuButton::chosen, this, [](const QVariant& value) {
            platform::UserDefaults::standard().setString(kCardStackStyleKey, value.toString());
        });
        layoutBlock->addRow(styleRow);
    }

    QList<SettingsOption> sizes;
    for (auto size : locale::allTextSizes()) sizes.append({locale::rawValue(size), locale::title(size)});
    auto* sizeSwitch = segmentedChoice(sizes, locale::rawValue(locale::TextSizeStore::shared().preference()),
                                       [](const QVariant& value) {
                                           // A text that matches no size gives no value, and the
                                           // preference then stays as it was.
                                           if (auto size = locale::textSizeFromRawValue(value.toString()))
                                               locale::TextSizeStore::shared().setPreference(*size);
                                       });
    sizeSwitch->setObjectName(QStringLiteral("textSize"));
    layoutBlock->addRow(new SettingsRow({.title = localize(u"mac.textSize"), .color = accent, .trailing = sizeSwitch}));
    layoutBlock->setFooter(new SettingsHint(localize(u"mac.textSizeHint"), T::inkTertiary()));
    page->addWidget(layoutBlock);

    // Switches.
    struct Switch {
        // Used untranslated as the row's object name, whereas title and hint are keys that go
        // through localize in the loop below.
        const char16_t* name;
        const char16_t* title;
        const char16_t* hint;
        // The state at the time of the build. A row starts with it, and later changes reach the
        // store through the setter.
        bool isOn;
        std::function<void(bool)> set;
    };
    // The first four switches go through the shared amount display store; the menu bar switch uses
    // the defaults directly and counts as on while nothing is stored.
    const Switch switches[] = {
        {u"showDecimals", u"account.showDecimalValues", u"account.showDecimalValuesHint", amounts.showDecimals(),
         [](bool on) { locale::AmountDisplayStore::shared().setShowDecimals(on); }},
        {u"showCurrencySymbol", u"account.showCurrencySymbol", u"mac.shownAsRp206516", amounts.showCurrencySymbol(),
         [](bool on) { locale::AmountDisplayStore::shared().setShowCurrencySymbol(on); }},
        {u"colorCodeAmounts", u"mac.colorCodeAmounts", u"mac.incomeBlueSpendingRed", amounts.colorCodeAmounts(),
         [](bool on) { locale::AmountDisplayStore::shared().setColorCodeAmounts(on); }},
        {u"reduceMotion", u"account.reduceMotion", u"account.reduceMotionHint", amounts.reduceMotion(),
         [](bool on) { locale::AmountDisplayStore::shared().setReduceMotion(on); }},
        {u"showInMenuBar", u"mac.showMenuBar", u"mac.creditLeftTodaySpendingNext",
         defaults.boolValue(kShowInMenuBarKey, true),
         [](bool on) { platform::UserDefaults::standard().setBool(kShowInMenuBarKey, on); }},
    };
    auto* group = new SettingsGroup;
    for (const Switch& s : switches) {
        auto* row = new SettingsToggleRow(localize(s.title), s.isOn, accent);
        row->setObjectName(QString::fromUtf16(s.name));
        row->setToolTip(localize(s.hint));
        // The connection keeps its own copy of the setter, so it goes on working after this local
        // array is gone.
        connect(row, &SettingsToggleRow::toggled, this, s.set);
        group->addRow(row);
    }
    page->addWidget(group);

    // Null on the first build. Later the old page leaves the layout first and is deleted
    // afterwards by the event loop, so a rebuild never destroys it in the middle of its own
    // signal.
    if (m_page) {
        layout()->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_page = page;
    // Adding the page to the layout makes this widget its parent, which gives the page, created
    // without one, its owner.
    layout()->addWidget(page);
}

}  // namespace pennrook::settings

#include "moc_AppearanceSettings.cpp"
