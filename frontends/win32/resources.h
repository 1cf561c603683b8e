#pragma once
// The program's resources (klavion.rc.in): its icon, the drag's pointer,
// and the window's pictures as the Linux build stores them, for screens of
// ratio 1 and 2.
#define IDI_KLAVION 1
#define IDC_NOTE 2
#define IDR_BANNER_1 101
#define IDR_BANNER_2 102
#define IDR_EXIT_1 103
#define IDR_EXIT_2 104
#define IDR_PAGE_32 105
