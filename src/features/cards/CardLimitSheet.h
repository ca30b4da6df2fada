/*
 * Declares the limit sheet as a layer over a LimitForm: the setters change the form and the
 * widgets follow it, while the const accessors read the state back. The row signals call these
 * same public setters, so edits made from code and by typing take one path.
 */
#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "model/document/CreditLine.h"
#include "model/cards/CardSheetForms.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace pennrook::ui {
class KitLabel;
class EntryHeroFigure;
class EntryMoneyRow;
class EntryGroup;
class EntryExtraChip;
class LineBar;
class EntryIssueLine;
}  // namespace pennrook::ui

namespace pennrook::features {

// Corrects what the app believes about a card's limit: its total and remaining limit (the total of
// its shared group for a card in one) and, on request, its points and cashback totals.
class CardLimitSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    // used is in base units, and members is read only when there is a group. Without pointsTotal
    // or cashbackTotal, showPoints or showCashback does nothing.
    CardLimitSheet(CurrencyViewContext context, model::CreditLine line, double used, double initialTotal,
                   std::optional<model::SharedLimitGroup> group, int members, std::optional<double> pointsTotal,
                   std::optional<double> cashbackTotal, QWidget* parent = nullptr);

    const model::cards::LimitForm& form() const { return m_form; }
    void setTotalText(const QString& text);
    void setRemainingText(const QString& text);
    void showPoints();
    void showCashback();
    void setPointsText(const QString& text);
    void setCashbackText(const QString& text);
    double rate() const { return m_form.rate; }
    QString usageText() const;
    // Turns false once the row is showing, so the chip and its row do not appear together.
    bool offersPoints() const { return m_pointsTotal && !m_form.showsPoints; }
    bool offersCashback() const { return m_cashbackTotal && !m_form.showsCashback; }

    // Resolves to true when the limit and any requested points and cashback were all recorded.
    QCoro::Task<bool> save();

private:
    void rebuildRows();
    void refresh();
    QString money(double base) const;

    CurrencyViewContext m_context;
    model::CreditLine m_line;
    std::optional<model::SharedLimitGroup> m_group;
    int m_members;
    std::optional<double> m_pointsTotal;
    std::optional<double> m_cashbackTotal;
    model::cards::LimitForm m_form;
    QString m_prefix;
    ui::EntryHeroFigure* m_hero = nullptr;
    ui::LineBar* m_bar = nullptr;
    ui::KitLabel* m_usage = nullptr;
    ui::KitLabel* m_percent = nullptr;
    // Replaced by rebuildRows along with m_total and m_remaining, so do not hold on to copies of
    // these three pointers.
    ui::EntryGroup* m_rows = nullptr;
    QWidget* m_rowsHolder = nullptr;
    ui::EntryMoneyRow* m_total = nullptr;
    ui::EntryMoneyRow* m_remaining = nullptr;
    QWidget* m_chips = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
    ui::EntryExtraChip* m_pointsChip = nullptr;
    ui::EntryExtraChip* m_cashbackChip = nullptr;
};

}  // namespace pennrook::features
