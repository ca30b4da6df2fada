/*
 * Runs the sheet that adds or edits a holding, valued by hand or from a market instrument. The
 * controls write into m_draft; refreshFigures recomputes labels, issue line and save state from
 * it, and a change in which controls are needed goes through scheduleRebuild, which builds the
 * sections anew from the same draft. Quotes and document changes arrive as signals and take these
 * two paths as well. Saving sends a whole record for a new holding, or the difference from
 * m_opening for an existing one, and closes the sheet on success.
 */
#include "features/assets/AssetFormSheet.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "model/document/RecordPatch.h"

#include "features/assets/AssetLotRows.h"

#include "interface/AreaContext.h"
#include "interface/SessionState.h"
#include "interface/AssetActions.h"
#include "interface/DocumentView.h"
#include "interface/PriceQuotes.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/calendar/Clock.h"
#include "model/assets/AmountText.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/HoldingDetail.h"
#include "model/assets/PriceTexts.h"
#include "model/assets/Valuation.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "model/currency/ExchangeRateForm.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/RowContent.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/layout/RetiredItems.h"
#include "features/assets/AssetDateButton.h"
#include "ui/page/AssetFaces.h"
#include "ui/page/CurrencyViewContext.h"
#include "ui/page/services/AreaServices.h"
#include "features/assets/LotFormSheet.h"
#include "ui/page/services/CurrencyServices.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/tokens/Assets.h"

#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>

namespace pennrook::features::assets {

namespace {

using locale::localize;
using model::InstrumentKind;
namespace Form = model::assets;

constexpr double kAssetFormWidth = ui::DesignTokens::assets::assetFormWidth;
constexpr double kAssetFormMaxHeight = ui::DesignTokens::assets::assetFormMaxHeight;
// Separates the price from its percent change, and the time of the update from the name of the
// source.
const QString kAssetFormDot = QStringLiteral(" \u00B7 ");

// Upper-case id without braces, 36 characters long. The function itself is handed to
// applyPickedHit and savedAsset, so the model code takes its new ids from here.
QString newAssetFormUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// The instrument's badge on the accent colour, before the instrument's name.
ui::RowPiece instrumentBadgePiece(const QString& badge, const ui::PaintContext& ctx)
{
    const QFont font = ui::kitFont(ui::DesignTokens::typeSize::caption, ui::FontWeight::bold);
    // The 16 is room for the rounded ends, 8 on each side of the centred text: a badge whose text
    // measures 30 becomes a picture of 46 by 24.
    const double width = ui::paint::textWidth(font, badge) + 16;
    ui::RowPiece piece;
    piece.kind = ui::RowPiece::Kind::picture;
    piece.pictureSize = QSizeF(width, 24);
    // Both colours are read now and copied into the paint function with the badge and font,
    // because it runs later and must not hold on to ctx.
    const QColor fill = ctx.accentFill();
    const QColor ink = ctx.accentInkColor();
    piece.paintPicture = [badge, font, fill, ink](QPainter& p, const QRectF& r) {
        ui::paint::fillPath(p, ui::paint::capsule(r), fill);
        ui::paint::drawTextLine(p, r, badge, font, ink, Qt::AlignCenter);
    };
    return piece;
}

// The kit's decimal row. What is typed stays as typed: the form reads it by the one reading of
// typed amounts and says why it cannot save it.
features::AssetDecimalRow* newAssetFormDecimalRow(const QString& label, const QString& prompt, const QString& prefix,
                                                  QWidget* parent)
{
    return new features::AssetDecimalRow(label, prompt, prefix, parent);
}

}  // namespace

// Seeds the draft first, then the controls that stay for the life of the sheet, then the sections.
// The order matters: rebuild reads the draft, the mode switch and m_sectionsLayout, and its
// refreshFigures compares with the last values recorded just before.
AssetFormSheet::AssetFormSheet(app::AreaContext& app, app::DocumentView& store, std::optional<model::Asset> asset,
                               std::optional<Form::AssetAddTarget> target, bool focusesValue, QWidget* parent,
                               app::PriceQuotes* prices)
    : EntrySheet(parent, kAssetFormWidth, kAssetFormMaxHeight),
      m_app(app),
      m_store(store),
      m_prices(prices ? *prices : app::PriceQuotes::shared()),
      m_asset(std::move(asset)),
      m_search(InstrumentPickerSheet::sharedSearch())
{
    setObjectName(QStringLiteral("assetForm"));
    // The target counts for a new holding only. When an existing one is edited it is dropped, so
    // it cannot alter what is seeded from the stored record.
    m_draft = Form::seedAssetDraft(m_asset, m_asset ? std::nullopt : target, context());
    // Copy of the draft as it was opened. save compares the two to find what the user changed, so
    // nothing may write to m_opening after this line.
    m_opening = m_draft;
    setSaveLabel(localize(m_asset ? u"common.save" : u"assets.addAsset"));

    // The options carry false for manual and true for market, the same meaning as
    // m_draft.automatic, so selectMode can take the chosen value straight as a bool.
    m_modeSwitch = new ui::EntrySheetSwitch({{false, localize(u"assets.modeManual"), {}},
                                             {true, localize(u"assets.modeMarket"), {}}},
                                            m_draft.automatic, false, true, this);
    m_modeSwitch->setObjectName(QStringLiteral("assetFormMode"));
    m_modeSwitch->setAccessibleName(localize(m_asset ? u"assets.editAsset" : u"assets.addAsset"));
    connect(m_modeSwitch, &ui::EntrySheetSwitch::optionSelected, this,
            [this](const QVariant& value) { selectMode(value.toBool()); });
    setCenter(m_modeSwitch);

    // This container stays while its contents are replaced. rebuild clears m_sectionsLayout and
    // fills it again, and the mode switch above it is left alone.
    m_sections = new QWidget(this);
    m_sectionsLayout = new QVBoxLayout(m_sections);
    m_sectionsLayout->setContentsMargins(0, 0, 0, 0);
    m_sectionsLayout->setSpacing(ui::DesignTokens::spacing::block);
    addContent(m_sections);

    // Starting points for later comparison. Without them the first refreshFigures would take the
    // opening valuation for a newly arrived one and write it over the seeded valueText, and
    // followCurrentAsset would do the like with unitsText.
    const auto current = context().currentAsset;
    m_lastCurrentUnits = current ? current->units : std::nullopt;
    const auto preview = Form::valuationPreview(m_draft, context());
    m_lastPreviewValue = preview ? std::optional<double>(preview->value) : std::nullopt;

    connect(&m_prices, &app::PriceQuotes::quotesChanged, this, &AssetFormSheet::refreshFigures);
    connect(&store, &app::DocumentView::stateChanged, this, &AssetFormSheet::followCurrentAsset);
    connect(this, &EntrySheet::saveRequested, this, &AssetFormSheet::save);
    // Called directly here because no control exists yet that could be in the middle of its own
    // signal. Later changes go through scheduleRebuild.
    rebuild();
    refreshRate();
    refreshPreviewPrice();
    // The amount field exists in manual mode alone. It is looked up by name when the timer fires,
    // so a field that has been replaced or is gone by then is not reached through an old pointer.
    if (focusesValue && !m_draft.automatic)
        QTimer::singleShot(0, this, [this] {
            if (auto* hero = m_sections->findChild<ui::EntryHeroAmount*>(QStringLiteral("assetValue")))
                hero->field()->setFocus();
        });
}

// Gathers what the model functions need beside the draft: display currency, quotes, the user's own
// rates, the day, and the holding. It is put together afresh on each call, so a figure is computed
// from the present state of quotes and document, not from that at opening.
Form::AssetFormContext AssetFormSheet::context() const
{
    Form::AssetFormContext c;
    c.display = currency::MoneyDisplay::current();
    c.quotes = m_prices.quotes();
    c.own = currency::FxContext::shared().snapshot()->own;
    c.todayDate = m_store.dayClock().today();
    // The key is made from the date just read, not from a second look at the clock, so the two
    // cannot fall on different days around midnight.
    c.today = model::calendar::dayKey(c.todayDate);
    const auto& document = m_store.state();
    // While no document is loaded, the custom categories and currentAsset stay empty.
    if (document) c.customCategories = document->customCategories.asset;
    // asset is the holding as it was when the sheet opened; currentAsset, found by id below, is
    // the one in the document now. currentAsset stays empty for a new holding and for one that has
    // since been removed.
    c.asset = m_asset;
    if (m_asset && document)
        for (const model::Asset& a : document->assets)
            if (a.id == m_asset->id) {
                c.currentAsset = a;
                break;
            }
    return c;
}

void AssetFormSheet::selectMode(bool automatic)
{
    // Set before the early return, so the switch shows the requested mode even when the draft is
    // in it already.
    m_modeSwitch->setSelection(automatic);
    if (m_draft.automatic == automatic) return;
    m_draft.automatic = automatic;
    scheduleRebuild();
    // The request goes out at once, while the rebuild waits for the event loop. It needs the draft
    // only, not the new controls.
    refreshPreviewPrice();
}

void AssetFormSheet::setCurrency(const QString& code)
{
    // Choosing the currency already in use causes neither a rebuild nor another rate request.
    if (m_draft.currency == code) return;
    m_draft.currency = code;
    scheduleRebuild();
    refreshRate();
}

void AssetFormSheet::setCategory(const QString& key)
{
    m_draft.category = key;
    // Marks the category as picked by hand. There is no early return for an unchanged key, so
    // confirming the current category counts as a pick too.
    m_draft.categoryTouched = true;
    scheduleRebuild();
}

void AssetFormSheet::applyPickedHit(const model::assets::InstrumentHit& hit)
{
    // The hit is written into the draft and not into the controls; the scheduled rebuild then
    // shows the instrument and the inputs that go with its kind.
    Form::applyPickedHit(m_draft, hit, newAssetFormUuid);
    scheduleRebuild();
    refreshPreviewPrice();
}

InstrumentPickerSheet* AssetFormSheet::openPicker()
{
    // While a picker is held, a second request returns that one instead of stacking another on
    // top.
    if (m_picker) return m_picker;
    // The first argument is false in a demo session, the same condition that keeps refreshRate and
    // refreshPreviewPrice from asking for prices.
    m_picker = new InstrumentPickerSheet(!m_app.session().isDemo(), m_draft.initialKind, m_search, this);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_picker, &InstrumentPickerSheet::picked, this, &AssetFormSheet::applyPickedHit);
    m_picker->open();
    return m_picker;
}

// ---- Building the sections --------------------------------------------------------------------------

void AssetFormSheet::scheduleRebuild()
{
    // Deferred: the control that asked (a menu, a chip, the currency popup) is among what goes.
    if (m_rebuildPending) return;
    // Several requests within one turn of the event loop become one rebuild. If setCurrency asks
    // and a stateChanged follows before the timer fires, the second call finds the flag up and
    // returns.
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the work starts, so a request made during rebuild gets a timer of its own
        // instead of being lost.
        m_rebuildPending = false;
        rebuild();
    });
}

// Replaces all sections with new controls filled from m_draft. Whatever a control shows must
// therefore have been written to the draft first, or it is gone after the next rebuild.
void AssetFormSheet::rebuild()
{
    ui::retireLayoutItems(m_sectionsLayout);
    // These point at controls that were just retired. Which of them come back depends on the mode
    // and the instrument, so refreshFigures and placeHero test each for null, and one left set
    // here would lead them to a widget on its way out.
    m_hint = nullptr;
    m_footnote = nullptr;
    m_fallbackRow = nullptr;
    m_fallbackField = nullptr;
    m_priceStatus = nullptr;
    m_priceDetail = nullptr;
    m_heroFigure = nullptr;
    m_heroHolder = nullptr;
    m_issue = nullptr;
    m_lotDates.clear();
    if (m_draft.automatic) buildMarketSection(m_sectionsLayout);
    else buildManualSection(m_sectionsLayout);
    // The hint, footnote, price lines and issue line are created empty, and the hero figure is not
    // created at all; this call fills them in.
    refreshFigures();
}

void AssetFormSheet::buildManualSection(QVBoxLayout* column)
{
    const Form::AssetFormContext ctx = context();
    // Decides more than the rate field: it also chooses the symbol before the amount and whether
    // the converted value is shown as a hint.
    const bool rateRow = Form::showsRateRow(m_draft);

    auto* header = new QWidget(m_sections);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(ui::DesignTokens::spacing::m);
    auto* value = new ui::EntryHeroAmount(QStringLiteral("0"), header);
    value->setObjectName(QStringLiteral("assetValue"));
    // With a rate row the amount is typed in the holding's own currency, otherwise in the main
    // one, and the symbol has to say which.
    value->setPrefix(currency::currencySymbol(rateRow ? m_draft.currency : m_draft.mainCurrency));
    // Filled before the signal is connected, so putting the draft's own text into the field does
    // not set off refreshFigures. The other fields keep the same order.
    value->setText(m_draft.valueText);
    connect(value, &ui::EntryHeroAmount::textChanged, this, [this](const QString& text) {
        m_draft.valueText = text;
        refreshFigures();
    });
    headerColumn->addWidget(value);

    auto* tokens = transactions::relaxed(new ui::EntryTokens(true, header));
    auto* currencyToken = new ui::EntryToken(m_draft.currency, {}, tokens);
    currencyToken->setObjectName(QStringLiteral("assetCurrency"));
    currencyToken->setShowsChevron(true);
    currencyToken->setLabel(localize(u"account.currencyRow"));
    CurrencyViewContext currencyContext{&m_app, &m_store, &m_prices, nullptr};
    // Without a currency service the token still shows the code but opens no picker.
    if (const CurrencyServices* currencies = m_app.services().currency())
        currencies->attachPicker(currencyToken, currencyToken, m_draft.currency, currencyContext, !m_app.session().isDemo(), this,
                                 [this](const QString& code) { setCurrency(code); });
    tokens->addWidget(currencyToken);
    headerColumn->addWidget(tokens);

    auto* name = new ui::EntryNameField(localize(u"assets.namePlaceholder"), header);
    name->setObjectName(QStringLiteral("assetName"));
    name->setText(m_draft.name);
    connect(name, &ui::EntryNameField::textChanged, this, [this](const QString& text) {
        m_draft.name = text;
        refreshFigures();
    });
    headerColumn->addSpacing(ui::DesignTokens::spacing::xxs);
    headerColumn->addWidget(name);
    column->addWidget(header);

    if (rateRow) {
        // The base currency needs no rate to itself, so the field is left out, just as refreshRate
        // asks for none. The hint further down depends on rateRow alone and is still built.
        if (m_draft.currency != locale::baseCurrencyCode()) {
            auto* group = new ui::EntryGroup(std::nullopt, m_sections);
            // The translated label holds a {code} placeholder, which lets each language put the
            // currency where its grammar wants it; for USD the placeholder becomes "USD".
            auto* rate = newAssetFormDecimalRow(localize(u"currency.rateRow").replace(QStringLiteral("{code}"), m_draft.currency),
                                             localize(u"currency.dailyRate"), {}, group);
            rate->setObjectName(QStringLiteral("assetRate"));
            rate->setText(m_draft.rateText);
            connect(rate, &features::AssetDecimalRow::textChanged, this, [this](const QString& text) {
                m_draft.rateText = text;
                refreshFigures();
            });
            group->addRow(rate);
            column->addWidget(group);
        }
    }
    m_issue = new ui::EntryIssueLine(m_sections);
    m_issue->setObjectName(QStringLiteral("assetIssue"));
    column->addWidget(m_issue);
    if (rateRow) {
        // Starts without text. refreshFigures writes the converted value here, or a note that
        // there is no daily rate when the value cannot be worked out.
        m_hint = new ui::ThemedLabel({}, ui::DesignTokens::typeSize::subheadline, ui::FontWeight::regular,
                                     ui::DesignTokens::inkTertiary(), ui::TextLines::wrapped, m_sections);
        m_hint->setObjectName(QStringLiteral("assetRateHint"));
        m_hint->setAlignment(Qt::AlignCenter);
        column->addWidget(m_hint);
    }

    buildCategoryChips(column);
    buildNotes(column);
    // Asks the stored holding and not the draft. The notice concerns a holding that is priced
    // automatically in the document while this form stands in manual mode, where saving replaces
    // that pricing.
    if (ctx.currentAsset && ctx.currentAsset->isAutoPriced()) {
        auto* hint = new ui::ThemedLabel(localize(u"mac.savingValueHereStopsAutomatic"), ui::DesignTokens::typeSize::subheadline,
                                         ui::FontWeight::regular, ui::DesignTokens::inkTertiary(), ui::TextLines::wrapped,
                                         m_sections);
        hint->setObjectName(QStringLiteral("assetStopsAutomatic"));
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
    }
}

void AssetFormSheet::buildCategoryChips(QVBoxLayout* column)
{
    auto* chips = transactions::relaxed(new ui::EntryChips(true, m_sections));
    chips->setObjectName(QStringLiteral("assetCategories"));
    // The list shown last time goes in together with the present category, and the result is kept
    // for the next round. This is why rebuild does not clear m_quickCategories along with the
    // widget pointers.
    m_quickCategories = Form::quickAssetCategories(m_draft.category, m_quickCategories);
    for (const QString& key : m_quickCategories) {
        auto* chip = new ui::EntrySelectChip(model::categories::assetCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()),
                                             transactions::adaptive(model::categories::categoryColor(key, app::currentCategoryLooks())), key == m_draft.category,
                                             false, chips);
        // The key is part of the object name, so a single chip can be found by its category.
        chip->setObjectName(QStringLiteral("assetCategory.") + key);
        chip->setSystemImage(model::categories::categoryIcon(model::categories::CategoryKind::asset, key, app::currentCategoryLooks()));
        connect(chip, &QAbstractButton::clicked, this, [this, key] { setCategory(key); });
        chips->addWidget(chip);
    }
    // A child of the chip row, so it goes with the row at the next rebuild instead of piling up on
    // the sheet. It offers the wider choice beside the few quick chips.
    auto* menu = new QMenu(chips);
    menu->setObjectName(QStringLiteral("assetCategoryMenu"));
    for (const QString& key : Form::assetCategoryChoices(m_draft, context()))
        ui::addMenuChoice(menu, model::categories::assetCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), key == m_draft.category, [this, key] { setCategory(key); });
    auto* all = new ui::EntryToken(localize(u"assets.allCategories"), QStringLiteral("square.grid.2x2"), chips);
    all->setObjectName(QStringLiteral("assetAllCategories"));
    all->setLabel(localize(u"price.category"));
    connect(all, &QAbstractButton::clicked, this, [menu, all] { ui::popUpMenuBelow(menu, all); });
    chips->addWidget(all);
    column->addWidget(chips);
}

// Shows the notes row once the draft asks for it, in both modes. The chip that adds it is built
// here for manual mode only; in market mode buildMarketSection puts that chip next to the one for
// a new lot.
void AssetFormSheet::buildNotes(QVBoxLayout* column)
{
    if (m_draft.showsNotes) {
        auto* group = new ui::EntryGroup(std::nullopt, m_sections);
        auto* notes = new ui::EntryTextRow(localize(u"assets.notes"), localize(u"assets.optional"), {}, true, group);
        notes->setObjectName(QStringLiteral("assetNotes"));
        notes->setText(m_draft.notes);
        // Notes enter no figure and no valuation, so this writes to the draft without a refresh.
        connect(notes, &ui::EntryTextRow::textChanged, this, [this](const QString& text) { m_draft.notes = text; });
        connect(notes, &ui::EntryRow::removeRequested, this, [this] {
            // The text is cleared as well as the row hidden. Otherwise the removed notes would
            // remain in the draft and show up again when the row is added back.
            m_draft.notes.clear();
            m_draft.showsNotes = false;
            scheduleRebuild();
        });
        group->addRow(notes);
        column->addWidget(group);
    } else if (!m_draft.automatic) {
        auto* chips = transactions::relaxed(new ui::EntryChips(true, m_sections));
        auto* chip = new ui::EntryExtraChip(localize(u"assets.notes"), QStringLiteral("plus"), chips);
        chip->setObjectName(QStringLiteral("assetAddNotes"));
        connect(chip, &QAbstractButton::clicked, this, [this] {
            m_draft.showsNotes = true;
            scheduleRebuild();
        });
        chips->addWidget(chip);
        column->addWidget(chips);
    }
}

// Builds the form for a holding priced from an instrument. Before one is picked there is just the
// instrument token, the hero, the name, the chips and the footnote; the pricing inputs, the issue
// line and the category token need an instrument, so their pointers stay null until then.
void AssetFormSheet::buildMarketSection(QVBoxLayout* column)
{
    const Form::AssetFormContext ctx = context();
    // The principal, the hand-entered fund price and the fallback value carry this symbol,
    // whatever currency the draft holds for manual mode.
    const QString mainSymbol = currency::currencySymbol(m_draft.mainCurrency);

    auto* header = new QWidget(m_sections);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(ui::DesignTokens::spacing::ml);
    auto* tokens = transactions::relaxed(new ui::EntryTokens(true, header));
    // The magnifying glass stands in where there is no badge: with no instrument, or with one that
    // has none. Otherwise the badge takes that place.
    auto* instrument = new ui::EntryToken(
        m_draft.instrument ? m_draft.instrument->name : localize(u"price.pickInstrument"),
        m_draft.instrument && Form::instrumentBadge(*m_draft.instrument) ? QString() : QStringLiteral("magnifyingglass"),
        tokens);
    instrument->setObjectName(QStringLiteral("assetInstrument"));
    instrument->setShowsChevron(true);
    instrument->setLabel(localize(u"price.instrument"));
    // The badge text is copied into the function, because the token calls it when it paints, long
    // after this local is gone.
    if (m_draft.instrument)
        if (const auto badge = Form::instrumentBadge(*m_draft.instrument))
            instrument->setLeading([badge = *badge](const ui::PaintContext& paint) {
                return QList<ui::RowPiece>{instrumentBadgePiece(badge, paint)};
            });
    connect(instrument, &QAbstractButton::clicked, this, [this] { openPicker(); });
    tokens->addWidget(instrument);
    headerColumn->addWidget(tokens);
    // Left empty for placeHero. With a holder of its own the figure can be replaced while the user
    // types, and the name field below keeps its focus and caret.
    m_heroHolder = new QWidget(header);
    auto* heroLayout = new QVBoxLayout(m_heroHolder);
    heroLayout->setContentsMargins(0, 0, 0, 0);
    headerColumn->addWidget(m_heroHolder);
    auto* name = new ui::EntryNameField(localize(u"assets.namePlaceholder"), header);
    name->setObjectName(QStringLiteral("assetName"));
    name->setText(m_draft.name);
    connect(name, &ui::EntryNameField::textChanged, this, [this](const QString& text) {
        m_draft.name = text;
        refreshFigures();
    });
    headerColumn->addWidget(name);
    column->addWidget(header);

    if (m_draft.instrument) {
        auto* group = new ui::EntryGroup(std::nullopt, m_sections);
        group->setObjectName(QStringLiteral("assetPricingInputs"));
        // Makes the change handler for one text member of the draft:
        // typed(&Form::AssetDraft::ratePctText) returns a function that stores the text there and
        // refreshes the figures. The returned function copies this and field, since it outlives
        // both lambdas.
        const auto typed = [this](QString Form::AssetDraft::*field) {
            return [this, field](const QString& text) {
                m_draft.*field = text;
                refreshFigures();
            };
        };
        // Captures by reference because it is called only while this function runs. The handler
        // connected inside lives on with the button and so copies what it needs.
        const auto dateRow = [&](const QString& label, QDate Form::AssetDraft::*field, const char* objectName) {
            auto* row = new ui::EntryRow(label, {}, false, group);
            auto* date = new features::AssetDateButton(m_draft.*field, row);
            date->setObjectName(QString::fromLatin1(objectName));
            connect(date, &features::AssetDateButton::dateChanged, this, [this, field](const QDate& day) {
                m_draft.*field = day;
                refreshFigures();
            });
            row->setTrailing(date);
            group->addRow(row);
        };
        // unitsText has two meanings: an amount of money for the formula kinds, a number of units
        // for the rest. followCurrentAsset makes the same split when it writes the text, and the
        // two have to agree.
        if (Form::isFormulaKind(m_draft)) {
            auto* principal = new ui::EntryMoneyRow(localize(u"price.principal"), QStringLiteral("0"), mainSymbol, {}, false, group);
            principal->setObjectName(QStringLiteral("assetPrincipal"));
            principal->setText(m_draft.unitsText);
            connect(principal, &ui::EntryMoneyRow::textChanged, this, typed(&Form::AssetDraft::unitsText));
            group->addRow(principal);
            auto* rate = newAssetFormDecimalRow(localize(u"price.ratePct"), localize(u"common.optional"), {}, group);
            rate->setObjectName(QStringLiteral("assetRatePct"));
            rate->setText(m_draft.ratePctText);
            connect(rate, &features::AssetDecimalRow::textChanged, this, typed(&Form::AssetDraft::ratePctText));
            group->addRow(rate);
            dateRow(localize(u"price.startDate"), &Form::AssetDraft::startDate, "assetStartDate");
            auto* maturity = new ui::EntryToggleRow(localize(u"price.maturityDate"), {}, {}, group);
            maturity->setObjectName(QStringLiteral("assetHasMaturity"));
            maturity->setOn(m_draft.hasMaturity);
            // Needs a rebuild and not just a refresh, because the date row below appears or goes.
            // The date stays in the draft while the switch is off, so turning it on again brings
            // back the same day.
            connect(maturity, &ui::EntryToggleRow::toggled, this, [this](bool on) {
                m_draft.hasMaturity = on;
                scheduleRebuild();
            });
            group->addRow(maturity);
            if (m_draft.hasMaturity) dateRow(localize(u"price.maturityDate"), &Form::AssetDraft::maturityDate, "assetMaturityDate");
            if (m_draft.instrument->kind == InstrumentKind::bond) {
                QList<ui::EntryPickerRow::Option> options;
                // The option's value is the number of months and its text that number with the
                // short word for months, so choosing "6" stores 6 in couponMonths.
                for (const int months : {1, 3, 6, 12})
                    options.append({months, QString::number(months) + u' ' + localize(u"price.monthsShort")});
                auto* coupon = new ui::EntryPickerRow(localize(u"price.couponEvery"), options, int(m_draft.couponMonths), {}, group);
                coupon->setObjectName(QStringLiteral("assetCoupon"));
                connect(coupon, &ui::EntryPickerRow::selectionWritten, this, [this, coupon](const QVariant& v) {
                    m_draft.couponMonths = v.toInt();
                    // The choice is written back to the row here, as no rebuild follows that would
                    // take it from the draft.
                    coupon->setSelection(v);
                    refreshFigures();
                });
                group->addRow(coupon);
            }
        } else {
            auto* units = newAssetFormDecimalRow(Form::assetUnitsLabel(m_draft), QStringLiteral("100"), {}, group);
            units->setObjectName(QStringLiteral("assetUnits"));
            units->setText(m_draft.unitsText);
            connect(units, &features::AssetDecimalRow::textChanged, this, typed(&Form::AssetDraft::unitsText));
            group->addRow(units);
        }
        // Checked apart from the formula split above: such a fund gets its price and the day of
        // that price in addition to the units or principal.
        if (m_draft.instrument->isHandPricedFund()) {
            auto* nav = newAssetFormDecimalRow(localize(u"price.manualNav"), QStringLiteral("1612.30"), mainSymbol, group);
            nav->setObjectName(QStringLiteral("assetNav"));
            nav->setText(m_draft.manualPriceText);
            connect(nav, &features::AssetDecimalRow::textChanged, this, typed(&Form::AssetDraft::manualPriceText));
            group->addRow(nav);
            dateRow(localize(u"price.manualNavDate"), &Form::AssetDraft::manualPriceDate, "assetNavDate");
        }
        // Without a market price there is nothing to report, so the row is left out and
        // refreshFigures skips both labels.
        if (m_draft.instrument->hasMarketPrice()) {
            auto* row = new ui::EntryRow(localize(u"price.currentPrice"), {}, false, group);
            auto* status = new QWidget(row);
            auto* lines = new QVBoxLayout(status);
            lines->setContentsMargins(0, ui::DesignTokens::spacing::m, 0, ui::DesignTokens::spacing::m);
            lines->setSpacing(ui::DesignTokens::textStack::spacing);
            m_priceStatus = new ui::ThemedLabel({}, ui::DesignTokens::typeSize::body, ui::FontWeight::regular,
                                                ui::DesignTokens::inkPrimary(), ui::TextLines::single, status);
            m_priceStatus->setObjectName(QStringLiteral("assetPriceStatus"));
            m_priceStatus->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            m_priceDetail = new ui::ThemedLabel({}, ui::DesignTokens::typeSize::subheadline, ui::FontWeight::regular,
                                                ui::DesignTokens::inkTertiary(), ui::TextLines::single, status);
            m_priceDetail->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            lines->addWidget(m_priceStatus);
            lines->addWidget(m_priceDetail);
            row->setTrailing(status);
            group->addRow(row);
        }
        // Edits valueText, the same member as the amount in manual mode, so a value typed in one
        // mode is there in the other. It is what the holding is worth until a price can be had.
        auto* fallback = new ui::EntryMoneyRow(localize(u"mac.valueUntilPriceArrives"), QStringLiteral("0"), mainSymbol, {},
                                               false, group);
        fallback->setObjectName(QStringLiteral("assetFallbackValue"));
        fallback->setText(m_draft.valueText);
        connect(fallback, &ui::EntryMoneyRow::textChanged, this, typed(&Form::AssetDraft::valueText));
        group->addRow(fallback);
        // Two pointers to one row: refreshFigures hides or shows it through the first and writes
        // its text through the second.
        m_fallbackRow = fallback;
        m_fallbackField = fallback;
        column->addWidget(group);
        m_issue = new ui::EntryIssueLine(m_sections);
        m_issue->setObjectName(QStringLiteral("assetIssue"));
        column->addWidget(m_issue);

        auto* categoryTokens = transactions::relaxed(new ui::EntryTokens(true, m_sections));
        auto* menu = new QMenu(categoryTokens);
        menu->setObjectName(QStringLiteral("assetCategoryMenu"));
        // The full choice goes into one menu here, in place of the quick chips of the manual form.
        for (const QString& key : Form::assetCategoryChoices(m_draft, ctx))
            ui::addMenuChoice(menu, model::categories::assetCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), key == m_draft.category,
                              [this, key] { setCategory(key); });
        auto* category = new ui::EntryMenuToken(model::categories::assetCategoryLabel(m_draft.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), menu,
                                                model::categories::categoryIcon(model::categories::CategoryKind::asset, m_draft.category, app::currentCategoryLooks()),
                                                categoryTokens);
        category->setObjectName(QStringLiteral("assetCategoryToken"));
        category->setLabel(localize(u"price.category"));
        categoryTokens->addWidget(category);
        column->addWidget(categoryTokens);
    }

    // Lots belong to the stored record, so this looks at the document and not at the draft. A new
    // holding, or one still valued by hand, shows no lots and offers no new one, even if the form
    // has just been switched to market mode.
    const bool storedFollowed = ctx.currentAsset && ctx.currentAsset->isAutoPriced();
    if (storedFollowed && ctx.currentAsset->lots && !ctx.currentAsset->lots->isEmpty())
        buildLots(column, *ctx.currentAsset);
    buildNotes(column);
    auto* chips = transactions::relaxed(new ui::EntryChips(true, m_sections));
    if (storedFollowed) {
        auto* add = new ui::EntryExtraChip(localize(u"price.addLot"), QStringLiteral("plus"), chips);
        add->setObjectName(QStringLiteral("assetAddLot"));
        // A new lot, not an empty one to edit: an edit keeps the lot's id, so new lots saved as
        // edits would all share the one empty id and each replace the one before.
        connect(add, &QAbstractButton::clicked, this, [this] { openLotForm(std::nullopt); });
        chips->addWidget(add);
    }
    // The counterpart of the manual branch in buildNotes: once the notes row is shown, its chip is
    // no longer needed.
    if (!m_draft.showsNotes) {
        auto* notes = new ui::EntryExtraChip(localize(u"assets.notes"), QStringLiteral("plus"), chips);
        notes->setObjectName(QStringLiteral("assetAddNotes"));
        connect(notes, &QAbstractButton::clicked, this, [this] {
            m_draft.showsNotes = true;
            scheduleRebuild();
        });
        chips->addWidget(notes);
    }
    column->addWidget(chips);

    m_footnote = new ui::ThemedLabel({}, ui::DesignTokens::typeSize::subheadline, ui::FontWeight::regular,
                                     ui::DesignTokens::inkTertiary(), ui::TextLines::wrapped, m_sections);
    m_footnote->setObjectName(QStringLiteral("assetFootnote"));
    m_footnote->setAlignment(Qt::AlignCenter);
    m_footnote->setContentsMargins(ui::DesignTokens::spacing::s, 0, ui::DesignTokens::spacing::s, 0);
    column->addWidget(m_footnote);
}

// Shows the stored lots in the order sortedLots gives them. The texts come from the same model
// function for each row, with the words, day clock and currency of this moment, so they are made
// again at each rebuild.
void AssetFormSheet::buildLots(QVBoxLayout* column, const model::Asset& current)
{
    auto* box = new QWidget(m_sections);
    auto* lotsColumn = new QVBoxLayout(box);
    lotsColumn->setContentsMargins(0, 0, 0, 0);
    lotsColumn->setSpacing(ui::DesignTokens::spacing::m);
    lotsColumn->addWidget(new ui::EntrySectionTitle(localize(u"price.lots"), nullptr, box));
    // The detail sheet's lot rows, without their menu: a lot is deleted from its own form here.
    const QList<model::AssetLot> lots = model::assets::sortedLots(current.lots);
    const model::assets::PricingWords words = locale::assetPhrases();
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    QList<model::assets::LotRowTexts> rows;
    rows.reserve(lots.size());
    for (const model::AssetLot& lot : lots) {
        // Kept in the order shown. rebuild empties the list beforehand, otherwise dates would add
        // up from one build to the next.
        m_lotDates.append(lot.date);
        rows.append(model::assets::lotRowTexts(lot, current, words, m_store.dayClock(), money));
    }
    auto* list = new AssetLotRows(box);
    list->setObjectName(QStringLiteral("assetLots"));
    list->setRows(std::move(rows));
    // The handler keeps its own copy of the sorted list, so row 2 opens the third lot the user
    // sees, even if the document changed and the rebuild has not run yet.
    connect(list, &AssetLotRows::rowActivated, this, [this, lots](int row) {
        if (row >= 0 && row < lots.size()) openLotForm(lots[row]);
    });
    lotsColumn->addWidget(list);
    column->addWidget(box);
}

// Opens the form for one lot, or for a new one when lot is empty.
void AssetFormSheet::openLotForm(const std::optional<model::AssetLot>& lot)
{
    // Looked up again at the time of the click. If the holding has been removed since the section
    // was built, there is nothing to attach a lot to and no form opens.
    const auto current = context().currentAsset;
    if (!current) return;
    // The holding's own lot form (another area reaches the same one through the asset services).
    if (QDialog* sheet = makeLotForm(m_app.assets(), m_store, *current, lot, this)) {
        // open returns at once and leaves the dialog running on its own, so it has to delete
        // itself when closed. What it saves comes back through stateChanged and
        // followCurrentAsset.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    }
}

// ---- Figures on every keystroke -----------------------------------------------------------------------

void AssetFormSheet::placeHero()
{
    // Manual mode has no holder, so there is nothing to place.
    if (!m_heroHolder) return;
    const Form::AssetFormContext ctx = context();
    const auto preview = Form::valuationPreview(m_draft, ctx);
    // Worked out even without a preview; the figure is then drawn in the paler ink to set it apart
    // from a real valuation.
    m_heroText = currency::formatMoney(Form::previewAssetValue(m_draft, ctx), ctx.display);
    m_captionText = Form::valuationCaption(m_draft, ctx);
    // Runs on each keystroke, so the figure is replaced only if its text, its caption or its
    // colour would change. m_previewShown stands for the colour: the same amount with and without
    // a preview looks different.
    if (m_heroFigure && m_heroFigure->text() == m_heroText && m_previewShown == preview.has_value() &&
        m_heroFigure->property("caption").toString() == m_captionText)
        return;
    m_previewShown = preview.has_value();
    if (m_heroFigure) {
        // deleteLater waits for the event loop, so the old figure is hidden first. Otherwise it
        // would show beside the new one for a moment.
        m_heroFigure->hide();
        m_heroFigure->deleteLater();
    }
    m_heroFigure = new ui::EntryHeroFigure(m_heroText, preview ? ui::DesignTokens::inkPrimary() : ui::DesignTokens::inkTertiary(),
                                           m_captionText, m_heroHolder);
    m_heroFigure->setObjectName(QStringLiteral("assetPreview"));
    // Remembers the caption on the widget itself, for the comparison at the next call.
    m_heroFigure->setProperty("caption", m_captionText);
    m_heroHolder->layout()->addWidget(m_heroFigure);
}

// Recomputes whatever depends on the draft, the quotes or the document, without replacing the
// input fields. It is safe to call in either mode, since each label that may be absent is tested
// first.
void AssetFormSheet::refreshFigures()
{
    const Form::AssetFormContext ctx = context();
    const auto preview = Form::valuationPreview(m_draft, ctx);

    // A price that arrives (or a valuation that changes) writes the value the save keeps until then.
    const std::optional<double> previewValue = preview ? std::optional<double>(preview->value) : std::nullopt;
    // Acts on a change and not on each call, so a value the user typed is not overwritten by the
    // next keystroke. Say a first price makes the holding worth 2500000: valueText takes that
    // amount. If the preview is lost later, the last value becomes empty but valueText stays, and
    // the fallback row comes back showing it.
    if (previewValue != m_lastPreviewValue) {
        m_lastPreviewValue = previewValue;
        if (previewValue) {
            m_draft.valueText = locale::groupAmountInput(currency::moneyInputText(*previewValue, std::nullopt, ctx.display));
            if (m_fallbackField) {
                // Blocked because the row's textChanged would store the same text again and call
                // this function from within itself.
                const QSignalBlocker quiet(m_fallbackField);
                m_fallbackField->setText(m_draft.valueText);
            }
        }
    }

    if (m_hint) {
        const auto value = Form::assetValueIDR(m_draft, ctx);
        m_hint->setText(value ? QStringLiteral("\u2248 ") + currency::formatMoney(*value, ctx.display)
                              : localize(u"currency.noDailyRateHint").replace(QStringLiteral("{code}"), m_draft.currency));
    }
    // The fallback matters just as long as no valuation can be made, so the row hides as soon as
    // there is one.
    if (m_fallbackRow) m_fallbackRow->setVisible(!preview);
    if (m_footnote) {
        // Waiting means that an instrument is chosen but has no valuation yet. With no instrument
        // the ordinary footnote stays, since nothing is missing so far.
        const bool waiting = m_draft.instrument && !preview;
        m_footnote->setText(localize(waiting ? u"price.priceUnavailable" : u"assets.marketFootnote"));
        m_footnote->setColor(waiting ? ui::DesignTokens::warning() : ui::DesignTokens::inkTertiary());
    }
    if (m_priceStatus) {
        const auto quote = Form::currentQuote(m_draft, ctx);
        // A quote may exist without a price, and then it is treated like no quote.
        if (quote && quote->price) {
            // A quote that names no currency is read as IDR.
            QString first = model::assets::assetPriceText(quote->currency.isEmpty() ? QStringLiteral("IDR") : quote->currency,
                                                          nullptr, *quote->price, ctx.display);
            // The two characters around the percentage are the Unicode left-to-right isolate and
            // its end. They keep the sign, digits and percent mark in order when the line is part
            // of right-to-left text.
            if (quote->changePct)
                first += kAssetFormDot + QChar(0x2066) + model::assets::pricePercentText(*quote->changePct) + QChar(0x2069);
            m_priceStatus->setText(first);
            m_priceDetail->setText(model::assets::priceUpdatedText(quote->asOf, locale::assetPhrases(),
                                                                    m_store.dayClock().now(),
                                                                    m_store.dayClock().timeZone()) +
                                   kAssetFormDot + quote->source);
            m_priceDetail->show();
        } else {
            // Three cases without a price: a demo session asks for none and shows a dash;
            // otherwise the text says it is searching until the price service has a failure to
            // report, and after that that there is no price.
            m_priceStatus->setText(m_app.session().isDemo()             ? QStringLiteral("\u2014")
                                   : !m_prices.lastFailure() ? localize(u"price.searching")
                                                                : localize(u"price.noPriceShort"));
            m_priceDetail->hide();
        }
    }
    placeHero();
    if (m_issue) {
        m_issue->setIssue(m_draft.automatic ? Form::marketAssetIssue(m_draft, ctx) : Form::manualAssetIssue(m_draft, ctx));
        // A rebuild makes a new issue line that knows nothing of an earlier refusal, so the kept
        // message is handed over again on each refresh.
        m_issue->setSaveRefusal(m_saveRefusal);
    }
    setCanSave(Form::canSaveAsset(m_draft, ctx));
    // Stated again from m_saving, so a keystroke or a quote that comes during a save leaves the
    // sheet marked as saving.
    setSaving(m_saving);
    // An edit can change which symbol the preview needs. The comparison with m_lastPreviewSymbol
    // ends the circle in which a request brings quotesChanged, that calls this function, and this
    // function asks again.
    refreshPreviewPrice();
}

// ---- Prices the form asks for -------------------------------------------------------------------------

void AssetFormSheet::refreshRate()
{
    // No request in a demo session, for a holding without a rate row, or for the base currency
    // itself.
    if (m_app.session().isDemo() || !Form::showsRateRow(m_draft) || m_draft.currency == locale::baseCurrencyCode()) return;
    // The code is put in upper case, so "usd" and "USD" both ask for "fx:USD".
    runRefresh({QStringLiteral("fx:") + m_draft.currency.toUpper()});
}

// Asks for the price of the instrument in the draft, once for each change of symbol.
void AssetFormSheet::refreshPreviewPrice()
{
    const auto preview = Form::previewAsset(m_draft, context());
    const QString symbol = preview && preview->instrument ? preview->instrument->symbol : QString();
    if (symbol == m_lastPreviewSymbol) return;
    // Stored before the request and also when there is no preview. Going from one instrument to
    // none and back therefore asks again, while repeated refreshes with the same symbol do not.
    m_lastPreviewSymbol = symbol;
    if (!preview || m_app.session().isDemo()) return;
    const QStringList symbols = model::assets::refreshSymbols({*preview}, locale::baseCurrencyCode());
    if (!symbols.isEmpty()) runRefresh(symbols);
}

// Takes the list by value so that it lives in the coroutine for as long as the request does. The
// callers drop the returned task, which a QCoro task allows: it starts at once and runs on by
// itself. Nothing of the sheet is used after the wait, so no guard is needed as in runSave.
QCoro::Task<> AssetFormSheet::runRefresh(QStringList symbols)
{
    // The price service outlives the sheet; its quotes reach the form through quotesChanged.
    co_await m_prices.refresh(std::move(symbols));
}

// Runs on each change of the document, such as a lot saved from the form opened above this one.
// Everything the user has typed stays in the draft and survives the rebuild; the units alone may
// be replaced.
void AssetFormSheet::followCurrentAsset()
{
    const auto current = context().currentAsset;
    const std::optional<double> units = current ? current->units : std::nullopt;
    // The stored units replace the typed ones only when they have changed themselves. If they go
    // from 100 to 150, the field shows 150; if another record changed, the typed text stays. Units
    // that become empty are noted but leave the text as it is.
    if (units != m_lastCurrentUnits) {
        m_lastCurrentUnits = units;
        if (units)
            m_draft.unitsText = Form::isFormulaKind(m_draft)
                                    ? locale::groupAmountInput(currency::moneyInputText(*units, std::nullopt, context().display))
                                    : model::currency::decimalInputText(*units);
    }
    // Asked for even with the same units, because the lots, the categories or the way the holding
    // is priced may have changed.
    scheduleRebuild();
}

// ---- Saving -------------------------------------------------------------------------------------------

void AssetFormSheet::save()
{
    // One save at a time: a second request while the first is running is dropped, so a new holding
    // is not stored twice.
    if (m_saving) return;
    const Form::AssetFormContext ctx = context();
    // Tested again with a fresh context, as the day, the quotes or the document may have moved on
    // since the button was last updated.
    if (!Form::canSaveAsset(m_draft, ctx)) return;
    if (m_asset) {
        // What the user changed is laid over the holding as the commit finds it: its lots, a price
        // or an owner that came while the form was open stay.
        auto edits = Form::assetFormEdits(m_opening, m_draft, ctx, m_store.dayClock().nowStamp());
        // With no edits to send the function ends here, and the sheet stays open.
        if (!edits) return;
        // Raised before the call, because the coroutine starts at once and lowers the flag when it
        // is done. Set afterwards, the flag would stay up if the save finished without waiting.
        m_saving = true;
        setSaving(true);
        runSaveEdits(m_asset->id, std::move(*edits));
        return;
    }
    // A new holding has no stored record to lay changes over, so it is saved whole, with its time
    // stamp and ids given here.
    auto record = Form::savedAsset(m_draft, ctx, m_store.dayClock().nowStamp(), newAssetFormUuid);
    if (!record) return;
    m_saving = true;
    setSaving(true);
    runSave(std::move(*record));
}

// Saves a new holding. The record is taken by value and moved on, so it does not depend on the
// sheet while the save runs.
QCoro::Task<> AssetFormSheet::runSave(model::Asset asset)
{
    // The sheet can be closed and deleted during the wait. The pointer then becomes null, and the
    // coroutine ends without touching a member.
    QPointer<AssetFormSheet> self(this);
    app::AreaContext* model = &m_app;
    const bool saved = co_await model->assets().saveAsset(std::move(asset));
    if (!self) co_return;
    // Cleared before refreshFigures, which passes m_saving on to setSaving and would otherwise
    // mark the sheet as saving again.
    self->m_saving = false;
    self->setSaving(false);
    self->refreshFigures();
    // After a failure the sheet stays open with the draft as it was, so the user can try again.
    if (saved) self->accept();
}

// Saves the changes to an existing holding by its id. It works like runSave, but the result also
// carries a message saying why a save was refused.
QCoro::Task<> AssetFormSheet::runSaveEdits(QString assetId, model::RecordPatch<model::Asset> edits)
{
    QPointer<AssetFormSheet> self(this);
    app::AreaContext* model = &m_app;
    auto saving = model->assets().saveAssetEdits(std::move(assetId), std::move(edits));
    const app::RecordSaveResult result = co_await std::move(saving);
    if (!self) co_return;
    self->m_saving = false;
    // Must be set before refreshFigures, which brings it to the issue line. It is written after a
    // success as well, so the message of an earlier refusal does not linger.
    self->m_saveRefusal = result.message();
    self->setSaving(false);
    self->refreshFigures();
    if (result.saved) self->accept();
}

// ---- For tests ----------------------------------------------------------------------------------------

QString AssetFormSheet::hintText() const { return m_hint ? m_hint->text() : QString(); }
// Read from members and not from a label. placeHero alone writes this and the hero text, so after
// a switch to manual mode both still hold the last market figures, while the hint and footnote
// texts are empty when their label is not built.
QString AssetFormSheet::captionText() const { return m_captionText; }
QString AssetFormSheet::footnoteText() const { return m_footnote ? m_footnote->text() : QString(); }
QString AssetFormSheet::heroText() const { return m_heroText; }
// Dates in the order of the rows shown; empty in manual mode and for a holding without lots.
QStringList AssetFormSheet::lotDates() const { return m_lotDates; }

}  // namespace pennrook::features::assets

#include "moc_AssetFormSheet.cpp"
