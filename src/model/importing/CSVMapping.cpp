/*
 * Turns a parsed CSV table into spending entries and adds them to a document. suggestedOptions
 * maps columns by their headers, then guesses the date order and decimal mark from the first rows;
 * the sample functions show how a choice reads. preview reads the rows with the chosen options,
 * stops at the first bad one, and gives each kept row an id made from its content, so that
 * importing the same file again finds its rows as duplicates. merge then appends the entries whose
 * id the document lacks, with their categories. Amounts are stored in IDR, and the row's own
 * currency is kept beside them.
 */
#include "model/importing/CSVMapping.h"

#include "currency/FxRates.h"
#include "locale/NumberText.h"
#include "model/document/AppData.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>

namespace pennrook::model::importing {

namespace {

// Applied to a cell as it is read and again to the amount converted to IDR. Whole numbers up to
// this size are exact in a double.
constexpr double kCsvLargestAmount = 1e15;

// Compared with text that went through normalizedHeader, so a word added here must be lower case
// and made of a-z and 0-9 alone. The words decide the type only when the file has a single amount
// column; with Outflow or Inflow mapped, the column decides.
const QStringList& csvExpenseTypeWords()
{
    static const QStringList words{QStringLiteral("expense"), QStringLiteral("expenses"), QStringLiteral("outcome"),
                                   QStringLiteral("debit"), QStringLiteral("pengeluaran")};
    return words;
}

const QStringList& csvIncomeTypeWords()
{
    static const QStringList words{QStringLiteral("income"), QStringLiteral("credit"), QStringLiteral("pemasukan"),
                                   QStringLiteral("pendapatan")};
    return words;
}

// The prefix also takes longer forms: "Transfer-Out" arrives here as "transferout".
bool csvIsTransferType(const QString& normalizedType)
{
    return normalizedType.startsWith(u"transfer") || normalizedType == u"transaksiantarakun";
}

// A date part of ASCII digits only; anything else is no number.
std::optional<int> csvDatePart(QStringView text)
{
    // Nine digits at most, so that the largest value, 999999999, still fits an int and the loop
    // cannot overflow.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "." as the decimal point, no grouping, 0 to 6 decimals.
QString csvPlainAmount(double amount)
{
    // Six decimals always leave a point for the trimming to stop at: 1500 goes from "1500.000000"
    // to "1500." to "1500", while 12.5 ends as "12.5". Without the point the loop would eat the
    // zeros of 1500 itself.
    QString text = QString::asprintf("%.6f", amount);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

// Checks the shape, not whether such a currency exists. Lower case fails, so callers turn the code
// to upper case first.
bool csvIsThreeLetterCode(const QString& code)
{
    if (code.size() != 3) return false;
    for (const QChar c : code)
        if (c < u'A' || c > u'Z') return false;
    return true;
}

CSVFailure csvRowFailure(qsizetype rowNumber, const QString& message)
{
    return CSVFailure{QStringLiteral("CSV row %1: %2").arg(rowNumber).arg(message)};
}

// What one row reads as, before its category and note are put together. For a transfer just the
// kind is set; the other members keep their defaults and mean nothing. `base` is the amount in
// IDR.
struct CsvRowOutcome {
    enum class Kind { entry, transfer } kind = Kind::entry;
    SpendingType type = SpendingType::expense;
    double amount = 0;  // in the row's currency, positive
    QString date;
    QString code;
    double base = 0;
};

}  // namespace

// The keys under which CSVOptions::columns holds column indices. headerAliases, the sampling
// functions and preview spell the same keys out themselves, so a renamed key has to change there
// too.
const QStringList& fieldKeys()
{
    static const QStringList keys{QStringLiteral("date"),     QStringLiteral("amount"),      QStringLiteral("outflow"),
                                  QStringLiteral("inflow"),   QStringLiteral("type"),        QStringLiteral("category"),
                                  QStringLiteral("subcategory"), QStringLiteral("description"), QStringLiteral("payee"),
                                  QStringLiteral("account"),  QStringLiteral("currency")};
    return keys;
}

// Header names in the form normalizedHeader gives. Their order is a preference: in a file with
// both "Amount (sub)" and "Amount", "amountsub" comes first and takes the amount key.
const QList<std::pair<QString, QStringList>>& headerAliases()
{
    static const QList<std::pair<QString, QStringList>> aliases{
        {QStringLiteral("date"), {"dateiso8601", "date", "transactiondate", "tanggal"}},
        {QStringLiteral("amount"), {"amountsub", "subamount", "amount", "transactionamount", "jumlah", "nominal"}},
        {QStringLiteral("outflow"), {"outflow", "debit", "withdrawal", "moneyout"}},
        {QStringLiteral("inflow"), {"inflow", "credit", "deposit", "moneyin"}},
        {QStringLiteral("type"), {"type", "transactiontype", "incomeexpense", "jenis", "tipe"}},
        {QStringLiteral("category"), {"category", "categoryname", "kategori"}},
        {QStringLiteral("subcategory"), {"subcategory", "subcategoryname", "subkategori"}},
        {QStringLiteral("description"), {"note", "notes", "memo", "description", "catatan", "deskripsi"}},
        {QStringLiteral("payee"), {"payee", "merchant", "personcompany"}},
        {QStringLiteral("account"), {"account", "accountname", "wallet", "rekening", "dompet"}},
        {QStringLiteral("currency"), {"currency", "currencycode", "matauang"}},
    };
    return aliases;
}

// Keeps ASCII lower-case letters and digits, so "date (iso 8601)" becomes "dateiso8601". The
// caller must lower the case first: "Date" passed as it is would lose its capital and become
// "ate".
QString normalizedHeader(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) out += c;
    return out;
}

CSVOptions suggestedOptions(const CSVTable& table, const QString& mainCode)
{
    CSVOptions options;
    QStringList normalized;
    normalized.reserve(table.headers.size());
    for (const QString& header : table.headers) normalized << normalizedHeader(header.toLower());
    for (const auto& [key, names] : headerAliases()) {
        for (const QString& name : names) {
            // Finds the leftmost column when several share a header. The first name found ends the
            // search for its key; a key with no matching header stays out of the map.
            const qsizetype column = normalized.indexOf(name);
            if (column >= 0) {
                options.columns.insert(key, int(column));
                break;
            }
        }
    }
    const QString code = mainCode.toUpper();
    // Both guesses sample cells through options.columns, so they must run after the columns are
    // mapped.
    options.dateOrder = suggestedDateOrder(table, options.columns);
    options.decimal = suggestedDecimal(table, options.columns);
    options.currency = code;
    options.main = code;
    // Zero stands for no rate given: preview uses this rate only when it is above zero. IDR is the
    // base currency and needs no conversion.
    options.rate = code == u"IDR" ? 1.0 : 0.0;
    return options;
}

namespace {

// The rows looked at to suggest a format and to show what a choice reads: enough to see the file's
// forms, few enough to do on the GUI thread while the sheet opens.
constexpr qsizetype kCsvSampleRows = 500;

// The filled cells of the columns mapped to `keys`, row by row, from the first rows.
QStringList csvSampleCells(const CSVTable& table, const QMap<QString, int>& columns, std::initializer_list<const char*> keys)
{
    QStringList out;
    const qsizetype rows = std::min(table.rows.size(), kCsvSampleRows);
    for (qsizetype r = 0; r < rows; ++r) {
        for (const char* key : keys) {
            // An unmapped key or a row that is too short gives an empty text, so such cells drop
            // out here instead of counting as unreadable ones.
            const QString value = field(QLatin1String(key), columns, table.rows[r]);
            if (!value.isEmpty()) out << value;
        }
    }
    return out;
}

const QStringList& csvDateOrders()
{
    static const QStringList orders{QStringLiteral("ymd"), QStringLiteral("dmy"), QStringLiteral("mdy")};
    return orders;
}


// A cell whose one mark stands before exactly three digits, and no other mark: "125.000", "1,000".
std::optional<QChar> csvThreeDigitMark(QStringView cell)
{
    const qsizetype point = cell.indexOf(u'.');
    const qsizetype comma = cell.indexOf(u',');
    // True when the cell has neither mark or has both. With both, as in "1,250.50", the marks
    // already show which one is the decimal.
    if ((point >= 0) == (comma >= 0)) return std::nullopt;
    const QChar mark = point >= 0 ? u'.' : u',';
    const qsizetype at = point >= 0 ? point : comma;
    // A second mark of the same kind, as in "1.250.000", can only be grouping, so the cell is not
    // ambiguous and gives none.
    if (cell.lastIndexOf(mark) != at || cell.size() - at - 1 != 3) return std::nullopt;
    for (qsizetype i = at + 1; i < cell.size(); ++i)
        if (!cell[i].isDigit()) return std::nullopt;
    return mark;
}

}  // namespace

QString suggestedDateOrder(const CSVTable& table, const QMap<QString, int>& columns)
{
    const QStringList cells = csvSampleCells(table, columns, {"date"});
    QString best = QStringLiteral("ymd");
    qsizetype bestCount = -1;
    // In this order, so that a tie goes to year first, then day first.
    for (const QString& order : csvDateOrders()) {
        // Year-first dates read under all three orders, so they never separate them; year-last
        // ones do. For "03/04/2024" and "25/04/2024" the counts are ymd 0, dmy 2 and mdy 1, since
        // there is no month 25, and day first wins.
        qsizetype count = 0;
        for (const QString& cell : cells)
            if (parseDate(cell, order)) ++count;
        if (count > bestCount) {
            best = order;
            bestCount = count;
        }
    }
    return best;
}

QString suggestedDecimal(const CSVTable& table, const QMap<QString, int>& columns)
{
    const QStringList cells = csvSampleCells(table, columns, {"amount", "outflow", "inflow"});
    qsizetype points = 0;
    qsizetype commas = 0;
    qsizetype pointGroups = 0;  // "125.000": grouping under ","
    qsizetype commaGroups = 0;  // "1,000": grouping under "."
    for (const QString& cell : cells) {
        // The same cell may count for both marks: "500" reads either way, and so does "125.000",
        // as 125 or as 125000. "1,250.50" counts for the point alone.
        if (parseAmount(cell, QStringLiteral("."))) ++points;
        if (parseAmount(cell, QStringLiteral(","))) ++commas;
        if (const auto mark = csvThreeDigitMark(cell)) ++(*mark == u'.' ? pointGroups : commaGroups);
    }
    // Cells that read under one mark only decide first. On a tie the three-digit cells do: a file
    // of "125.000" and "90.000" ties at 2 to 2, has two point groups and no comma groups, and so
    // gets "," as its decimal. If these tie too, the point stands.
    if (points != commas) return points > commas ? QStringLiteral(".") : QStringLiteral(",");
    return pointGroups > commaGroups ? QStringLiteral(",") : QStringLiteral(".");
}

std::optional<DateSample> dateSample(const CSVTable& table, const QMap<QString, int>& columns, const QString& dateOrder)
{
    const QStringList cells = csvSampleCells(table, columns, {"date"});
    if (cells.isEmpty()) return std::nullopt;
    // Stands when no cell tells the orders apart, as in a file with nothing but year-first dates.
    QString chosen = cells.first();
    for (const QString& cell : cells) {
        // The outer optional tells whether an order has been tried, the inner one whether the cell
        // read. With a single optional, a first order that fails would look like one not tried
        // yet, and its failure would not be compared. "03/04/2024" gives none, then 3 April, then
        // 4 March, so it differs.
        std::optional<std::optional<QString>> first;
        bool differs = false;
        for (const QString& order : csvDateOrders()) {
            const auto read = parseDate(cell, order);
            const std::optional<QString> day = read ? std::optional(*read) : std::nullopt;
            if (!first) first = day;
            else if (*first != day) differs = true;
        }
        if (differs) {
            chosen = cell;
            break;
        }
    }
    const auto read = parseDate(chosen, dateOrder);
    // The sample carries no day when the chosen cell does not read under `dateOrder`, so the
    // caller can show the failure too.
    return DateSample{chosen, read ? std::optional(*read) : std::nullopt};
}

std::optional<AmountSample> amountSample(const CSVTable& table, const QMap<QString, int>& columns, const QString& decimal)
{
    const QStringList cells = csvSampleCells(table, columns, {"amount", "outflow", "inflow"});
    if (cells.isEmpty()) return std::nullopt;
    QString chosen = cells.first();
    for (const QString& cell : cells) {
        const auto point = parseAmount(cell, QStringLiteral("."));
        const auto comma = parseAmount(cell, QStringLiteral(","));
        // Picks the first cell for which the decimal mark matters: one that reads under a single
        // mark, or reads as two values, such as "125.000". A plain "500" is passed over.
        if (point.has_value() != comma.has_value() || (point && *point != *comma)) {
            chosen = cell;
            break;
        }
    }
    const auto read = parseAmount(chosen, decimal);
    return AmountSample{chosen, read ? std::optional(*read) : std::nullopt};
}

QString field(const QString& key, const QMap<QString, int>& columns, const QStringList& row)
{
    const auto it = columns.constFind(key);
    // An index outside the row counts as an empty cell, since rows may be shorter than the header.
    if (it == columns.constEnd() || *it < 0 || *it >= row.size()) return {};
    return row[*it].trimmed();
}

std::expected<double, CSVFailure> parseAmount(QStringView cell, const QString& decimal)
{
    // Grouping must come in full groups of three. "1,50" therefore fails under a decimal point
    // instead of turning silently into 150, and a wrong choice of separator shows up as an error.
    static const QRegularExpression pointStyle(QStringLiteral("^[+-]?(?:\\d+|\\d{1,3}(?:,\\d{3})+)(?:\\.\\d{1,6})?$"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression commaStyle(QStringLiteral("^[+-]?(?:\\d+|\\d{1,3}(?:\\.\\d{3})+)(?:,\\d{1,6})?$"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QString text;
    text.reserve(cell.size());
    // Spaces, no-break spaces and narrow no-break spaces go before the pattern is tried, so "1
    // 250,50" reads as 1250.5 with a decimal comma.
    for (const QChar c : cell.trimmed())
        if (c != u' ' && c != QChar(0x00A0) && c != QChar(0x202F)) text += c;
    // Accounting style for a negative amount: "(1,250.50)" becomes "-1,250.50". A sign inside the
    // parentheses gives two signs, which the pattern refuses.
    if (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')')) text = u'-' + text.mid(1, text.size() - 2);
    const bool pointDecimal = decimal == u".";
    if (!(pointDecimal ? pointStyle : commaStyle).match(text).hasMatch())
        return std::unexpected(CSVFailure{QStringLiteral("invalid amount; check the decimal separator")});
    if (pointDecimal) {
        text.remove(u',');
    } else {
        // Points have to go before the comma becomes one, or the decimal point would be removed as
        // well: "1.250,50" becomes "1250,50", then "1250.50".
        text.remove(u'.');
        text.replace(u',', u'.');
    }
    const std::optional<double> value = locale::parseCDecimal(text);
    if (!value || !std::isfinite(*value) || std::fabs(*value) > kCsvLargestAmount)
        return std::unexpected(CSVFailure{QStringLiteral("amount is out of range")});
    return *value;
}

std::expected<QString, CSVFailure> parseDate(QStringView cell, const QString& dateOrder)
{
    // A time and zone are checked for form and then dropped. The day is taken as written, without
    // conversion: "2024-03-31T23:30:00Z" stays 31 March in any time zone.
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?(?:Z|[+-]\\d{2}:?\\d{2})?)?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression yearLast(
        QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})(?: \\d{2}:\\d{2}(?::\\d{2})?)?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression partSeparators(QStringLiteral("[-/. ]"));
    const QString orderMessage = QStringLiteral("invalid date; choose DD/MM/YYYY or MM/DD/YYYY, or use YYYY-MM-DD");

    const QString text = cell.trimmed().toString();
    enum class Order { yearMonthDay, monthDayYear, dayMonthYear } order = Order::yearMonthDay;
    // A year-first date is accepted whatever order is chosen. A year-last one needs an order other
    // than "ymd", and anything but "mdy" reads it as day first.
    if (!yearFirst.match(text).hasMatch()) {
        if (dateOrder == u"ymd" || !yearLast.match(text).hasMatch()) return std::unexpected(CSVFailure{orderMessage});
        order = dateOrder == u"mdy" ? Order::monthDayYear : Order::dayMonthYear;
    }
    qsizetype end = text.size();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u' ' || text[i] == u'T') {
            end = i;
            break;
        }
    const QStringList parts = text.left(end).split(partSeparators);
    if (parts.size() != 3) return std::unexpected(CSVFailure{QStringLiteral("invalid date")});
    // The patterns accept digits of any script, but csvDatePart takes ASCII ones alone, so a date
    // in other digits ends here as invalid.
    const auto a = csvDatePart(parts[0]), b = csvDatePart(parts[1]), c = csvDatePart(parts[2]);
    if (!a || !b || !c) return std::unexpected(CSVFailure{QStringLiteral("invalid date")});
    int year = *a, month = *b, day = *c;
    if (order == Order::monthDayYear) year = *c, month = *a, day = *b;
    if (order == Order::dayMonthYear) year = *c, month = *b, day = *a;
    // The patterns check only the number of digits; QDate refuses days that do not exist, such as
    // 31 April or 29 February 2023.
    if (year < 1900 || year > 2200 || !QDate(year, month, day).isValid())
        return std::unexpected(CSVFailure{QStringLiteral("invalid calendar date")});
    // Padding gives a day one spelling: "2024-3-5" and "2024/03/05" both become "2024-03-05" and
    // so lead to the same entry id.
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

// A 64-bit FNV-1a hash of the parts as 16 hex digits. Entry ids in saved documents are built from
// it, so any change to the framing, the encoding or the hash would make rows imported earlier look
// new.
QString entryId(const QStringList& parts)
{
    QStringList framed;
    framed.reserve(parts.size());
    // The length before each part keeps different splits apart: "ab", "c" gives "2:ab|1:c", while
    // "a", "bc" gives "1:a|2:bc". It also keeps a "|" inside a note from passing for a separator.
    for (const QString& part : parts) framed << QString::number(part.size()) + u':' + part;
    const QByteArray bytes = framed.join(u'|').toUtf8();
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        // Through quint8 first, because char may be signed: a byte above 127 would otherwise
        // extend its sign into the upper bits, and ids would differ between platforms.
        hash ^= quint64(quint8(byte));
        hash *= 0x100000001b3ULL;
    }
    return QStringLiteral("%1").arg(hash, 16, 16, QChar(u'0'));
}

// All or nothing: the first row that does not read fails the whole preview with its row number.
// Transfers and rows already in `existing` are not errors; they are counted and left out.
std::expected<CSVPreview, CSVFailure> preview(const CSVTable& table, const CSVOptions& options,
                                              const QList<SpendingEntry>& existing, const pennrook::currency::FxRates& rates)
{
    const auto mapped = [&](const char* key) { return options.columns.contains(QLatin1String(key)); };
    if (!mapped("date") || !(mapped("amount") || mapped("outflow") || mapped("inflow")))
        return std::unexpected(CSVFailure{QStringLiteral("Map Date and Amount (or Outflow / Inflow) first.")});
    // Checked before any row is read, since it stands in for every empty currency cell.
    const QString fileCurrency = options.currency.trimmed().toUpper();
    if (!csvIsThreeLetterCode(fileCurrency))
        return std::unexpected(CSVFailure{QStringLiteral("Enter a three-letter currency code.")});
    static const QRegularExpression transferPayee(QStringLiteral("^transfer\\s*:"),
                                                  QRegularExpression::CaseInsensitiveOption
                                                      | QRegularExpression::UseUnicodePropertiesOption);

    QSet<QString> existingIds;
    existingIds.reserve(existing.size());
    for (const SpendingEntry& entry : existing) existingIds.insert(entry.id);
    QHash<QString, int> digestCounts;
    // One mapped flow column is enough to take amounts from the flow columns. A mapped Amount
    // column is then not read, and being mapped it stays out of the note too.
    const bool flowMode = mapped("outflow") || mapped("inflow");
    QSet<int> mappedColumns;
    for (const int column : options.columns) mappedColumns.insert(column);

    CSVPreview result;
    // Column indices looked up once: the cells of 50,000 rows are read through them.
    const auto columnIndex = [&options](const char* key) { return options.columns.value(QLatin1String(key), -1); };
    const struct {
        int date, amount, outflow, inflow, type, category, subcategory, description, payee, account, currency;
    } col{columnIndex("date"),        columnIndex("amount"),      columnIndex("outflow"), columnIndex("inflow"),
          columnIndex("type"),        columnIndex("category"),    columnIndex("subcategory"),
          columnIndex("description"), columnIndex("payee"),       columnIndex("account"), columnIndex("currency")};
    // An unmapped column has index -1 and reads as empty, like a cell past the end of a short row.
    const auto cell = [](const QStringList& row, int column) {
        return column >= 0 && column < row.size() ? row[column].trimmed() : QString();
    };
    // The row's values, or its own message.
    const auto readRow = [&](const QStringList& row) -> std::expected<CsvRowOutcome, QString> {
        CsvRowOutcome out;
        const QString type = normalizedHeader(cell(row, col.type).toLower());
        // Tested before amount, date and currency, so that a transfer is skipped even when its
        // other cells would not read.
        if (csvIsTransferType(type) || transferPayee.match(cell(row, col.payee)).hasMatch()) {
            out.kind = CsvRowOutcome::Kind::transfer;
            return out;
        }
        if (flowMode) {
            const QString outCell = cell(row, col.outflow), inCell = cell(row, col.inflow);
            double outflow = 0, inflow = 0;
            if (!outCell.isEmpty()) {
                const auto v = parseAmount(outCell, options.decimal);
                if (!v) return std::unexpected(v.error().message);
                outflow = *v;
            }
            if (!inCell.isEmpty()) {
                const auto v = parseAmount(inCell, options.decimal);
                if (!v) return std::unexpected(v.error().message);
                inflow = *v;
            }
            // An empty cell counts as 0, so "25.00" beside an empty cell or "0.00" is fine.
            // Amounts in both columns, or a negative one, would leave the direction unclear.
            if (outflow < 0 || inflow < 0 || (outflow > 0 && inflow > 0))
                return std::unexpected(QStringLiteral("use one non-negative Outflow or Inflow per row"));
            if (outflow > 0) {
                out.type = SpendingType::expense, out.amount = outflow;
            } else if (inflow > 0) {
                out.type = SpendingType::income, out.amount = inflow;
            } else {
                return std::unexpected(QStringLiteral("amount must be greater than zero"));
            }
        } else {
            const auto v = parseAmount(cell(row, col.amount), options.decimal);
            if (!v) return std::unexpected(v.error().message);
            // Without a type the sign decides: -25 is an expense of 25. With a type word the word
            // decides and the sign is dropped below, so "Expense" gives an expense of 25 for both
            // 25 and -25.
            if (type.isEmpty())
                out.type = *v >= 0 ? SpendingType::income : SpendingType::expense;
            else if (csvExpenseTypeWords().contains(type))
                out.type = SpendingType::expense;
            else if (csvIncomeTypeWords().contains(type))
                out.type = SpendingType::income;
            else
                return std::unexpected(QStringLiteral("unknown transaction type; use Income, Expense or Transfer"));
            out.amount = std::fabs(*v);
            if (out.amount == 0) return std::unexpected(QStringLiteral("amount must be greater than zero"));
        }
        const auto date = parseDate(cell(row, col.date), options.dateOrder);
        if (!date) return std::unexpected(date.error().message);
        out.date = *date;
        const QString rowCode = cell(row, col.currency);
        out.code = rowCode.isEmpty() ? fileCurrency : rowCode.toUpper();
        if (!csvIsThreeLetterCode(out.code))
            return std::unexpected(QStringLiteral("currency %1 is not a three-letter code").arg(out.code));
        double rate = 1;
        if (out.code != u"IDR") {
            // The known rate for the row's day comes first. The rate from the options is given for
            // the file's currency, so a row in another currency cannot fall back on it and fails
            // instead.
            const std::optional<double> known = rates.rate(out.code, out.date);
            if (known)
                rate = *known;
            else if (out.code == fileCurrency && std::isfinite(options.rate) && options.rate > 0)
                rate = options.rate;
            else
                return std::unexpected(
                    QStringLiteral("no exchange rate for %1: add your own rate in Settings › Currency").arg(out.code));
        }
        // With a rate of 16000, 12.5 USD becomes 200000. The limit is checked again because the
        // product can pass it when the amount did not: 1e12 at that rate is 1.6e16.
        out.base = out.amount * rate;
        if (!std::isfinite(out.base) || out.base > kCsvLargestAmount)
            return std::unexpected(QStringLiteral("converted amount is out of range"));
        return out;
    };

    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList& row = table.rows[r];
        // Counts as a spreadsheet does, from 1 with the header as row 1, so the first row of data
        // is row 2.
        const qsizetype rowNumber = r + 2;
        const auto outcome = readRow(row);
        if (!outcome) return std::unexpected(csvRowFailure(rowNumber, outcome.error()));
        if (outcome->kind == CsvRowOutcome::Kind::transfer) {
            ++result.transfers;
            continue;
        }
        const bool income = outcome->type == SpendingType::income;
        QString category = cell(row, col.category);
        if (category.isEmpty()) category = QStringLiteral("other");
        const QString subcategory = income ? QString() : cell(row, col.subcategory);

        // The note gathers what has no field of its own, as in "Cafe · Lunch · Tags: work · [Cash]
        // · USD 12.5". It is part of the id below, so changing its order, separators or wording
        // makes rows imported earlier count as new.
        QStringList noteParts{cell(row, col.payee), cell(row, col.description)};
        for (qsizetype column = 0; column < table.headers.size(); ++column) {
            if (mappedColumns.contains(int(column)) || column >= row.size()) continue;
            const QString value = row[column].trimmed();
            if (!value.isEmpty()) noteParts << table.headers[column] + QStringLiteral(": ") + value;
        }
        if (const QString account = cell(row, col.account); !account.isEmpty()) noteParts << u'[' + account + u']';
        if (outcome->code != u"IDR" && outcome->code != options.main)
            noteParts << outcome->code + u' ' + csvPlainAmount(outcome->amount);
        // Removes the empty payee or description, which would otherwise leave separators with
        // nothing between them.
        noteParts.removeAll(QString());
        const QString note = noteParts.join(QStringLiteral(" · "));

        const bool inBase = outcome->code == u"IDR";
        // The id takes the amount in the row's own currency, not the converted one: a rate that
        // has changed since the last import must not turn the same row into a new entry.
        QStringList idParts{outcome->date,
                            income ? QStringLiteral("income") : QStringLiteral("expense"),
                            category,
                            subcategory,
                            QString::asprintf("%.6f", inBase ? outcome->base : outcome->amount),
                            note};
        if (!inBase) idParts << outcome->code;
        const QString digest = entryId(idParts);
        // Identical rows in one file are separate entries: two equal coffees end in "-1" and "-2".
        // Counting comes before the duplicate check so that the numbers repeat on the next import;
        // if the document holds only "-1", the second coffee is still added.
        const int occurrence = ++digestCounts[digest];
        const QString id = QStringLiteral("csv-%1-%2").arg(digest).arg(occurrence);
        if (existingIds.contains(id)) {
            ++result.duplicates;
            continue;
        }

        SpendingEntry entry;
        entry.id = id;
        entry.type = outcome->type;
        entry.category = category;
        if (!subcategory.isEmpty()) entry.subcategory = subcategory;
        entry.amount = outcome->base;
        entry.date = outcome->date;
        if (!note.isEmpty()) entry.description = note;
        // The original currency and amount are left out only when row and main currency are both
        // IDR. An IDR row under another main currency keeps them.
        if (!(inBase && options.main == u"IDR")) {
            entry.foreignCurrency = outcome->code;
            entry.foreignAmount = outcome->amount;
        }
        result.entries << std::move(entry);
    }
    return result;
}

// Builds a new document and leaves the given one as it is. Entries keep their order and go after
// the existing ones.
AppData merge(const QList<SpendingEntry>& entries, const AppData& document)
{
    QSet<QString> ids;
    ids.reserve(document.spendingEntries.size());
    for (const SpendingEntry& entry : document.spendingEntries) ids.insert(entry.id);

    CustomCategories categories = document.customCategories;
    QSet<QString> expenseNames(categories.expense.cbegin(), categories.expense.cend());
    QSet<QString> incomeNames(categories.income.cbegin(), categories.income.cend());
    QMap<QString, QList<QString>> subcategories = document.customSubcategories;
    QList<SpendingEntry> merged = document.spendingEntries;
    for (const SpendingEntry& entry : entries) {
        // Guards against entries the document already holds. `ids` does not grow in this loop, so
        // `entries` must not repeat an id among themselves; the numbering in preview sees to that.
        if (ids.contains(entry.id)) continue;
        merged << entry;
        const bool income = entry.type == SpendingType::income;
        // The lists hold every category the entries use, built-in keys such as "other" included: they
        // are what the category pages and pickers list, and every client writes them the same way.
        QSet<QString>& names = income ? incomeNames : expenseNames;
        // The set answers the lookup, while the list keeps the order of first use. Both have to be
        // updated together, or the name would be listed again with the next entry.
        if (!names.contains(entry.category)) {
            names.insert(entry.category);
            (income ? categories.income : categories.expense) << entry.category;
        }
        if (entry.subcategory && !entry.subcategory->isEmpty()) {
            // operator[] creates the list for a category that has none. The check above keeps
            // entries without a subcategory from leaving empty lists behind.
            QList<QString>& list = subcategories[entry.category];
            if (!list.contains(*entry.subcategory)) list << *entry.subcategory;
        }
    }
    categories.spendingVersion = 1;
    categories.assetVersion = 1;
    return document.withSpendingEntries(std::move(merged))
        .withCustomCategories(std::move(categories))
        .withCustomSubcategories(std::move(subcategories));
}

}  // namespace pennrook::model::importing
