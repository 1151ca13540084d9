// The main window's accelerator table 256: keys that send the commands of
// the keypad. Matched in this order; an entry with Shift matches the
// character typed with Shift, one without it the character typed without.
#include "ids.h"
#include "pm/keys.h"
#include "tables.h"

namespace {

constexpr unsigned short shifted = AF_CHAR | AF_SHIFT;
constexpr unsigned short virtualKey = AF_VIRTUALKEY;

// clang-format off
const AcceleratorEntry mainAccelerators[] = {
    {virtualKey, VK_F1, 316},
    {AF_CHAR, '0', 280}, {AF_CHAR, '1', 281}, {AF_CHAR, '2', 282}, {AF_CHAR, '3', 283},
    {AF_CHAR, '4', 284}, {AF_CHAR, '5', 285}, {AF_CHAR, '6', 286}, {AF_CHAR, '7', 287},
    {AF_CHAR, '8', 288}, {AF_CHAR, '9', 289},
    {AF_CHAR, '=', 297},
    {AF_CHAR, '-', 295},
    {shifted, '+', 296}, {AF_CHAR, '+', 296},
    {shifted, '*', 294}, {AF_CHAR, '*', 294},
    {AF_CHAR, '/', 293},
    {shifted, '(', 291}, {AF_CHAR, '(', 291},
    {shifted, ')', 292}, {AF_CHAR, ')', 292},
    {shifted, '^', 273}, {AF_CHAR, '^', 273},
    {shifted, '!', 262}, {AF_CHAR, '!', 262},
    {AF_CHAR, '.', 290},
    {AF_CHAR, ',', 290},
    {virtualKey | AF_CONTROL, VK_INSERT, 309},
    {virtualKey | AF_ALT, VK_BACKSPACE, 311},
    {virtualKey | AF_SHIFT, VK_INSERT, 310},
    {virtualKey | AF_SHIFT, VK_DELETE, 308},
    {virtualKey, VK_F2, 323},
    {virtualKey, VK_LEFT, 312},
    {virtualKey, VK_RIGHT, 313},
    {virtualKey, VK_INSERT, 314},
    {virtualKey, VK_DELETE, 315},
    {virtualKey, VK_F2, 323},
    {virtualKey, VK_F1 + 2, 259},   // F3
    {virtualKey, VK_F1 + 3, 260},   // F4
    {virtualKey, VK_F1 + 4, 261},   // F5
    {virtualKey, VK_F1 + 5, 298},   // F6
    {virtualKey, VK_F1 + 6, 299},   // F7
    {virtualKey, VK_F1 + 7, 300},   // F8
    {virtualKey, VK_F1 + 8, 301},   // F9
    {virtualKey, VK_F1 + 10, 322},  // F11
    {virtualKey, VK_ENTER, 297},
    {virtualKey, VK_NEWLINE, 297},
    {virtualKey, VK_UP, 317},
    {virtualKey, VK_DOWN, 318},
};
// clang-format on

// 999, the Equations dialog's: F1 asks for the keys help.
const AcceleratorEntry equationAccelerators[] = {
    {virtualKey, VK_F1, keysHelpCommandId},
};

const AcceleratorTable acceleratorTables[] = {{mainWindowId, mainAccelerators},
                                              {equationsDialogId, equationAccelerators}};

}  // namespace

const std::span<const AcceleratorTable> acceleratorResources(acceleratorTables);
