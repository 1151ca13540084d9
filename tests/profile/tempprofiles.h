// A fresh temporary directory per test holding the user and the system
// profile, with the environment pointed at it and the locale set to "C".
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "os/programname.h"

// Gives each test its own directory and puts the process environment back afterwards. SetUp saves
// the variables before changing any of them, creates the directory, then points USER_INI and
// SYSTEM_INI into it. Neither profile file is created, so a test starts without profiles until it
// writes one. TearDown deletes the directory and restores the variables from the saved list.
class TempProfiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"USER_INI", "SYSTEM_INI", "XDG_CONFIG_HOME", "HOME", "LC_ALL",
                                 "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LANG"}) {
            const char* value = std::getenv(name);
            // The value is copied because later changes to the environment may invalidate the
            // pointer. The optional keeps an unset variable apart from an empty one.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vornic-profile-XXXXXX").string();
        // The call replaces the X characters inside the string's own buffer, so afterwards pattern
        // holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        ::setenv("USER_INI", userPath().c_str(), 1);
        ::setenv("SYSTEM_INI", systemPath().c_str(), 1);
        ::setenv("LC_ALL", "C", 1);
        // The profiles of a program named as the calculator is.
        setProgramName("vornic");
    }

    void TearDown() override
    {
        // A test may have left a directory without write permission.
        std::error_code error;
        // An entry gets its permissions before the increment steps into it, which opens locked
        // directories in time. Errors go into the variable instead of being thrown.
        for (auto it = std::filesystem::recursive_directory_iterator(directory_, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            ::chmod(it->path().c_str(), 0700);
        }
        ::chmod(directory_.c_str(), 0700);
        std::filesystem::remove_all(directory_, error);
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    const std::string& directory() const { return directory_; }
    std::string userPath() const { return directory_ + "/user.ini"; }
    std::string systemPath() const { return directory_ + "/system.ini"; }

    // An existing file is truncated and rewritten in place, so it stays the same file and links
    // are followed. The stream closes at the end of the statement, before the caller goes on.
    static void writeText(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A file that cannot be opened gives an empty string.
    static std::string readText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names in the temporary directory.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static bool runningAsRoot() { return ::geteuid() == 0; }

private:
    std::string directory_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
