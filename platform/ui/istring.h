// A byte string in the code page of the program, with the class library's
// convention: positions count from 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class IString {
public:
    IString() = default;
    IString(const char* text) : bytes_(text ? text : "") {}
    IString(std::string_view text) : bytes_(text) {}
    IString(const std::string& text) : bytes_(text) {}
    IString(const char* data, std::size_t length) : bytes_(data, length) {}

    std::size_t length() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const char* data() const { return bytes_.c_str(); }
    operator const char*() const { return bytes_.c_str(); }
    const std::string& str() const { return bytes_; }

    // The character at a position counted from 1; a blank past either end.
    char operator[](std::size_t position) const
    {
        return position >= 1 && position <= bytes_.size() ? bytes_[position - 1] : ' ';
    }

    IString& operator+=(std::string_view text)
    {
        bytes_ += text;
        return *this;
    }
    friend IString operator+(const IString& left, std::string_view right)
    {
        IString sum = left;
        sum += right;
        return sum;
    }
    friend bool operator==(const IString& left, const IString& right)
    {
        return left.bytes_ == right.bytes_;
    }
    friend bool operator==(const IString& left, const char* right)
    {
        return left.bytes_ == (right ? right : "");
    }

private:
    std::string bytes_;
};
