/*
 * Supplies the input controls of the loan forms: a text capsule, a card chooser, number rows and a
 * date label. Each holds its current value and reports a change by a signal, while judging the
 * value is left to the form. The text controls pass on the signal of their line edit, so a
 * differing text set from code is reported like a typed one. The card chooser rebuilds its title,
 * face and menu from its stored state, and the date label keeps itself and its open calendar on
 * the same day.
 */
#include "features/loans/LoanFormRows.h"

#include "model/cards/CardTransactionForm.h"
#include "model/document/CreditLineOperations.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryReveal.h"
#include "ui/page/TransactionFormParts.h"

#include "locale/Localize.h"
#include "ui/tokens/Loans.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>

namespace pennrook::features::loans {

namespace {

namespace T = ui::DesignTokens;
using locale::localize;

constexpr double kLoanTokenHeight = T::loans::loanTokenHeight;
constexpr double kLoanTokenSide = T::loans::loanTokenSide;
constexpr double kLoanTokenSpacing = T::spacing::m;
constexpr double kLoanTokenSymbol = T::loans::loanTokenSymbol;
constexpr double kLoanTokenFieldMin = T::loans::loanTokenFieldMin;
constexpr double kLoanTokenTextSize = T::loans::loanTokenTextSize;
constexpr double kLoanCardThumbWidth = T::loans::loanCardThumbWidth;

// The field is made without a parent, so the row that asks for it has to place it.
ui::BareLineEdit* loanRowField(const QString& label, const QString& prompt)
{
    auto* field = new ui::BareLineEdit(T::entryRow::captionSize, ui::FontWeight::regular);
    field->setPlaceholderText(prompt);
    field->setAccessibleName(label);
    field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    return field;
}

}  // namespace

// Uses the same motion as the collapse below, so a row opens and closes alike.
void loanFormReveal(QWidget* row) { ui::revealEntryBlock(row, ui::entrySectionMotion()); }

void loanFormCollapse(QWidget* row, std::function<void()> done)
{
    ui::collapseEntryBlock(row, std::move(done), ui::entrySectionMotion());
}

// ---- LoanTextToken

LoanTextToken::LoanTextToken(const QString& systemImage, const QString& label, QWidget* parent)
    : QWidget(parent), m_systemImage(systemImage), m_field(new ui::BareLineEdit(kLoanTokenTextSize, ui::FontWeight::regular, this))
{
    m_field->setPlaceholderText(label);
    m_field->setAccessibleName(label);
    setToolTip(label);
    // Focus given to the capsule lands in the field, so typing can start at once.
    setFocusProxy(m_field);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The preferred width follows the text, so the layout is told of each change. The field is
    // placed before the signal goes out, so listeners find the geometry up to date.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateGeometry();
        place();
        Q_EMIT textChanged(text);
    });
    ui::followTheme(this);
}

QString LoanTextToken::text() const { return m_field->text(); }
void LoanTextToken::setText(const QString& text) { m_field->setText(text); }
QLineEdit* LoanTextToken::field() const { return m_field; }

QSize LoanTextToken::sizeHint() const
{
    // An empty field is measured by its prompt, so the prompt can be read in full. A text 140 wide
    // asks for a field of 146, unless kLoanTokenFieldMin is larger.
    const QString shown = m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
    const double fieldWidth = std::max(kLoanTokenFieldMin, ui::paint::textWidth(m_field->font(), shown) + 6);
    const double width = 2 * kLoanTokenSide + ui::symbolBoxSize(ui::scaledSize(kLoanTokenSymbol)) + kLoanTokenSpacing + fieldWidth;
    return {ui::ceilInt(width), int(kLoanTokenHeight)};
}

QSize LoanTextToken::minimumSizeHint() const
{
    // The same sum with the field at its minimum; a longer text then scrolls inside the line edit.
    return {ui::ceilInt(2 * kLoanTokenSide + ui::symbolBoxSize(ui::scaledSize(kLoanTokenSymbol)) + kLoanTokenSpacing +
                        kLoanTokenFieldMin),
            int(kLoanTokenHeight)};
}

void LoanTextToken::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// With a width of 200, a side of 12, a symbol of 16 and a spacing of 8, the field starts at 36 and
// is 152 wide. Right to left it starts at 12 and ends at 164, leaving the symbol its place from
// 172 to 188.
void LoanTextToken::place()
{
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kLoanTokenSymbol));
    const double left = kLoanTokenSide + symbol + kLoanTokenSpacing;
    QRect box(int(left), 0, std::max(0, int(width() - left - kLoanTokenSide)), height());
    if (layoutDirection() == Qt::RightToLeft) box.moveLeft(int(kLoanTokenSide));
    m_field->setGeometry(box);
}

void LoanTextToken::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    ui::paint::fillPath(painter, ui::paint::capsule(QRectF(rect())), ctx.color(T::surface()));
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kLoanTokenSymbol));
    QRectF box(kLoanTokenSide, (height() - symbol) / 2, symbol, symbol);
    // Mirrors the symbol to match place(); the two must agree or the symbol would be drawn under
    // the field.
    if (ctx.rightToLeft()) box.moveRight(width() - kLoanTokenSide);
    ui::paintSymbol(painter, box, m_systemImage, ui::scaledSize(kLoanTokenSymbol), ui::FontWeight::medium,
                    ctx.color(T::inkPrimary()));
}

// ---- LoanCardToken

LoanCardToken::LoanCardToken(const CardServices* cards, QWidget* parent)
    : EntryMenuToken(localize(u"loans.sourceCardLabel"), new QMenu, QStringLiteral("creditcard"), parent), m_faces(cards)
{
    setObjectName(QStringLiteral("loanCardToken"));
    // Passing the window flags again keeps the menu a popup: setParent with a parent alone would
    // clear them and turn it into an embedded child.
    menu()->setParent(this, menu()->windowFlags());
    menu()->setObjectName(QStringLiteral("loanCardMenu"));
    setToolTip(localize(u"loans.sourceCardLabel"));
    setLabel(localize(u"loans.sourceCardLabel"));
    rebuild();
}

// Does not emit selectionChosen, which is kept for picks from the menu.
void LoanCardToken::setState(const QList<model::CreditLine>& cards, const std::optional<QString>& selection)
{
    m_cards = cards;
    m_selection = selection;
    rebuild();
}

std::optional<model::CreditLine> LoanCardToken::selectedCard() const
{
    if (!m_selection) return std::nullopt;
    for (const model::CreditLine& card : m_cards)
        if (card.id == *m_selection) return card;
    return std::nullopt;
}

void LoanCardToken::rebuild()
{
    // If the selection names a card that is not offered, the title falls back to the general
    // label, and neither "None" nor a card is marked as chosen in the menu.
    const std::optional<model::CreditLine> card = selectedCard();
    setTitle(card ? model::displayName(*card) : localize(u"loans.sourceCardLabel"));
    if (card) {
        // The card is captured by value, so drawing does not depend on m_cards, which a later
        // setState replaces. The card services are captured as a plain pointer and have to outlive
        // the token.
        setLeading([line = *card, cards = m_faces](const ui::PaintContext& ctx) {
            return QList<ui::RowPiece>{transactions::cardFacePiece(line, kLoanCardThumbWidth, ctx, cards)};
        });
    } else {
        setLeading({});
    }

    QMenu* items = menu();
    items->clear();
    // The choices hold the token through a QPointer, so one that runs after the token is destroyed
    // does nothing.
    QPointer<LoanCardToken> self(this);
    ui::addMenuChoice(items, localize(u"common.none"), !m_selection, [self] {
        if (!self) return;
        self->m_selection.reset();
        self->rebuild();
        Q_EMIT self->selectionChosen(std::nullopt);
    });
    if (!m_cards.isEmpty()) items->addSeparator();
    for (const model::CreditLine& line : m_cards) {
        const QString id = line.id;
        ui::addMenuChoice(items, model::cards::maskedLabel(line), m_selection == id, [self, id] {
            if (!self) return;
            // The new selection is stored and shown before the signal, so a listener that reads
            // selection() gets the new value.
            self->m_selection = id;
            self->rebuild();
            Q_EMIT self->selectionChosen(id);
        });
    }
    updateGeometry();
    update();
}

// ---- LoanDigitsRow

LoanDigitsRow::LoanDigitsRow(const QString& label, const QString& prompt, bool removable, QWidget* parent)
    : EntryRow(label, {}, removable, parent), m_field(loanRowField(label, prompt))
{
    setTrailing(m_field);
    // Kept as typed: the form reads it by the one reading of typed numbers and says why it cannot
    // save it, rather than dropping characters the user sees go.
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_field, &QLineEdit::textChanged, this, &LoanDigitsRow::textChanged);
}

QString LoanDigitsRow::text() const { return m_field->text(); }
void LoanDigitsRow::setText(const QString& text) { m_field->setText(text); }
void LoanDigitsRow::setPrompt(const QString& prompt) { m_field->setPlaceholderText(prompt); }
QLineEdit* LoanDigitsRow::field() const { return m_field; }

// ---- LoanDecimalRow

LoanDecimalRow::LoanDecimalRow(const QString& label, const QString& prompt, const QString& suffix, bool removable,
                               QWidget* parent)
    : EntryRow(label, {}, removable, parent), m_field(loanRowField(label, prompt))
{
    // The row is given a single trailing widget, so the field and its unit share this wrapper. The
    // stretch in front keeps both at the end.
    auto* trailing = new QWidget(this);
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::xxs);
    row->addStretch(1);
    row->addWidget(m_field);
    if (!suffix.isEmpty()) {
        auto* unit = new ui::ThemedLabel(suffix, T::entryRow::captionSize, ui::FontWeight::regular, T::inkSecondary(),
                                         ui::TextLines::single, trailing);
        row->addWidget(unit);
    }
    setTrailing(trailing);
    // Only a hint to input methods: other characters can still arrive from a keyboard and stay in
    // the text.
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_field, &QLineEdit::textChanged, this, &LoanDecimalRow::textChanged);
}

QString LoanDecimalRow::text() const { return m_field->text(); }
void LoanDecimalRow::setText(const QString& text) { m_field->setText(text); }
QLineEdit* LoanDecimalRow::field() const { return m_field; }

// ---- LoanDateValue

LoanDateValue::LoanDateValue(const QDate& date, QWidget* parent) : EntryMenuLabel(QString(), parent), m_date(date)
{
    setAccessibleName(localize(u"spending.dateLabel"));
    // Noon stands for the day, because midnight does not exist on days when a time zone moves its
    // clocks forward at that hour.
    setTitle(ui::entryDateText(QDateTime(m_date, QTime(12, 0))));
    connect(this, &QAbstractButton::clicked, this, &LoanDateValue::toggle);
}

void LoanDateValue::setDate(const QDate& date)
{
    // Stops repeats: a day reported twice by the calendar, or set again from code, sends no second
    // dateChanged.
    if (date == m_date) return;
    m_date = date;
    setTitle(ui::entryDateText(QDateTime(m_date, QTime(12, 0))));
    setAccessibleDescription(title());
    // Keeps an open calendar in step when the date is set from code instead of picked in it.
    if (m_popup)
        if (auto* calendar = m_popup->findChild<ui::EntryCalendar*>()) calendar->setSelectedDate(date);
    Q_EMIT dateChanged(date);
}

void LoanDateValue::setRange(const QDate& first, const QDate& last)
{
    // Only stored here: toggle() hands the range to the next calendar it opens, and the current
    // date is not moved into it. Until this is called both ends are null dates.
    m_first = first;
    m_last = last;
}

void LoanDateValue::toggle()
{
    // A click while the popup exists closes it instead of opening a second one. The QPointer turns
    // null by itself when the popup is destroyed.
    if (m_popup) {
        m_popup->close();
        return;
    }
    auto* calendar = ui::openCalendarPopup(this, m_date, QStringLiteral("loanDateCalendar"), m_first, m_last);
    // Both signals lead to setDate, which ignores the second if they report the same day.
    connect(calendar, &ui::EntryCalendar::clicked, this, &LoanDateValue::setDate);
    connect(calendar, &ui::EntryCalendar::activated, this, &LoanDateValue::setDate);
    // Keeps the calendar's top-level window, not the calendar itself, so that close() shuts the
    // whole popup.
    m_popup = calendar->window();
}

}  // namespace pennrook::features::loans

#include "moc_LoanFormRows.cpp"
