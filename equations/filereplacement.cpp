// The equation files' replacement: the system's one, its failures worded.
#include "filereplacement.h"

#include <system_error>

#include "os/filewrite.h"

std::string replaceFile(const char* path, std::string_view bytes)
{
    const int error = replaceFileContents(path, bytes);
    if (error == 0)
        return "";
    if (error == notRegularFileError)
        return "Not a regular file";
    return std::generic_category().message(error);
}
