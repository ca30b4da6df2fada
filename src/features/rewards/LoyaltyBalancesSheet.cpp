/*
 * Shows the miles and hotel points balances as rows edited in place, and has a second sheet that
 * edits one balance alone. Rows come from the document through the loyalty model, while typed text
 * lives in m_edits under the programme id, so rebuild can throw the row widgets away and makeRow
 * can fill new ones from it. Each edit of a row goes into m_edits and through refreshIssue, which
 * opens or closes Save. Saving and deleting are coroutines that hand the change to m_rewards, and
 * the sheet follows the document through onDocumentChanged.
 */
#include "features/rewards/LoyaltyBalancesSheet.h"

#include "ui/PlainText.h"
#include "features/rewards/RewardSheetParts.h"
#include "locale/Localize.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/document/AppData.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/SheetHost.h"
#include "ui/tokens/Rewards.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::rewards {

namespace T = ui::DesignTokens;
using locale::localize;
using model::rewards::LoyaltyBalanceEdits;
using model::rewards::LoyaltyRow;
using ui::FontWeight;

namespace {

constexpr double kBalanceFieldWidth = T::rewards::balanceFieldWidth;
// Balances are typed with at most two decimals.
constexpr int kBalanceDecimals = 2;
constexpr double kBalanceFieldHeight = T::rewards::balanceFieldHeight;

// The capsule behind a row's balance field.
class BalanceCapsule : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        ui::paint::fillPath(painter, ui::paint::capsule(QRectF(rect())), ctx.color(rewardsFieldFill()));
    }
};

// A row's field reads as empty (secondary ink, lighter) while it holds no balance.
void styleBalanceField(ui::BareLineEdit* field)
{
    const bool muted = LoyaltyBalanceEdits::isMuted(field->text());
    // The font and palette are read after restyle, so the weight and inks set here are laid over
    // whatever it leaves. This runs when a row is built and again after each edit, since one
    // keystroke can empty or fill the field.
    field->restyle();
    QFont font = field->font();
    font.setWeight(muted ? QFont::Medium : QFont::DemiBold);
    field->setFont(font);
    const ui::PaintContext ctx = ui::PaintContext::current(field);
    QPalette p = field->palette();
    p.setColor(QPalette::Text, ctx.color(muted ? T::inkSecondary() : T::inkPrimary()));
    p.setColor(QPalette::PlaceholderText, ctx.color(T::inkSecondary()));
    field->setPalette(p);
}

QWidget* balanceSection(const QString& title, QWidget* content, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(T::spacing::m);
    stack->addWidget(new ui::EntrySectionTitle(title, nullptr, section));
    // The content arrives parented to m_sections. Moved under the section, it goes when rebuild
    // deletes that section.
    content->setParent(section);
    stack->addWidget(content);
    return section;
}

}  // namespace

LoyaltyBalancesSheet::LoyaltyBalancesSheet(app::RewardActions& rewards, app::AppEvents& events,
                                           app::DocumentView& store, QWidget* parent)
    : ui::EntrySheet(parent, 520, 700), m_rewards(rewards), m_app(&events), m_store(&store)
{
    setObjectName(QStringLiteral("loyaltyBalancesSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCenter(new ui::EntrySheetTitle(localize(u"rewards.loyaltyTitle"), {}, this));
    setCanSave(true);

    m_totals = new RewardsTotalsCard(localize(u"rewards.totalMiles"), localize(u"rewards.hotelPoints"), 24, this);
    m_totals->setObjectName(QStringLiteral("loyaltyTotals"));
    addContent(m_totals);
    m_sections = new QWidget(this);
    auto* sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(T::spacing::block);
    addContent(m_sections);
    m_issue = new ui::EntryIssueLine(this);
    m_issue->setObjectName(QStringLiteral("balancesIssue"));
    addContent(m_issue);
    addContent(new ui::EntryHint(localize(u"rewards.balanceEditHint"), Qt::AlignLeading, this));

    connect(this, &ui::EntrySheet::saveRequested, this, &LoyaltyBalancesSheet::save);
    connect(&store, &app::DocumentView::stateChanged, this, &LoyaltyBalancesSheet::onDocumentChanged);
    const model::AppData* data = store.state() ? &*store.state() : nullptr;
    m_rows = model::rewards::airlineRows(data) + model::rewards::hotelRows(data);
    // Seeding has to come before rebuild, because makeRow takes each field's text from m_edits.
    // m_rows and m_amounts are also the baseline for onDocumentChanged; left empty, they would
    // make the first document change look like a new list with new amounts.
    m_edits.seed(m_rows, false);
    for (const LoyaltyRow& r : std::as_const(m_rows)) m_amounts.append(r.amount);
    rebuild();
}

// The pointer leads into m_rows and is good only until onDocumentChanged replaces that list.
// Callers use it at once; handlers that run later keep the programme id and look the row up again.
const LoyaltyRow* LoyaltyBalancesSheet::row(const QString& programId) const
{
    for (const LoyaltyRow& r : m_rows)
        if (r.id == programId) return &r;
    return nullptr;
}

// isVisibleTo answers as if the sheet were shown, so the result also holds before it is on screen.
bool LoyaltyBalancesSheet::showsAirlineEmpty() const { return m_airlineEmpty && m_airlineEmpty->isVisibleTo(this); }

void LoyaltyBalancesSheet::onDocumentChanged()
{
    if (!m_store) return;
    const model::AppData* data = m_store->state() ? &*m_store->state() : nullptr;
    const QList<LoyaltyRow> rows = model::rewards::airlineRows(data) + model::rewards::hotelRows(data);
    QList<double> amounts;
    for (const LoyaltyRow& r : rows) amounts.append(r.amount);
    // The size test must come first: std::equal is given no end for m_rows and would read past a
    // shorter list. Position counts, so the same programmes in another order make a changed list.
    const bool listChanged = rows.size() != m_rows.size() ||
                             !std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), [](const LoyaltyRow& a, const LoyaltyRow& b) {
                                 return a.id == b.id && a.hasManualBalance == b.hasManualBalance;
                             });
    // Changed amounts re-seed the texts and rebuild the widgets; a changed list alone only
    // rebuilds. If balances go from 100 and 200 to 100 and 250, both happen. If just one row's
    // hasManualBalance flips, the rows are rebuilt from the texts already held. If neither
    // differs, the widgets and the cursor stay as they are.
    const bool amountsChanged = amounts != m_amounts;
    m_rows = rows;
    m_amounts = amounts;
    // A new amount re-seeds the rows: untouched fields follow it, typed ones keep their text.
    if (amountsChanged) m_edits.seed(m_rows, true);
    if (amountsChanged || listChanged) rebuild();
}

void LoyaltyBalancesSheet::rebuild()
{
    QList<LoyaltyRow> airlineRows, hotelRows;
    for (const LoyaltyRow& r : std::as_const(m_rows)) (r.isHotel ? hotelRows : airlineRows).append(r);
    const model::AppData* data = m_store && m_store->state() ? &*m_store->state() : nullptr;
    const auto [miles, hotelPoints] = model::rewards::loyaltyTotals(data);
    m_totals->setFigures(LoyaltyBalanceEdits::figureText(miles), LoyaltyBalanceEdits::figureText(hotelPoints));

    auto* layout = static_cast<QVBoxLayout*>(m_sections->layout());
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted. Until
    // m_fields is cleared below, its pointers lead to destroyed fields, and nothing may look one
    // up in between.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_fields.clear();
    m_rowIds.clear();
    // The note went with its section. Left set, this pointer would let showsAirlineEmpty read a
    // destroyed widget once airline rows appear.
    m_airlineEmpty = nullptr;

    QWidget* airlineContent = nullptr;
    if (airlineRows.isEmpty()) {
        airlineContent = makeRewardsNote(localize(u"rewards.airlineMilesEmpty"), Qt::AlignLeading, m_sections);
        airlineContent->setObjectName(QStringLiteral("airlineMilesEmpty"));
        m_airlineEmpty = airlineContent;
    } else {
        auto* group = new ui::EntryGroup(std::nullopt, m_sections);
        for (const LoyaltyRow& r : std::as_const(airlineRows)) group->addRow(makeRow(r, group));
        airlineContent = group;
    }
    layout->addWidget(balanceSection(localize(u"rewards.airlineMiles"), airlineContent, m_sections));
    // The hotel group is added even with no rows, unlike the airline side, which swaps in a note.
    auto* hotels = new ui::EntryGroup(std::nullopt, m_sections);
    for (const LoyaltyRow& r : std::as_const(hotelRows)) hotels->addRow(makeRow(r, hotels));
    layout->addWidget(balanceSection(localize(u"rewards.hotelPoints"), hotels, m_sections));
    refreshIssue();
}

void LoyaltyBalancesSheet::refreshIssue()
{
    m_issue->setIssue(m_edits.firstIssue(m_rows));
    setCanSave(m_edits.canSave());
}

QWidget* LoyaltyBalancesSheet::makeRow(const LoyaltyRow& r, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("balanceRow.") + r.id);
    row->setMinimumHeight(T::rewards::balanceRowMinHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(T::spacing::xl, 0, T::spacing::l, 0);
    line->setSpacing(T::spacing::l);
    line->addWidget(makeProgramBadge(r.id, 32, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::textStack::spacing);
    texts->addWidget(new ui::KitLabel(r.name, T::typeSize::body, FontWeight::regular, T::inkPrimary(), row));
    texts->addWidget(new ui::KitLabel(r.subtitle, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), row));
    line->addLayout(texts, 1);
    line->addSpacing(T::spacing::m);

    auto* capsule = new BalanceCapsule(row);
    capsule->setFixedSize(int(kBalanceFieldWidth), int(kBalanceFieldHeight));
    auto* inside = new QHBoxLayout(capsule);
    inside->setContentsMargins(T::spacing::l, 0, T::spacing::l, 0);
    auto* field = new ui::BareLineEdit(T::typeSize::body, FontWeight::semibold, capsule);
    field->setObjectName(QStringLiteral("balanceField"));
    field->setPlaceholderText(QStringLiteral("0"));
    field->setAccessibleName(r.name);
    field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // The text comes from m_edits and not from r.amount, so a balance typed before a rebuild is
    // put back as typed. setText does not emit textEdited, so filling the field does not count as
    // an edit.
    field->setText(m_edits.texts.value(r.id));
    styleBalanceField(field);
    inside->addWidget(field);
    line->addWidget(capsule);
    // r refers to a list local to rebuild that is gone by the time a handler runs, so the handlers
    // hold a copy of the id.
    const QString id = r.id;
    // Normalised as it is typed: grouped digits, at most 15 whole ones and 2 decimals.
    ui::AmountTyping::install(field, ui::AmountTyping::Form::normal, kBalanceDecimals);
    connect(field, &QLineEdit::textEdited, this, [this, field, id](const QString& text) {
        // Stored first, because refreshIssue judges m_edits and not the field.
        m_edits.texts.insert(id, text);
        styleBalanceField(field);
        refreshIssue();
    });
    m_fields.insert(r.id, field);
    m_rowIds.append(r.id);

    row->setContextMenuPolicy(Qt::CustomContextMenu);
    // The connection ends when rebuild deletes the row that sends the signal, so the captured row
    // is alive whenever this runs.
    connect(row, &QWidget::customContextMenuRequested, this, [this, row, id](const QPoint& at) {
        if (QMenu* menu = rowMenu(id)) menu->popup(row->mapToGlobal(at));
    });
    return row;
}

QMenu* LoyaltyBalancesSheet::rowMenu(const QString& programId)
{
    const LoyaltyRow* r = row(programId);
    if (!r) return nullptr;
    // The menu is a child of the sheet, not of the row, so a rebuild while it is open leaves it
    // standing. Its actions carry the programme id; openEditor and confirmDelete find the row
    // again and do nothing if it is gone.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("balanceRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* edit = menu->addAction(ui::withoutMnemonics(localize(u"common.edit") + QChar(0x2026)));
    edit->setObjectName(QStringLiteral("editBalance"));
    connect(edit, &QAction::triggered, this, [this, programId] { openEditor(programId); });
    if (r->hasManualBalance) {
        QAction* remove = menu->addAction(ui::withoutMnemonics(localize(u"common.delete")));
        remove->setObjectName(QStringLiteral("deleteBalance"));
        connect(remove, &QAction::triggered, this, [this, programId] { confirmDelete(programId); });
    }
    return menu;
}

QDialog* LoyaltyBalancesSheet::openEditor(const QString& programId)
{
    const LoyaltyRow* r = row(programId);
    if (!r || !m_app) return nullptr;
    // The editor copies the row, so it keeps the amount it opened with even if m_rows is replaced
    // meanwhile. What it saves reaches this sheet as a document change, not through the editor's
    // saved signal.
    auto* editor = new LoyaltyBalanceEditor(m_rewards, *m_app, *r, this);
    editor->setLayoutDirection(layoutDirection());
    presentSheet(editor);
    return editor;
}

void LoyaltyBalancesSheet::confirmDelete(const QString& programId)
{
    const LoyaltyRow* r = row(programId);
    if (!r) return;
    const ui::DeleteConfirmation ask = ui::makeDeleteConfirmation(
        this, localize(u"rewards.deleteBalanceTitle"), localize(u"rewards.deleteBalanceMessage", {{u"name", r->name}}),
        localize(u"common.delete"));
    // open does not wait for an answer, so the deletion starts from the button's click and the
    // handler carries its own copy of the id.
    connect(ask.remove, &QPushButton::clicked, this, [this, programId] { runDelete(programId); });
    ask.box->open();
}

// The id is taken by value because the coroutine can outlive the caller's string. No member is
// touched after the await, so unlike runSave this needs no check that the sheet still exists.
QCoro::Task<> LoyaltyBalancesSheet::runDelete(QString programId)
{
    if (!m_app) co_return;
    // The row follows the document; a refused deletion leaves it as it was.
    co_await m_rewards.deleteLoyaltyBalance(std::move(programId));
}

void LoyaltyBalancesSheet::save()
{
    // save is public, so it tests again what refreshIssue has already applied to the button.
    // isSaving keeps a second request from starting while the first still waits for its answer.
    if (isSaving() || !m_edits.canSave()) return;
    const QList<std::pair<QString, double>> changes = m_edits.changes();
    // With nothing to write, the sheet reports success and closes without calling m_rewards.
    if (changes.isEmpty()) {
        Q_EMIT saved(true);
        accept();
        return;
    }
    setSaving(true);
    runSave(changes);
}

QCoro::Task<> LoyaltyBalancesSheet::runSave(QList<std::pair<QString, double>> changes)
{
    // The sheet deletes itself on close, which can happen while the await is pending. self lives
    // in the coroutine and turns null then, so it must be tested before any member is used again.
    QPointer<LoyaltyBalancesSheet> self(this);
    if (!m_app) co_return;
    // One change for every typed balance: either all are written or none is, so the sheet never
    // closes over a part of what was typed.
    const bool ok = co_await m_rewards.setLoyaltyBalances(std::move(changes));
    if (!self) co_return;
    setSaving(false);
    // A refusal is announced too, with false. The sheet then stays open with the typed text, and
    // Save can be tried again. On success the signal goes out before the sheet closes.
    Q_EMIT saved(ok);
    if (ok) accept();
}

// ---- The editor of one balance

LoyaltyBalanceEditor::LoyaltyBalanceEditor(app::RewardActions& rewards, app::AppEvents& events, const LoyaltyRow& row,
                                           QWidget* parent)
    : ui::EntrySheet(parent, 520, 700), m_rewards(rewards), m_app(&events), m_row(row)
{
    setObjectName(QStringLiteral("loyaltyBalanceEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCenter(new ui::EntrySheetTitle(localize(row.isHotel ? u"rewards.editHotelPoints" : u"rewards.editMiles"), row.name, this));
    setCanSave(true);
    const QString unit = localize(row.isHotel ? u"rewards.pointsUnit" : u"rewards.milesUnit");

    auto* badgeRow = new QWidget(this);
    auto* badgeLine = new QHBoxLayout(badgeRow);
    badgeLine->setContentsMargins(0, 0, 0, 0);
    badgeLine->addStretch();
    badgeLine->addWidget(makeProgramBadge(row.id, 40, badgeRow));
    badgeLine->addStretch();
    addContent(badgeRow);

    auto* amount = new QWidget(this);
    auto* column = new QVBoxLayout(amount);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_field = new ui::BareLineEdit(44, FontWeight::semibold, amount);
    m_field->setObjectName(QStringLiteral("balanceEditorField"));
    m_field->setPlaceholderText(QStringLiteral("0"));
    m_field->setAccessibleName(unit);
    m_field->setLayoutAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_field->setText(LoyaltyBalanceEdits::amountText(row.amount));
    column->addWidget(m_field);
    auto* caption = new ui::ThemedLabel(unit, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), amount);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    addContent(amount);
    m_issue = new ui::EntryIssueLine(this);
    m_issue->setObjectName(QStringLiteral("balanceEditorIssue"));
    addContent(m_issue);
    addContent(new ui::EntryHint(localize(u"rewards.balanceEditHint"), Qt::AlignCenter, this));
    ui::AmountTyping::install(m_field, ui::AmountTyping::Form::normal, kBalanceDecimals);
    // textChanged, unlike the textEdited used for the rows, also reports text set by code. The
    // opening amount was set before this connection, so it is not judged until the field first
    // changes.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::optional<QString> issue = LoyaltyBalanceEdits::issueOf(text);
        m_issue->setIssue(issue);
        setCanSave(!issue);
    });
    connect(this, &ui::EntrySheet::saveRequested, this, &LoyaltyBalanceEditor::save);
    m_field->setFocus(Qt::OtherFocusReason);
}

QLineEdit* LoyaltyBalanceEditor::field() const { return m_field; }

void LoyaltyBalanceEditor::save()
{
    // Text with an issue is turned away here, so readBalance is given only what issueOf accepts.
    if (isSaving() || LoyaltyBalanceEdits::issueOf(m_field->text())) return;
    setSaving(true);
    runSave(m_row.id, LoyaltyBalanceEdits::readBalance(m_field->text()));
}

// Works like the list's runSave, for one balance: id and amount are copied into the coroutine, and
// self guards what follows the await. A refused save leaves the editor open with its text.
QCoro::Task<> LoyaltyBalanceEditor::runSave(QString programId, double miles)
{
    QPointer<LoyaltyBalanceEditor> self(this);
    if (!m_app) co_return;
    const bool ok = co_await m_rewards.setLoyaltyBalance(std::move(programId), miles);
    if (!self) co_return;
    setSaving(false);
    Q_EMIT saved(ok);
    if (ok) accept();
}

}  // namespace pennrook::features::rewards

#include "moc_LoyaltyBalancesSheet.cpp"
