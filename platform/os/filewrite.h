// The replacement of a user's file: the new bytes go to a temporary file in
// the file's own directory, are flushed to the disk and renamed over the old
// file, so that the file is always either the old or the new one; and what
// every such replacement needs of the kernel.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// The error a replacement gives for a file that is there but is neither a
// regular file nor a directory (a pipe, a device).
inline constexpr int notRegularFileError = -1;

struct FileReplacement {
    // The permission bits of a file that did not exist; the default is what
    // a file the user makes gets (0666 less the mask).
    mode_t newFileMode = 0666;
    bool maskNewFileMode = true;
    // Runs once the temporary file holds the new bytes, flushed, before the
    // rename, with the temporary's descriptor and the file replaced. A
    // nonzero error it returns (or an exception it throws) ends the
    // replacement with the old file as it was and no temporary left.
    std::function<int(int fd, const std::string& target)> beforeRename;
};

// Gives the file at path the bytes. A symbolic link is written through: the
// file at the end of its chain is replaced and the link stays. An existing
// file keeps its permission bits and, where the user may give them, its
// owner and group; a file the user may not write (no write permission bit,
// or the system refuses write access) is not replaced, also for a user who
// could rename over it (EACCES). A directory gives EISDIR, another kind of
// file notRegularFileError.
//
// Returns 0 on success; otherwise the error, the old file byte for byte and
// no temporary file left. The temporary's name is the file's own after a
// dot, then the program's name between a dot and "-", the process id, "-" and six random letters or
// digits, which no other program makes and no equation file pattern matches.
int replaceFileContents(const char* path, std::string_view bytes, const FileReplacement& how = {});

// Removes the temporaries that replacements of the named files of the
// directory left when their process ended before the rename (killed, or the
// machine down): those whose process is no longer there. Temporaries of
// replacements still going on are left alone.
void removeLeftoverTemporaries(const std::string& directory,
                               const std::vector<std::string>& fileNames);

// For tests: called by every replacement in place of its write with the file
// replaced; a nonzero error it returns fails the write as the disk would
// (ENOSPC, EROFS, EIO). Null, the default, for none.
using ReplacementFault = int (*)(const char* target);
void setReplacementFault(ReplacementFault fault);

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
