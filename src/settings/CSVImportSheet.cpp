/*
 * Lets the user map the columns of a CSV table, set how its dates, amounts and currency are read,
 * review the resulting entries and store them. Changed options go through setOptions into convert,
 * which works on a pool thread and keeps its result only if no later conversion has begun. The
 * view is derived from the option, preview, error and phase members by refresh, so code here
 * changes those first and calls refresh afterwards. Saving takes two presses: confirm moves from
 * mapping to review, then starts runImport. Options are frozen during review, so the import gets
 * the preview that was shown.
 */
#include "settings/CSVImportSheet.h"

#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "platform/PoolWork.h"
#include "settings/SettingsKit.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "locale/NumberText.h"
#include "ui/tokens/Settings.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <QtCore/QThreadPool>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

using locale::localize;
namespace T = ui::DesignTokens;
namespace CSV = model::importing;

namespace {

namespace csvSheetMetrics = T::csvSheet;

// The field keys in the order their pickers are listed.
const QStringList& csvPickerKeys()
{
    // The same string looks up the mapped column, names the picker row and forms its text key, so
    // a renamed key has to change in all three uses.
    static const QStringList keys = {QStringLiteral("date"),     QStringLiteral("amount"),      QStringLiteral("outflow"),     QStringLiteral("inflow"),
                                     QStringLiteral("type"),     QStringLiteral("category"),    QStringLiteral("subcategory"), QStringLiteral("description"),
                                     QStringLiteral("payee"),    QStringLiteral("account"),     QStringLiteral("currency")};
    return keys;
}

// One conversion at a time. The conversions still waiting when the application object goes are
// dropped, so none is left running into the exit handlers.
QThreadPool& csvPreviewPool()
{
    // Created on first use and shared by all sheets, so a sheet opened while another's conversion
    // still runs waits for it.
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::dropWaiting);
    return pool.get();
}

// The converter used unless a test replaces it. It runs on a pool thread with the copies held by
// the queued work, so edits made in the sheet meanwhile do not reach it.
std::expected<CSV::CSVPreview, CSV::CSVFailure> csvDefaultPreview(const CSV::CSVTable& table, const CSV::CSVOptions& options,
                                                            const QList<model::SpendingEntry>& existing)
{
    // One copy of the shared rates for the whole run, so a rate update midway cannot mix two.
    const currency::FxRates rates = currency::FxContext::shared().rates();
    return CSV::preview(table, options, existing, rates);
}

// Everything but income gets the minus sign, U+2212 rather than a hyphen.
QString csvReviewAmount(const model::SpendingEntry& entry)
{
    const QString sign = entry.type == model::SpendingType::income ? QStringLiteral("+") : QString(QChar(0x2212));
    // The original currency is shown only when both its code and its amount are present; with
    // either missing, the entry's own amount is shown.
    if (entry.foreignCurrency && entry.foreignAmount)
        return sign + currency::formatNativeMoney(*entry.foreignCurrency, *entry.foreignAmount);
    return sign + currency::formatMoney(entry.amount);
}

}  // namespace

CSVImportSheet::CSVImportSheet(Table table, QList<model::SpendingEntry> existing, Options options, Importer importer,
                               QWidget* parent)
    : ui::EntrySheet(parent, csvSheetMetrics::sheetWidth, csvSheetMetrics::sheetHeight),
      m_table(std::move(table)),
      m_existing(std::move(existing)),
      m_options(std::move(options)),
      m_importer(std::move(importer)),
      m_converter(csvDefaultPreview)
{
    setObjectName(QStringLiteral("csvImportSheet"));
    setMinimumSize(T::settings::csvSheetMinWidth, T::settings::csvSheetMinHeight);
    // Upper case here matches what setCurrencyText stores, so typing the same code in another case
    // does not count as a change of options.
    m_options.currency = m_options.currency.toUpper();
    build();
    connect(this, &ui::EntrySheet::saveRequested, this, &CSVImportSheet::confirm);
    // Has to follow build, because convert calls refresh, which touches the widgets made there.
    // The first preview is thus under way before the user changes anything.
    convert();
}

// The conversions still waiting for the pool are not run once the sheet is gone.
CSVImportSheet::~CSVImportSheet() { m_closed.cancel(); }

// Converts again at once. The conversion begun by the constructor then belongs to an older
// generation, and its result is dropped.
void CSVImportSheet::setConverterForTesting(Converter converter)
{
    m_converter = std::move(converter);
    convert();
}

// Creates the lasting widgets once and leaves showing, hiding and enabling them to refresh. The
// date and decimal pickers start without choices, which refreshFormatChoices fills in from the
// file's cells, and the review list is made separately by rebuildReview.
void CSVImportSheet::build()
{
    using ui::ThemedLabel;
    using ui::TextLines;
    using ui::FontWeight;
    setCenter(new ui::EntrySheetTitle(localize(u"csv.title"), {}, this));

    auto* intro = new QWidget(this);
    auto* introColumn = new QVBoxLayout(intro);
    introColumn->setContentsMargins(T::spacing::xs, 0, T::spacing::xs, 0);
    introColumn->addWidget(new ThemedLabel(localize(u"csv.intro"), T::typeSize::body, FontWeight::regular, T::inkPrimary(),
                                           TextLines::wrapped, intro));
    m_hint = new ThemedLabel(localize(u"csv.hint"), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(),
                             TextLines::wrapped, intro);
    introColumn->addWidget(m_hint);
    addContent(intro);

    // Columns: "Not mapped", then each header by its 1-based number.
    QList<SettingsOption> columnChoices{{-1, localize(u"csv.none")}};
    // Only the label counts from 1: a first header "Date" reads "1. Date" but is stored as column
    // 0. The number also tells apart headers with the same text.
    for (int i = 0; i < m_table.headers.size(); ++i)
        columnChoices.append({i, QString(QString::number(i + 1) + u". " + m_table.headers[i])});
    m_columnsBlock = new SettingsBlock(std::nullopt, this);
    for (const QString& key : csvPickerKeys()) {
        // The currency column needs a text key of its own, because "csv.currency" already labels
        // the field where a currency is typed.
        const QString label = localize(key == u"currency" ? QStringLiteral("csv.csvCurrency") : QString(QStringLiteral("csv.") + key));
        auto* row = new SettingsPickerRow(label, columnChoices, m_options.columns.value(key, -1), T::inkTertiary(), m_columnsBlock);
        row->setObjectName(QString(QStringLiteral("csvColumn-") + key));
        m_columnMenus.insert(key, row->menu());
        connect(row->menu(), &SettingsMenuButton::chosen, this, [this, key](const QVariant& v) { mapColumn(key, v.toInt()); });
        m_columnsBlock->addRow(row);
    }
    addContent(m_columnsBlock);

    m_formatBlock = new SettingsBlock(std::nullopt, this);
    auto* dateRow = new SettingsPickerRow(localize(u"csv.dateOrder"), {}, m_options.dateOrder, T::inkTertiary(), m_formatBlock);
    dateRow->setObjectName(QStringLiteral("csvDateOrder"));
    m_dateOrder = dateRow->menu();
    connect(m_dateOrder, &SettingsMenuButton::chosen, this, [this](const QVariant& v) {
        // The change is made on a copy, since setOptions compares it with the current options.
        // Written straight into m_options it would look like no change, and no conversion would
        // start.
        Options next = m_options;
        next.dateOrder = v.toString();
        setOptions(std::move(next));
    });
    m_formatBlock->addRow(dateRow);
    auto* decimalRow = new SettingsPickerRow(localize(u"csv.decimal"), {}, m_options.decimal, T::inkTertiary(), m_formatBlock);
    decimalRow->setObjectName(QStringLiteral("csvDecimal"));
    m_decimal = decimalRow->menu();
    connect(m_decimal, &SettingsMenuButton::chosen, this, [this](const QVariant& v) {
        Options next = m_options;
        next.decimal = v.toString();
        setOptions(std::move(next));
    });
    m_formatBlock->addRow(decimalRow);

    m_currency = new ui::BareLineEdit(T::typeSize::body, FontWeight::regular, this);
    m_currency->setObjectName(QStringLiteral("csvCurrency"));
    m_currency->setAccessibleName(localize(u"csv.currency"));
    m_currency->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_currency->setMaxLength(3);
    m_currency->setText(m_options.currency);
    // textEdited fires for the user's typing but not for setText or clear, so setCurrencyText can
    // rewrite this field and empty the rate field without setting off either handler.
    connect(m_currency, &QLineEdit::textEdited, this, &CSVImportSheet::setCurrencyText);
    m_formatBlock->addRow(new SettingsRow({.title = localize(u"csv.currency"), .trailing = m_currency}, m_formatBlock));

    m_rate = new ui::BareLineEdit(T::typeSize::body, FontWeight::regular, this);
    m_rate->setObjectName(QStringLiteral("csvRate"));
    m_rate->setAccessibleName(localize(u"csv.rate"));
    m_rate->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Read as every typed number is; a rate that does not read is said under the block and
        // leaves the rate asked for.
        const locale::AmountRule rule = locale::AmountRule::number(1e15, /*allowsZero=*/false);
        const auto rate = locale::readTypedAmount(text, rule);
        m_rateIssue->setIssue(locale::amountIssueMessage(rate, rule));
        // 0 stands for having no rate. The rule above refuses a typed zero, so a 0 in the options
        // does not come from a number the user entered.
        setRate(rate ? *rate : 0);
    });
    m_rateRow = new SettingsRow({.title = localize(u"csv.rate"), .trailing = m_rate}, m_formatBlock);
    m_rateRow->setObjectName(QStringLiteral("csvRateRow"));
    m_formatBlock->addRow(m_rateRow);
    auto* footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(T::spacing::xs, 0, T::spacing::xs, 0);
    footerColumn->setSpacing(T::spacing::m);
    footerColumn->addWidget(new ThemedLabel(localize(u"csv.formatHint"), T::typeSize::footnote, FontWeight::regular,
                                            T::inkSecondary(), TextLines::wrapped, footer));
    // Said of the rate row: without it (a file in IDR, a currency whose rate is known) there is no
    // "this rate" to speak of.
    m_rateHint = new ThemedLabel(localize(u"csv.rateHint"), T::typeSize::footnote, FontWeight::regular, T::inkSecondary(),
                                 TextLines::wrapped, footer);
    m_rateHint->setObjectName(QStringLiteral("csvRateHint"));
    footerColumn->addWidget(m_rateHint);
    m_rateIssue = new ui::EntryIssueLine(footer);
    m_rateIssue->setObjectName(QStringLiteral("csvRateIssue"));
    footerColumn->addWidget(m_rateIssue);
    m_formatBlock->setFooter(footer);
    addContent(m_formatBlock);

    m_progress = new ThemedLabel(localize(u"cards.importParsing"), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(),
                                 TextLines::single, this);
    m_progress->setObjectName(QStringLiteral("csvWorking"));
    addContent(m_progress);
    m_errorText = new ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, T::negative(), TextLines::wrapped, this);
    m_errorText->setObjectName(QStringLiteral("csvError"));
    m_errorText->setTextFormat(Qt::PlainText);
    addContent(m_errorText);

    m_summaryBlock = new QWidget(this);
    auto* summaryColumn = new QVBoxLayout(m_summaryBlock);
    summaryColumn->setContentsMargins(T::spacing::xs, 0, T::spacing::xs, 0);
    m_summary = new ThemedLabel(QString(), T::typeSize::body, FontWeight::semibold, T::inkPrimary(), TextLines::wrapped, m_summaryBlock);
    m_summary->setObjectName(QStringLiteral("csvSummary"));
    summaryColumn->addWidget(m_summary);
    summaryColumn->addWidget(new ThemedLabel(localize(u"csv.transferHint"), T::typeSize::subheadline, FontWeight::regular,
                                             T::inkSecondary(), TextLines::wrapped, m_summaryBlock));
    m_empty = new ThemedLabel(localize(u"csv.empty"), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(),
                              TextLines::wrapped, m_summaryBlock);
    m_empty->setObjectName(QStringLiteral("csvEmpty"));
    summaryColumn->addWidget(m_empty);
    m_back = new ui::PNCapsuleButton(localize(u"csv.back"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, m_summaryBlock);
    m_back->setObjectName(QStringLiteral("csvBack"));
    m_back->setSystemImage(QStringLiteral("chevron.backward"));
    // Back goes through reject, which during review returns to the mapping instead of closing the
    // sheet.
    connect(m_back, &QAbstractButton::clicked, this, &CSVImportSheet::reject);
    summaryColumn->addWidget(m_back, 0, Qt::AlignLeading);
    addContent(m_summaryBlock);

    m_reviewHost = new QWidget(this);
    auto* hostColumn = new QVBoxLayout(m_reviewHost);
    hostColumn->setContentsMargins(0, 0, 0, 0);
    addContent(m_reviewHost);
    refresh();
}

void CSVImportSheet::setOptions(Options options)
{
    // Changes are refused during review, so the entries on show stay those that will be imported.
    // Equal options stop here too, which spares a conversion when a menu is set to the column it
    // already has.
    if (m_reviewing || options == m_options) return;
    m_options = std::move(options);
    convert();
}

// A negative column removes the key rather than storing -1, so "not mapped" has a single form in
// the options and the comparison in setOptions stays exact.
void CSVImportSheet::mapColumn(const QString& key, int column)
{
    Options next = m_options;
    if (column < 0)
        next.columns.remove(key);
    else
        next.columns.insert(key, column);
    setOptions(std::move(next));
}

void CSVImportSheet::setCurrencyText(const QString& text)
{
    Options next = m_options;
    next.currency = text.toUpper();
    // A rate typed for the former currency does not carry over: rupiah gets 1 and any other code
    // goes back to 0. Typing "usd" passes through "U", "US" and "USD", each with rate 0 and each
    // starting a conversion of its own.
    next.rate = next.currency == u"IDR" ? 1 : 0;
    // setText moves the cursor to the end, so it is called only when the case really changed;
    // otherwise editing in the middle of the code would lose its place.
    if (m_currency->text() != next.currency) m_currency->setText(next.currency);
    // clear does not emit textEdited, so setRate is not called and the 1 just chosen for rupiah
    // survives.
    if (next.rate > 0 || m_rate->text().isEmpty() == false) m_rate->clear();
    setOptions(std::move(next));
}

void CSVImportSheet::setRate(double rate)
{
    Options next = m_options;
    next.rate = rate;
    setOptions(std::move(next));
}

// The shared rates are asked at each call, so the answer can change with a rate update as well as
// with the code. A partly typed code shows the field too, as long as no rate is known under that
// text.
bool CSVImportSheet::showsRateField() const
{
    const QString code = m_options.currency.toUpper();
    if (code == u"IDR") return false;
    return !currency::FxContext::shared().rates().currentRate(code).has_value();
}

// The task starts running at once, so the old preview is gone and the progress line is showing
// before the call returns; only the part after co_await comes later.
QCoro::Task<> CSVImportSheet::convert()
{
    // Each run takes the next number. If runs 5 and 6 overlap, run 5 finds 6 on its return and
    // stops without touching the view, leaving m_working set for run 6 to clear.
    const quint64 generation = ++m_generation;
    m_preview.reset();
    m_error.reset();
    m_working = true;
    refresh();
    // The sheet can be destroyed while the coroutine waits. This pointer lives in the coroutine
    // itself and is tested before any member is read.
    QPointer<CSVImportSheet> self(this);
    // The work captures copies and no pointer to the sheet, so the pool thread neither sees later
    // edits nor depends on the sheet still existing.
    auto work = [converter = m_converter, table = m_table, options = m_options, existing = m_existing,
                 closed = m_closed.token()]() -> std::optional<std::expected<Preview, CSV::CSVFailure>> {
        // Tested only before the start: a conversion already running finishes, and its result is
        // then discarded. The empty optional means "not run", as distinct from a failure, which
        // brings a message.
        if (closed.isCancelled()) return std::nullopt;
        return converter(table, options, existing);
    };
    auto converted = co_await platform::runInPool(csvPreviewPool(), std::move(work));
    // A closed sheet, or options changed meanwhile: a newer conversion owns the view.
    if (!self || generation != m_generation || !converted) co_return;
    auto& result = *converted;
    // Both members were reset before the wait, so exactly one of preview and error is set after a
    // finished conversion.
    if (result)
        m_preview = std::move(*result);
    else
        m_error = result.error().message;
    m_working = false;
    refresh();
    // Sent once the view shows the result, and only by the conversion that was still current; one
    // that was overtaken stays silent.
    Q_EMIT previewSettled();
}

void CSVImportSheet::confirm()
{
    // The same conditions decide in refresh whether saving is enabled; testing them again here
    // keeps a request that arrives anyway from starting a review or import without entries.
    if (m_working || !m_preview || m_preview->entries.isEmpty()) return;
    if (!m_reviewing) {
        m_reviewing = true;
        refresh();
        return;
    }
    runImport();
}

// Reached from the second press of save. m_importing marks this phase apart from a conversion, so
// that reject can refuse to close while entries are being stored.
QCoro::Task<> CSVImportSheet::runImport()
{
    if (!m_importer || !m_preview) co_return;
    m_working = true;
    m_importing = true;
    m_error.reset();
    refresh();
    QPointer<CSVImportSheet> self(this);
    auto importing = m_importer(*m_preview);
    const bool stored = co_await std::move(importing);
    // The sheet may have gone during the wait, so no member is touched before this test.
    if (!self) co_return;
    m_working = false;
    m_importing = false;
    if (stored) {
        accept();
        co_return;
    }
    // The reviewed preview stays, so the import can be pressed again once the data has loaded.
    m_error = localize(u"nav.saveNotReady");
    refresh();
}

// What happens depends on the phase. During an import the request is ignored; in an idle review it
// steps back to the mapping with the preview kept; in the mapping it closes the sheet, even during
// a conversion, which the destructor then cancels if it is still waiting.
void CSVImportSheet::reject()
{
    if (m_working && (m_importing || m_reviewing)) return;
    if (m_reviewing) {
        m_reviewing = false;
        refresh();
        return;
    }
    ui::EntrySheet::reject();
}

QString CSVImportSheet::summaryText() const
{
    if (!m_preview) return {};
    return localize(u"csv.summary", {{u"count", qint64(m_preview->entries.size())},
                                     {u"duplicates", QString::number(m_preview->duplicates)},
                                     {u"transfers", QString::number(m_preview->transfers)}});
}

QStringList CSVImportSheet::reviewLines() const { return m_reviewing ? m_reviewLines : QStringList(); }

void CSVImportSheet::rebuildReview()
{
    // A group keeps its rows for good, so the list is a new block each time it changes.
    if (m_reviewBlock) {
        // deleteLater leaves the old block alive until the event loop runs, so it is hidden first;
        // otherwise it would briefly share the layout with its replacement.
        m_reviewBlock->hide();
        m_reviewBlock->deleteLater();
        m_reviewBlock = nullptr;
    }
    m_reviewLines.clear();
    m_reviewHost->setVisible(m_reviewing && m_preview.has_value());
    if (!m_preview || !m_reviewing) return;
    auto* fresh = new SettingsBlock(localize(u"csv.preview"), m_reviewHost);
    fresh->setObjectName(QStringLiteral("csvReview"));
    m_reviewHost->layout()->addWidget(fresh);
    m_reviewBlock = fresh;
    // The cap limits only what is listed. runImport hands over the whole preview, so entries
    // beyond the first kReviewRows are stored as well.
    const int count = std::min<int>(kReviewRows, int(m_preview->entries.size()));
    for (int i = 0; i < count; ++i) {
        const model::SpendingEntry& entry = m_preview->entries[i];
        auto* row = new QWidget(fresh);
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(T::spacing::xl, T::spacing::m, T::spacing::xl, T::spacing::m);
        column->setSpacing(T::spacing::xs);
        auto* line = new QHBoxLayout;
        const QString leading = entry.date + u" · " + entry.category;
        auto* left = new ui::ThemedLabel(leading, T::typeSize::callout, ui::FontWeight::regular, T::inkPrimary(), ui::TextLines::single, row);
        // The category is data, and a label left to detect its format would render text that looks
        // like HTML as markup. The description below is treated the same way.
        left->setTextFormat(Qt::PlainText);
        const QString amount = csvReviewAmount(entry);
        auto* right = new ui::ThemedLabel(amount, T::typeSize::callout, ui::FontWeight::semibold,
                                          entry.type == model::SpendingType::income ? T::positive() : T::inkPrimary(),
                                          ui::TextLines::single, row);
        right->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        line->addWidget(left, 1);
        line->addWidget(right);
        column->addLayout(line);
        if (entry.description && !entry.description->isEmpty()) {
            auto* note = new ui::ThemedLabel(*entry.description, T::typeSize::footnote, ui::FontWeight::regular, T::inkSecondary(),
                                             ui::TextLines::single, row);
            note->setTextFormat(Qt::PlainText);
            column->addWidget(note);
        }
        fresh->addRow(row);
        // Mirrors the row as "date · category amount" for reviewLines; the description is left
        // out.
        m_reviewLines << leading + u' ' + amount;
    }
}

void CSVImportSheet::refreshFormatChoices()
{
    // The samples depend on the table, which stays the same, and on the mapped columns, not on the
    // order or mark chosen. Other refreshes therefore skip the search through the cells and leave
    // the menus alone.
    if (m_sampledColumns == m_options.columns) return;
    m_sampledColumns = m_options.columns;
    // Each choice says what it makes of a cell of this file, picked where the choices disagree:
    // "125.000" is 125 with one mark and 125,000 with the other.
    const auto titled = [](const QString& format, const QString& cell, const std::optional<QString>& reading) {
        if (cell.isEmpty()) return format;
        if (!reading) return localize(u"mac.csvChoiceDoesNotRead", {{u"format", format}, {u"cell", cell}});
        return localize(u"mac.csvChoiceReads", {{u"format", format}, {u"cell", cell}, {u"reading", *reading}});
    };
    QList<SettingsOption> dates;
    const std::pair<const char*, const char*> orders[] = {{"ymd", "YYYY-MM-DD"}, {"dmy", "DD/MM/YYYY"}, {"mdy", "MM/DD/YYYY"}};
    for (const auto& [order, format] : orders) {
        const auto sample = CSV::dateSample(m_table, m_options.columns, QString::fromLatin1(order));
        std::optional<QString> reading;
        // Without a sample the choice shows its format alone, and with a cell but no day it says
        // that the cell does not read. A day arrives as ISO text: "2025-04-03" is passed on as
        // month 4, day 3, year 2025.
        if (sample && sample->day) {
            const QDate day = QDate::fromString(*sample->day, Qt::ISODate);
            reading = locale::formatDate(day.month(), day.day(), day.year());
        }
        dates.append({QString::fromLatin1(order), titled(QString::fromLatin1(format), sample ? sample->cell : QString(), reading)});
    }
    m_dateOrder->setOptions(std::move(dates));
    QList<SettingsOption> marks;
    const std::pair<const char*, const char*> decimals[] = {{".", "1,234.56"}, {",", "1.234,56"}};
    for (const auto& [mark, format] : decimals) {
        const auto sample = CSV::amountSample(m_table, m_options.columns, QString::fromLatin1(mark));
        std::optional<QString> reading;
        if (sample && sample->amount) {
            // As many decimals as the cell gives after the mark, none for a whole amount.
            const qsizetype at = sample->cell.lastIndexOf(QLatin1Char(*mark));
            // With the comma as mark, "1.234,56" has two digits after it and shows two decimals.
            // With the point, "125.000" is the whole number 125 and shows none. Only digits are
            // counted, so a currency code after the number adds nothing, and more than six are cut
            // to six.
            int decimalsShown = 0;
            if (at >= 0 && *sample->amount != std::trunc(*sample->amount))
                for (qsizetype i = at + 1; i < sample->cell.size(); ++i) decimalsShown += sample->cell[i].isDigit() ? 1 : 0;
            reading = currency::MoneyNumberFormatters::format(*sample->amount, std::clamp(decimalsShown, 0, 6));
        }
        marks.append({QString::fromLatin1(mark), titled(QString::fromLatin1(format), sample ? sample->cell : QString(), reading)});
    }
    m_decimal->setOptions(std::move(marks));
}

// Can be called at any time after build, since it works from the members alone and not from what
// was shown before.
void CSVImportSheet::refresh()
{
    const bool mapping = !m_reviewing;
    refreshFormatChoices();
    m_hint->setVisible(mapping);
    m_columnsBlock->setVisible(mapping);
    m_formatBlock->setVisible(mapping);
    // The row sits inside the format block, so during review it is hidden with the block whatever
    // is set here.
    m_rateRow->setVisible(showsRateField());
    m_rateHint->setVisible(showsRateField());
    m_progress->setVisible(m_working);
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(m_error.has_value());
    m_summaryBlock->setVisible(m_preview.has_value());
    m_summary->setText(summaryText());
    // A preview without entries still shows its summary, with this line added, while saving stays
    // disabled below.
    m_empty->setVisible(m_preview && m_preview->entries.isEmpty());
    m_back->setVisible(m_reviewing);
    m_back->setEnabled(!m_working);
    rebuildReview();
    for (auto it = m_columnMenus.cbegin(); it != m_columnMenus.cend(); ++it) {
        const int column = m_options.columns.value(it.key(), -1);
        // The options already hold this column, so even if choosing it reports back through
        // mapColumn, setOptions finds nothing changed and no conversion starts.
        if (it.value()->selection().toInt() != column) it.value()->choose(column);
    }
    // Follows reject: a running conversion in the mapping can be cancelled, while work during
    // review cannot.
    cancelButton()->setEnabled(!m_working || !m_reviewing);
    // The label names what the next press does: show the preview from the mapping, add the entries
    // from the review.
    setSaveLabel(localize(m_reviewing ? u"csv.add" : u"csv.preview"));
    setSaving(m_importing);
    setCanSave(!m_working && m_preview && !m_preview->entries.isEmpty());
}

}  // namespace pennrook::settings

#include "moc_CSVImportSheet.cpp"
