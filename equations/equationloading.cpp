// The directory search for the equation files and the reading of each.
#include "equationloading.h"

#include "os/fileservices.h"

void loadEquationFiles(
    const std::function<void(const EquationLine& line, const char* fileName, bool writable)>& add)
{
    HDIR dir = HDIR_CREATE;
    FILEFINDBUF3 found;
    unsigned long count = 1;
    APIRET rc = DosFindFirst(equationFilePattern, &dir, FILE_NORMAL | FILE_READONLY, &found,
                             sizeof found, &count, FIL_STANDARD);
    while (rc == NO_ERROR) {
        const bool writable = (found.attrFile & FILE_READONLY) == 0;
        if (const auto lines = readEquationFile(found.achName)) {
            for (const EquationLine& line : *lines)
                add(line, found.achName, writable);
        }
        count = 1;
        rc = DosFindNext(dir, &found, sizeof found, &count);
    }
    // Closed also when nothing was found; a search that never opened has
    // nothing to close, and that answer is of no concern here.
    DosFindClose(dir);
}
