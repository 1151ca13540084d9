// WM_CHAR: the first parameter holds the KC_ flags in its low 16 bits, the
// repeat count in its third byte and the scan code in its fourth; the second
// holds the character code (code page 437) in its low 16 bits and the
// virtual key in its high 16 bits.
#pragma once

#include "pm/pmdefs.h"

inline constexpr USHORT KC_CHAR = 0x0001;
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;
inline constexpr USHORT KC_SCANCODE = 0x0004;
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;

inline constexpr USHORT VK_BACKSPACE = 0x05;
inline constexpr USHORT VK_TAB = 0x06;
inline constexpr USHORT VK_NEWLINE = 0x08;
inline constexpr USHORT VK_ESC = 0x0F;
inline constexpr USHORT VK_SPACE = 0x10;
inline constexpr USHORT VK_HOME = 0x12;
inline constexpr USHORT VK_END = 0x13;
inline constexpr USHORT VK_LEFT = 0x14;
inline constexpr USHORT VK_UP = 0x15;
inline constexpr USHORT VK_RIGHT = 0x16;
inline constexpr USHORT VK_DOWN = 0x17;
inline constexpr USHORT VK_INSERT = 0x1A;
inline constexpr USHORT VK_DELETE = 0x1B;
inline constexpr USHORT VK_ENTER = 0x1E;
inline constexpr USHORT VK_F1 = 0x20;  // VK_F1 + n - 1 is Fn, up to F12
inline constexpr USHORT VK_F2 = VK_F1 + 1;
inline constexpr USHORT VK_F10 = VK_F1 + 9;
inline constexpr USHORT VK_F12 = VK_F1 + 11;
