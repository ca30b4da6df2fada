/*
 * Shows the sheet for adding or editing a card and writes what the user enters straight into a
 * CardFormModel, which holds the state. Edits go to the model through edit or a dedicated call;
 * the model's changed signal brings them back through refresh. That compares a key of the form's
 * shape with the stored one: a new shape rebuilds the content, while an equal one updates only the
 * preview, issue line and save button. The section builders therefore read the state once and rely
 * on a rebuild to add, drop or swap rows. The sheet closes when the model reports saved.
 */
#include "features/cards/CardFormSheet.h"

#include "ui/KitPainter.h"
#include "interface/CardPictures.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "features/cards/CardArtGallerySheet.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardFormParts.h"
#include "features/cards/WalletControls.h"
#include "platform/SoftAssert.h"
#include "ui/page/Registry.h"
#include "ui/page/SheetHost.h"
#include "ui/page/ShellKit.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "ui/DesignTokens.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryReveal.h"
#include "ui/entry/EntryRows.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/entry/FileChooser.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <array>
#include <functional>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using locale::localize;
using model::cards::CardFormState;
using model::CreditLineType;
using namespace cardform;

namespace {

// Gives 31 options whatever the month, each carrying its day number as an int, so slots can read
// the choice back with toInt. The due day, statement day and annual fee day pickers share this
// list.
QList<ui::EntryPickerRow::Option> dayOptions()
{
    QList<ui::EntryPickerRow::Option> options;
    for (int d = 1; d <= 31; ++d) options.append({d, localize(u"common.dayOfMonth", {{u"day", QString::number(d)}})});
    return options;
}

// The text is set as plain text, so markup characters in a message appear as written. The colour
// is resolved once, from the parent's scheme at the time of the call, so the parent must already
// exist and a later scheme change needs a new label or palette.
QLabel* plainLabel(const QString& text, const ui::AdaptiveColor& colour, double size, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(ui::kitFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour.resolve(ui::PaintContext::current(parent).scheme));
    label->setPalette(palette);
    return label;
}

// The preview: the card face with the names over it while the card has no picture.
class PreviewFace : public CardFaceView {
public:
    using CardFaceView::CardFaceView;
    // Set when the preview is built, from the absence of a picture. Whether there is a picture is
    // part of the structure key, so adding or removing one builds a new preview rather than
    // flipping this on the old one.
    bool showNames = true;
    // Both names stay empty after construction and are filled by refresh, which is one reason
    // rebuild ends by calling it.
    QString bank;
    QString product;

protected:
    // The base class paints the face first so that the names land on top of it. The two lines
    // share one left edge and one width, and the product is drawn in a weaker white to rank below
    // the bank.
    void paintEvent(QPaintEvent* event) override
    {
        CardFaceView::paintEvent(event);
        if (!showNames) return;
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.setFont(ui::kitFont(T::typeSize::subtitle, ui::FontWeight::bold));
        // Leaves 16 at the left and 70 at the right. On a face 300 wide the text area is 300 - 16
        // - 70 = 214, running from x = 16 to x = 230.
        const QRectF names(16, 13, width() - 16 - 70, height());
        ui::paint::drawTextAsWritten(painter, names, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine), bank);
        QColor dim = Qt::white;
        dim.setAlphaF(0.8f);
        painter.setPen(dim);
        painter.setFont(ui::kitFont(T::typeSize::footnote));
        // Moving only the top edge by 22 puts the product line at 13 + 22 = 35 and keeps the sides
        // and bottom of the bank's rectangle.
        ui::paint::drawTextAsWritten(painter, names.adjusted(0, 22, 0, 0), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine), product);
    }
};

// Turns the unsaved form state into the card record that the face painter takes. The id and the
// due day are fixed fillers for the preview, not values taken from the form, so this record must
// not be used for saving.
model::CreditLine previewLine(const CardFormState& s)
{
    model::CreditLine line;
    line.id = QStringLiteral("preview");
    line.type = s.type;
    line.bankName = s.bankName;
    line.productName = s.productName;
    line.dueDay = 1;
    line.theme = s.theme;
    // The form state has no accent of its own here, so an edited card keeps the accent it was
    // stored with and a new card gets none.
    line.accentColor = s.existing ? s.existing->accentColor : std::nullopt;
    line.imageUrl = s.cardArtURL;
    line.currency = model::cards::effectiveCardCurrency(s);
    return line;
}

// Builds the common shell of an optional section: a title with a remove button, then an open
// column. The column comes back through body so the caller can append its rows; it belongs to the
// frame, and body must not be null.
QWidget* sectionFrame(const QString& title, const std::function<void()>& remove, QWidget* parent, QVBoxLayout** body)
{
    auto* frame = new QWidget(parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::m);
    auto* removeButton = new ui::EntryRemoveButton({}, frame);
    // The frame is the connection's context, so the remove callback is disconnected when a rebuild
    // destroys the section.
    QObject::connect(removeButton, &ui::EntryRemoveButton::clicked, frame, remove);
    column->addWidget(new ui::EntrySectionTitle(title, removeButton, frame));
    *body = column;
    return frame;
}


}  // namespace

// ---- the card sheet ------------------------------------------------------------------------------

CardFormSheet::CardFormSheet(app::AreaContext& app, std::optional<model::CreditLine> existing, CreditLineType type,
                             QWidget* parent)
    : EntrySheet(parent, 520, 760), m_form(new CardFormModel(app, std::move(existing), type, false, this))
{
    setObjectName(QStringLiteral("cardFormSheet"));
    // The title is chosen once, here, and no later refresh touches it.
    setCenter(new ui::EntrySheetTitle(localize(m_form->state().isEditing() ? u"cards.editCard" : u"cards.addCard")));
    // Saving takes two steps. The request goes to the model, and the sheet is accepted only when
    // the model emits saved, so it stays open for as long as the model has not done so.
    connect(this, &EntrySheet::saveRequested, this, [this] { m_form->save(); });
    connect(m_form, &CardFormModel::saved, this, &QDialog::accept);
    connect(m_form, &CardFormModel::changed, this, &CardFormSheet::refresh);
    connect(m_form, &CardFormModel::rateCurrencyChanged, this, &CardFormSheet::openRateSheet);
    // Comes last, after the signals are connected. m_built is still false at this point, so the
    // first build shows its sections in place without motion.
    rebuild();
}

// Joins every value that decides which widgets exist, or how they are set up, into one comparable
// string. A builder that starts to depend on another state value needs that value here too, or its
// widgets stay as they were until something else forces a rebuild. Text typed into the rows is
// left out on purpose: including it would replace the row under the cursor at each keystroke.
QString CardFormSheet::structure() const
{
    const CardFormState& s = m_form->state();
    const auto chips = model::cards::cardChipsRow(s);
    const auto ctx = m_form->context();
    // Currency goes in twice, as a flag and as a text, because value_or turns a missing currency
    // into an empty string. With the flag, no currency gives "0" and an empty one gives "1", so
    // the two cannot be confused.
    return QStringList{QString::number(int(s.type)), QString::number(s.isShared), QString::number(s.currency.has_value()),
                       s.currency.value_or(QString()), QString::number(s.cardArtURL.has_value()),
                       QString::number(s.annualFeeEnabled), QString::number(s.pointsEnabled),
                       QString::number(s.cashbackEnabled), QString::number(s.annualFeeWaiverEnabled),
                       QString::number(s.pointsExpiryEnabled), QString::number(s.billedOnStatement),
                       QString::number(s.statementDay.has_value()), QString::number(s.groupChoice == model::cards::kNewGroupChoice),
                       QString::number(s.processingPhoto), s.photoError.value_or(QString()),
                       QString::number(model::cards::showsRewardsHint(s)),
                       QString::number(model::cards::dailyRateMissing(s, ctx)), QString::number(chips.shown),
                       QString::number(int(s.theme))}
        .join(u'|');
}

// Runs after each model change. When the shape differs it hands over to rebuild, which stores the
// new key before calling back here; that second pass finds equal keys and goes on to the update
// below, so the two methods do not call each other endlessly.
void CardFormSheet::refresh()
{
    const QString now = structure();
    if (now != m_structure) {
        rebuild();
        return;
    }
    // The cast holds because artworkHeader stores a PreviewFace in m_preview, and rebuild runs
    // that builder before it calls refresh. Putting another widget type there would break this
    // line.
    auto* preview = static_cast<PreviewFace*>(m_preview);
    preview->setLine(previewLine(m_form->state()));
    // An empty bank name shows the placeholder so the face is not blank while the form is new. An
    // empty product simply draws nothing.
    preview->bank = m_form->state().bankName.isEmpty() ? localize(u"cards.bankNamePlaceholder") : m_form->state().bankName;
    preview->product = m_form->state().productName;
    preview->update();
    if (m_issue) {
        m_issue->setIssue(m_form->amountIssue());
        m_issue->setSaveRefusal(m_form->saveRefusal());
    }
    // Both are set on each pass without a rebuild, because typing can change whether saving is
    // possible while the shape of the form stays the same.
    setCanSave(m_form->canSave());
    setSaving(m_form->isSaving());
}

// Names the optional blocks the state calls for now; rebuild compares this set with the previous
// one to find what moves. The reward and fee blocks need an existing card of the credit card type,
// so their flags alone show nothing on a new card. Inner blocks require their outer one: with the
// annual fee and its waiver both on the set holds annualFee and waiver, and switching off the fee
// removes both at once.
QSet<QString> CardFormSheet::shownBlocks() const
{
    const CardFormState& s = m_form->state();
    QSet<QString> blocks;
    if (s.isShared && s.type != CreditLineType::debitCard) blocks.insert(QStringLiteral("shared"));
    if (s.isEditing() && s.type == CreditLineType::creditCard) {
        if (s.annualFeeEnabled) blocks.insert(QStringLiteral("annualFee"));
        if (s.annualFeeEnabled && s.annualFeeWaiverEnabled) blocks.insert(QStringLiteral("waiver"));
        if (s.pointsEnabled) blocks.insert(QStringLiteral("points"));
        if (s.pointsEnabled && s.pointsExpiryEnabled) blocks.insert(QStringLiteral("pointsExpiry"));
        if (s.cashbackEnabled) blocks.insert(QStringLiteral("cashback"));
    }
    return blocks;
}

// True for blocks on their way out as well as current ones. A closing block must be built once
// more, or there would be no widget to collapse.
bool CardFormSheet::builds(const QString& block) const
{
    return m_blocks.contains(block) || m_leaving.contains(block);
}

// Starts the motion that belongs to the block and returns the same widget, so the call can be
// nested inside addWidget. A block that neither appears nor leaves comes back untouched, as do all
// blocks when motion is off.
QWidget* CardFormSheet::animated(const QString& block, QWidget* widget, const ui::MotionToken& motion)
{
    if (m_appearing.contains(block)) {
        ui::revealEntryBlock(widget, motion);
    } else if (m_leaving.contains(block)) {
        // Its state is already gone; once it has closed, the form is built without it.
        QPointer<CardFormSheet> self(this);
        // The guard is for a collapse that ends after the sheet is gone. In the rebuild it
        // triggers, the state's blocks already equal m_blocks, so m_leaving comes out empty and
        // the closed block is not built again.
        ui::collapseEntryBlock(widget, [self] {
            if (self) self->rebuild();
        }, motion);
    }
    return widget;
}

// Replaces the whole content from the current state. Order matters: the key and the block sets are
// settled first because the builders ask for them through builds and animated, then the new
// m_content is made because the builders use it as parent, and only then are the sections added
// from top to bottom.
void CardFormSheet::rebuild()
{
    m_structure = structure();
    // Sections that come or go move only while the sheet is on screen and motion is welcome.
    const QSet<QString> now = shownBlocks();
    // m_built keeps the first build still, since with an empty m_blocks every section of an edited
    // card would otherwise count as newly appearing.
    const bool moves = m_built && isVisible() && !ui::Theme::shared().reduceMotion();
    // The differences must be taken before m_blocks is overwritten. If the old set is {points} and
    // the new one is {cashback}, cashback appears, points leaves, and both are built in this pass.
    // Without motion both sets are empty and a removed block is gone at once.
    m_appearing = moves ? now - m_blocks : QSet<QString>();
    m_leaving = moves ? m_blocks - now : QSet<QString>();
    m_blocks = now;
    m_built = true;
    discardContent(m_content);
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    const CardFormState& s = m_form->state();
    column->addWidget(artworkHeader());
    column->addWidget(typeSwitch());
    column->addWidget(identityGroup());
    column->addWidget(limitAndDaysGroup());
    // Made afresh with each rebuild and left without text here; the refresh at the end fills it
    // from the model. It sits directly below the group that holds the limit.
    m_issue = new ui::EntryIssueLine(m_content);
    column->addWidget(m_issue);
    // The builder returns null when there is nothing to say, so no empty widget adds extra spacing
    // to the column.
    if (QWidget* notes = currencyNotes()) column->addWidget(notes);
    const auto& section = ui::entrySectionMotion();
    if (builds(QStringLiteral("shared"))) column->addWidget(animated(QStringLiteral("shared"), sharedLimitSection(), section));
    if (builds(QStringLiteral("annualFee")))
        column->addWidget(animated(QStringLiteral("annualFee"), annualFeeSection(), section));
    if (builds(QStringLiteral("points"))) column->addWidget(animated(QStringLiteral("points"), pointsSection(), section));
    if (builds(QStringLiteral("cashback"))) column->addWidget(animated(QStringLiteral("cashback"), cashbackSection(), section));
    if (model::cards::cardChipsRow(s).shown) column->addWidget(featureChips());
    addContent(m_content);
    // Fills what the builders leave open: the names on the preview, the issue line, and the save
    // and saving states.
    refresh();
}

// Builds the preview with the controls that change its look. Which buttons, swatches and messages
// appear depends on the picture, photo and hint values, all of which are in the structure key, so
// a change to one of them builds this header again.
QWidget* CardFormSheet::artworkHeader()
{
    const CardFormState& s = m_form->state();
    auto* header = new QWidget(m_content);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, T::spacing::xs, 0, 0);
    column->setSpacing(T::spacing::l);

    auto* preview = new PreviewFace(previewLine(s), header);
    preview->setObjectName(QStringLiteral("cardPreview"));
    preview->setFixedSize(T::cardForm::previewWidth, T::cardForm::previewHeight);
    // With a picture set, only the face is drawn and the names are left off.
    preview->showNames = !s.cardArtURL;
    m_preview = preview;
    if (s.processingPhoto) {
        // A small indeterminate spinner over the preview's centre while the photo is prepared and sent.
        auto* spinner = new ProgressSpinner(16, preview);
        spinner->setObjectName(QStringLiteral("photoProgress"));
        spinner->setColor(Qt::white);
        // The spinner is sized before it is moved because the centring below reads its width and
        // height. In a preview 300 wide, a spinner 16 wide lands at x = (300 - 16) / 2 = 142.
        spinner->resize(spinner->sizeHint());
        spinner->move((preview->width() - spinner->width()) / 2, (preview->height() - spinner->height()) / 2);
    }
    column->addWidget(preview, 0, Qt::AlignHCenter);

    auto* buttons = new ui::EntryChips(true, header);
    const ui::PNCapsuleButtonStyle style{ui::PNCapsuleButtonStyle::Kind::secondary, true, false};
    auto* gallery = new ui::PNCapsuleButton(localize(u"cards.chooseCardArt"), style, buttons);
    gallery->setObjectName(QStringLiteral("chooseCardArt"));
    gallery->setSystemImage(QStringLiteral("square.grid.2x2"));
    connect(gallery, &ui::PNCapsuleButton::clicked, this, &CardFormSheet::chooseArt);
    buttons->addWidget(gallery);
    auto* photo = new ui::PNCapsuleButton(localize(s.cardArtURL ? u"cards.changeCardArt" : u"cards.uploadPhoto"), style, buttons);
    photo->setObjectName(QStringLiteral("uploadPhoto"));
    photo->setSystemImage(QStringLiteral("photo"));
    // Blocks a second upload while one is under way. The end of processing changes the structure
    // key, and the rebuilt button is enabled again.
    photo->setEnabled(!s.processingPhoto);
    connect(photo, &ui::PNCapsuleButton::clicked, this, &CardFormSheet::choosePhoto);
    buttons->addWidget(photo);
    if (s.cardArtURL) {
        auto* remove = new ui::PNCapsuleButton(localize(u"cards.removeCardArt"),
                                               {ui::PNCapsuleButtonStyle::Kind::destructive, true, false}, buttons);
        remove->setObjectName(QStringLiteral("removeCardArt"));
        remove->setSystemImage(QStringLiteral("trash"));
        connect(remove, &ui::PNCapsuleButton::clicked, this, [this] { m_form->removeArt(); });
        buttons->addWidget(remove);
    }
    column->addWidget(buttons);

    if (!s.cardArtURL) {
        QList<SwatchChoice> choices;
        // Each swatch captures its own theme by value, as the loop variable is gone by the time of
        // a click. The theme is in the structure key, so a pick rebuilds the row and moves the
        // selected mark.
        for (model::CardTheme theme : themes())
            choices.append({cardThemeColors(theme), themeLabel(theme), QStringLiteral("theme:") + themeLabel(theme),
                            theme == s.theme, [this, theme] { m_form->edit([theme](CardFormState& f) { f.theme = theme; }); }});
        column->addWidget(swatchRow(choices, header));
    }
    if (s.photoError) {
        auto* error = plainLabel(*s.photoError, ui::DesignTokens::negative(), 13, header);
        error->setObjectName(QStringLiteral("photoError"));
        error->setAlignment(Qt::AlignCenter);
        column->addWidget(error);
    }
    if (model::cards::showsRewardsHint(s)) {
        auto* hint = new ui::EntryHint(localize(u"cards.rewardsPrefilledHint"), Qt::AlignCenter, header);
        hint->setObjectName(QStringLiteral("rewardsHint"));
        column->addWidget(hint);
    }
    return header;
}

// The enum travels through the switch as an int and is cast back on selection, while the raw text
// beside it serves only to look up the short label. Selecting another type changes the structure
// key, so the groups below are rebuilt to suit it.
QWidget* CardFormSheet::typeSwitch()
{
    QList<ui::EntrySwitchOption> options;
    for (auto [type, raw] : {std::pair{CreditLineType::creditCard, "credit_card"}, std::pair{CreditLineType::debitCard, "debit_card"},
                             std::pair{CreditLineType::paylater, "paylater"}, std::pair{CreditLineType::kta, "kta"}})
        options.append({int(type), model::categories::creditLineTypeShortLabel(QString::fromLatin1(raw), locale::LanguageStore::shared().language()), {}});
    auto* control = new ui::EntrySheetSwitch(options, int(m_form->state().type), true, false, m_content);
    control->setObjectName(QStringLiteral("typeSwitch"));
    control->setAccessibleName(localize(u"mac.type"));
    connect(control, &ui::EntrySheetSwitch::optionSelected, this, [this](const QVariant& value) {
        m_form->edit([value](CardFormState& f) { f.type = CreditLineType(value.toInt()); });
    });
    return control;
}

// Builds the four text rows from one table, in which a pointer to member ties each row to its
// field. A further plain text field needs only a new table entry.
QWidget* CardFormSheet::identityGroup()
{
    const CardFormState& s = m_form->state();
    auto* group = new ui::EntryGroup(std::nullopt, m_content);
    struct Row {
        const char16_t* label;
        const char16_t* prompt;
        const char* name;
        QString CardFormState::*field;
    };
    const Row rows[] = {{u"cards.bank", u"cards.bankNamePlaceholder", "bankName", &CardFormState::bankName},
                        {u"cards.product", u"cards.productNamePlaceholder", "productName", &CardFormState::productName},
                        {u"cards.cardNumberLast4", u"common.optional", "last4", &CardFormState::last4},
                        {u"cards.expiryLabel", u"cards.expiry", "expiry", &CardFormState::expiry}};
    for (const Row& r : rows) {
        auto* row = new ui::EntryTextRow(localize(r.label), localize(r.prompt), {}, false, group);
        row->setObjectName(QString::fromLatin1(r.name));
        row->setText(s.*r.field);
        // Copied out of the table because the slot outlives both r and the local array.
        auto field = r.field;
        connect(row, &ui::EntryTextRow::textChanged, this, [this, row, field](const QString& text) {
            // The edit has to take effect before it returns, since the next step reads the field
            // back to compare it with the row. Writing back only on a difference leaves the row
            // alone when the text was kept as typed.
            m_form->edit([&](CardFormState& f) { f.*field = text; });
            // The filters may have rewritten what was typed.
            if (row->text() != m_form->state().*field) row->setText(m_form->state().*field);
        });
        group->addRow(row);
    }
    return group;
}

// Chooses rows by type and sharing. A debit card gets currency and starting balance only. Other
// types get a due day and a statement day, with currency and own limit added only while the card
// does not share a limit; a shared card picks or enters that limit in the shared section instead.
QWidget* CardFormSheet::limitAndDaysGroup()
{
    const CardFormState& s = m_form->state();
    auto* group = new ui::EntryGroup(std::nullopt, m_content);
    const bool debit = s.type == CreditLineType::debitCard;
    if (debit || !s.isShared) {
        // Currency can be changed on a new card, or on an existing one with no transactions, whose
        // amounts would otherwise be left in the earlier currency. The test relies on isEditing
        // being true only when existing holds a card, because the right side dereferences it.
        const bool changeable = !s.isEditing() || s.existing->transactions.isEmpty();
        auto* currencyRow = formCurrencyRow(*m_form, s.currency, changeable, group);
        connect(currencyRow, &WalletCurrencyRow::picked, this, [this](const QString& code) { m_form->pickCurrency(code); });
        group->addRow(currencyRow);
    }
    // Follows the card's own currency when one is set and falls back to the display currency's
    // symbol.
    const QString prefix = s.currency ? currency::currencySymbol(*s.currency) : displaySymbol();
    // Used under two labels, but both write limitText, so the starting balance of a debit card and
    // the limit of another type are the same field of the form.
    auto limitRow = [&](const char16_t* label) {
        auto* row = new ui::EntryMoneyRow(localize(label), QStringLiteral("0"), prefix, {}, false, group);
        row->setObjectName(QStringLiteral("limit"));
        row->setText(s.limitText);
        connect(row, &ui::EntryMoneyRow::textChanged, this,
                [this](const QString& text) { m_form->edit([&](CardFormState& f) { f.limitText = text; }); });
        group->addRow(row);
    };
    if (debit) {
        limitRow(u"cards.startingBalance");
        return group;
    }
    if (!s.isShared) limitRow(u"cards.creditLimitIdr");
    auto* due = new ui::EntryPickerRow(localize(u"cards.dueDay"), dayOptions(), int(s.dueDay), {}, group);
    due->setObjectName(QStringLiteral("dueDay"));
    // The inner lambda holds v by reference, so edit must run it before returning; storing it for
    // later would leave the reference dangling. The other slots that capture by reference depend
    // on the same thing.
    connect(due, &ui::EntryPickerRow::selectionWritten, this,
            [this](const QVariant& v) { m_form->edit([&](CardFormState& f) { f.dueDay = v.toInt(); }); });
    group->addRow(due);
    if (s.type == CreditLineType::creditCard) {
        auto* onStatement = new ui::EntryToggleRow(localize(u"cards.billedOnStatement"), {}, {}, group);
        onStatement->setObjectName(QStringLiteral("billedOnStatement"));
        onStatement->setOn(s.billedOnStatement);
        // Billing on the statement needs a statement day, so the switch is locked until one is
        // chosen. Setting or clearing the day changes the structure key, which rebuilds this row
        // with the right state.
        onStatement->setEnabled(s.statementDay.has_value());
        connect(onStatement, &ui::EntryToggleRow::toggled, this,
                [this](bool on) { m_form->edit([on](CardFormState& f) { f.billedOnStatement = on; }); });
        group->addRow(onStatement);
        // The delay in days is offered only when the due day is not billed on the statement;
        // switching the toggle rebuilds the group and adds or drops this row.
        if (!s.billedOnStatement) {
            QList<ui::EntryPickerRow::Option> options;
            // The current value goes into the call that makes the list. An entry of 0 gets the
            // "off" label, while one of 7 gets the day label with count 7.
            for (qint64 n : model::cards::billedAfterOptions(s.billedAfterDays))
                options.append({int(n), n == 0 ? localize(u"cards.billedAfterOff")
                                               : localize(u"cards.billedAfterDays", {{u"count", qint64(n)}})});
            auto* after = new ui::EntryPickerRow(localize(u"cards.billedAfter"), options, int(s.billedAfterDays), {}, group);
            after->setObjectName(QStringLiteral("billedAfter"));
            connect(after, &ui::EntryPickerRow::selectionWritten, this,
                    [this](const QVariant& v) { m_form->edit([&](CardFormState& f) { f.billedAfterDays = v.toInt(); }); });
            group->addRow(after);
        }
    }
    // An invalid QVariant stands for "no statement day" and is the first entry. The slot below
    // maps it back: 15 becomes an optional holding 15, and the invalid value becomes nullopt,
    // which keeps "not set" apart from a number.
    QList<ui::EntryPickerRow::Option> statementOptions{{QVariant(), localize(u"cards.statementDayNotSet")}};
    statementOptions.append(dayOptions());
    auto* statement = new ui::EntryPickerRow(localize(u"cards.statementDay"), statementOptions,
                                             s.statementDay ? QVariant(int(*s.statementDay)) : QVariant(), {}, group);
    statement->setObjectName(QStringLiteral("statementDay"));
    connect(statement, &ui::EntryPickerRow::selectionWritten, this, [this](const QVariant& v) {
        m_form->edit([&](CardFormState& f) { f.statementDay = v.isValid() ? std::optional<qint64>(v.toInt()) : std::nullopt; });
    });
    group->addRow(statement);
    return group;
}

// Returns null unless a daily rate is missing or the card's currency differs from the display
// currency; both notes can appear together. The missing rate is not reported for a shared card,
// which has no currency row in this form.
QWidget* CardFormSheet::currencyNotes()
{
    const CardFormState& s = m_form->state();
    const bool sharedCard = s.type != CreditLineType::debitCard && s.isShared;
    const bool missing = model::cards::dailyRateMissing(s, m_form->context()) && !sharedCard;
    const auto effective = model::cards::effectiveCardCurrency(s);
    const QString main = currency::displayCurrencyCode().toUpper();
    // Both codes are compared in upper case, so "usd" against "USD" counts as the same currency
    // and gives no note.
    const bool note = effective && effective->toUpper() != main;
    if (!missing && !note) return nullptr;
    auto* notes = new QWidget(m_content);
    auto* column = new QVBoxLayout(notes);
    column->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    if (missing) {
        // Dereferences the chosen currency, so dailyRateMissing must be true only when the form
        // has one set.
        auto* label = plainLabel(localize(u"currency.noDailyRateHint", {{u"code", *s.currency}}), ui::DesignTokens::warning(), 13, notes);
        label->setObjectName(QStringLiteral("missingRateNote"));
        column->addWidget(label);
    }
    if (note) {
        const auto key = s.type == CreditLineType::debitCard ? u"cards.currencyNoteBalance" : u"cards.currencyNoteLimit";
        auto* hint = new ui::EntryHint(localize(key, {{u"code", effective->toUpper()}, {u"main", main}}), Qt::AlignLeading, notes);
        hint->setObjectName(QStringLiteral("currencyNote"));
        column->addWidget(hint);
    }
    return notes;
}

// Lets the user join an existing limit group or describe a new one. It may also be built for the
// last time after isShared has become false, while the section closes, so it must not assume that
// the flag is on.
QWidget* CardFormSheet::sharedLimitSection()
{
    const CardFormState& s = m_form->state();
    QVBoxLayout* column = nullptr;
    auto* frame = sectionFrame(localize(u"cards.sharedLimitGroupField"),
                               [this] { m_form->edit([](CardFormState& f) { f.isShared = false; }); }, m_content, &column);
    frame->setObjectName(QStringLiteral("sharedLimitSection"));
    auto* group = new ui::EntryGroup(std::nullopt, frame);
    // Only groups that suit the card's type are offered. With none, the picker is left out and the
    // fields for a new group show directly, whatever groupChoice holds.
    const auto groups = model::cards::groupsForType(m_form->context().document, s.type);
    if (!groups.isEmpty()) {
        QList<ui::EntryPickerRow::Option> options;
        for (const auto& g : groups)
            options.append({g.id, g.name + QStringLiteral(" \u00B7 ") + currency::formatMoney(g.totalLimit)});
        // This entry carries a fixed marker in place of a group id. Whether it is chosen is in the
        // structure key, so moving to or from it adds or removes the name and limit rows.
        options.append({model::cards::kNewGroupChoice, localize(u"cards.createNewGroupOption")});
        auto* picker = new ui::EntryPickerRow(localize(u"cards.sharedLimitGroupField"), options, s.groupChoice, {}, group);
        picker->setObjectName(QStringLiteral("groupChoice"));
        connect(picker, &ui::EntryPickerRow::selectionWritten, this,
                [this](const QVariant& v) { m_form->edit([&](CardFormState& f) { f.groupChoice = v.toString(); }); });
        group->addRow(picker);
    }
    if (groups.isEmpty() || s.groupChoice == model::cards::kNewGroupChoice) {
        // The bank's name is shown as the prompt when there is one. It is only a hint in the empty
        // row; newGroupName changes when the user types.
        auto* name = new ui::EntryTextRow(localize(u"cards.groupNamePlaceholder"),
                                          s.bankName.isEmpty() ? localize(u"cards.groupNamePlaceholder") : s.bankName, {},
                                          false, group);
        name->setObjectName(QStringLiteral("newGroupName"));
        name->setText(s.newGroupName);
        connect(name, &ui::EntryTextRow::textChanged, this,
                [this](const QString& t) { m_form->edit([&](CardFormState& f) { f.newGroupName = t; }); });
        group->addRow(name);
        // The combined limit is labelled with the display currency's symbol, unlike the card's own
        // limit, which follows the card's currency.
        auto* limit = new ui::EntryMoneyRow(localize(u"cards.combinedLimitPlaceholder"), QStringLiteral("0"), displaySymbol(),
                                            {}, false, group);
        limit->setObjectName(QStringLiteral("newGroupLimit"));
        limit->setText(s.newGroupLimitText);
        connect(limit, &ui::EntryMoneyRow::textChanged, this,
                [this](const QString& t) { m_form->edit([&](CardFormState& f) { f.newGroupLimitText = t; }); });
        group->addRow(limit);
    }
    column->addWidget(group);
    return frame;
}

namespace {

// A money row of the display currency bound to one text field of the form.
ui::EntryMoneyRow* moneyRow(CardFormModel* form, QWidget* parent, const char16_t* label, const QString& prompt,
                            QString CardFormState::*field, const char* name)
{
    auto* row = new ui::EntryMoneyRow(localize(label), prompt, displaySymbol(), {}, false, parent);
    row->setObjectName(QString::fromLatin1(name));
    // The stored text goes in before the signal is connected, so filling the row is not sent back
    // to the model as an edit. The other row helpers keep the same order.
    row->setText(form->state().*field);
    // The model is the context object, so the connection ends with it and the raw form pointer is
    // not used after that. The member pointer is captured by value because the helper has returned
    // by then.
    QObject::connect(row, &ui::EntryMoneyRow::textChanged, form,
                     [form, field](const QString& t) { form->edit([&](CardFormState& f) { f.*field = t; }); });
    return row;
}

// A plain number row: numbers and one decimal point, as typed.
ui::EntryTextRow* decimalRow(CardFormModel* form, QWidget* parent, const char16_t* label, const QString& prompt,
                             QString CardFormState::*field, const char* name)
{
    auto* row = new ui::EntryTextRow(localize(label), prompt, {}, false, parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setText(form->state().*field);
    // Kept as typed: the form reads it by the one reading of typed numbers and says why not.
    QObject::connect(row, &ui::EntryTextRow::textChanged, form,
                     [form, field](const QString& t) { form->edit([&](CardFormState& f) { f.*field = t; }); });
    return row;
}

// Binds a switch to one flag of the form. Where that flag is in the structure key, as with the
// waiver and points expiry flags, flipping it also rebuilds the form and brings in or closes the
// dependent rows.
ui::EntryToggleRow* toggleRow(CardFormModel* form, QWidget* parent, const char16_t* label, bool CardFormState::*field,
                              const char* name)
{
    auto* row = new ui::EntryToggleRow(localize(label), {}, {}, parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setOn(form->state().*field);
    QObject::connect(row, &ui::EntryToggleRow::toggled, form,
                     [form, field](bool on) { form->edit([&](CardFormState& f) { f.*field = on; }); });
    return row;
}

// A row whose value is a day picked from a calendar under it.
ui::EntryRow* dateRow(CardFormModel* form, QWidget* parent, const char16_t* label, QDate CardFormState::*field,
                      const char* name)
{
    auto* row = new ui::EntryRow(localize(label), {}, false, parent);
    auto* date = new WalletDateField(form->state().*field, row);
    date->setObjectName(QString::fromLatin1(name));
    date->setLabel(localize(label));
    // The date field takes the row's trailing place and reports changes itself, so the row needs
    // no slot of its own.
    row->setTrailing(date);
    QObject::connect(date, &WalletDateField::dateChanged, form,
                     [form, field](const QDate& d) { form->edit([&](CardFormState& f) { f.*field = d; }); });
    return row;
}

// Rows that a switch shows and hides together, as one block of their group.
QWidget* rowsBlock(QWidget* group, const char* name, std::initializer_list<QWidget*> rows)
{
    // Wrapping the rows in one widget gives the reveal and collapse a single thing to move,
    // dividers included.
    auto* block = new QWidget(group);
    block->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bool first = true;
    for (QWidget* row : rows) {
        // Dividers go between rows only, so two rows get one and a single row gets none.
        if (!first) column->addWidget(new ui::EntryDivider(ui::DesignTokens::entryGroup::dividerInset, block));
        // Callers create the rows with the group as parent; they move here so that they live and
        // close with the block.
        row->setParent(block);
        column->addWidget(row);
        first = false;
    }
    return block;
}

// The context may have no document; the category pickers then get an empty list.
QList<QString> expenseCategories(const CardFormModel& form)
{
    const auto document = form.context().document;
    return document ? document->customCategories.expense : QList<QString>();
}

}  // namespace

// Holds the fee amount, its month and day, and the optional waiver tracking. The remove button
// only clears annualFeeEnabled; the rows disappear through the rebuild that follows, and the
// waiver flag and texts are not touched here.
QWidget* CardFormSheet::annualFeeSection()
{
    const CardFormState& s = m_form->state();
    QVBoxLayout* column = nullptr;
    auto* frame = sectionFrame(localize(u"cards.annualFeeRp"),
                               [this] { m_form->edit([](CardFormState& f) { f.annualFeeEnabled = false; }); }, m_content, &column);
    frame->setObjectName(QStringLiteral("annualFeeSection"));
    auto* group = new ui::EntryGroup(std::nullopt, frame);
    group->addRow(moneyRow(m_form, group, u"cards.annualFeeRp", QStringLiteral("0"), &CardFormState::annualFeeText, "annualFee"));
    QList<ui::EntryPickerRow::Option> months;
    for (int m = 1; m <= 12; ++m) months.append({m, locale::monthSymbol(m)});
    auto* month = new ui::EntryPickerRow(localize(u"cards.annualFeeMonth"), months, int(s.annualFeeDueMonth), {}, group);
    connect(month, &ui::EntryPickerRow::selectionWritten, this,
            [this](const QVariant& v) { m_form->edit([&](CardFormState& f) { f.annualFeeDueMonth = v.toInt(); }); });
    group->addRow(month);
    auto* day = new ui::EntryPickerRow(localize(u"cards.annualFeeDay"), dayOptions(), int(s.annualFeeDueDay), {}, group);
    connect(day, &ui::EntryPickerRow::selectionWritten, this,
            [this](const QVariant& v) { m_form->edit([&](CardFormState& f) { f.annualFeeDueDay = v.toInt(); }); });
    group->addRow(day);
    group->addRow(toggleRow(m_form, group, u"cards.trackAnnualFeeWaiver", &CardFormState::annualFeeWaiverEnabled, "feeWaiver"));
    // Asks builds rather than the flag, so the rows are still present while they close after the
    // switch is turned off.
    if (builds(QStringLiteral("waiver"))) {
        auto* rows = rowsBlock(group, "waiverRows",
                               {moneyRow(m_form, group, u"cards.annualFeeWaiverThreshold", QStringLiteral("0"),
                                         &CardFormState::annualFeeWaiverThresholdText, "waiverThreshold"),
                                dateRow(m_form, group, u"cards.annualFeeWaiverPeriodStart",
                                        &CardFormState::annualFeeWaiverPeriodStart, "waiverPeriodStart")});
        group->addRow(animated(QStringLiteral("waiver"), rows, ui::DesignTokens::softSpring()));
    }
    column->addWidget(group);
    return frame;
}

// Combines the earning rule, optional expiry tracking and the categories for double points. It
// follows the same pattern as the annual fee section: the flag decides whether the section exists
// and the nested block has its own reveal.
QWidget* CardFormSheet::pointsSection()
{
    const CardFormState& s = m_form->state();
    QVBoxLayout* column = nullptr;
    auto* frame = sectionFrame(localize(u"cards.pointsLabel"),
                               [this] { m_form->edit([](CardFormState& f) { f.pointsEnabled = false; }); }, m_content, &column);
    frame->setObjectName(QStringLiteral("pointsSection"));
    auto* group = new ui::EntryGroup(std::nullopt, frame);
    group->addRow(moneyRow(m_form, group, u"cards.rpPerPoint", QStringLiteral("0"), &CardFormState::pointsPerAmountText, "pointsPerAmount"));
    // The number of points is not money, so it uses the plain decimal row without a currency
    // symbol.
    group->addRow(decimalRow(m_form, group, u"cards.pointsAwardedLabel", QStringLiteral("1"), &CardFormState::pointsAwardedText, "pointsAwarded"));
    group->addRow(toggleRow(m_form, group, u"cards.trackPointsExpiry", &CardFormState::pointsExpiryEnabled, "pointsExpiry"));
    if (builds(QStringLiteral("pointsExpiry"))) {
        auto* rows = rowsBlock(group, "pointsExpiryRows",
                               {dateRow(m_form, group, u"cards.pointsExpiryDate", &CardFormState::pointsExpiryDate,
                                        "pointsExpiryDate"),
                                decimalRow(m_form, group, u"cards.pointsExpiryAmount", localize(u"common.optional"),
                                           &CardFormState::pointsExpiryAmountText, "pointsExpiryAmount")});
        group->addRow(animated(QStringLiteral("pointsExpiry"), rows, ui::DesignTokens::softSpring()));
    }
    column->addWidget(group);
    auto* picker = new CategoryChipPicker(localize(u"cards.doublePointsCategoriesOptional"), expenseCategories(*m_form),
                                          s.doubleCategories, frame);
    // The picker reports the complete selection, so the set in the form is replaced as a whole
    // rather than changed category by category. The selection is not in the structure key, and
    // choosing a chip does not by itself rebuild the picker.
    connect(picker, &CategoryChipPicker::selectionChanged, this,
            [this](const QSet<QString>& set) { m_form->edit([&](CardFormState& f) { f.doubleCategories = set; }); });
    column->addWidget(picker);
    return frame;
}

// Only the rate and the online switch lack the "optional" prompt: the minimum, the cap and the
// monthly spend show it while empty. The rows hold text as entered, and an empty one is passed on
// as empty text, not turned into zero here.
QWidget* CardFormSheet::cashbackSection()
{
    const CardFormState& s = m_form->state();
    QVBoxLayout* column = nullptr;
    auto* frame = sectionFrame(localize(u"cards.cashbackLabel"),
                               [this] { m_form->edit([](CardFormState& f) { f.cashbackEnabled = false; }); }, m_content, &column);
    frame->setObjectName(QStringLiteral("cashbackSection"));
    auto* group = new ui::EntryGroup(std::nullopt, frame);
    group->addRow(decimalRow(m_form, group, u"cards.cashbackRatePercent", QStringLiteral("0"), &CardFormState::cashbackRateText, "cashbackRate"));
    const QString optional = localize(u"common.optional");
    group->addRow(moneyRow(m_form, group, u"cards.minTransactionOptional", optional, &CardFormState::cashbackMinTransactionText, "minTransaction"));
    group->addRow(moneyRow(m_form, group, u"cards.monthlyCapOptional", optional, &CardFormState::cashbackMonthlyCapText, "monthlyCap"));
    group->addRow(moneyRow(m_form, group, u"cards.minMonthlySpendOptional", optional, &CardFormState::cashbackMinMonthlySpendText, "minMonthlySpend"));
    group->addRow(toggleRow(m_form, group, u"cards.onlineTransactionsOnly", &CardFormState::cashbackOnlineOnly, "onlineOnly"));
    column->addWidget(group);
    column->addWidget(new ui::EntryHint(localize(u"cards.minMonthlySpendHint"), Qt::AlignLeading, frame));
    auto* picker = new CategoryChipPicker(localize(u"cards.eligibleCategoriesOptional"), expenseCategories(*m_form),
                                          s.cashbackCategories, frame);
    // Works as in the points section but writes to a separate set, so the same expense category
    // can be chosen for both rewards.
    connect(picker, &CategoryChipPicker::selectionChanged, this,
            [this](const QSet<QString>& set) { m_form->edit([&](CardFormState& f) { f.cashbackCategories = set; }); });
    column->addWidget(picker);
    return frame;
}

// Offers the extras that are not yet on. A click only sets the matching flag; the key changes, the
// rebuild drops the chip and the section appears if shownBlocks allows it. Removing the section
// clears the flag, which brings the chip back under the same row conditions.
QWidget* CardFormSheet::featureChips()
{
    const CardFormState& s = m_form->state();
    const auto row = model::cards::cardChipsRow(s);
    auto* chips = new ui::EntryChips(true, m_content);
    chips->setObjectName(QStringLiteral("featureChips"));
    auto add = [&](const char16_t* key, const char* name, bool CardFormState::*flag) {
        auto* chip = new ui::EntryExtraChip(localize(key), QStringLiteral("plus"), chips);
        chip->setObjectName(QString::fromLatin1(name));
        // The flag's member pointer is copied into the slot because add and its arguments are gone
        // when the chip is clicked.
        connect(chip, &ui::EntryExtraChip::clicked, this, [this, flag] { m_form->edit([flag](CardFormState& f) { f.*flag = true; }); });
        chips->addWidget(chip);
    };
    if (row.rewardChips && !s.pointsEnabled) add(u"cards.pointsLabel", "addPoints", &CardFormState::pointsEnabled);
    if (row.rewardChips && !s.cashbackEnabled) add(u"cards.cashbackLabel", "addCashback", &CardFormState::cashbackEnabled);
    if (row.rewardChips && !s.annualFeeEnabled) add(u"cards.annualFeeRp", "addAnnualFee", &CardFormState::annualFeeEnabled);
    if (row.sharedChip) add(u"cards.sharedLimitGroupField", "addShared", &CardFormState::isShared);
    return chips;
}

// Opens the gallery with the current picture, the card type and the server base, and leaves the
// choice to a callback. The gallery deletes itself on closing, so no pointer to it is kept.
void CardFormSheet::chooseArt()
{
    const CardFormState& s = m_form->state();
    auto* gallery = new CardArtGallerySheet(s.cardArtURL, s.type, m_form->context().serverBase, this);
    gallery->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CardFormModel> form = m_form;
    // The weak pointer covers a choice that arrives after the model has been destroyed; it is then
    // ignored.
    gallery->onUse = [form](const model::cards::CardArtOption& option) {
        if (form) form->useCatalogueArt(option);
    };
    // Measured before it shows, so that it opens at its size and where its reach fits.
    gallery->present();
}

// The dialog is opened without blocking, so this method returns at once and the file arrives later
// through fileSelected. Cancelling emits no such signal, which leaves the form as it was.
void CardFormSheet::choosePhoto()
{
    auto* dialog = ui::makeFileChooser(this, QString(),
                                       QStringLiteral("Images (*.jpg *.jpeg *.png *.heic *.webp *.gif *.bmp *.tif *.tiff)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    QPointer<CardFormModel> form = m_form;
    connect(dialog, &QFileDialog::fileSelected, this, [form](const QString& file) {
        // Only a path is handed over here. The model's progress and errors come back through
        // processingPhoto and photoError, which the header shows after a rebuild.
        if (form && !file.isEmpty()) form->importPhoto(file);
    });
    dialog->open();
}

// Runs when the model's rate currency changes. With no currency held it does nothing, so a change
// to "none" opens no sheet. The callback clears the request in the model, provided the model still
// exists.
void CardFormSheet::openRateSheet()
{
    const auto code = m_form->rateCurrency();
    if (!code) return;
    QPointer<CardFormModel> form = m_form;
    openExchangeRateSheet(this, m_form->app(), *code, [form] {
        if (form) form->clearRateCurrency();
    });
}
// ---- openers -------------------------------------------------------------------------------------

ui::EntrySheet* makeCardFormSheet(app::AreaContext& app, std::optional<model::CreditLine> existing, CreditLineType type,
                                  bool cashMode, QWidget* parent)
{
    // Cash mode wins over everything else, and an existing cash wallet opens the cash form even
    // without it; type is not used in that case. The wallet test needs the null check before it
    // and must read existing before the move, which then happens in just one of the two returns.
    if (cashMode || (existing && model::isCashWallet(*existing))) return new CashFormSheet(app, std::move(existing), parent);
    return new CardFormSheet(app, std::move(existing), type, parent);
}

}  // namespace pennrook::features

#include "moc_CardFormSheet.cpp"
