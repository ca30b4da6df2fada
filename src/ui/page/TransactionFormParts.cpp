#include "ui/page/TransactionFormParts.h"

#include "platform/SoftAssert.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/FormServices.h"
#include "model/cards/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionTexts.h"
#include "ui/PlainText.h"
#include "ui/RowContent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "ui/layout/RetiredItems.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::RowPiece;

namespace {

using locale::localize;

}  // namespace

ui::AdaptiveColor adaptive(const model::AdaptiveHex& hex) { return ui::adaptiveHexColor(hex.light, hex.dark); }

ui::AdaptiveColor styleColor(const model::TransactionDetail::Style& style)
{
    return style.color ? adaptive(*style.color) : ui::AccentStore::shared().color();
}

QString maskedLabel(const model::CreditLine& line)
{
    const QString name = model::displayName(line);
    if (line.last4 && !line.last4->isEmpty()) return name + QStringLiteral(" \u2022\u2022") + *line.last4;
    return name;
}

void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext& ctx)
{
    // The cards area draws its faces (the program does not start without it).
    const auto& paintFace = formServices().paintCardFace;
    PENNROOK_ASSERT(paintFace, return);
    paintFace(painter, rect, line, ctx);
}

// ---- TxCardThumb

TxCardThumb::TxCardThumb(const model::CreditLine& line, double width, QWidget* parent)
    : QWidget(parent), m_line(line), m_width(width)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::followTheme(this);
}

void TxCardThumb::setLine(const model::CreditLine& line)
{
    m_line = line;
    update();
}

QSize TxCardThumb::sizeHint() const { return {int(std::ceil(m_width)), int(std::ceil(m_width / 1.586))}; }

void TxCardThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCardFace(painter, QRectF(0, 0, m_width, m_width / 1.586), m_line, ui::PaintContext::current(this));
}

// ---- TxCategoryChips

TxCategoryChips::TxCategoryChips(app::AppModel* model, model::SpendingType kind, QWidget* parent)
    : QWidget(parent), m_model(model), m_kind(kind), m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
}

QStringList TxCategoryChips::visibleCategories(const QStringList& categories, const std::optional<QString>& chosen,
                                               bool showsAll)
{
    if (showsAll || categories.size() < 7) return categories;
    QStringList out = categories.mid(0, 6);
    if (chosen && categories.contains(*chosen) && !out.contains(*chosen)) out.append(*chosen);
    return out;
}

void TxCategoryChips::setState(model::SpendingType kind, const QStringList& categories,
                               const std::optional<QString>& category, const std::optional<QString>& subcategory,
                               const QStringList& subcategories, const std::optional<QString>& guessedBadge,
                               bool allowsClear)
{
    if (kind == m_kind && categories == m_categories && category == m_category && subcategory == m_subcategory &&
        subcategories == m_subcategories && guessedBadge == m_badge && allowsClear == m_allowsClear &&
        m_rows->count() > 0)
        return;
    m_kind = kind;
    m_categories = categories;
    m_category = category;
    m_subcategory = subcategory;
    m_subcategories = subcategories;
    m_badge = guessedBadge;
    m_allowsClear = allowsClear;
    rebuild();
}

void TxCategoryChips::choose(const QString& key)
{
    if (m_category == key) {
        if (!m_allowsClear) return;
        m_category.reset();
        m_subcategory.reset();
    } else {
        m_subcategory.reset();
        m_category = key;
    }
    rebuild();
    if (m_onChange) m_onChange(m_category, m_subcategory);
}

void TxCategoryChips::toggleSubcategory(const QString& name)
{
    if (m_subcategory == name) m_subcategory.reset();
    else m_subcategory = name;
    rebuild();
    if (m_onChange) m_onChange(m_category, m_subcategory);
}

void TxCategoryChips::rebuild()
{
    ui::retireLayoutItems(m_rows);
    auto* chips = relaxed(new ui::EntryChips(true));
    chips->setObjectName(QStringLiteral("categoryChips"));
    const QStringList keys = visibleCategories(m_categories, m_category, m_showsAll);
    for (const QString& key : keys) {
        const auto style = model::TransactionDetail::categoryStyle(m_kind, key);
        auto* chip = new ui::EntrySelectChip(style.label, styleColor(style), m_category == key);
        chip->setSystemImage(style.systemImage);
        chip->setObjectName(QStringLiteral("category:") + key);
        if (m_category == key && m_badge) chip->setBadge(*m_badge);
        connect(chip, &QAbstractButton::clicked, this, [this, key] { choose(key); });
        chips->addWidget(chip);
    }
    if (!m_showsAll && m_categories.size() > 6) {
        auto* all = new ui::EntrySelectChip(localize(u"assets.allCategories"), T::inkTertiary(), false);
        all->setSystemImage(QStringLiteral("square.grid.2x2"));
        all->setObjectName(QStringLiteral("allCategories"));
        connect(all, &QAbstractButton::clicked, this, [this] {
            m_showsAll = true;
            rebuild();
        });
        chips->addWidget(all);
    } else if (m_model) {
        auto* add = new TxAddCategoryChip(m_model, m_kind == model::SpendingType::income, [this](const QString& name) {
            m_showsAll = false;
            m_category = name;
            m_subcategory.reset();
            if (!m_categories.contains(name)) m_categories.append(name);
            rebuild();
            if (m_onChange) m_onChange(m_category, m_subcategory);
        });
        add->setObjectName(QStringLiteral("addCategory"));
        chips->addWidget(add);
    }
    m_rows->addWidget(chips);

    if (m_category && !m_subcategories.isEmpty()) {
        auto* subs = relaxed(new ui::EntryChips(true));
        subs->setObjectName(QStringLiteral("subcategoryChips"));
        const ui::AdaptiveColor color = adaptive(model::categoryColor(*m_category));
        for (const QString& name : m_subcategories) {
            auto* chip = new ui::EntrySelectChip(name, color, m_subcategory == name, true);
            chip->setObjectName(QStringLiteral("subcategory:") + name);
            connect(chip, &QAbstractButton::clicked, this, [this, name] { toggleSubcategory(name); });
            subs->addWidget(chip);
        }
        m_rows->addWidget(subs);
    }
    updateGeometry();
}

// ---- TxAddCategoryChip

TxAddCategoryChip::TxAddCategoryChip(app::AppModel* model, bool income, std::function<void(const QString&)> onAdded,
                                     QWidget* parent)
    : ui::EntryExtraChip(localize(u"categories.addNew"), QStringLiteral("plus"), parent),
      m_model(model),
      m_income(income),
      m_onAdded(std::move(onAdded))
{
    connect(this, &QAbstractButton::clicked, this, &TxAddCategoryChip::open);
}

void TxAddCategoryChip::open()
{
    if (!m_model) return;
    const auto& makeEditor = formServices().addCategorySheet;
    PENNROOK_ASSERT(makeEditor, return);
    QDialog* sheet = makeEditor(*m_model, m_income, m_onAdded, window());
    if (!sheet) return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    if (auto* entry = qobject_cast<ui::EntrySheet*>(sheet)) entry->present();
    else sheet->open();
}

// ---- TxCardToken

TxCardToken::TxCardToken(QWidget* parent) : ui::KitButton(parent), m_menu(new QMenu(this))
{
    setFixedHeight(38);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(m_menu, this); });
}

void TxCardToken::setState(const QList<model::CreditLine>& lines, const std::optional<QString>& selection,
                           const std::optional<QString>& noneLabel, const std::optional<model::AppData>& document,
                           bool isWarning, const QString& accessibilityTitle, bool showsLast4)
{
    m_lines = lines;
    m_selection = selection;
    m_noneLabel = noneLabel;
    m_document = document;
    m_warning = isWarning;
    m_showsLast4 = showsLast4;
    setLabel(accessibilityTitle);
    const auto line = chosenLine();
    setAccessibleDescription(line ? maskedLabel(*line) : noneLabel.value_or(QString()));
    rebuildMenu();
    updateGeometry();
    update();
}

std::optional<model::CreditLine> TxCardToken::chosenLine() const
{
    if (!m_selection) return std::nullopt;
    for (const model::CreditLine& l : m_lines)
        if (l.id == *m_selection) return l;
    return std::nullopt;
}

QString TxCardToken::titleText() const
{
    if (const auto line = chosenLine()) return model::displayName(*line);
    return m_noneLabel.value_or(localize(u"mac.choose"));
}

QString TxCardToken::detailText() const
{
    const auto line = chosenLine();
    if (!line) return {};
    if (m_showsLast4) return line->last4 && !line->last4->isEmpty() ? QStringLiteral("\u2022\u2022") + *line->last4 : QString();
    if (!usesMultipleCurrencies(m_document)) return {};
    return line->currency ? line->currency->toUpper() : currency::displayCurrencyCode().toUpper();
}

void TxCardToken::rebuildMenu()
{
    m_menu->clear();
    auto* group = new QActionGroup(m_menu);
    if (m_noneLabel) {
        QAction* none = m_menu->addAction(ui::withoutMnemonics(*m_noneLabel));
        none->setCheckable(true);
        none->setChecked(!m_selection);
        none->setActionGroup(group);
        connect(none, &QAction::triggered, this, [this] { Q_EMIT chosen(QString()); });
        if (!m_lines.isEmpty()) m_menu->addSeparator();
    }
    const auto rates = currency::FxContext::shared().snapshot();
    for (const model::CreditLine& line : m_lines) {
        QString title = maskedLabel(line);
        if (const auto detail = model::TransactionTexts::cardPickerDetail(line, m_document, *rates))
            title += QStringLiteral(" \u00B7 ") + *detail;
        QAction* action = m_menu->addAction(ui::withoutMnemonics(title));
        action->setCheckable(true);
        action->setChecked(m_selection == line.id);
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [this, id = line.id] { Q_EMIT chosen(id); });
    }
}

namespace {

constexpr double kTokenThumbWidth = 26;
constexpr double kTokenPadding = 14;
constexpr double kTokenSpacing = 8;

}  // namespace

QSize TxCardToken::sizeHint() const
{
    QList<RowPiece> pieces;
    pieces.append({RowPiece::Kind::text, titleText(), 14.5, FontWeight::regular, Qt::black, true});
    if (const QString d = detailText(); !d.isEmpty())
        pieces.append({RowPiece::Kind::text, d, 12.5, FontWeight::semibold, Qt::black});
    pieces.append({RowPiece::Kind::symbol, QStringLiteral("chevron.down"), 9.5, FontWeight::bold, Qt::black});
    const double leading = chosenLine() ? kTokenThumbWidth : ui::symbolBoxSize(ui::scaledSize(12.5));
    return {int(std::ceil(ui::rowContentWidth(pieces, kTokenSpacing) + leading + kTokenSpacing + 2 * kTokenPadding)), 38};
}

QSize TxCardToken::minimumSizeHint() const { return {std::min(sizeHint().width(), 100), 38}; }

void TxCardToken::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r = shapeRect();
    const QColor warning = ctx.color(T::warning());
    ui::paint::fillPath(painter, ui::paint::capsule(r), m_warning ? ui::withOpacity(warning, 0.14) : ctx.color(T::cardSurface()));
    if (m_warning) ui::paint::strokeInside(painter, r, r.height() / 2, ui::withOpacity(warning, 0.5), 1);
    if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::hoverFill()));
    const QColor ink = m_warning ? warning : ctx.color(T::inkPrimary());

    QRectF content = r.adjusted(kTokenPadding, 0, -kTokenPadding, 0);
    const bool rtl = ctx.rightToLeft();
    const auto line = chosenLine();
    double leadWidth = 0;
    if (line) {
        leadWidth = kTokenThumbWidth;
        const double h = kTokenThumbWidth / 1.586;
        const QRectF thumb(rtl ? content.right() - leadWidth : content.left(), r.center().y() - h / 2, leadWidth, h);
        paintCardFace(painter, thumb, *line, ctx);
    } else {
        leadWidth = ui::symbolBoxSize(ui::scaledSize(12.5));
        const QRectF box(rtl ? content.right() - leadWidth : content.left(), r.center().y() - leadWidth / 2, leadWidth,
                         leadWidth);
        ui::paintSymbol(painter, box, QStringLiteral("banknote"), ui::scaledSize(12.5), FontWeight::medium,
                        ui::withOpacity(ink, 0.8));
    }
    if (rtl) content.setRight(content.right() - leadWidth - kTokenSpacing);
    else content.setLeft(content.left() + leadWidth + kTokenSpacing);

    QList<RowPiece> pieces;
    pieces.append({RowPiece::Kind::text, titleText(), 14.5, FontWeight::regular, ink, true});
    if (const QString d = detailText(); !d.isEmpty())
        pieces.append({RowPiece::Kind::text, d, 12.5, FontWeight::semibold, ctx.color(T::inkTertiary())});
    pieces.append({RowPiece::Kind::symbol, QStringLiteral("chevron.down"), 9.5, FontWeight::bold, ui::withOpacity(ink, 0.55)});
    ui::paintRowContent(painter, content, pieces, kTokenSpacing, ctx);
}

// ---- TxCurrencyToken

TxCurrencyToken::TxCurrencyToken(app::AppModel* model, QWidget* parent) : ui::KitButton(parent), m_model(model)
{
    setFixedHeight(38);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &TxCurrencyToken::openPicker);
}

void TxCurrencyToken::setState(const QString& code, const std::optional<model::AppData>& document, bool loadsRates,
                               bool isEnabled)
{
    m_code = code.toUpper();
    m_document = document;
    m_loadsRates = loadsRates;
    setEnabled(isEnabled);
    setLabel(localize(u"cards.currency"));
    const currency::Currency* row = currency::Currency::lookup(m_code);
    setAccessibleDescription((row ? row->name : m_code) + QStringLiteral(" \u00B7 ") + m_code);
    updateGeometry();
    update();
}

namespace {

QList<RowPiece> currencyPieces(const QString& code, bool enabled, const QColor& ink, const QColor& tertiary)
{
    QList<RowPiece> pieces;
    const QString symbol = currency::currencySymbol(code);
    if (symbol == code)
        pieces.append({RowPiece::Kind::symbol, QStringLiteral("dollarsign.arrow.circlepath"), 12.5, FontWeight::medium,
                       ui::withOpacity(ink, 0.8)});
    else
        pieces.append({RowPiece::Kind::text, symbol, 13.5, FontWeight::semibold, tertiary});
    pieces.append({RowPiece::Kind::text, code, 14.5, FontWeight::regular, ink, true});
    if (enabled)
        pieces.append({RowPiece::Kind::symbol, QStringLiteral("chevron.down"), 9.5, FontWeight::bold, ui::withOpacity(ink, 0.55)});
    return pieces;
}

}  // namespace

QSize TxCurrencyToken::sizeHint() const
{
    return {int(std::ceil(ui::rowContentWidth(currencyPieces(m_code, isEnabled(), Qt::black, Qt::black), 8) + 28)), 38};
}

void TxCurrencyToken::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r = shapeRect();
    ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::cardSurface()));
    if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::hoverFill()));
    ui::paintRowContent(painter, r.adjusted(14, 0, -14, 0),
                        currencyPieces(m_code, isEnabled(), ctx.color(T::inkPrimary()), ctx.color(T::inkTertiary())), 8,
                        ctx);
}

void TxCurrencyToken::openPicker()
{
    if (!isEnabled()) return;
    const auto pick = [self = QPointer<TxCurrencyToken>(this)](const QString& code) {
        if (!self) return;
        if (self->m_picker) self->m_picker->close();
        Q_EMIT self->picked(code);
    };
    const auto& makePicker = formServices().currencyPicker;
    PENNROOK_ASSERT(makePicker, return);
    QWidget* panel = makePicker(m_code, m_model, m_loadsRates, pick, this);
    if (!panel) return;
    panel->setWindowFlags(Qt::Popup);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->move(mapToGlobal(QPoint(0, height() + int(T::pullDown::menuGap))));
    panel->show();
    m_picker = panel;
}

// ---- TxEditableAmountRow

TxEditableAmountRow::TxEditableAmountRow(const QString& label, const QString& prefix, QWidget* parent)
    : ui::EntryRow(label, {}, false, parent)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_prefix = new QLabel;
    m_prefix->setTextFormat(Qt::PlainText);
    m_prefix->setFont(ui::kitFont(T::entryRow::captionSize));
    m_field = new ui::BareLineEdit(T::entryRow::captionSize, FontWeight::regular);
    m_field->setPlaceholderText(QStringLiteral("0"));
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    auto* pencil = new QLabel;
    pencil->setFixedSize(QSize(22, 22));
    pencil->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto repaint = [this, pencil] {
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        QPalette p = m_prefix->palette();
        p.setColor(QPalette::WindowText, ctx.color(T::inkTertiary()));
        m_prefix->setPalette(p);
        pencil->setPixmap(ui::symbolIcon(QStringLiteral("pencil"), ui::scaledSize(11.5), ctx.color(T::inkTertiary()))
                              .pixmap(QSize(16, 16)));
    };
    repaint();
    connect(&ui::Theme::shared(), &ui::Theme::changed, this, repaint);
    // The prefix sits right before the digits; the field keeps the width of what it holds.
    row->addStretch(1);
    row->addWidget(m_prefix);
    row->addWidget(m_field);
    row->addSpacing(6);
    row->addWidget(pencil);
    const auto fit = [this] {
        const QFontMetricsF metrics(m_field->font());
        const QString shown = m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
        m_field->setFixedWidth(int(std::ceil(metrics.horizontalAdvance(shown) + T::entryRow::valueSlack + 4)));
    };
    connect(m_field, &QLineEdit::textChanged, this, fit);
    fit();
    setTrailing(box);
    setPrefix(prefix);
    // A click anywhere on the row (its caption and currency too) puts the cursor in the field.
    setFocusProxy(m_field);
    setFocusPolicy(Qt::ClickFocus);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& typed) {
        ui::regroupAmountField(m_field, typed);
        Q_EMIT textEdited(m_field->text());
    });
}

void TxEditableAmountRow::setPrefix(const QString& prefix)
{
    m_prefix->setText(prefix);
    m_prefix->setVisible(!prefix.isEmpty());
}

QString TxEditableAmountRow::text() const { return m_field->text(); }

void TxEditableAmountRow::setText(const QString& text)
{
    if (m_field->text() != text) m_field->setText(text);
    ui::regroupAmountField(m_field, m_field->text(), false);
}

// ---- TxNumberRow

QString filterNumberText(const QString& text)
{
    QString out;
    bool point = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            out += c;
        } else if ((c == u'.' || c == u',') && !point) {
            out += u'.';
            point = true;
        }
    }
    return out.left(12);
}

TxNumberRow::TxNumberRow(const QString& label, const QString& prompt, QWidget* parent)
    : ui::EntryRow(label, {}, false, parent)
{
    m_field = new ui::BareLineEdit(T::entryRow::captionSize, FontWeight::regular);
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    setTrailing(m_field);
    setFocusProxy(m_field);
    setFocusPolicy(Qt::ClickFocus);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString filtered = filterNumberText(typed);
        if (filtered != typed) m_field->setText(filtered);
        Q_EMIT textEdited(m_field->text());
    });
}

QString TxNumberRow::text() const { return m_field->text(); }
void TxNumberRow::setText(const QString& text) { m_field->setText(filterNumberText(text)); }

// ---- TxWarningHint

namespace {

constexpr double kHintSize = 13;
constexpr double kHintSymbolGap = 5;

}  // namespace

TxWarningHint::TxWarningHint(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ui::followTheme(this);
}

void TxWarningHint::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

namespace {

// The lines of the hint's text for a width, with the symbol on the first line.
QList<QString> wrapped(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QString> lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(20.0, width));
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

QSize TxWarningHint::sizeHint() const
{
    const QFont font = ui::kitFont(kHintSize);
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kHintSize));
    return {int(std::ceil(ui::paint::textWidth(font, m_text) + symbol + kHintSymbolGap)),
            int(std::ceil(ui::paint::lineHeight(font)))};
}

int TxWarningHint::heightForWidth(int width) const
{
    const QFont font = ui::kitFont(kHintSize);
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kHintSize));
    return int(std::ceil(wrapped(m_text, font, width - symbol - kHintSymbolGap).size() * ui::paint::lineHeight(font)));
}

void TxWarningHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QColor amber = ctx.color(T::warning());
    const QFont font = ui::kitFont(kHintSize);
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kHintSize));
    const double lineHeight = ui::paint::lineHeight(font);
    const QList<QString> lines = wrapped(m_text, font, width() - symbol - kHintSymbolGap);
    double y = std::max(0.0, (height() - lines.size() * lineHeight) / 2);
    for (int i = 0; i < lines.size(); ++i) {
        const double lineWidth = ui::paint::textWidth(font, lines[i]) + (i == 0 ? symbol + kHintSymbolGap : 0);
        double x = (width() - lineWidth) / 2;
        if (i == 0) {
            const QRectF box(ctx.rightToLeft() ? x + lineWidth - symbol : x, y + (lineHeight - symbol) / 2, symbol, symbol);
            ui::paintSymbol(painter, box, QStringLiteral("exclamationmark.circle"), ui::scaledSize(kHintSize),
                            FontWeight::regular, amber);
            if (!ctx.rightToLeft()) x += symbol + kHintSymbolGap;
        }
        ui::paint::drawTextLine(painter, QRectF(x, y, lineWidth, lineHeight), lines[i], font, amber,
                                Qt::AlignLeading | Qt::AlignVCenter);
        y += lineHeight;
    }
}

// ---- TxOwnerAvatar

TxOwnerAvatar::TxOwnerAvatar(const model::SyncPartnerRef& partner, std::optional<qint64> ownerAccountId,
                             const QString& youInitial, double size, QWidget* parent)
    : QWidget(parent), m_partners(ownerAccountId && *ownerAccountId == partner.id), m_size(size)
{
    if (m_partners)
        m_letter = partner.username.isEmpty() ? QStringLiteral("?") : partner.username.left(1).toUpper();
    else
        m_letter = youInitial;
    const QString label = m_partners ? partner.username : localize(u"spending.ownerYou");
    setAccessibleName(label);
    ui::setPlainToolTip(this, label);
    setFixedSize(sizeHint());
    ui::followTheme(this);
}

QSize TxOwnerAvatar::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void TxOwnerAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QRectF r(0, 0, m_size, m_size);
    const QColor fill = m_partners ? ctx.color(T::chartPalette().at(4)) : ctx.color(T::chipFill());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(r);
    QPen ring(ctx.color(T::cardSurface()), 2);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(r.adjusted(1, 1, -1, -1));
    const QFont font = ui::kitFontExact(m_size * 0.5, FontWeight::bold);
    ui::paint::drawTextLine(painter, r, m_letter, font, m_partners ? QColor(Qt::white) : ctx.color(T::inkPrimary()),
                            Qt::AlignCenter);
}

}  // namespace pennrook::features::transactions
