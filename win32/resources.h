#pragma once
// The program's resources (klavion.rc.in): its icon, and the window's
// pictures as the Linux build stores them, for screens of ratio 1 and 2.
#define IDI_KLAVION 1
#define IDR_BANNER_1 101
#define IDR_BANNER_2 102
#define IDR_EXIT_1 103
#define IDR_EXIT_2 104
#define IDR_ICON_32 105
