#pragma once

#include <windows.h>

#include <cstdint>

// A bitmap of a window's client size to draw into before copying it to
// the window in one go (the colour swatches of the options sheet).
class COffscreenSurface {
 public:
  COffscreenSurface() = default;
  COffscreenSurface(const COffscreenSurface&) = delete;
  COffscreenSurface& operator=(const COffscreenSurface&) = delete;
  ~COffscreenSurface();

  // Does nothing once created; any failure leaves the surface uncreated.
  bool Create(HWND target, COLORREF background);
  bool Created() const { return created_; }
  HDC Dc() const { return created_ ? dc_ : nullptr; }
  const RECT* Rect() const { return created_ ? &rect_ : nullptr; }
  bool CopyToWindow(DWORD rop) const;
  std::uint16_t Width() const { return width_; }
  std::uint16_t Height() const { return height_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  HWND target_ = nullptr;
  RECT rect_ = {0, 0, 0, 0};
  std::uint16_t width_ = 0;
  std::uint16_t height_ = 0;
  bool created_ = false;
};
