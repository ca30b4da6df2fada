#pragma once

#include "interface/FirstStep.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <optional>

namespace pennrook::features {

// The question a new account is asked once, right after sign-up: a card, today's transaction, or
// savings and assets first. Picking one closes the sheet and opens the matching form through the
// pending route; "Maybe later" (or Escape) only closes it.
class FirstStepSheet : public QDialog {
    Q_OBJECT
public:
    using OnChoose = std::function<void(std::optional<app::FirstStepChoice>)>;

    explicit FirstStepSheet(OnChoose onChoose, QWidget* parent = nullptr);

    // Offers the question on `window` once per local account: marks it asked at once, then shows
    // the sheet 0.9 s later when the window is visible and shows no sheet of its own.
    static void presentIfNeeded(QWidget* window);
    // Shows the sheet now (after the wait), when the window allows.
    static FirstStepSheet* present(QWidget* window);
    // The sheet's answer: ends the sheet when both windows still exist, and for a choice hands its
    // route to the main window 0.35 s later.
    static void finish(std::optional<app::FirstStepChoice> choice, QPointer<QWidget> parent, QPointer<QDialog> sheet);
    // Whether `window` presents a sheet already.
    static bool hasSheet(const QWidget* window);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    OnChoose m_onChoose;
};

}  // namespace pennrook::features
