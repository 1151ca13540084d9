// Code page 437, the character set of every text of the program, and its
// mapping to Unicode where the text meets the toolkit.
#pragma once

#include <string>
#include <string_view>

// The Unicode character of a code page 437 byte. Bytes 0x00 to 0x7F are
// ASCII; every byte has a character.
char32_t cp437ToUnicode(unsigned char byte);

// The code page 437 byte of a Unicode character, or -1 when the code page
// has none.
int unicodeToCp437(char32_t character);

// Code page 437 bytes as UTF-8. Every byte converts.
std::string cp437ToUtf8(std::string_view bytes);

// UTF-8 as code page 437 bytes. A character the code page lacks becomes the
// replacement, and so does each malformed piece of the input.
std::string utf8ToCp437(std::string_view utf8, char replacement = '?');

// UTF-8 from the toolkit as the text of a window: as utf8ToCp437, and a NUL
// becomes the replacement as well, since a text of the program ends at its
// first NUL and would lose what follows it.
std::string utf8ToCp437Text(std::string_view utf8, char replacement = '?');

// Returned by DosSetProcessCp for a code page the layer cannot show (the
// layer's own value).
inline constexpr unsigned long ERROR_INVALID_CODE_PAGE = 1;

// Selects the code page of the process: 0 when the layer can map it to the
// toolkit's Unicode, which it can for 437 only; ERROR_INVALID_CODE_PAGE
// otherwise.
unsigned long DosSetProcessCp(unsigned long codePage);
