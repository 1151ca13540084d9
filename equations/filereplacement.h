// Replacing a user's file so that a failure never costs its old contents.
#pragma once

#include <string>
#include <string_view>

// Gives the file at path the contents bytes: they are written to a new
// temporary file in the file's own directory, flushed to the disk and renamed
// over the old file, which keeps its permission bits (and, where the user may
// give them, its owner and group). A symbolic link is written through: the
// file it names is replaced and the link stays. A missing file is created
// with the permission bits a new file gets.
//
// Returns the empty text on success. Otherwise the old file is left byte for
// byte, no temporary file remains, and the result is the reason as the
// system words it ("Permission denied", "No space left on device"). A file
// the user may not write (no write permission bit, or the system refuses
// write access) is not replaced, also for a user who could rename over it.
std::string replaceFile(const char* path, std::string_view bytes);
