#pragma once

#include "ui/DesignTokens.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::loans {

class LoanPill;

// A muted caption line of a detail pane with an optional pill at its end.
class LoanCardLabel : public QWidget {
    Q_OBJECT
public:
    LoanCardLabel(const QString& text, const std::optional<QString>& pill = std::nullopt,
                  std::optional<ui::AdaptiveColor> pillColor = std::nullopt, QWidget* parent = nullptr);
    QString text() const;
    // Empty when the line shows no pill.
    QString pillText() const;

private:
    ui::ThemedLabel* m_text;
    LoanPill* m_pill = nullptr;
};

}  // namespace pennrook::features::loans
