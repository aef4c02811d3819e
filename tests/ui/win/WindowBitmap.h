/*
 * Copies a window's client area into a 24-bit bitmap in memory, then writes the two headers and
 * the pixel rows.
 */
#pragma once

#include <windows.h>

#include <fstream>

// Writes what a window shows as a 24-bit BMP file.
inline bool SaveWindowBitmap(HWND window, const char* path) {
  RECT rect;
  GetClientRect(window, &rect);
  const HDC source = GetDC(window);
  const HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = rect.right;
  // A positive height stores the bottom row first, the usual order in a BMP file.
  info.bmiHeader.biHeight = rect.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, rect.right, rect.bottom, source, 0, 0, SRCCOPY);
  // GDI may still hold the copy in its batch; this completes it before bits is read directly.
  GdiFlush();
  // Rows are padded to four bytes: 10 pixels need 30 bytes and take 32.
  const DWORD size = ((rect.right * 3 + 3) / 4) * 4 * rect.bottom;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + size;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), size);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, source);
  return out.good();
}
