// Reading a profile file and replacing it safely.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "profile/profiledata.h"
#include "profile/profileerror.h"

namespace profile {

enum class FileState {
    missing,     // no file (or no directory) at the path: an empty profile
    valid,       // the file was read and parsed
    damaged,     // the file was read but is not a profile: reads as empty
    unreadable,  // the file is there but cannot be read: reads as empty
};

struct FileContents {
    FileState state = FileState::missing;
    std::shared_ptr<const ProfileData> data;  // never null; empty unless the state is valid
    int error = 0;                            // the system's error number when unreadable
};

// Never throws for a file that is missing, damaged or unreadable. A file is
// parsed once: while the path leads to the same file (device and inode) of
// the same size and modification time, the contents of the last read are
// given again, the very same data. A file changed so recently that another
// change could keep its size and time is compared byte for byte instead, so
// that a change by another program is always seen.
FileContents readProfileFile(const std::string& path);

// Re-reads the file, lets `change` alter its profile and, when `change`
// reports a change, writes the result to a temporary file in the same
// directory, flushes it to the disk and renames it over the file, so that the
// file is always either the old or the new profile, never half of one. The
// directory is created when missing. When the path is a symbolic link, the
// file it leads to is the one replaced, through every link of a chain, and
// the link stays. A damaged file is first renamed to "<name>.damaged" (or
// "<name>.damaged.1", ".2", ... when that name is taken), so that no file of
// the user is lost. A file that is there but cannot be read is not replaced:
// what it holds could not be kept; nor is a file the user may not write,
// which is one without any write permission even for a privileged process.
// Any failure throws ProfileError and leaves the file as it was.
void changeProfileFile(const std::string& path, const std::function<bool(ProfileData&)>& change);

}  // namespace profile
