// The exceptions by which the UI class library reports a failing call.
#pragma once

#include <exception>
#include <string>
#include <utility>

// A failure of the class library, with a text that says what failed.
class IException : public std::exception {
public:
    explicit IException(std::string text) : text_(std::move(text)) {}

    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

// A resource of the system (a profile, a file) refused a read or a write.
class IAccessError : public IException {
public:
    using IException::IException;
};
