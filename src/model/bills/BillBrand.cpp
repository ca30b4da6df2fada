#include "model/bills/BillBrand.h"

#include "platform/TextFolding.h"
#include "platform/UserDefaults.h"

#include <cmath>

namespace pennrook::model::bills {

namespace {

// A keyword as the scan compares it: folded like the names it is compared with, so that a keyword
// written with marks (a voiced kana, an Arabic hamza) still meets the folded name.
struct ScanKeyword {
    QString text;
    qsizetype length = 0;  // in characters (code points)
    bool nonAscii = false;
    quint64 letters = 0;  // which of a-z and 0-9 it holds (see letterMask)
};

// A bit for each of a-z and 0-9 that a text holds. A keyword can only occur in a name that holds
// all of its letters, so most of the 436 keywords are passed over without a substring search.
quint64 letterMask(QStringView text)
{
    quint64 mask = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') mask |= quint64(1) << (u - u'a');
        else if (u >= u'0' && u <= u'9') mask |= quint64(1) << (26 + u - u'0');
    }
    return mask;
}

struct ScanRow {
    const BillBrand* brand = nullptr;
    QList<ScanKeyword> keywords;
};

qsizetype codePointCount(const QString& s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

// Steps 1 to 3 of the normalisation: folded, lower-cased, "+" and "&" spelled out.
QString spacedKey(const QString& text)
{
    QString s = platform::foldForMatching(text).toLower();
    s.replace(QLatin1Char('+'), QLatin1String(" plus "));
    s.replace(QLatin1Char('&'), QLatin1String(" and "));
    return s;
}

// Splits spaced text into words of letters and numbers (any script); `compact` is their
// concatenation and `starts` the offset of each word inside it.
struct Words {
    QStringList words;
    QString compact;
    QList<qsizetype> starts;
};

Words splitWords(const QString& spaced)
{
    Words out;
    QString current;
    auto flush = [&] {
        if (current.isEmpty()) return;
        out.starts.append(out.compact.size());
        out.compact += current;
        out.words.append(current);
        current.clear();
    };
    for (qsizetype i = 0; i < spaced.size(); ++i) {
        char32_t c = spaced[i].unicode();
        qsizetype width = 1;
        if (spaced[i].isHighSurrogate() && i + 1 < spaced.size() && spaced[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(spaced[i], spaced[i + 1]);
            width = 2;
        }
        if (QChar::isLetterOrNumber(c))
            current += QStringView(spaced).mid(i, width);
        else
            flush();
        i += width - 1;
    }
    flush();
    return out;
}

const QList<ScanRow>& scanRows()
{
    static const QList<ScanRow> rows = [] {
        QList<ScanRow> out;
        const auto& all = BillBrand::all();
        out.reserve(all.size());
        for (const BillBrand& b : all) {
            ScanRow row;
            row.brand = &b;
            for (const QString& k : b.keywords) {
                ScanKeyword sk;
                sk.text = platform::foldForMatching(k).toLower();
                sk.length = codePointCount(sk.text);
                for (QChar c : sk.text)
                    if (c.unicode() > 0x7F) sk.nonAscii = true;
                sk.letters = letterMask(sk.text);
                row.keywords.append(sk);
            }
            out.append(row);
        }
        return out;
    }();
    return rows;
}

double linearChannel(unsigned value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

bool BillBrand::isLightHex(const QString& hex)
{
    qsizetype from = 0;
    qsizetype to = hex.size();
    while (from < to && hex[from] == QLatin1Char('#')) ++from;
    while (to > from && hex[to - 1] == QLatin1Char('#')) --to;
    const QStringView digits = QStringView(hex).mid(from, to - from);
    if (digits.size() != 6) return false;
    for (QChar c : digits)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c)) return false;
    bool ok = false;
    const unsigned value = digits.toUInt(&ok, 16);
    if (!ok) return false;
    const double luminance = 0.2126 * linearChannel((value >> 16) & 0xFF)
                             + 0.7152 * linearChannel((value >> 8) & 0xFF) + 0.0722 * linearChannel(value & 0xFF);
    return luminance > 0.45;
}

QString BillBrand::foregroundHex() const
{
    return isLight() ? QStringLiteral("#0B0B0B") : QStringLiteral("#FFFFFF");
}

QString BillBrand::iconText() const
{
    if (!initial.isEmpty()) return initial;
    if (name.isEmpty()) return {};
    const qsizetype width = name[0].isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(width).toUpper();
}

QString BillBrand::normalize(const QString& text)
{
    return splitWords(spacedKey(text)).compact;
}

const QHash<QString, const BillBrand*>& BillBrand::exactIndex()
{
    static const QHash<QString, const BillBrand*> index = [] {
        QHash<QString, const BillBrand*> out;
        for (const BillBrand& b : all()) {
            QStringList keys{b.name};
            keys += b.exactKeywords;
            for (const QString& k : keys) {
                const QString key = normalize(k);
                if (!key.isEmpty()) out.insert(key, &b);
            }
        }
        return out;
    }();
    return index;
}

const BillBrand* BillBrand::match(const QString& billName)
{
    const Words w = splitWords(spacedKey(billName));
    if (w.compact.isEmpty()) return nullptr;
    if (const auto it = exactIndex().constFind(w.compact); it != exactIndex().cend()) return it.value();

    const BillBrand* best = nullptr;
    qsizetype bestLength = 0;
    const quint64 nameLetters = letterMask(w.compact);
    for (const ScanRow& row : scanRows()) {
        for (const ScanKeyword& k : row.keywords) {
            if (bestLength >= k.length) continue;
            if ((k.letters & ~nameLetters) != 0 || k.text.size() > w.compact.size()) continue;
            bool matched = false;
            if (k.nonAscii) {
                matched = w.compact.contains(k.text);
            } else if (k.length <= 3) {
                matched = w.words.contains(k.text);
            } else if (row.brand->requiresWordStart) {
                const QStringView compact(w.compact);
                for (qsizetype start : w.starts) {
                    if (compact.mid(start).startsWith(k.text)) {
                        matched = true;
                        break;
                    }
                }
            } else {
                matched = w.compact.contains(k.text);
            }
            if (matched) {
                best = row.brand;
                bestLength = k.length;
            }
        }
    }
    return best;
}

BillBrandMemo::BillBrandMemo(Matcher matcher) : m_matcher(std::move(matcher)) {}

const BillBrand* BillBrandMemo::forName(const QString& billName)
{
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_found.constFind(billName); it != m_found.cend()) return it.value();
        if (m_unmatched.contains(billName)) return nullptr;
    }
    // The scan runs outside the lock; two threads racing on a new name both find the same answer.
    const BillBrand* found = m_matcher(billName);
    std::lock_guard lock(m_mutex);
    if (found)
        m_found.insert(billName, found);
    else
        m_unmatched.insert(billName);
    return found;
}

qsizetype BillBrandMemo::size() const
{
    std::lock_guard lock(m_mutex);
    return m_found.size() + m_unmatched.size();
}

void BillBrandMemo::clear()
{
    std::lock_guard lock(m_mutex);
    m_found.clear();
    m_unmatched.clear();
}

BrandMatchingSwitch::BrandMatchingSwitch(const platform::UserDefaults& defaults) : m_defaults(defaults) {}

bool BrandMatchingSwitch::isOff(const QString& billId)
{
    std::call_once(m_once, [this] {
        const QStringList ids = m_defaults.stringListValue(QString::fromLatin1(preferenceKey)).value_or(QStringList{});
        m_ids = QSet<QString>(ids.cbegin(), ids.cend());
    });
    return m_ids.contains(billId);
}

bool BillBrand::isMatchingOff(const QString& billId)
{
    static BrandMatchingSwitch matchingSwitch(platform::UserDefaults::standard());
    return matchingSwitch.isOff(billId);
}

}  // namespace pennrook::model::bills
