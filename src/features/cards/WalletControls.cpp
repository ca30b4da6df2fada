/*
 * Draws and runs the small controls of the wallet's forms: a gradient swatch, a currency row, a
 * date field, a set of category chips and a round edit button. The swatch and the edit button
 * paint themselves, while the others are put together from the entry controls. A choice leaves as
 * a signal: the currency row passes on what its picker reports, while the date field and the chips
 * first update their own state and then emit it. The date field and its popup calendar share one
 * date, and both go through the same setter.
 */
#include "features/cards/WalletControls.h"

#include "ui/controls/KeyboardReach.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/Currency.h"
#include "features/cards/CurrencyMenuLabel.h"
#include "platform/SoftAssert.h"
#include "interface/AreaContext.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CurrencyServices.h"
#include "model/categories/CategoryLabels.h"
#include "ui/DesignTokens.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/Accent.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/EntryChips.h"
#include "locale/Localize.h"
#include "ui/tokens/Cards.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using locale::localize;

WalletSwatch::WalletSwatch(std::array<QColor, 3> fill, const QString& label, bool selected, QWidget* parent)
    : KitButton(parent), m_fill(fill), m_selected(selected)
{
    setLabel(label);
    setFixedSize(T::wallet::swatchSide, T::wallet::swatchSide);
    setAccessibleDescription(selected ? localize(u"mac.selected") : QString());
}

void WalletSwatch::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is inset by 3 to leave room for the selection ring, so the whole drawing needs 36
    // by 36 points.
    const QRectF circle(3, 3, 30, 30);
    QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
    gradient.setColorAt(0, m_fill[0]);
    gradient.setColorAt(0.5, m_fill[1]);
    gradient.setColorAt(1, m_fill[2]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(circle);
    QColor edge = Qt::white;
    edge.setAlphaF(0.18f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the half-point inset keeps the edge within the
    // filled circle.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_selected) {
        painter.setPen(QPen(ctx.color(ui::DesignTokens::inkPrimary()), 2));
        // With a pen 2 wide this ring covers 0 to 2 at the left edge; the circle starts at 3,
        // which leaves a gap of one point between them.
        painter.drawEllipse(QRectF(1, 1, 34, 34));
    }
}

WalletCurrencyRow::WalletCurrencyRow(const QString& selection, CurrencyViewContext context, bool enabled,
                                     bool loadsRates, QWidget* parent)
    : EntryRow(localize(u"cards.currency"), {}, false, parent)
{
    // The lookup and the texts below use the upper-case code. A code the table has no row for
    // stands in for its own name, so "xyz" reads "XYZ · XYZ".
    const QString code = selection.toUpper();
    const auto* known = currency::Currency::lookup(code);
    const QString value = (known ? known->name : code) + QStringLiteral(" · ") + code;
    if (!enabled) {
        // Shown only: one element that reads as the currency's name and code. The keys reach it as
        // they reach every other row of the form, so that it is read in its turn; there is nothing
        // for them to press.
        auto* shown = new CurrencyMenuLabel(code, ui::DesignTokens::inkSecondary(), false, this);
        shown->setObjectName(QStringLiteral("currencyRowLabel"));
        shown->setAccessibleName(localize(u"cards.currency"));
        shown->setAccessibleDescription(value);
        ui::KeyboardReach::install(shown, {}, ui::DesignTokens::focusRing::rowRadius);
        setTrailing(shown);
        return;
    }
    auto* button = new ui::EntryMenuLabel(code, this);
    button->setObjectName(QStringLiteral("currencyRowButton"));
    button->setLabel(localize(u"cards.currency"));
    button->setAccessibleDescription(value);
    setTrailing(button);
    const CurrencyServices* currencies = context.app ? context.app->services().currency() : nullptr;
    if (!currencies) return;  // a read-only row (the gallery's) opens no picker
    // The lambda only passes the choice on as `picked`; it does not change the code this row was
    // built with.
    currencies->attachPicker(button, this, code, context, loadsRates, this, [this](const QString& c) { Q_EMIT picked(c); });
}

WalletDateField::WalletDateField(const QDate& date, QWidget* parent) : EntryMenuLabel({}, parent), m_date(date)
{
    showDate();
    connect(this, &QAbstractButton::clicked, this, &WalletDateField::toggle);
}

void WalletDateField::showDate()
{
    // Noon keeps the time clear of midnight, which some time zones skip when daylight saving
    // starts.
    const QString text = ui::entryDateText(QDateTime(m_date, QTime(12, 0)));
    setTitle(text);
    setAccessibleDescription(text);
}

// Both code and the popup calendar set the date here. An invalid or unchanged date is dropped
// without a signal, so a calendar gesture that reports the same day through both `clicked` and
// `activated` emits `dateChanged` once.
void WalletDateField::setDate(const QDate& date)
{
    if (!date.isValid() || date == m_date) return;
    // Stored before the calendar and the listeners hear of it, so a call coming back with the same
    // date ends at the check above.
    m_date = date;
    showDate();
    if (m_popup)
        if (auto* calendar = m_popup->findChild<ui::EntryCalendar*>()) calendar->setSelectedDate(date);
    Q_EMIT dateChanged(date);
}

void WalletDateField::toggle()
{
    if (isOpen()) {
        m_popup->close();
        return;
    }
    auto* calendar = ui::openCalendarPopup(this, m_date, QStringLiteral("walletDateCalendar"));
    connect(calendar, &ui::EntryCalendar::clicked, this, &WalletDateField::setDate);
    connect(calendar, &ui::EntryCalendar::activated, this, &WalletDateField::setDate);
    // The calendar's top-level window is kept, not the calendar: `toggle` closes it, and `setDate`
    // searches it for the calendar.
    m_popup = calendar->window();
}

// `m_selected` holds the truth and the chips mirror it. A selected key that is not among the
// options gets no chip, but stays in the set and goes out with each `selectionChanged`.
CategoryChipPicker::CategoryChipPicker(const QString& title, const QList<QString>& options, QSet<QString> selected,
                                       QWidget* parent)
    : QWidget(parent), m_selected(std::move(selected))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, T::spacing::xxs, 0, 0);
    column->setSpacing(T::spacing::m);
    auto* caption = new QLabel(title, this);
    // Without this QLabel would guess the format and could render a title that contains markup.
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    caption->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    column->addWidget(caption);
    auto* chips = new ui::EntryChips(false, this);
    for (const QString& key : options) {
        // The label is worked out once, from the language and category looks current at
        // construction. The state is read from `m_selected` because the `selected` argument has
        // been moved from.
        auto* chip = new ui::EntrySelectChip(model::categories::expenseCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), ui::accentColor(ui::AccentChoice::burgundy),
                                             m_selected.contains(key), true, chips);
        chip->setObjectName(QStringLiteral("category:") + key);
        // `key` is captured by value, since the loop's reference would not outlive the
        // constructor.
        connect(chip, &ui::EntrySelectChip::clicked, this, [this, chip, key] {
            if (m_selected.contains(key)) m_selected.remove(key);
            else m_selected.insert(key);
            chip->setSelected(m_selected.contains(key));
            Q_EMIT selectionChanged(m_selected);
        });
        chips->addWidget(chip);
    }
    column->addWidget(chips);
}

// The label is not drawn; `paintButton` shows just the pencil.
WalletEditButton::WalletEditButton(const QString& label, QWidget* parent) : ui::KitButton(parent)
{
    setLabel(label);
    ui::followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WalletEditButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A capsule of a square is a circle, here of radius 14. The disc keeps this size, while the
    // pencil's size goes through `scaledSize`.
    const QRectF r(0, 0, 28, 28);
    ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::chipFill()));
    ui::paintSymbol(painter, r, QStringLiteral("pencil"), ui::scaledSize(T::wallet::editSymbolSize), ui::FontWeight::semibold,
                    ctx.color(T::inkSecondary()));
}

}  // namespace pennrook::features

#include "moc_WalletControls.cpp"
