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
