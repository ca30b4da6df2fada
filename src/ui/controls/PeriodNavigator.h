#pragma once

#include "ui/controls/GlassControls.h"

namespace pennrook::ui {

// A glass capsule with a back chevron, the period's name (or a menu in its place) and a forward
// chevron. It only reports clicks: the page owns the period, steps it in `previousRequested` and
// `nextRequested`, and says whether a later period may be shown.
class PeriodNavigator : public GlassCapsule {
    Q_OBJECT
public:
    explicit PeriodNavigator(const QString& title = {}, bool canGoForward = true, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setCanGoForward(bool canGoForward);
    bool canGoForward() const;
    // Shows `menu` in the middle in place of the title (nullptr brings the title back).
    void setMenu(QWidget* menu);

    // The keys of the texts the step buttons read out (the navigator's own by default).
    void setStepLabelKeys(const QString& previousKey, const QString& nextKey);

    CapsuleIconButton* previousButton() const { return m_previous; }
    CapsuleIconButton* nextButton() const { return m_next; }

Q_SIGNALS:
    void previousRequested();
    void nextRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Title;
    void retranslate();

    CapsuleIconButton* m_previous;
    Title* m_title;
    QWidget* m_menu = nullptr;
    CapsuleIconButton* m_next;
    QString m_previousKey = QStringLiteral("mac.previousPeriod");
    QString m_nextKey = QStringLiteral("mac.nextPeriod");
};

}  // namespace pennrook::ui
