#pragma once

// Pictures of windows for a person to look at: the pixels of an area of a
// device context written as a 24-bit BMP file (the test script turns them
// into PNG files).
#include <windows.h>

#include <cstdio>
#include <string>

namespace shots {

inline bool WriteBitmap(HDC source, int left, int top, int width, int height, const std::wstring& path) {
  if (width <= 0 || height <= 0) return false;
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    DeleteDC(memory);
    return false;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
  GdiFlush();
  SelectObject(memory, old);
  const DWORD size = static_cast<DWORD>((width * 3 + 3) & ~3) * static_cast<DWORD>(height);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + size;
  bool ok = false;
  if (FILE* out = _wfopen(path.c_str(), L"wb")) {
    ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
         std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 && std::fwrite(bits, 1, size, out) == size;
    ok = std::fclose(out) == 0 && ok;
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  return ok;
}

// What the screen shows in area (screen coordinates): a window with its
// frame, its menus and whatever lies over it.
inline bool WriteScreenArea(const RECT& area, const std::wstring& path) {
  HDC screen = GetDC(nullptr);
  const bool ok = WriteBitmap(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, path);
  ReleaseDC(nullptr, screen);
  return ok;
}

// What the screen shows of a window, frame included.
inline bool WriteWindowArea(HWND window, const std::wstring& path) {
  RECT area;
  return GetWindowRect(window, &area) && WriteScreenArea(area, path);
}

// What a window draws in its client area.
inline bool WriteClientArea(HWND window, const std::wstring& path) {
  RECT rect;
  if (!GetClientRect(window, &rect)) return false;
  HDC source = GetDC(window);
  const bool ok = WriteBitmap(source, 0, 0, rect.right, rect.bottom, path);
  ReleaseDC(window, source);
  return ok;
}

}  // namespace shots
