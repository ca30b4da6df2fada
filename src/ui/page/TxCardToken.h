#pragma once

#include "model/document/AppData.h"
#include "ui/controls/KitButton.h"

#include <QtWidgets/QMenu>

#include <optional>

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::transactions {

// A token showing the chosen line (its picture and name) or the none choice, with a menu of check
// items: the none choice (when it has a label), then the lines in their order, each with what is
// left on it.
class TxCardToken : public ui::KitButton {
    Q_OBJECT
public:
    // `cards` draws the chosen line's face (see paintCardFace).
    explicit TxCardToken(const CardServices* cards, QWidget* parent = nullptr);
    void setState(const QList<model::CreditLine>& lines, const std::optional<QString>& selection,
                  const std::optional<QString>& noneLabel, const std::optional<model::AppData>& document,
                  bool isWarning, const QString& accessibilityTitle, bool showsLast4);
    std::optional<QString> selection() const { return m_selection; }
    // The menu as it opens, made on first use after a change: each line's entry totals its
    // transactions, which a row that is never opened should not pay for.
    QMenu* menu();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A choice from the menu: the line's id, or an empty id for the none choice.
    void chosen(const QString& lineId);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    std::optional<model::CreditLine> chosenLine() const;
    QString titleText() const;
    QString detailText() const;
    void rebuildMenu();

    const CardServices* m_cards;
    QList<model::CreditLine> m_lines;
    std::optional<QString> m_selection;
    std::optional<QString> m_noneLabel;
    std::optional<model::AppData> m_document;
    bool m_warning = false;
    bool m_showsLast4 = false;
    bool m_menuStale = true;
    QMenu* m_menu;
};

}  // namespace pennrook::features::transactions
