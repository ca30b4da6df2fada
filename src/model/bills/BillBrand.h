#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <mutex>
#include <optional>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::model::bills {

// A well-known service that a bill's name is recognised as (streaming, software, telecoms,
// utilities, insurers, memberships). Bills carry no brand of their own: the brand is recognised
// from the name every time a bill is drawn, and the catalogue lives in the program, never in the
// document.
//
// Brand artwork is not shipped (the marks belong to third parties): every brand draws as its
// initial on its colour, which is why each row carries both.
struct BillBrand {
    QString id;        // lower-case letters and digits; the identifier handed to the widget snapshot
    QString name;      // display name, also an exact-match key
    QString hex;       // "#RRGGBB"
    QString category;  // bill category key of the brand
    QStringList keywords;  // keys of the keyword scan
    QString initial;       // text drawn instead of artwork; empty means the first letter of `name`
    std::optional<QString> artworkBackgroundHex;
    QStringList exactKeywords;  // extra keys that match only a whole name
    std::optional<double> artworkInset;
    bool requiresWordStart = false;  // keywords match only where a word of the name begins

    bool operator==(const BillBrand&) const = default;

    // The built-in catalogue, 282 rows; the order decides ties between equally long keywords.
    static const QList<BillBrand>& all();

    // Whether the brand colour is light (relative luminance above 0.45): the icon then draws its
    // initial in the dark foreground "#0B0B0B" instead of white.
    bool isLight() const { return isLightHex(hex); }
    static bool isLightHex(const QString& hex);
    // The foreground colour of the brand icon on the brand colour.
    QString foregroundHex() const;
    // What the icon draws: `initial`, or the first character of `name` upper-cased.
    QString iconText() const;

    // The compact key of a text: folded (case, diacritics, width), lower-cased, "+" read as "plus"
    // and "&" as "and", then only letters and numbers kept. "Disney+" gives "disneyplus".
    static QString normalize(const QString& text);
    // Compact key of every row's name and exact keywords to its row.
    static const QHash<QString, const BillBrand*>& exactIndex();

    // The brand recognised in a bill name, or nullptr: an exact key first, else the longest
    // matching keyword (earlier rows win ties). Pure; used by the bill form on every keystroke.
    static const BillBrand* match(const QString& billName);
    // Whether the user switched brand recognition off for this bill (`Bill.id`), read once per run
    // from the preference "bills.brandOffIds".
    static bool isMatchingOff(const QString& billId);
};

// `BillBrand::match` remembered per name (the bill lists ask for every bill on every redraw): found
// brands and names without a brand, both only growing. The names are the account's bills', so the
// lists keep theirs in the account's `KeptResultsOwner`. Safe to share between threads.
class BillBrandMemo {
public:
    using Matcher = std::function<const BillBrand*(const QString&)>;
    explicit BillBrandMemo(Matcher matcher = &BillBrand::match);

    const BillBrand* forName(const QString& billName);
    qsizetype size() const;
    void clear();

private:
    Matcher m_matcher;
    mutable std::mutex m_mutex;
    QHash<QString, const BillBrand*> m_found;
    QSet<QString> m_unmatched;
};

// The per-bill switch that turns brand recognition off. The list is read from the preferences on
// the first question and kept for the run, so a bill's look never flips in the middle of a session.
class BrandMatchingSwitch {
public:
    explicit BrandMatchingSwitch(const platform::UserDefaults& defaults);

    bool isOff(const QString& billId);

    static constexpr const char* preferenceKey = "bills.brandOffIds";

private:
    const platform::UserDefaults& m_defaults;
    std::once_flag m_once;
    QSet<QString> m_ids;
};

}  // namespace pennrook::model::bills
