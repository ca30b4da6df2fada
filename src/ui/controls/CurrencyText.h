#pragma once

#include "currency/MoneyText.h"
#include "ui/DesignTokens.h"
#include "ui/Typography.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

// One run of a money text: its characters, its point size (before the text-size preference) and
// how far above the baseline it sits.
struct CurrencyTextRun {
    QString text;
    double size = 0;
    double raise = 0;
    bool operator==(const CurrencyTextRun&) const = default;
};

// The runs of a base amount's money text in the display currency: sign, symbol and whole part at
// `size` + 0.5; the decimals the same, or smaller and raised; large amounts in the short "1.5M"
// form as one run when `compact` is on.
QList<CurrencyTextRun> currencyTextRuns(double value, double size, bool compact, bool superscriptDecimals,
                                        const currency::MoneyDisplay& display);

// A base amount as money text, drawn as one line of runs. It keeps no figures of its own: it
// redraws when the display settings, the quotes or the theme change.
class CurrencyText : public QWidget {
    Q_OBJECT
public:
    CurrencyText(double value, double size, FontWeight weight = FontWeight::regular, bool compact = false,
                 bool superscriptDecimals = false, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    // The runs drawn now, and their text joined.
    QList<CurrencyTextRun> runs() const;
    QString text() const;
    void setColor(const AdaptiveColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value;
    double m_size;
    FontWeight m_weight;
    bool m_compact;
    bool m_superscript;
    AdaptiveColor m_color;
};

}  // namespace pennrook::ui
