#pragma once

#include "features/cards/WalletAmount.h"
#include "ui/page/CurrencyViewContext.h"
#include "model/document/CreditLine.h"
#include "model/document/CreditLineFigures.h"
#include "model/cards/WalletCardFigures.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace pennrook::app {
class AppEvents;
class SessionState;
}

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features {

class CardInspector;
class WalletCardPicture;

// One card of the grid: its face with name, number and paid badge, what remains, a bar of the
// share in use and the used line; an edit menu sits on its top trailing corner.
class WalletGridCard : public ui::KitButton {
    Q_OBJECT
public:
    // Drawn with the faces kept of `store`'s account. With a page's memory its amounts roll from
    // what the page showed before.
    WalletGridCard(const app::DocumentView& store, const model::CreditLine& line,
                   std::optional<model::CreditLineFigures::Figure> figure, bool hideAmounts, QWidget* parent = nullptr,
                   WalletAmountMemoryRef amounts = {});
    const model::CreditLine& line() const { return m_line; }
    const model::cards::GridCardFigures& figures() const { return m_figures; }
    QString remainingText() const;
    QString usedText() const;
    QString dueText() const;
    // Whether the used line fits on one row with the due day at this width.
    bool usedLineFits(int width) const;
    ui::KitButton* editButton() const { return m_edit; }
    WalletAmount* remainingAmount() const { return m_remaining; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void editRequested(const pennrook::model::CreditLine& line);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const app::DocumentView& m_store;
    model::CreditLine m_line;
    std::optional<model::CreditLineFigures::Figure> m_figure;
    bool m_hide;
    model::cards::GridCardFigures m_figures;
    ui::KitButton* m_edit;
    WalletCardPicture* m_picture;
    struct UsedLineWidths {
        QFont font;
        QString used;
        QString due;
        double usedWidth = 0;
        double dueWidth = 0;
    };
    mutable std::optional<UsedLineWidths> m_usedLine;
    WalletAmount* m_remaining;
    WalletAmount* m_used;
};

// The page's cards as a grid: at most three columns, each at least 250 wide, 14 apart.
class WalletCardGrid : public QWidget {
    Q_OBJECT
public:
    WalletCardGrid(const app::DocumentView& store, const QList<model::CreditLine>& lines,
                   const model::CreditLineFigures& figures, bool hideAmounts, QWidget* parent = nullptr,
                   WalletAmountMemoryRef amounts = {});
    QList<WalletGridCard*> cards() const { return m_cards; }

Q_SIGNALS:
    void selected(const QString& id);
    void editRequested(const pennrook::model::CreditLine& line);

private:
    QList<WalletGridCard*> m_cards;
};

// The sheet a grid card opens: the card's inspector in a scrolling 760 × 660 window, with the card
// form over it while the card is edited. It closes itself when its card leaves the document.
class WalletGridDetail : public QDialog {
    Q_OBJECT
public:
    WalletGridDetail(const QString& cardID, CurrencyViewContext context, QWidget* parent = nullptr);
    QString cardID() const { return m_cardID; }
    CardInspector* inspector() const { return m_inspector; }
    const std::optional<model::CreditLine>& editingCard() const { return m_editingCard; }
    QDialog* cardForm() const { return m_form; }
    void setEditingCard(std::optional<model::CreditLine> line);

private:
    enum class Presence { noDocument, contained, missing };
    Presence presence() const;
    void documentChanged();

    QString m_cardID;
    CurrencyViewContext m_context;
    QPointer<CardInspector> m_inspector;
    std::optional<model::CreditLine> m_editingCard;
    QPointer<QDialog> m_form;
    Presence m_presence;
    QScrollArea* m_scroll;
};

}  // namespace pennrook::features

namespace pennrook::features {
// The inspector's details button opens the stored card details over `host`'s window.
void openCardDetailsFrom(CardInspector* inspector, app::SessionState* session, app::AppEvents* events, QWidget* host);
}  // namespace pennrook::features
