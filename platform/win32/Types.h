/*
 * Gives the Win32 names one set of integer widths, handle types and word-packing macros, so that
 * code written for Win32 compiles unchanged in a 64-bit build. Widths that must stay at 32 or 16
 * bits are mostly spelled with the fixed-width types, and values that may carry a pointer go
 * through intptr_t and uintptr_t. The packing macros join two 16-bit halves into a message
 * parameter, and the LOWORD and HIWORD family takes them apart again.
 */
#pragma once
// The basic Win32 types the program is written against, with their Win32 sizes.
// Handles are distinct pointer types so that a window cannot be passed where a DC is asked for.
// Pointer-carrying values (LPARAM, WPARAM, LONG_PTR, window data) are pointer-sized: this is a 64-bit build.

#include <cstddef>
#include <cstdint>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Exactly 32 bits: unsigned long would be 64 bits on hosts where long is, and structures holding
// this type would change size.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef uint16_t WCHAR;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef size_t SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef void* HANDLE;
typedef void* HGDIOBJ;

// Each use makes a pointer to its own incomplete struct. Mixing two handle kinds is then a compile
// error, while every one still converts implicitly to HANDLE or HGDIOBJ.
#define PN_DECLARE_HANDLE(name) struct name##__; typedef name##__* name
PN_DECLARE_HANDLE(HWND);
PN_DECLARE_HANDLE(HINSTANCE);
PN_DECLARE_HANDLE(HDC);
PN_DECLARE_HANDLE(HPEN);
PN_DECLARE_HANDLE(HBRUSH);
PN_DECLARE_HANDLE(HFONT);
PN_DECLARE_HANDLE(HBITMAP);
PN_DECLARE_HANDLE(HRGN);
PN_DECLARE_HANDLE(HPALETTE);
PN_DECLARE_HANDLE(HMENU);
PN_DECLARE_HANDLE(HICON);
PN_DECLARE_HANDLE(HKEY);
PN_DECLARE_HANDLE(HACCEL);
PN_DECLARE_HANDLE(HHOOK);
PN_DECLARE_HANDLE(HIMC);
PN_DECLARE_HANDLE(HMETAFILE);
PN_DECLARE_HANDLE(HGLOBAL_);
#undef PN_DECLARE_HANDLE

typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HGLOBAL_* HGLOBAL;
typedef HGLOBAL HLOCAL;
typedef int HFILE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260

#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | (((WORD)((BYTE)(b))) << 8)))
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | (((DWORD)((WORD)(b))) << 16)))
// The DWORD step stops sign extension when widening: the halves 5 and 0xFFFF make a negative LONG,
// yet the result is 0x00000000FFFF0005.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

struct POINT { LONG x; LONG y; };
struct SIZE { LONG cx; LONG cy; };
struct RECT { LONG left; LONG top; LONG right; LONG bottom; };
typedef POINT* LPPOINT;
typedef SIZE* LPSIZE;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
