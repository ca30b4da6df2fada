/*
 * Edits which miles programmes a card earns into and, for a card that earns points, what one point
 * is worth. The sheet works on m_edit, while m_opening stays as it was at the start; save makes
 * settings from both so that the difference can be told. Handlers change m_edit first and then
 * call the refreshers that redraw from it: rebuildPrograms for the list, refreshAdd for the
 * section that adds a programme, refreshIssues for the point value and Save. checkCard watches the
 * document and swaps the form for a notice when the card goes.
 */
#include "features/rewards/MilesProgramsSheet.h"

#include "model/document/KeptResultsOwner.h"
#include "ui/PlainText.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "features/rewards/RewardSheetParts.h"
#include "locale/Localize.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/document/RecordMerge.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/rewards/KeptRewardFigures.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/rewards/RewardAmountText.h"
#include "model/rewards/RewardRedemptions.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/AssetFaces.h"
#include "ui/page/ShellKit.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/TxCardThumb.h"
#include "ui/tokens/Rewards.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::rewards {

namespace T = ui::DesignTokens;
using locale::localize;
using ui::FontWeight;

namespace {

constexpr double kProgramRowHeight = T::rewards::programRowHeight;
constexpr double kProgramDeleteSide = T::rewards::programDeleteSide;

// The round minus that takes a programme off the list.
class ProgramRemoveButton : public ui::KitButton {
public:
    explicit ProgramRemoveButton(QWidget* parent) : ui::KitButton(parent)
    {
        // The button draws just a minus, so the word for it is given in the label and the tooltip.
        setLabel(localize(u"common.delete"));
        setToolTip(localize(u"common.delete"));
        setFixedSize(int(kProgramDeleteSide), int(kProgramDeleteSide));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QColor negative = ctx.color(T::negative());
        painter.setRenderHint(QPainter::Antialiasing);
        // Without NoPen the disc would also get an outline from the painter's current pen. Disc
        // and minus share one colour, the disc at 16 percent opacity.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withOpacity(negative, 0.16));
        painter.drawEllipse(QRectF(rect()));
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("minus"), 11, FontWeight::bold, negative);
    }
};

// A surface card with the card's face, its name and what it earns.
class MilesCardHeader : public QWidget {
public:
    // An empty subtitle adds no second label, so the name stands alone beside the card's face. The
    // header is built once from the card as the sheet opened and does not follow later document
    // changes.
    MilesCardHeader(const CardServices* cards, const model::CreditLine& line, const QString& subtitle, QWidget* parent)
        : QWidget(parent)
    {
        setMinimumHeight(T::rewards::milesHeaderMinHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(T::spacing::block, T::spacing::ml, T::spacing::block, T::spacing::ml);
        row->setSpacing(T::spacing::l);
        auto* face = new transactions::TxCardThumb(cards, line, 52, this);
        row->addWidget(face);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(T::textStack::spacing);
        texts->addWidget(new ui::KitLabel(model::displayName(line), T::typeSize::body, FontWeight::regular, T::inkPrimary(), this));
        if (!subtitle.isEmpty()) {
            auto* sub = new ui::KitLabel(subtitle, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), this);
            sub->setObjectName(QStringLiteral("milesCardSubtitle"));
            texts->addWidget(sub);
        }
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::largeRadius, T::surface());
    }
};

}  // namespace

// The display rate is read once into m_inputRate. The edit starts from it and save uses it again,
// so a rate that changes while the sheet is open does not alter how the point value is read.
// m_line likewise stays the card as it was at opening, which checkCard compares with the document.
MilesProgramsSheet::MilesProgramsSheet(app::RewardActions& rewards, app::AppEvents& events,
                                       app::DocumentView& store, const CardServices* cards,
                                       const model::CreditLine& line, QWidget* parent)
    : ui::EntrySheet(parent, 520, 700),
      m_rewards(rewards), m_app(&events),
      m_store(&store),
      m_line(line),
      m_inputRate(currency::displayRate()),
      m_edit(model::rewards::MilesProgramsEdit::start(line, m_inputRate)),
      m_opening(m_edit)
{
    setObjectName(QStringLiteral("milesProgramsSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCenter(new ui::EntrySheetTitle(localize(u"rewards.milesProgramsTitle"), {}, this));
    setCanSave(true);
    const bool earnsPoints = model::rewards::MilesProgramsEdit::earnsPoints(line);

    m_form = new QWidget(this);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(T::spacing::block);
    const double points = store.kept().of<model::rewards::KeptRewardFigures>().of(line, store.dayClock()).totalPoints;
    form->addWidget(new MilesCardHeader(cards, line, model::rewards::milesProgramsCardSubtitle(line, points), m_form));

    // The value of one point, for a card that earns points.
    if (earnsPoints) {
        // Made only for a card that earns points, which is why m_pointBlock and m_pointIssue are
        // tested for null where other methods use them.
        m_pointBlock = new QWidget(m_form);
        auto* block = new QVBoxLayout(m_pointBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(T::spacing::m);
        auto* group = new ui::EntryGroup(std::nullopt, m_pointBlock);
        const QString code = currency::displayCurrencyCode();
        m_pointRow = new AssetDecimalRow(localize(u"rewards.rupiahPerPointLabel"), localize(u"common.optional"),
                                         currency::currencySymbol(code), group);
        m_pointRow->setObjectName(QStringLiteral("valueOfOnePoint"));
        // The field is filled before the connection is made, and textEdited reports typing alone,
        // so rupiahPerPointEdited marks a change by the user and not this first text.
        m_pointRow->setText(m_edit.rupiahPerPointText);
        connect(m_pointRow->field(), &QLineEdit::textEdited, this, [this] {
            m_edit.rupiahPerPointText = m_pointRow->text();
            m_edit.rupiahPerPointEdited = true;
            refreshIssues();
        });
        group->addRow(m_pointRow);
        block->addWidget(group);
        m_pointIssue = new ui::EntryIssueLine(m_pointBlock);
        m_pointIssue->setObjectName(QStringLiteral("valueOfOnePointIssue"));
        block->addWidget(m_pointIssue);
        block->addWidget(new ui::EntryHint(localize(u"rewards.rupiahPerPointHint"), Qt::AlignLeading, m_pointBlock));
        form->addWidget(m_pointBlock);
    }

    m_programsBox = new QWidget(m_form);
    auto* programs = new QVBoxLayout(m_programsBox);
    programs->setContentsMargins(0, 0, 0, 0);
    form->addWidget(m_programsBox);

    // Adding: the chip that opens the section, and the section.
    auto* chips = transactions::relaxed(new ui::EntryChips(true, m_form));
    auto* chip = new ui::EntryExtraChip(localize(u"rewards.addProgramLabel"), QStringLiteral("plus"), chips);
    chip->setObjectName(QStringLiteral("addProgramChip"));
    connect(chip, &QAbstractButton::clicked, this, &MilesProgramsSheet::openAddSection);
    chips->addWidget(chip);
    // The whole row of chips is kept, so refreshAdd hides the row and not just the chip inside it.
    m_addChip = chips;
    form->addWidget(chips);

    m_addSection = new QWidget(m_form);
    m_addSection->setObjectName(QStringLiteral("addProgramSection"));
    auto* add = new QVBoxLayout(m_addSection);
    add->setContentsMargins(0, 0, 0, 0);
    add->setSpacing(T::spacing::m);
    auto* close = new ui::EntryRemoveButton({}, m_addSection);
    connect(close, &QAbstractButton::clicked, this, [this] {
        // m_adding changes first, because emptying a filled rate field already runs refreshAdd
        // through textChanged. A field that is empty to begin with emits nothing, so refreshAdd is
        // also called outright to hide the section and bring back the chip.
        m_adding = false;
        m_edit.newRateText.clear();
        m_rateRow->setText(QString());
        refreshAdd();
    });
    add->addWidget(new ui::EntrySectionTitle(localize(u"rewards.addProgramLabel"), close, m_addSection));
    auto* addGroup = new ui::EntryGroup(std::nullopt, m_addSection);
    auto* pick = new ui::EntryRow(localize(u"rewards.stepChooseProgram"), {}, false, addGroup);
    // One menu serves for the life of the sheet. refreshAdd empties and refills it, so it is up to
    // date before the label is clicked.
    m_programMenu = new QMenu(this);
    m_programMenu->setObjectName(QStringLiteral("newProgramMenu"));
    m_programLabel = new ui::EntryMenuLabel(QString(), pick);
    m_programLabel->setObjectName(QStringLiteral("newProgramLabel"));
    connect(m_programLabel, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(m_programMenu, m_programLabel); });
    pick->setTrailing(m_programLabel);
    addGroup->addRow(pick);
    m_rateRow = new AssetDecimalRow(localize(earnsPoints ? u"rewards.pointsRatePlaceholder" : u"rewards.rupiahRatePlaceholder"),
                                    QStringLiteral("0"), {}, addGroup);
    m_rateRow->setObjectName(QStringLiteral("newProgramRate"));
    // textChanged rather than textEdited, so that clearing the row from code, as addProgram does,
    // also empties newRateText and refreshes the button.
    connect(m_rateRow->field(), &QLineEdit::textChanged, this, [this](const QString& text) {
        m_edit.newRateText = text;
        refreshAdd();
    });
    addGroup->addRow(m_rateRow);
    add->addWidget(addGroup);
    m_rateIssue = new ui::EntryIssueLine(m_addSection);
    m_rateIssue->setObjectName(QStringLiteral("newProgramRateIssue"));
    add->addWidget(m_rateIssue);
    m_addButton = new ui::PNCapsuleButton(localize(u"rewards.addProgramButton"),
                                          {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, m_addSection);
    m_addButton->setObjectName(QStringLiteral("addProgramButton"));
    m_addButton->setSystemImage(QStringLiteral("plus"));
    // refreshAdd finds this effect again through graphicsEffect and dims the button to half while
    // there is no rate to add.
    m_addButton->setGraphicsEffect(new QGraphicsOpacityEffect(m_addButton));
    connect(m_addButton, &QAbstractButton::clicked, this, &MilesProgramsSheet::addProgram);
    add->addSpacing(T::spacing::xs);
    add->addWidget(m_addButton, 0, Qt::AlignHCenter);
    form->addWidget(m_addSection);

    form->addWidget(new ui::EntryHint(localize(u"rewards.milesProgramsHint"), Qt::AlignCenter, m_form));
    addContent(m_form);

    m_goneNotice = new EmptyState(QStringLiteral("creditcard"), localize(u"mac.rewardsCardGoneTitle"),
                                  localize(u"mac.rewardsCardGoneBody"), this);
    m_goneNotice->setObjectName(QStringLiteral("milesCardGone"));
    // Form and notice are both built now, and the sheet opens on the form; checkCard swaps them
    // later.
    m_goneNotice->hide();
    addContent(m_goneNotice);

    connect(this, &ui::EntrySheet::saveRequested, this, &MilesProgramsSheet::save);
    connect(&store, &app::DocumentView::stateChanged, this, &MilesProgramsSheet::checkCard);
    // These two use widgets made all through the constructor, so they come last.
    rebuildPrograms();
    refreshAdd();
}

QStringList MilesProgramsSheet::programRows() const
{
    // Gives as text what rebuildPrograms puts on each row's two labels, in the same order.
    QStringList rows;
    const bool points = model::rewards::MilesProgramsEdit::earnsPoints(m_line);
    for (const model::CardMilesProgram& p : m_edit.programs)
        rows << model::rewards::loyaltyProgramName(p.catalogId) + QStringLiteral(" · ") + model::rewards::milesRateText(points, p.unitsPerMile);
    return rows;
}

bool MilesProgramsSheet::showsValueOfOnePoint() const { return m_pointBlock && m_pointBlock->isVisibleTo(this); }
bool MilesProgramsSheet::showsAddSection() const { return m_addSection->isVisibleTo(this); }
bool MilesProgramsSheet::showsAddChip() const { return m_addChip->isVisibleTo(this); }

void MilesProgramsSheet::rebuildPrograms()
{
    auto* layout = static_cast<QVBoxLayout*>(m_programsBox->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // An empty list shows the note alone and returns, so no empty group is left on the sheet.
    if (m_edit.programs.isEmpty()) {
        QWidget* note = makeRewardsNote(localize(u"rewards.milesProgramsEmptyHint"), Qt::AlignLeading, m_programsBox);
        note->setObjectName(QStringLiteral("milesProgramsEmpty"));
        layout->addWidget(note);
        return;
    }
    // The same unitsPerMile is worded according to whether the card earns points, so milesRateText
    // is told which kind this is.
    const bool points = model::rewards::MilesProgramsEdit::earnsPoints(m_line);
    auto* group = new ui::EntryGroup(std::nullopt, m_programsBox);
    group->setObjectName(QStringLiteral("milesProgramsList"));
    for (const model::CardMilesProgram& program : m_edit.programs) {
        auto* row = new QWidget(group);
        row->setMinimumHeight(int(kProgramRowHeight));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(T::spacing::xl, 0, T::spacing::xl, 0);
        line->setSpacing(T::spacing::l);
        line->addWidget(makeProgramBadge(program.catalogId, 32, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(T::textStack::spacing);
        texts->addWidget(new ui::KitLabel(model::rewards::loyaltyProgramName(program.catalogId), T::typeSize::body,
                                          FontWeight::regular, T::inkPrimary(), row));
        texts->addWidget(new ui::KitLabel(model::rewards::milesRateText(points, program.unitsPerMile), T::typeSize::footnote,
                                          FontWeight::regular, T::inkSecondary(), row));
        line->addLayout(texts, 1);
        line->addSpacing(T::spacing::m);
        auto* remove = new ProgramRemoveButton(row);
        remove->setObjectName(QStringLiteral("removeProgram"));
        // program is a reference into m_edit.programs, so the handler keeps a copy of the id
        // instead.
        const QString id = program.id;
        connect(remove, &QAbstractButton::clicked, this, [this, id] { removeProgram(id); });
        line->addWidget(remove);
        group->addRow(row);
    }
    layout->addWidget(group);
}

void MilesProgramsSheet::refreshAdd()
{
    const QList<QString> available = m_edit.availablePrograms();
    // With programmes available, either the section or the chip shows, depending on m_adding. If
    // the list runs empty while m_adding is true, both are hidden; the section comes back once the
    // list has an entry again, because m_adding is kept.
    m_addSection->setVisible(m_adding && !available.isEmpty());
    m_addChip->setVisible(!m_adding && !available.isEmpty());
    m_programLabel->setTitle(model::rewards::loyaltyProgramName(m_edit.newCatalogId));
    const bool canAdd = m_edit.newRate().has_value();
    m_rateIssue->setIssue(m_edit.newRateIssue());
    m_addButton->setEnabled(canAdd);
    if (auto* veil = qobject_cast<QGraphicsOpacityEffect*>(m_addButton->graphicsEffect())) veil->setOpacity(canAdd ? 1.0 : 0.5);

    // The menu: airline programmes, then hotels, each section only when it has entries.
    m_programMenu->clear();
    // The first pass takes the ids HotelLoyaltyProgram::find does not know, the second those it
    // knows, so an id lands in exactly one section. With hotel ids alone, the first pass collects
    // none and skips its heading.
    for (const bool hotels : {false, true}) {
        QList<QString> ids;
        for (const QString& id : available)
            if ((model::rewards::HotelLoyaltyProgram::find(id) != nullptr) == hotels) ids.append(id);
        if (ids.isEmpty()) continue;
        m_programMenu->addSection(localize(hotels ? u"rewards.hotelPoints" : u"rewards.airlineMiles"));
        for (const QString& id : ids) {
            QAction* action = m_programMenu->addAction(ui::withoutMnemonics(model::rewards::loyaltyProgramName(id)));
            action->setCheckable(true);
            action->setChecked(id == m_edit.newCatalogId);
            connect(action, &QAction::triggered, this, [this, id](bool on) {
                if (on) chooseNewProgram(id);
            });
        }
    }
}

void MilesProgramsSheet::openAddSection()
{
    m_adding = true;
    refreshAdd();
}

void MilesProgramsSheet::chooseNewProgram(const QString& catalogId)
{
    // The label's title and the tick in the menu are both drawn from newCatalogId, so refreshAdd
    // must follow.
    m_edit.newCatalogId = catalogId;
    refreshAdd();
}

void MilesProgramsSheet::addProgram()
{
    // When the edit refuses, nothing on the sheet changes. After a success m_adding is left alone,
    // so the section stays open for another programme as long as one is available.
    if (!m_edit.addProgram(model::rewards::newRedemptionId)) return;
    m_rateRow->setText(QString());
    rebuildPrograms();
    refreshAdd();
}

void MilesProgramsSheet::removeProgram(const QString& id)
{
    // The programmes on offer are asked for again after a removal, so refreshAdd runs as well as
    // the list's rebuild.
    m_edit.removeProgram(id);
    rebuildPrograms();
    refreshAdd();
}

void MilesProgramsSheet::checkCard()
{
    if (!m_store) return;
    // Starts false, so a document without a state counts as the card being gone.
    bool present = false;
    // A card made again under the id since the sheet opened is another card: this one is gone.
    if (const auto& data = m_store->state())
        present = std::any_of(data->creditLines.cbegin(), data->creditLines.cend(), [&](const model::CreditLine& l) {
            return l.id == m_line.id && model::isSameRecord(m_line, l);
        });
    // m_gone records what the sheet shows now, so an unchanged answer ends here. With m_gone false
    // and present false it goes on: m_gone becomes true, the notice replaces the form and
    // refreshIssues closes Save. Should the same record come back, the same lines put the form
    // back.
    if (present == !m_gone) return;
    m_gone = !present;
    m_form->setVisible(present);
    m_goneNotice->setVisible(!present);
    refreshIssues();
}

void MilesProgramsSheet::refreshIssues()
{
    const std::optional<QString> issue = m_edit.pointValueIssue();
    if (m_pointIssue) m_pointIssue->setIssue(issue);
    // Both reasons are joined here, so that clearing one cannot open Save while the other stands.
    setCanSave(!m_gone && !issue);
}

void MilesProgramsSheet::save()
{
    // Repeats the conditions of refreshIssues, so a direct call cannot get past them, and adds
    // isSaving so that one save runs at a time.
    if (isSaving() || m_gone || m_edit.pointValueIssue()) return;
    // Read the card as the document holds it now: the stored value a save keeps is today's. The sheet
    // as it opened and as it is now make their settings the same way, and the save keeps only what
    // differs between the two.
    model::CreditLine current = m_line;
    // If the id is not found, current stays the opening copy taken from m_line.
    if (m_store && m_store->state())
        for (const model::CreditLine& l : m_store->state()->creditLines)
            if (l.id == m_line.id) current = l;
    model::rewards::MilesSettings opened{m_opening.programsWithPending(model::rewards::newRedemptionId),
                                         m_opening.valueOfOnePoint(current, m_inputRate)};
    model::rewards::MilesSettings edited{m_edit.programsWithPending(model::rewards::newRedemptionId),
                                         m_edit.valueOfOnePoint(current, m_inputRate)};
    setSaving(true);
    // The card sent along is m_line, as it was at opening; current served only to work out the two
    // point values.
    runSave(m_line, std::move(opened), std::move(edited));
}

QCoro::Task<> MilesProgramsSheet::runSave(model::CreditLine card, model::rewards::MilesSettings opened,
                                          model::rewards::MilesSettings edited)
{
    // The card and both settings are held by value in the coroutine, so they last through the
    // await even if the sheet does not. The sheet deletes itself on close, hence the test of self
    // before any member is used again.
    QPointer<MilesProgramsSheet> self(this);
    if (!m_app) co_return;
    const app::RecordSaveResult result =
        co_await m_rewards.saveMilesPrograms(std::move(card), std::move(opened), std::move(edited));
    const bool ok = result.saved;
    if (!self) co_return;
    setSaving(false);
    if (result.refusal && m_pointIssue) m_pointIssue->setSaveRefusal(result.message());
    // Goes out after a refusal as well, and before accept closes the sheet. When the save fails
    // the form stays open with its edits still in m_edit.
    Q_EMIT saved(ok);
    if (ok) accept();
}

// Has the title, object name and size of MilesProgramsSheet but takes no card, so it can be shown
// when there is none to open. Its whole content is the notice that checkCard would bring up.
QDialog* makeMilesProgramsGoneSheet(QWidget* parent)
{
    auto* sheet = new ui::DetailSheet(localize(u"rewards.milesProgramsTitle"), {}, parent, 520, 700);
    sheet->setObjectName(QStringLiteral("milesProgramsSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* notice = new EmptyState(QStringLiteral("creditcard"), localize(u"mac.rewardsCardGoneTitle"),
                                  localize(u"mac.rewardsCardGoneBody"), sheet);
    notice->setObjectName(QStringLiteral("milesCardGone"));
    sheet->addContent(notice);
    return sheet;
}

}  // namespace pennrook::features::rewards

#include "moc_MilesProgramsSheet.cpp"
