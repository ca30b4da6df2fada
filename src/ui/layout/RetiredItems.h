#pragma once

class QLayout;
class QWidget;

namespace pennrook::ui {

// What happens to the parent of a widget that leaves a rebuilt layout.
enum class RetiredWidgets {
    stayChildren, // still a child (hidden) until it is deleted
    leaveParent,  // out of the parent at once, so that a search among its children no longer finds it
};

// Empties a layout whose rows are about to be built again. Each widget is hidden at once and deleted
// only when the event loop comes round, because a rebuild is often started by a click on one of them.
// `keep`, when given, is taken out of the layout but neither hidden nor deleted.
void retireLayoutItems(QLayout* layout, RetiredWidgets widgets = RetiredWidgets::stayChildren,
                       const QWidget* keep = nullptr);

} // namespace pennrook::ui
