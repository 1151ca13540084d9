// The text form of a profile file, here one of a program named "abacus":
//
//     # Abacus profile 1
//     [Window]
//     x=\x0A\x00\x00\x00
//     view=sci
//
//     [PM_National]
//     sDecimal=,
//
// The first line identifies the format and the program whose profile it is,
// by its name with the first letter in upper case. An application is a line
// "[name]" followed by its keys, one "name=value" line each; a blank line
// separates applications. In names and values a byte is written as "\xHH"
// (two hex digits) when it is a control character, not ASCII (0x7F and up),
// one of "\", "=", "[" and "]", or a blank at the start or the end, so that
// every byte survives and an editor that trims lines changes nothing. Every
// other byte stands for itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "profile/profiledata.h"

namespace profile {

// The first line of the profile of the program that runs (os/programname.h).
std::string profileHeader();

std::string formatProfile(const ProfileData& data);

// The profile a text holds; nothing when the text is damaged: its first line
// is not the header, or a later line is neither blank, nor an application,
// nor a key of an application, or holds a bad escape, an empty name, or a
// name given twice. A damaged text gives nothing at all, not the part before
// the damage: half a profile would mix kept and lost settings, and the next
// write keeps the whole file aside anyway. Lines may end in CR LF, the last
// line needs no line end, and a text of no bytes at all is an empty profile.
std::optional<ProfileData> parseProfile(std::string_view text);

}  // namespace profile
