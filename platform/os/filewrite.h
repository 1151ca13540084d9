// What every replacement of a user's file needs of the kernel: the file a
// write through a name replaces, a write that takes all bytes, and a rename
// made durable.
#pragma once

#include <string>
#include <string_view>

// The file that a write through path replaces: path itself or, when it is a
// symbolic link, the file at the end of its chain of links, which need not
// exist. Returns 0, or the error (ELOOP for a chain longer than the system
// follows).
int resolveWriteTarget(const char* path, std::string& target);

// Writes every byte, going on after an interrupted write; false with errno
// set when a write fails.
bool writeAll(int fd, std::string_view bytes);

// Makes a rename in the directory durable; a file system that cannot sync a
// directory still holds either the old or the new file.
void syncDirectory(const std::string& directory);
