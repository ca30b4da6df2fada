#pragma once

#include "features/cards/WalletAmount.h"
#include "model/document/CreditLine.h"
#include "model/document/CreditLineFigures.h"
#include "model/cards/CardBadges.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>
#include <QtWidgets/QScroller>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QHBoxLayout;
class QTimer;
class QVariantAnimation;
class QVBoxLayout;

namespace pennrook::ui {
class CapsuleIconButton;
}

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features {

class WalletCardTile;

// What every drawing of the wallet's cards is given by its page. The drawings keep no selection of
// their own: they report a choice and show the identifier they are given back.
struct WalletStackInputs {
    // The account's document, whose kept faces the cards are drawn with (the page's own).
    const app::DocumentView* store = nullptr;
    QList<model::CreditLine> lines;
    std::optional<QString> selectedID;
    model::CreditLineFigures figures;
    bool hideAmounts = false;
    std::function<void(const QString&)> onSelect;
    std::function<void(const model::CreditLine&)> onEdit;
    // What the page's amounts showed last, so the cards' amounts roll from there.
    WalletAmountMemoryRef amounts;
    // Whether a change may move: the page is on screen and motion is not reduced. (The drawings are
    // rebuilt out of sight, so they cannot tell by themselves.)
    bool motion = false;
};

// The paged carousel of the spotlight: one whole card per page, snapping to pages. When a drag or a
// fling comes to rest on another card it reports that card; a change of the current card scrolls
// to it (animated unless motion is reduced). Left and right arrows step through the cards.
class SpotlightCarousel : public QWidget {
    Q_OBJECT
public:
    explicit SpotlightCarousel(QWidget* parent = nullptr);
    void setInputs(const WalletStackInputs& inputs, const std::optional<QString>& currentID);
    std::optional<QString> currentID() const { return m_currentID; }
    // The page at the scroll position of the moment.
    std::optional<QString> visibleID() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    QList<WalletCardTile*> pages() const { return m_pages; }
    // The spring that carries the carousel to a newly chosen card; stopped when there is none.
    QVariantAnimation* glide() const { return m_glide; }
    // Ends a drag at the scroll position of the moment, as a user's gesture coming to rest does.
    void settleAfterGesture();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutPages();
    void scrollToCurrent(bool animated);
    void scrollerStateChanged(QScroller::State state);
    int indexOf(const std::optional<QString>& id) const;

    WalletStackInputs m_inputs;
    std::optional<QString> m_currentID;
    QScrollArea* m_scroll;
    QWidget* m_row;
    QVariantAnimation* m_glide;
    QList<WalletCardTile*> m_pages;
    QStringList m_ids;
    bool m_userGesture = false;
};

// The spotlight style: a header, the carousel, previous and next controls around one dot per card,
// the current card's name and status, and a list of every card.
class SpotlightCardStack : public QWidget {
    Q_OBJECT
public:
    explicit SpotlightCardStack(QWidget* parent = nullptr);
    void setInputs(const WalletStackInputs& inputs);
    SpotlightCarousel* carousel() const { return m_carousel; }
    ui::CapsuleIconButton* previousButton() const { return m_previous; }
    ui::CapsuleIconButton* nextButton() const { return m_next; }
    // The current card: the selected one when listed, else the first.
    std::optional<model::CreditLine> currentLine() const;
    int currentIndex() const;
    // The blend of the dots and the list rows from the card chosen before to the current one
    // (ease-out, 0.18 s); stopped when nothing moves.
    QVariantAnimation* selectionBlend() const { return m_blend; }
    // How much a line looks chosen at this moment: 1 for the current card, 0 for the others, in
    // between while the blend runs.
    double emphasis(const QString& id) const;
    const app::DocumentView& store() const { return *m_inputs.store; }

private:
    void rebuildBelow();
    void blendFrame();

    WalletStackInputs m_inputs;
    SpotlightCarousel* m_carousel;
    QWidget* m_controls;
    QHBoxLayout* m_dots;
    ui::CapsuleIconButton* m_previous;
    ui::CapsuleIconButton* m_next;
    QWidget* m_below;
    QVBoxLayout* m_belowLayout;
    bool m_belowBuilt = false;
    QVariantAnimation* m_blend;
    std::optional<QString> m_blendFrom;
};

// The page's stack of cards in one of four styles: overlapping strips, whole cards one under
// another, the spotlight, or small cards grouped by bank.
class WalletCardStack : public QWidget {
    Q_OBJECT
public:
    explicit WalletCardStack(QWidget* parent = nullptr);
    void setInputs(const WalletStackInputs& inputs, model::cards::CardStackStyle style);
    model::cards::CardStackStyle style() const { return m_style; }
    SpotlightCardStack* spotlight() const { return m_spotlight; }
    // The cards built so far (the by-bank grid builds its small cards as they come into view).
    QList<WalletCardTile*> cards() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Builds the small cards of the by-bank grid that lie in view now (it happens by itself after a
    // scroll, a resize or a new layout, on the next turn of the event loop).
    void buildCardsInView();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QWidget* buildBody(const WalletStackInputs& inputs);
    WalletCardTile* cardButton(const model::CreditLine& line, const WalletStackInputs& inputs, bool mini);
    void scheduleCardsInView();
    void watchScrolling();

    model::cards::CardStackStyle m_style = model::cards::CardStackStyle::compact;
    bool m_built = false;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_body;
    QPointer<SpotlightCardStack> m_spotlight;
    WalletStackInputs m_inputs;
    QList<QPointer<QWidget>> m_waiting;  // places of small cards not built yet
    QTimer* m_inView;
};

}  // namespace pennrook::features
