#pragma once

#include "ui/KitPainter.h"
#include "ui/controls/CodeTile.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::ui {

// The colour of each code: the neutral ink for the main currency, otherwise the shared palette's
// colour of the code's stable place (see currency::currencyColorSlots).
QList<AdaptiveColor> currencyColors(const QStringList& codes, const QStringList& pool, const QString& main);

// The currency's short symbol on a tint of its colour.
class CurrencyCodeTile : public CodeTile {
    Q_OBJECT
public:
    CurrencyCodeTile(const QString& code, const AdaptiveColor& color, bool compact, QWidget* parent = nullptr);
    QString code() const { return m_code; }

    // The drawing itself, shared with the list delegates that paint tiles in their rows.
    static QSizeF tileSize(bool compact);
    static void paintTile(QPainter& painter, const QRectF& rect, const QString& code, const QColor& color, bool compact);

private:
    QString m_code;
};

// One coloured segment of a share bar.
struct ShareSegment {
    double x = 0;
    double width = 0;
    int colorIndex = 0;  // into the bar's colours
    bool operator==(const ShareSegment&) const = default;
};
// The segments of a share bar `width` wide: the positive values that have a colour, each at least
// 3 points wide, 2 points apart (what runs past the end is clipped by the bar's capsule). Values
// adding up to more than 1 share the whole bar; up to 1 in all they are fractions of it.
QList<ShareSegment> shareBarSegments(const QList<double>& values, qsizetype colorCount, double width);

// A thin capsule of coloured parts in proportion to their values.
class CurrencyShareBar : public QWidget {
    Q_OBJECT
public:
    CurrencyShareBar(QList<double> values, QList<AdaptiveColor> colors, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
    QList<AdaptiveColor> m_colors;
};

// One row of a list of currency parts: the amount as shown, its value in the main currency (for
// the tap that reveals it), and its weight in the share bar.
struct CurrencyPart {
    QString code;
    QString shown;
    std::optional<QString> main;
    double value = 0;
    bool operator==(const CurrencyPart&) const = default;
};

// A share bar over a list of currency rows; tapping a row's amounts shows its main-currency amount
// under it, and tapping again hides it. A part without a colour of its own is drawn in the
// neutral ink.
class CurrencyPartsList : public QWidget {
    Q_OBJECT
public:
    CurrencyPartsList(QList<CurrencyPart> parts, QList<AdaptiveColor> colors, double barTop, QWidget* parent = nullptr);
    // Shows or hides the main-currency amount of a part (nothing for a part without one).
    void toggleMain(const QString& code);
    const QSet<QString>& showsMain() const { return m_showsMain; }
    // The colour a part is drawn in.
    AdaptiveColor colorAt(qsizetype index) const;

Q_SIGNALS:
    void showsMainChanged();

private:
    void rebuild();

    QList<CurrencyPart> m_parts;
    QList<AdaptiveColor> m_colors;
    double m_barTop;
    QSet<QString> m_showsMain;
};

}  // namespace pennrook::ui
