// The resource script in force and the look-up of its rows by id.
#include "pm/resource.h"

namespace {

const ResourceScript emptyScript{};
const ResourceScript* current = &emptyScript;

template <typename Row>
const Row* findRow(std::span<const Row> rows, unsigned long id)
{
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

}  // namespace

void setResourceScript(const ResourceScript& script)
{
    current = &script;
}

const ResourceScript& resourceScript()
{
    return *current;
}

const StringResource* findString(unsigned long id)
{
    return findRow(current->strings, id);
}

const DialogTemplate* findDialog(unsigned long id)
{
    return findRow(current->dialogs, id);
}

const MenuTemplate* findMenu(unsigned long id)
{
    return findRow(current->menus, id);
}

const AcceleratorTable* findAccelerators(unsigned long id)
{
    // The last table with the id, as the accelerators were found before.
    const AcceleratorTable* found = nullptr;
    for (const AcceleratorTable& table : current->accelerators)
        if (table.id == id)
            found = &table;
    return found;
}
