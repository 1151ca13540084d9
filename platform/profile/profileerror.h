// How the profile services report a write they could not make.
#pragma once

#include <stdexcept>

namespace profile {

// The text says what failed and why; the file is as it was.
class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace profile
