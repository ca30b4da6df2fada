#pragma once

#include "model/document/CreditLine.h"
#include "model/spending/CardFormSeed.h"

#include <QtCore/QList>

#include <optional>

class QDialog;
class QPainter;
class QRectF;
class QWidget;

namespace pennrook::app {
class AreaContext;
class DocumentView;
}  // namespace pennrook::app
namespace pennrook::ui {
class PaintContext;
}

namespace pennrook::features {

// What the cards area lends the others: its forms, the faces of its cards and the transfer between
// debit cards.
class CardServices {
public:
    static constexpr const char* kName = "cards";
    static constexpr bool kRequired = true;
    virtual ~CardServices() = default;

    // The form of a card's transaction (`existing` to edit, a payment when `isPayment`, a hand-over
    // from the new-transaction sheet in `seed`); not yet shown.
    virtual QDialog* transactionForm(app::AreaContext& app, app::DocumentView& store, const model::CreditLine& line,
                                     const std::optional<model::Transaction>& existing, bool isPayment,
                                     const std::optional<model::spending::CardFormSeed>& seed, QWidget* parent) const = 0;
    // The card form that edits `line`, or adds a credit card without one; not yet shown.
    virtual QDialog* cardForm(app::AreaContext& app, const std::optional<model::CreditLine>& line,
                              QWidget* parent) const = 0;
    // Draws a line's card face filling `rect` (its artwork or theme), inside the painter's clip and
    // without corners of its own.
    virtual void paintFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                           const ui::PaintContext& context) const = 0;
    // A line's card face as a small widget (its artwork, else its theme).
    virtual QWidget* faceView(const model::CreditLine& line, QWidget* parent) const = 0;
    // The transfer sheet between the user's debit cards `cards`, from the first to the second; not
    // yet shown.
    virtual QDialog* debitTransferSheet(app::AreaContext& app, app::DocumentView& store, QList<model::CreditLine> cards,
                                        QWidget* parent) const = 0;
};

}  // namespace pennrook::features
