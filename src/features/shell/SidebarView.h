#pragma once

#include "interface/Page.h"
#include "ui/page/ShellKit.h"
#include "ui/page/SidebarRow.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QHash>
#include <QtWidgets/QWidget>

#include <optional>

class QVBoxLayout;

namespace pennrook::features {

// The sidebar of the personal pages: the four groups of pages with their counts, the entry into the
// console for administrators, and the account footer with the button to the settings window. It
// binds to a page and reports clicks; it checks nothing itself.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    explicit SidebarView(QWidget* parent = nullptr);

    void setSelection(app::Page page);
    app::Page selection() const { return m_selection; }
    void setCounts(int overdueBills, int toReview);
    void setAccount(const QString& name, const QString& detail);
    void setShowAdmin(bool show);
    bool showsAdmin() const;
    SidebarRow* row(app::Page page) const { return m_rows.value(int(page)); }
    SidebarRow* adminRow() const { return m_adminRow; }
    QString accountName() const { return m_name->text(); }
    QString accountDetail() const { return m_detail->text(); }
    QString avatarText() const;

    // The avatar's letters: the first character of at most the first two pieces of the name split
    // at blanks, points and underscores, upper-cased; "·" when nothing is left.
    static QString initials(const QString& name);

    QSize sizeHint() const override { return {236, 600}; }

Q_SIGNALS:
    void pageSelected(pennrook::app::Page page);
    void adminRequested();
    void settingsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retitle();

    app::Page m_selection = app::Page::creditCards;
    QHash<int, SidebarRow*> m_rows;
    QList<ui::ThemedLabel*> m_sectionTitles;
    ui::ThemedLabel* m_adminTitle;
    SidebarRow* m_adminRow;
    QWidget* m_avatar;
    ui::ThemedLabel* m_name;
    ui::ThemedLabel* m_detail;
    ui::KitButton* m_settings;
    int m_overdue = 0;
    int m_toReview = 0;
};

}  // namespace pennrook::features
