// The profile services.
#pragma once

// A profile handle: the user profile, the system profile, or both together.
enum class HINI : unsigned long { profile, userProfile, systemProfile };

inline constexpr HINI HINI_PROFILE = HINI::profile;  // user first, then system
inline constexpr HINI HINI_USERPROFILE = HINI::userProfile;
inline constexpr HINI HINI_SYSTEMPROFILE = HINI::systemProfile;

// The key's value, read as text, as an integer; defaultValue when the
// application or key is missing (or a name is null). The text is read as
// optional blanks, an optional sign and decimal digits; the number stops at
// the first other byte, so a value that does not start with a number gives 0,
// and a number beyond the 32-bit range gives the nearest 32-bit limit. With
// HINI_PROFILE the user profile is asked first, and the system profile only
// when the user profile lacks the key.
long PrfQueryProfileInt(HINI hini, const char* application, const char* key, long defaultValue);
