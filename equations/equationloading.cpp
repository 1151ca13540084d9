// The directory search for the equation files and the reading of each.
#include "equationloading.h"

#include "os/fileservices.h"

std::vector<LoadedFile> loadEquationFiles(
    const LoadBound& bound,
    const std::function<void(EquationLine&& line, const char* fileName, bool writable)>& add)
{
    std::vector<LoadedFile> files;
    std::size_t bytesLeft = bound.bytes, equationsLeft = bound.equations;
    HDIR dir = HDIR_CREATE;
    FILEFINDBUF3 found;
    unsigned long count = 1;
    APIRET rc = DosFindFirst(equationFilePattern, &dir, FILE_NORMAL | FILE_READONLY, &found,
                             sizeof found, &count, FIL_STANDARD);
    while (rc == NO_ERROR) {
        LoadedFile file;
        file.name = found.achName;
        file.readOnly = (found.attrFile & FILE_READONLY) != 0;
        if ((bytesLeft == 0 || equationsLeft == 0) && found.cbFile != 0) {
            file.cut = true;
            files.push_back(std::move(file));
        } else if (auto text = readEquationFile(found.achName, bytesLeft, equationsLeft)) {
            file.cut = !text->complete;
            file.kept = !text->whole;
            file.writable = !file.readOnly && !file.cut && !file.kept;
            file.size = text->size;
            file.hash = text->hash;
            // Once a file is cut, the bound is reached: no later file is read.
            bytesLeft = file.cut ? 0 : bytesLeft - std::min(bytesLeft, text->size);
            equationsLeft -= std::min(equationsLeft, text->lines.size());
            for (EquationLine& line : text->lines)
                add(std::move(line), found.achName, file.writable);
            files.push_back(std::move(file));
        }
        count = 1;
        rc = DosFindNext(dir, &found, sizeof found, &count);
    }
    // Closed also when nothing was found; a search that never opened has
    // nothing to close, and that answer is of no concern here.
    DosFindClose(dir);
    return files;
}

void loadEquationFiles(
    const std::function<void(EquationLine&& line, const char* fileName, bool writable)>& add)
{
    loadEquationFiles(LoadBound{SIZE_MAX, SIZE_MAX}, add);
}
