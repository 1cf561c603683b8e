#pragma once
// The author's texts of the About dialog. The addresses are placeholders under
// reserved example domains until the project has a home of its own.

namespace klavion::app {

inline constexpr const char* AuthorName = "Korvath";
inline constexpr const char* AuthorshipNotice = "Copyright \u00a9 2003 Korvath";
inline constexpr const char* EmailAddress = "korvath@example.org";

struct Link {
    const char* caption;  // what the dialog shows
    const char* target;   // what the shell opens
};

// By link index: a second web site, the e-mail address, the first web site.
inline constexpr Link Links[3] = {
    {"www.example.com", "https://www.example.com/"},
    {"korvath@example.org", "mailto:korvath@example.org"},
    {"www.example.org", "https://www.example.org/"},
};

}  // namespace klavion::app
