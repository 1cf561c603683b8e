#pragma once
// IAccessible's interface id, spelled out: mingw-w64's import library hands
// out a wrong one, and a client asking with the right one would then be
// told the interface is not there.
#include <windows.h>

namespace klavion::win32::accessibility {

inline constexpr GUID AccessibleIid{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

}  // namespace klavion::win32::accessibility
