// The resource and window ids the program's code names itself.
#pragma once

inline constexpr unsigned long mainWindowId = 256;       // frame, icon, accelerators
inline constexpr unsigned long expressionFieldId = 257;  // the entry field on the keypad
inline constexpr unsigned long aboutDialogId = 257;      // the About box, dialog template
inline constexpr unsigned long aboutCommandId = 257;     // the system menu's About item
inline constexpr unsigned long firstEditKeyId = 308;     // the edit keys are 308 to 318
inline constexpr unsigned long equationsKeyId = 322;     // the Eqns key and command
inline constexpr unsigned long equationsDialogId = 999;  // dialog and accelerator table
inline constexpr unsigned long equationMenuId = 64;      // the container's pop-up menu
inline constexpr unsigned long warningTitleId = 8208;    // "Equation Warning"
inline constexpr unsigned long duplicateWarningId = 8209;

// The Equations dialog's items and commands: the container, its buttons and
// the keys help its accelerator table asks for.
inline constexpr unsigned long equationContainerId = 16;
inline constexpr unsigned long equationsOkId = 1;
inline constexpr unsigned long equationsCancelId = 2;
inline constexpr unsigned long equationsSaveId = 18;
inline constexpr unsigned long keysHelpCommandId = 316;

// The items of the container's pop-up menu.
inline constexpr unsigned long addCommandId = 63;
inline constexpr unsigned long deleteCommandId = 64;
inline constexpr unsigned long editAbbreviationCommandId = 65;
inline constexpr unsigned long editVariablesCommandId = 66;
inline constexpr unsigned long editEquationCommandId = 67;
inline constexpr unsigned long editFileNameCommandId = 68;
inline constexpr unsigned long filterCommandId = 69;
inline constexpr unsigned long editSubmenuId = 99;
