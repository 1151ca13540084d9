// Menu templates.
#include "ids.h"
#include "pm/win.h"
#include "tables.h"

namespace {

// 64: the pop-up menu of the equation container. The program disables
// "edit" and "delete" and checks "read only filter" as the row and the
// filter ask; the template itself has no item disabled or checked.
const MenuTemplateItem editItems[] = {
    {editAbbreviationCommandId, "abbreviation", MIS_TEXT, 0, {}},
    {editVariablesCommandId, "number of variables", MIS_TEXT, 0, {}},
    {editEquationCommandId, "equation", MIS_TEXT, 0, {}},
    {editFileNameCommandId, "file name", MIS_TEXT, 0, {}},
};
const MenuTemplateItem equationMenu[] = {
    {addCommandId, "add", MIS_TEXT, 0, {}},
    {editSubmenuId, "edit", MIS_SUBMENU, 0, editItems},
    {deleteCommandId, "delete", MIS_TEXT, 0, {}},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, {}},
    {filterCommandId, "read only filter", MIS_TEXT, 0, {}},
};

const MenuTemplate menuTemplates[] = {{equationMenuId, equationMenu}};

}  // namespace

const std::span<const MenuTemplate> menuResources(menuTemplates);
