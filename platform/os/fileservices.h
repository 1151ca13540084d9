// The kernel's file services: the directory search, the full name of a path
// and the deletion of a file, on POSIX.
//
// Every function returns 0 (NO_ERROR) on success and one of the error codes
// below otherwise; the values are the layer's own.
#pragma once

using APIRET = unsigned long;
using HDIR = unsigned long;

inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
inline constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_INVALID_HANDLE = 6;
inline constexpr APIRET ERROR_NO_MORE_FILES = 18;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
inline constexpr APIRET ERROR_INVALID_LEVEL = 124;

// Asks DosFindFirst for a new search handle.
inline constexpr HDIR HDIR_CREATE = HDIR(-1);
// The one search handle that always exists; a new search on it ends the last.
inline constexpr HDIR HDIR_SYSTEM = 1;

// File attributes. A search finds normal files, read-only ones among them;
// hidden and system files do not exist on this system, so asking for them
// adds nothing. Directories are never found: FILE_DIRECTORY in the mask of a
// search is refused.
inline constexpr unsigned long FILE_NORMAL = 0x0000;
inline constexpr unsigned long FILE_READONLY = 0x0001;
inline constexpr unsigned long FILE_HIDDEN = 0x0002;
inline constexpr unsigned long FILE_SYSTEM = 0x0004;
inline constexpr unsigned long FILE_DIRECTORY = 0x0010;
inline constexpr unsigned long FILE_ARCHIVED = 0x0020;

// Information levels.
inline constexpr unsigned long FIL_STANDARD = 1;
inline constexpr unsigned long FIL_QUERYFULLNAME = 5;

// The longest name of one directory entry, and of a full path, with its NUL.
inline constexpr unsigned long CCHMAXPATHCOMP = 256;
inline constexpr unsigned long CCHMAXPATH = 260;

// One found entry, level FIL_STANDARD.
struct FILEFINDBUF3 {
    unsigned long oNextEntryOffset;  // always 0: one entry per call
    unsigned long cbFile;            // size in bytes, clipped to the field
    unsigned long attrFile;          // FILE_READONLY or FILE_NORMAL
    unsigned char cchName;           // length of achName without its NUL
    char achName[CCHMAXPATHCOMP];    // the bare name, NUL-terminated
};

// Searches a directory for the regular files whose names match fileSpec.
// fileSpec is a name pattern, optionally after a directory and "/": "*"
// matches any run of bytes, "?" one byte, and letters A to Z match without
// regard to case ("*.EQN" finds "x.eqn", "Y.Eqn" and ".eqn"). Symbolic links
// are followed; directories, devices, pipes and sockets are skipped. A file
// is read-only (FILE_READONLY) when it has no write permission bit or when
// the user may not write it.
//
// *dir is HDIR_CREATE for a new handle, or HDIR_SYSTEM, or a handle this
// function returned before (whose search then starts over). On entry *count
// is at least 1; one entry is returned per call, and *count tells how many
// (1, or 0 with ERROR_NO_MORE_FILES). The handle stays open, also when
// nothing matched, until DosFindClose; it is not opened when the directory
// does not exist (ERROR_PATH_NOT_FOUND) or may not be read
// (ERROR_ACCESS_DENIED), nor when the arguments are wrong.
// The entries come in the byte order of their names.
APIRET DosFindFirst(const char* fileSpec, HDIR* dir, unsigned long attributes, void* findBuffer,
                    unsigned long bufferSize, unsigned long* count, unsigned long infoLevel);

// The next entry of a search; ERROR_NO_MORE_FILES once every entry was given.
APIRET DosFindNext(HDIR dir, void* findBuffer, unsigned long bufferSize, unsigned long* count);

// Ends a search and frees its handle; ERROR_INVALID_HANDLE for a handle that
// is not open.
APIRET DosFindClose(HDIR dir);

// With FIL_QUERYFULLNAME, writes into buffer the absolute, normalised name of
// path (relative names refer to the current directory), NUL-terminated. The
// file itself need not exist, but the directory that would hold it must
// (ERROR_PATH_NOT_FOUND otherwise). Symbolic links are not resolved: the
// name is the one a deletion would remove. An empty path gives
// ERROR_FILE_NOT_FOUND, a buffer too small ERROR_BUFFER_OVERFLOW, any other
// level ERROR_INVALID_LEVEL.
APIRET DosQueryPathInfo(const char* path, unsigned long infoLevel, void* buffer,
                        unsigned long bufferSize);

// Deletes a file. A symbolic link is removed itself, not its target. A
// directory, a read-only file (as DosFindFirst reports it) and a file in a
// directory the user may not change give ERROR_ACCESS_DENIED; a file that
// does not exist ERROR_FILE_NOT_FOUND, a directory part that does not
// ERROR_PATH_NOT_FOUND.
APIRET DosDelete(const char* path);

// Whether the user may not write the file: it has no write permission bit,
// or the system refuses the user write access. Also true for a file that
// cannot be examined.
bool isReadOnlyFile(const char* path);
