// Menu templates.
#include "pm/win.h"
#include "tables.h"

namespace {

// 64: the pop-up menu of the equation container. The program disables
// "edit" and "delete" and checks "read only filter" as the row and the
// filter ask; the template itself has no item disabled or checked.
const MenuTemplateItem editItems[] = {
    {65, "abbreviation", MIS_TEXT, 0, {}},
    {66, "number of variables", MIS_TEXT, 0, {}},
    {67, "equation", MIS_TEXT, 0, {}},
    {68, "file name", MIS_TEXT, 0, {}},
};
const MenuTemplateItem equationMenu[] = {
    {63, "add", MIS_TEXT, 0, {}},
    {99, "edit", MIS_SUBMENU, 0, editItems},
    {64, "delete", MIS_TEXT, 0, {}},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, {}},
    {69, "read only filter", MIS_TEXT, 0, {}},
};

const MenuTemplate menuTemplates[] = {{64, equationMenu}};

}  // namespace

const std::span<const MenuTemplate> menuResources(menuTemplates);
