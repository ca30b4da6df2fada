#pragma once

#include "ui/DesignTokens.h"
#include "locale/AppLanguage.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace pennrook::gallery {

// One picture of the gallery: a component of the kit, or a page or sheet in one state, built afresh
// for each appearance and language.
struct Shot {
    QString folder;  // "ui-kit-gallery" or "page-gallery"
    QString name;    // the file name without its appearance
    // The page-coloured backdrop the widget sits on, with a margin; an empty size renders the widget
    // (a sheet, a window) as it is, at its own size.
    QSize size;
    ui::AdaptiveColor background = ui::DesignTokens::pageBackground();
    Qt::LayoutDirection direction = Qt::LeftToRight;
    std::function<QWidget*()> make;
    // Runs once the widget is shown and laid out: to give a control the focus, or type into a field.
    std::function<void(QWidget*)> prepare;
};

// Every shot of the program. Gallery sources add theirs while the program starts, with a
// `Registration` (see KitShots.cpp): a new screen adds one file and nothing else.
class Registry {
public:
    static Registry& shared();

    // A component of the kit: ui-kit-gallery/<name>-<light|dark>.png, on a backdrop of `size`. The
    // shot comes back for its other settings (until the next shot is added).
    Shot& addComponent(const QString& name, QSize size, std::function<QWidget*()> make);
    // A page or sheet: page-gallery/<area>-<view>-<state>-<light|dark>.png. Pages draw a generated
    // realistic document, never a real account's, so the pictures come out the same everywhere.
    Shot& addScreen(const QString& area, const QString& view, const QString& state, QSize size,
                    std::function<QWidget*()> make);
    Shot& add(Shot shot);

    const std::vector<Shot>& shots() const { return m_shots; }
    const Shot* find(const QString& name) const;

private:
    std::vector<Shot> m_shots;
};

struct Registration {
    explicit Registration(void (*addShots)(Registry&)) { addShots(Registry::shared()); }
};

enum class Appearance { light, dark };
QString appearanceName(Appearance appearance);
// "<folder>/<name>-<light|dark>.png"
QString relativeFilePath(const Shot& shot, Appearance appearance);

// A shot built and shown (off screen) in an appearance, laid out and ready to render. Lookups of
// texts that miss, Qt warnings and texts that read like keys are collected from the moment it is
// built until it is destroyed.
class Stage {
public:
    Stage(const Shot& shot, Appearance appearance);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The shot's own widget (inside the backdrop, when it has one).
    QWidget* widget() const { return m_widget; }
    QImage render(double pixelRatio);
    // What a person would see as broken: a text whose key the lookup could not find (or, in English
    // and Indonesian, found only in another language), a warning Qt printed, a text shown or read
    // out that looks like a key.
    QStringList problems() const;

private:
    std::unique_ptr<QWidget> m_root;
    QWidget* m_widget = nullptr;
};

// Builds the shot in the appearance, renders it at `pixelRatio` and adds what went wrong to
// `problems`, each prefixed with the shot's file name.
QImage renderShot(const Shot& shot, Appearance appearance, double pixelRatio, QStringList* problems = nullptr);

// Texts of a widget tree that look like dotted keys ("spending.today"): its tooltips, accessible
// names and descriptions, button and field texts and menu entries.
QStringList keyLikeTexts(const QWidget* root);
bool looksLikeTextKey(const QString& text);
// Texts of a widget tree that Qt would show with a keyboard mnemonic, an "&" lost: its menu
// entries and submenus, widgets' actions, and the texts of the buttons Qt draws itself.
QStringList mnemonicTexts(const QWidget* root);

}  // namespace pennrook::gallery
