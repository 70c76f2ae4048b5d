/* Put in front of Wine's wintab.h (LGPL) to build Qt's tablet support, which
   the +dfsg Qt sources ship without the Wacom header. Wine's header uses two
   helpers of Wine's own winnt.h that MinGW-w64's headers lack. */
#include <windows.h>
#ifndef WINELIB_NAME_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(name) name##W
#else
#define WINELIB_NAME_AW(name) name##A
#endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
