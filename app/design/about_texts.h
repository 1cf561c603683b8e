#pragma once
// The About dialog's texts, as every front-end shows them. The addresses are
// placeholders under reserved example domains until the project has a home
// of its own.
#include <string>

namespace klavion::app {

inline constexpr const char* AuthorName = "Korvath";
inline constexpr const char* AuthorshipNotice = "Copyright \u00a9 2003 Korvath";
inline constexpr const char* EmailAddress = "korvath@example.org";

// The dialog's title: the author's name, after three blanks.
inline std::string AboutTitle() { return std::string("   ") + AuthorName + " software"; }
inline constexpr const char* CreatedByText = "Software criado e escrito por:";
inline constexpr const char* EditionText = "|--- Edi\u00e7\u00e3o 2003 ---|";
inline constexpr const char* ContactText = "Contato:";
inline constexpr const char* NoticeText =
    " \n  Para mais informa\u00e7\u00f5es por getileza, leia a documenta\u00e7\u00e3o do software. \n\n"
    "Gostaria de te convidar a visitar meu site:";
inline constexpr const char* MoreText = "L\u00e1 h\u00e1 outros softwares de minha autoria e muito mais =)";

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
