#pragma once

// The two picture buttons of the home pages, each with its hover look: watch another
// user's screen, and project on the user's own.
namespace HomeButtonStyles {

inline constexpr const char* kSeeOther =
    "QPushButton{border-image:url(:/image/image/look-normal.png);}\n"
    "QPushButton:hover{border-image:url(:/image/image/look-over.png);}";
inline constexpr const char* kITake =
    "QPushButton{border-image:url(:/image/image/toprojector-normal.png);}\n"
    "QPushButton:hover{border-image:url(:/image/image/toprojector-over.png);}";

} // namespace HomeButtonStyles
