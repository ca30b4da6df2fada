#pragma once

#include "features/admin/AdminContainer.h"

#include <span>

namespace pennrook::features::admin {

// A console page's view: the page it draws (its row in the page table gives its title, its symbol
// and what it reads) and what makes it.
struct AdminPageView {
    app::AdminPage page;
    AdminPageMaker make;
};

// Every page's view in the page table's order; only this list names the pages' views.
std::span<const AdminPageView> adminPageViews();

// The view of the page; a page without a view of its own shows its scaffold and empty state.
QWidget* makeAdminPageView(app::AdminPage page, const AdminPageContext& context, QWidget* parent);

}  // namespace pennrook::features::admin
