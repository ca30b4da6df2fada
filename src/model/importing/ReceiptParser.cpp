/*
 * Reads the text lines of a photographed receipt into a total, merchant, date and items, and makes
 * an expense capture from them. `parseReceipt` cleans the lines once and then passes over them
 * several times. The total comes first, because its line ends the item scan and its amount caps
 * each item; merchant and date depend on neither. The helpers judge one line at a time and return
 * nothing when it does not fit, so a missing part stays empty and does not fail the receipt.
 * `makeCapture` then fills some of those gaps, such as today's date.
 */
#include "model/importing/ReceiptParser.h"

#include "locale/NumberText.h"
#include "model/calendar/Clock.h"
#include "model/capture/TransactionParser.h"
#include "platform/OutsideText.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

namespace pennrook::model::importing {

namespace {

// Smaller figures are ignored for totals and items alike, which keeps quantities and counters from
// being read as money. Exactly 100 still counts.
constexpr double kReceiptSmallestAmount = 100;
constexpr qsizetype kReceiptMerchantLines = 6;

// Compiled once: the receipt's rules run over every line of every receipt read.
QRegularExpression receiptPattern(const char* pattern)
{
    // With Unicode properties `\d` also matches digits of other scripts; `receiptWholeNumber`
    // refuses those later.
    return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::UseUnicodePropertiesOption);
}

struct ReceiptPatterns {
    QRegularExpression totalKeyword = receiptPattern(
        "(?i)\\b(grand\\s*total|total\\s*(?:bayar|belanja|pembayaran|tagihan|akhir|harga|amount|due|payment)?|"
        "jumlah(?:\\s*bayar)?|amount\\s*due|net\\s*total|nett|to\\s*pay|harus\\s*dibayar)\\b");
    // Overrules `totalKeyword`: "Total item 3" and "Subtotal 40.000" contain a total word but are
    // not the sum to pay. It has no word boundaries, so it also matches inside longer words.
    QRegularExpression totalExclusion = receiptPattern(
        "(?i)sub\\s*total|subtotal|total\\s*(?:item|produk|product|qty|disc|diskon|hemat|savings|point|poin)|ppn|pajak|"
        "tax|service|kembali|change|tunai|cash|debit|kredit|credit|qris|bayar\\s*dengan");
    QRegularExpression grandTotal = receiptPattern(
        "(?i)grand\\s*total|amount\\s*due|net\\s*total|total\\s*(?:bayar|pembayaran|tagihan|akhir|due|payment)|"
        "harus\\s*dibayar");
    // The whole line must be a figure, with or without a currency prefix. Used for an amount
    // printed below its label.
    QRegularExpression amountOnly = receiptPattern("(?i)^\\s*(?:rp\\.?|idr)?\\s*[\\d.,]+\\s*$");
    QRegularExpression noise = receiptPattern(
        "(?i)sub\\s*total|total|ppn|pajak|tax|service|svc|pb\\s*1|charge|fee|rounding|pembulatan|tunai|cash|kembali|"
        "change|diskon|disc|discount|promo|qty|jumlah|bayar|dibayar|debit|kredit|credit|qris|voucher|point|poin|npwp|"
        "telp|tel\\b|phone|kasir|cashier|struk|receipt|terima\\s*kasih|thank|ongkir|pengiriman|shipping|delivery|biaya|"
        "asuransi");
    QRegularExpression merchantNoise =
        receiptPattern("(?i)struk|receipt|npwp|jl\\.|jalan|telp|tel\\b|phone|www\\.|http|kasir|cashier|no\\.|nomor|tgl|tanggal");
    QRegularExpression digitHyphenDigit = receiptPattern("\\d-\\d");
    // Takes either groups of three, as in "45.000", or three to six plain digits, and only at the
    // end of the line.
    QRegularExpression trailingAmount = receiptPattern(
        "(?:rp\\.?\\s*)?([0-9]{1,3}(?:[.,][0-9]{3})+(?:[.,][0-9]{2})?|[0-9]{3,6}(?:[.,][0-9]{2})?)\\s*$");
    // Finds a grouped figure anywhere in the line, as in "45.000 IDR". Plain digits do not qualify
    // here, since mid-line they could be any number.
    QRegularExpression groupedAmount = receiptPattern("(?:rp\\.?\\s*)?([0-9]{1,3}(?:[.,][0-9]{3})+)(?:[.,][0-9]{2})?");
    // The name is matched lazily, which leaves quantity and unit price out of it: "Nasi Goreng 2 x
    // 15.000 30.000" gives "Nasi Goreng" and "30.000".
    QRegularExpression itemLine = receiptPattern(
        "(?i)^(.{2,48}?)\\s+(?:\\d{1,3}\\s+)?(?:[xX@]\\s*[0-9.,]+\\s+)?(?:rp\\.?\\s*)?"
        "([0-9]{1,3}(?:[.,][0-9]{3})+|[0-9]{3,})(?:[.,][0-9]{2})?\\s*$");
    QRegularExpression numericDate = receiptPattern("\\b(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2,4})\\b");
    QRegularExpression isoDate = receiptPattern("\\b(20\\d{2})-(\\d{1,2})-(\\d{1,2})\\b");
    QRegularExpression monthNameDate = receiptPattern(
        "(?i)\\b(\\d{1,2})\\s+(jan|feb|mar|apr|mei|may|jun|jul|agu|aug|sep|okt|oct|nov|des|dec)[a-z]*\\s+(20\\d{2})\\b");
};

const ReceiptPatterns& receiptPatterns()
{
    // Built on the first call and shared afterwards; the patterns are only read.
    static const ReceiptPatterns patterns;
    return patterns;
}

// Group 1 of the pattern's last match, or nothing.
std::optional<QString> receiptLastGroup(const QRegularExpression& pattern, const QString& line)
{
    std::optional<QString> last;
    QRegularExpressionMatchIterator it = pattern.globalMatch(line);
    while (it.hasNext()) last = it.next().captured(1);
    return last;
}

std::optional<double> receiptLineAmount(const QString& line)
{
    const ReceiptPatterns& p = receiptPatterns();
    // Digits joined by a hyphen suggest a phone number or a dashed date, so the whole line is
    // taken to hold no amount.
    if (p.digitHyphenDigit.match(line).hasMatch()) return std::nullopt;
    // The figure at the line's end is preferred. The last grouped figure elsewhere is tried only
    // when there is none, or when it is unreadable or too small.
    if (const auto text = receiptLastGroup(p.trailingAmount, line))
        if (const auto value = locale::parseGroupedNumber(*text); value && *value >= kReceiptSmallestAmount) return value;
    if (const auto text = receiptLastGroup(p.groupedAmount, line))
        if (const auto value = locale::parseGroupedNumber(*text); value && *value >= kReceiptSmallestAmount) return value;
    return std::nullopt;
}

bool receiptIsMerchantLine(const QString& line)
{
    int letters = 0, numbers = 0;
    for (const QChar c : line) {
        if (c.isLetter()) ++letters;
        if (c.isNumber()) ++numbers;
    }
    // "Toko 21" passes with four letters and two digits, while an address such as "Blok A 123"
    // fails on its three digits.
    return letters >= 3 && numbers < 3 && !receiptPatterns().merchantNoise.match(line).hasMatch();
}

std::optional<int> receiptWholeNumber(const QString& text)
{
    // Nine digits at most, so the value stays below one billion and cannot overflow an int.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Only days the calendar has: a capture dated 31 February could never be saved.
std::optional<QString> receiptDay(std::optional<int> year, std::optional<int> month, std::optional<int> day)
{
    // The year bounds keep the text at four year digits; `QDate` checks the month and day.
    if (!year || !month || !day || *year < 1 || *year > 9999 || !QDate(*year, *month, *day).isValid()) return std::nullopt;
    return QString::asprintf("%04d-%02d-%02d", *year, *month, *day);
}

std::optional<QString> receiptLineDate(const QString& line)
{
    const ReceiptPatterns& p = receiptPatterns();
    // Day first is tried before month first: "03/04/25" becomes 2025-04-03, while "04/25/2025" has
    // no month 25 and becomes 2025-04-25. If neither is a real day, the other two forms still get
    // their turn.
    if (const auto m = p.numericDate.match(line); m.hasMatch()) {
        const auto first = receiptWholeNumber(m.captured(1)), second = receiptWholeNumber(m.captured(2));
        auto year = receiptWholeNumber(m.captured(3));
        if (year && *year <= 99) *year += 2000;
        if (const auto dayFirst = receiptDay(year, second, first)) return dayFirst;
        if (const auto monthFirst = receiptDay(year, first, second)) return monthFirst;
    }
    if (const auto m = p.isoDate.match(line); m.hasMatch())
        if (const auto iso = receiptDay(receiptWholeNumber(m.captured(1)), receiptWholeNumber(m.captured(2)),
                                        receiptWholeNumber(m.captured(3))))
            return iso;
    if (const auto m = p.monthNameDate.match(line); m.hasMatch()) {
        static const QHash<QString, int> months{{"jan", 1}, {"feb", 2}, {"mar", 3},  {"apr", 4},  {"mei", 5},  {"may", 5},
                                                {"jun", 6}, {"jul", 7}, {"agu", 8},  {"aug", 8},  {"sep", 9},  {"okt", 10},
                                                {"oct", 10}, {"nov", 11}, {"des", 12}, {"dec", 12}};
        // Indonesian and English abbreviations share the table. The pattern ignores case, so the
        // key is lowered first: "12 Agustus 2024" looks up "agu" and gives 2024-08-12.
        const auto month = months.constFind(m.captured(2).left(3).toLower());
        if (month != months.constEnd())
            if (const auto day = receiptDay(receiptWholeNumber(m.captured(3)), *month, receiptWholeNumber(m.captured(1))))
                return day;
    }
    return std::nullopt;
}

// `isSpace` alone would include line ends; they are excepted here, so trimming with this test
// leaves them in place.
bool receiptIsBlank(QChar c)
{
    return c.isSpace() && c != u'\n' && c != u'\r' && c != u'\v' && c != u'\f' && c != QChar(0x85)
           && c != QChar(0x2028) && c != QChar(0x2029);
}

// The caller chooses what is trimmed. It is passed as a plain function pointer, so a lambda given
// here cannot capture anything. Text made only of trimmed characters comes back empty.
QString receiptTrimmed(const QString& text, bool (*trims)(QChar))
{
    qsizetype start = 0, end = text.size();
    while (start < end && trims(text[start])) ++start;
    while (end > start && trims(text[end - 1])) --end;
    return text.mid(start, end - start);
}

}  // namespace

ReceiptSummary parseReceipt(const QStringList& rawLines)
{
    const ReceiptPatterns& p = receiptPatterns();
    QStringList lines;
    // A picture's text is outside text: a direction control in a line would reorder the merchant,
    // an item or the figures shown beside them.
    for (const QString& raw : rawLines)
        if (QString line = receiptTrimmed(platform::plainOutsideLine(raw), receiptIsBlank); !line.isEmpty())
            lines << std::move(line);

    ReceiptSummary summary;
    // Index of the line holding the amount, which is the one after the label when the figure is
    // printed below it.
    std::optional<qsizetype> totalLine;
    // How strong the total found so far is. With "Total 50.000", "Grand Total 55.000" and "Total
    // 60.000" in that order, 55.000 stays; among totals of equal rank the last one wins.
    enum class Level { none, plain, grand } level = Level::none;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!p.totalKeyword.match(line).hasMatch() || p.totalExclusion.match(line).hasMatch()) continue;
        const bool grand = p.grandTotal.match(line).hasMatch();
        // A plain total never replaces a grand total; a later grand total does.
        if (!grand && level == Level::grand) continue;
        std::optional<double> amount = receiptLineAmount(line);
        qsizetype amountLine = i;
        // The next line is used only if it is nothing but an amount, so a label without a figure
        // does not take the price of an item below it.
        if (!amount && i + 1 < lines.size() && p.amountOnly.match(lines[i + 1]).hasMatch()) {
            amount = receiptLineAmount(lines[i + 1]);
            amountLine = i + 1;
        }
        // A total label without a readable amount leaves an earlier total standing.
        if (!amount) continue;
        summary.total = amount;
        totalLine = amountLine;
        summary.totalFromKeyword = true;
        level = grand ? Level::grand : Level::plain;
    }

    // No labelled total was found, so the largest amount outside the noise lines stands in. The
    // strict comparison keeps the first of equal amounts. `totalFromKeyword` stays false, which
    // the last step on the items relies on.
    if (!summary.totalFromKeyword) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (p.noise.match(lines[i]).hasMatch()) continue;
            const auto amount = receiptLineAmount(lines[i]);
            if (amount && (!summary.total || *amount > *summary.total)) {
                summary.total = amount;
                totalLine = i;
            }
        }
    }

    // The first fitting line near the top is taken; shop names further down are not looked for.
    for (qsizetype i = 0; i < std::min(lines.size(), kReceiptMerchantLines); ++i)
        if (receiptIsMerchantLine(lines[i])) {
            summary.merchant = locale::tidyMerchant(lines[i]);
            break;
        }

    for (const QString& line : std::as_const(lines))
        if ((summary.date = receiptLineDate(line))) break;

    // Items are read only above the total's amount, which leaves out payment and change lines
    // below it. Without any total, all lines are scanned.
    const qsizetype itemEnd = totalLine.value_or(lines.size());
    for (qsizetype i = 0; i < itemEnd; ++i) {
        const QString& line = lines[i];
        if (p.noise.match(line).hasMatch() || p.totalKeyword.match(line).hasMatch()) continue;
        const QRegularExpressionMatch m = p.itemLine.match(line);
        if (!m.hasMatch()) continue;
        const auto amount = locale::parseGroupedNumber(m.captured(2));
        if (!amount || *amount < kReceiptSmallestAmount) continue;
        // Removes the separators printed between name and price, so "Kopi Susu :" becomes "Kopi
        // Susu".
        const QString name = receiptTrimmed(m.captured(1), [](QChar c) {
            return c == u' ' || c == u':' || c == u'-' || c == u'.' || c == u',';
        });
        int letters = 0;
        for (const QChar c : name) letters += c.isLetter() ? 1 : 0;
        // Drops rows whose name is mostly figures, such as an article number before a price.
        if (letters < 2) continue;
        // One item cannot cost more than the whole receipt, so a larger figure is a misreading. An
        // equal one is kept, as a receipt may hold a single item.
        if (summary.total && *amount > *summary.total) continue;
        summary.items << capture::ReceiptItem{locale::tidyMerchant(name), *amount};
    }
    // Without a total line, a lone item of the total's amount was the total itself.
    if (!summary.totalFromKeyword && summary.items.size() == 1 && summary.total
        && summary.items.first().amount == *summary.total)
        summary.items.clear();
    return summary;
}

capture::CapturedTransaction makeCapture(const ReceiptSummary& summary, const QString& text, const QList<QString>& categories,
                                capture::CaptureSource source, const calendar::Clock& clock)
{
    capture::CapturedTransaction capture;
    capture.id = capture::newCaptureId();
    capture.source = source;
    capture.createdAt = clock.nowStamp();
    capture.kind = SpendingType::expense;
    // May be empty: a receipt without a readable total still makes a capture.
    capture.amount = summary.total;
    capture.description = summary.merchant.value_or(QString());
    capture.date = summary.date.value_or(capture::todayDayKey(clock));
    // Works on the description, which must therefore be set first; without a merchant that is
    // empty text.
    capture.category = capture::guessCategory(capture.description, categories);
    // Marks the category as a guess, and is false when none was found.
    capture.categoryGuessed = capture.category.has_value();
    capture.rawText = text;
    // No currency: a code printed somewhere on a receipt ("US$" in a shop's footer, a card's
    // currency in its payment lines) says nothing about what was paid, so the total stays in the
    // base currency until the user says otherwise.
    if (!summary.items.isEmpty()) capture.items = summary.items;
    return capture;
}

}  // namespace pennrook::model::importing
