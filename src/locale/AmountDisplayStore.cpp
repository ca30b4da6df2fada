/*
 * Holds six display preferences in memory and keeps the stored defaults in step with them. The
 * constructor loads the fields directly; after that a change comes in through a setter, which
 * updates the field, writes the key and then signals. Three of the settings also raise a revision
 * counter when they change and ask for a widget snapshot when they are assigned. Reloading runs
 * the stored values through the same setters.
 */
#include "locale/AmountDisplayStore.h"

#include "locale/BaseCurrency.h"
#include "platform/UserDefaults.h"
#include "locale/SharedStore.h"

namespace pennrook::locale {

AmountDisplayStore::AmountDisplayStore(platform::UserDefaults* defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
    // Filled without the setters, so loading writes nothing back and emits nothing.
    const Values v = read();
    m_showDecimals = v.showDecimals;
    m_colorCodeAmounts = v.colorCodeAmounts;
    m_reduceMotion = v.reduceMotion;
    m_currencyCode = v.currencyCode;
    m_showCurrencySymbol = v.showCurrencySymbol;
    m_showsMainUnderAmounts = v.showsMainUnderAmounts;
    // Connected first, so that anyone told of a change reads the new revision.
    const auto counted = [this] { ++m_amountsRevision; };
    // Colour coding, reduced motion and the main-currency line are not counted: changing them
    // leaves the revision as it was.
    connect(this, &AmountDisplayStore::currencyCodeChanged, this, counted);
    connect(this, &AmountDisplayStore::showDecimalsChanged, this, counted);
    connect(this, &AmountDisplayStore::showCurrencySymbolChanged, this, counted);
}

AmountDisplayStore& AmountDisplayStore::shared() { return sharedStore<AmountDisplayStore>(); }

AmountDisplayStore::Values AmountDisplayStore::read() const
{
    // A value of the wrong type counts as missing and reads as the default.
    const platform::UserDefaults& d = *m_defaults;
    return Values{
        .showDecimals = d.boolValue(keys::showDecimals, false),
        .colorCodeAmounts = d.boolValue(keys::colorCodeAmounts, true),
        .reduceMotion = d.boolValue(keys::reduceMotion, false),
        .currencyCode = d.stringValue(keys::currencyCode, baseCurrencyCode()),
        .showCurrencySymbol = d.boolValue(keys::showCurrencySymbol, false),
        .showsMainUnderAmounts = d.boolValue(keys::showsMainUnderAmounts, true),
    };
}

void AmountDisplayStore::assignBool(bool& field, bool value, const QString& key,
                                    void (AmountDisplayStore::*changed)(bool))
{
    // Compared before the field is overwritten, since afterwards the two would be equal. The
    // signal goes out last, so a slot that runs at once finds the new value in the field and
    // already handed to the defaults.
    const bool differs = field != value;
    field = value;
    m_defaults->setBool(key, value);
    if (differs) Q_EMIT(this->*changed)(value);
}

void AmountDisplayStore::setShowDecimals(bool value)
{
    assignBool(m_showDecimals, value, keys::showDecimals, &AmountDisplayStore::showDecimalsChanged);
    Q_EMIT widgetSnapshotDue();
}

void AmountDisplayStore::setColorCodeAmounts(bool value)
{
    assignBool(m_colorCodeAmounts, value, keys::colorCodeAmounts, &AmountDisplayStore::colorCodeAmountsChanged);
}

void AmountDisplayStore::setReduceMotion(bool value)
{
    assignBool(m_reduceMotion, value, keys::reduceMotion, &AmountDisplayStore::reduceMotionChanged);
}

void AmountDisplayStore::setCurrencyCode(const QString& value)
{
    const bool differs = m_currencyCode != value;
    m_currencyCode = value;
    m_defaults->setString(keys::currencyCode, value);
    if (differs) Q_EMIT currencyCodeChanged(value);
    // Not tied to `differs`: assigning "EUR" over "EUR" emits no currencyCodeChanged, but still
    // this signal and widgetSnapshotDue.
    Q_EMIT displayCurrencyAssigned(value);
    Q_EMIT widgetSnapshotDue();
}

void AmountDisplayStore::setShowCurrencySymbol(bool value)
{
    assignBool(m_showCurrencySymbol, value, keys::showCurrencySymbol, &AmountDisplayStore::showCurrencySymbolChanged);
    Q_EMIT widgetSnapshotDue();
}

void AmountDisplayStore::setShowsMainUnderAmounts(bool value)
{
    assignBool(m_showsMainUnderAmounts, value, keys::showsMainUnderAmounts,
               &AmountDisplayStore::showsMainUnderAmountsChanged);
}

void AmountDisplayStore::reloadFromDefaults()
{
    // All six are read before the first setter runs, so a slot reacting to one of them cannot
    // alter what the rest are set to. A missing key is written out with its default.
    const Values v = read();
    setShowDecimals(v.showDecimals);
    setColorCodeAmounts(v.colorCodeAmounts);
    setReduceMotion(v.reduceMotion);
    setCurrencyCode(v.currencyCode);
    setShowCurrencySymbol(v.showCurrencySymbol);
    setShowsMainUnderAmounts(v.showsMainUnderAmounts);
}

}  // namespace pennrook::locale

#include "moc_AmountDisplayStore.cpp"
