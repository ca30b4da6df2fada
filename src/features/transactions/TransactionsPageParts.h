#pragma once

#include "model/spending/SpendingDisplay.h"
#include "model/transactions/TransactionsPeriods.h"
#include "ui/controls/KitButton.h"

#include <QtWidgets/QWidget>

namespace pennrook::ui {
class PNCapsuleButton;
}

namespace pennrook::features::transactions {

// The strip of three figures under the chart: today, the average per entry and the change against
// the previous period, the last a button that opens the comparison.
class SummaryStrip : public QWidget {
    Q_OBJECT
public:
    explicit SummaryStrip(QWidget* parent = nullptr);
    void setFigures(double today, double average, const model::transactions::PeriodChange& change,
                    const QString& versusTitle);
    QString todayText() const { return m_today; }
    QString averageText() const { return m_average; }
    const model::transactions::PeriodChange& change() const { return m_change; }
    ui::KitButton* changeButton() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void compareRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ChangeButton;
    QString m_today;
    QString m_average;
    model::transactions::PeriodChange m_change;
    QString m_versus;
    ChangeButton* m_button;
};

// Six months of income beside expense, as pairs of bars under a small legend.
class IncomeExpenseBars : public QWidget {
    Q_OBJECT
public:
    explicit IncomeExpenseBars(QWidget* parent = nullptr);
    void setBars(const QList<model::transactions::MonthBars>& bars);
    const QList<model::transactions::MonthBars>& bars() const { return m_bars; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<model::transactions::MonthBars> m_bars;
};

// "2 categories not counted", their amount, and the manage and count-again buttons.
class NotCountedNotice : public QWidget {
    Q_OBJECT
public:
    explicit NotCountedNotice(QWidget* parent = nullptr);
    void setNotice(const QString& title, const QString& amount);
    QString title() const { return m_title; }
    ui::PNCapsuleButton* manageButton() const { return m_manage; }
    ui::PNCapsuleButton* countAgainButton() const { return m_countAgain; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_title;
    QString m_amount;
    ui::PNCapsuleButton* m_manage;
    ui::PNCapsuleButton* m_countAgain;
};

// The period's largest category with its amount, on a soft rounded background.
class BiggestCategoryRow : public QWidget {
    Q_OBJECT
public:
    explicit BiggestCategoryRow(QWidget* parent = nullptr);
    void setCategory(model::SpendingType type, const QString& key, double total);
    QString label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_amount;
    QString m_key;
    model::SpendingType m_type = model::SpendingType::expense;
};

// A text with a money figure on the same line: the heat map's "Total expenses  Rp…" headline.
class HeadlineRow : public QWidget {
    Q_OBJECT
public:
    explicit HeadlineRow(QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& amount);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_amount;
};

// The comparison's title for a period type: "vs Last Month", "vs Last Quarter", "vs Last Year".
QString versusTitle(model::transactions::TxPeriodType type);

}  // namespace pennrook::features::transactions
