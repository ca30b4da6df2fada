#pragma once

#include "model/document/CreditLine.h"

#include "locale/NumberText.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model::rewards {

// The working copy the miles programmes sheet edits for one card: its programmes, the programme
// and rate being added, and the value of one point. Nothing reaches the document until the sheet
// saves `programsWithPending` and `valueOfOnePoint`.
struct MilesProgramsEdit {
    QList<CardMilesProgram> programs;
    QString newCatalogId;
    QString newRateText;
    QString rupiahPerPointText;
    // Set once the user changed the value-of-one-point text: until then the card's stored value is
    // what a save writes back.
    bool rupiahPerPointEdited = false;

    // The edit of `line` as stored; `inputRate` is display-currency units per rupiah.
    static MilesProgramsEdit start(const CreditLine& line, double inputRate);

    // Whether the card earns points: its rates are points per mile, else rupiah per mile.
    static bool earnsPoints(const CreditLine& line);

    // The programmes not yet used by the card, in the order of the choices.
    QList<QString> availablePrograms() const;
    // How the rates and the value of one point read: a plain number by the one reading of typed
    // amounts, above zero for a rate.
    static locale::AmountRule rateRule();
    static locale::AmountRule pointValueRule();
    // The typed rate when it reads as a number above 0.
    std::optional<double> newRate() const;
    // Why the typed rate, or the typed value of one point, cannot be saved; none while it reads or
    // is empty (an empty value of one point drops the stored one).
    std::optional<QString> newRateIssue() const;
    std::optional<QString> pointValueIssue() const;
    // The programmes with the one being added, when its rate reads and it is not there yet; `newId`
    // names the new programme.
    QList<CardMilesProgram> programsWithPending(const std::function<QString()>& newId) const;
    // Adds the pending programme; false when there is none to add.
    bool addProgram(const std::function<QString()>& newId);
    void removeProgram(const QString& id);
    void pickNextProgram();

    // What a save writes as the value of one point, in rupiah. The card's stored value stays unless
    // the user edited the shown row: a card that does not earn points (its row is hidden), an
    // untouched row and a text that does not read all keep it; an emptied row clears it.
    std::optional<double> valueOfOnePoint(const CreditLine& line, double inputRate) const;
};

// The line under the card's name: its points balance, "Cashback", or nothing.
QString milesProgramsCardSubtitle(const CreditLine& line, double points);

}  // namespace pennrook::model::rewards
