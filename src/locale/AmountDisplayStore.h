#pragma once

#include "locale/PreferenceKeys.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace pennrook::locale {

// How amounts are shown: decimals, colour coding, reduced motion, display currency, currency symbol
// and the main-currency amount under foreign amounts.
//
// Each field is read once, when the store is made, and written back on every assignment; its
// change signal fires only when the value really changed.
class AmountDisplayStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showDecimals READ showDecimals WRITE setShowDecimals NOTIFY showDecimalsChanged)
    Q_PROPERTY(bool colorCodeAmounts READ colorCodeAmounts WRITE setColorCodeAmounts NOTIFY colorCodeAmountsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QString currencyCode READ currencyCode WRITE setCurrencyCode NOTIFY currencyCodeChanged)
    Q_PROPERTY(bool showCurrencySymbol READ showCurrencySymbol WRITE setShowCurrencySymbol NOTIFY showCurrencySymbolChanged)
    Q_PROPERTY(bool showsMainUnderAmounts READ showsMainUnderAmounts WRITE setShowsMainUnderAmounts NOTIFY showsMainUnderAmountsChanged)
public:
    explicit AmountDisplayStore(platform::UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    // The one store of the process, created on first use and kept for the whole run.
    static AmountDisplayStore& shared();

    bool showDecimals() const { return m_showDecimals; }
    bool colorCodeAmounts() const { return m_colorCodeAmounts; }
    bool reduceMotion() const { return m_reduceMotion; }
    // The display currency as the user chose it (any letter case); the money text decides whether
    // a rate for it is known.
    QString currencyCode() const { return m_currencyCode; }
    bool showCurrencySymbol() const { return m_showCurrencySymbol; }
    bool showsMainUnderAmounts() const { return m_showsMainUnderAmounts; }
    // How many times what an amount's text is made of changed: the display currency, the decimals
    // or the symbol.
    qint64 amountsRevision() const { return m_amountsRevision; }

    void setShowDecimals(bool value);
    void setColorCodeAmounts(bool value);
    void setReduceMotion(bool value);
    void setCurrencyCode(const QString& value);
    void setShowCurrencySymbol(bool value);
    void setShowsMainUnderAmounts(bool value);

    // Reads the six keys again and assigns each through its setter, so observers, persistence and
    // the follow-up signals run as for any assignment (after a backup restore wrote preferences).
    void reloadFromDefaults();

Q_SIGNALS:
    void showDecimalsChanged(bool value);
    void colorCodeAmountsChanged(bool value);
    void reduceMotionChanged(bool value);
    void currencyCodeChanged(const QString& value);
    void showCurrencySymbolChanged(bool value);
    void showsMainUnderAmountsChanged(bool value);

    // Every assignment of the display currency, changed or not, before `widgetSnapshotDue`: the
    // shared exchange rates follow the display currency.
    void displayCurrencyAssigned(const QString& code);
    // Every assignment of the decimals, symbol or currency setting, changed or not: the widget
    // snapshot carries them.
    void widgetSnapshotDue();

private:
    struct Values {
        bool showDecimals;
        bool colorCodeAmounts;
        bool reduceMotion;
        QString currencyCode;
        bool showCurrencySymbol;
        bool showsMainUnderAmounts;
    };
    Values read() const;
    void assignBool(bool& field, bool value, const QString& key, void (AmountDisplayStore::*changed)(bool));

    DefaultsRef m_defaults;
    bool m_showDecimals = false;
    bool m_colorCodeAmounts = true;
    bool m_reduceMotion = false;
    QString m_currencyCode;
    bool m_showCurrencySymbol = false;
    bool m_showsMainUnderAmounts = true;
    qint64 m_amountsRevision = 0;
};

}  // namespace pennrook::locale
