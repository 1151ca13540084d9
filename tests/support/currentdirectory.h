// Makes a directory the current one for as long as the object lives.
#pragma once

#include <unistd.h>

#include <climits>
#include <stdexcept>
#include <string>

class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& path)
    {
        if (getcwd(saved_, sizeof saved_) == nullptr || chdir(path.c_str()) != 0)
            throw std::runtime_error("cannot change to " + path);
    }
    ~CurrentDirectory() { (void)chdir(saved_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

    // The absolute name of the current directory, as the system gives it.
    static std::string name()
    {
        char buffer[PATH_MAX];
        return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
    }

private:
    char saved_[PATH_MAX];
};
