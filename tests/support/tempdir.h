// A fresh directory under the system's temporary directory for one test,
// with the files a test puts there; removed with everything in it at the end,
// also where the test took away its permissions.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "temporaries.h"

class TempDir {
public:
    TempDir() : path_(temporaries::make("vornic-test"))
    {
        // Open to every user, so that a child without privileges reaches it.
        chmod(path_.c_str(), 0755);
    }
    ~TempDir() { temporaries::remove(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes bytes into the file name of the directory, with the permission
    // bits given.
    std::string write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const
    {
        const std::string file = *this / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        chmod(file.c_str(), mode);
        return file;
    }

    // The bytes of a file of the directory, or "(missing)" when it cannot be
    // read.
    std::string read(const std::string& name) const { return readFile(*this / name); }

    static std::string readFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return "(missing)";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};
