/*
 * Keeps a memory DC and bitmap of a window's client size, filled with a background colour by
 * Create and copied to the window by CopyToWindow.
 */
#include "app/win/OffscreenSurface.h"

COffscreenSurface::~COffscreenSurface() {
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  if (dc_ && oldBitmap_) SelectObject(dc_, oldBitmap_);
  if (dc_) DeleteDC(dc_);
  if (bitmap_) DeleteObject(bitmap_);
}

bool COffscreenSurface::Create(HWND target, COLORREF background) {
  if (created_) return true;
  RECT rect;
  if (!target || !GetClientRect(target, &rect)) return false;
  HDC windowDc = GetDC(target);
  if (!windowDc) return false;
  // Made from the window's DC: a fresh memory DC holds a monochrome bitmap and would yield
  // another.
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, rect.right - rect.left, rect.bottom - rect.top);
  HDC dc = bitmap ? CreateCompatibleDC(windowDc) : nullptr;
  ReleaseDC(target, windowDc);
  if (!dc) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  // The members are set once both handles exist, so a failed Create leaves the destructor nothing
  // to free.
  dc_ = dc;
  bitmap_ = bitmap;
  oldBitmap_ = SelectObject(dc, bitmap);
  target_ = target;
  rect_ = rect;
  width_ = static_cast<std::uint16_t>(rect.right - rect.left);
  height_ = static_cast<std::uint16_t>(rect.bottom - rect.top);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  created_ = true;
  return true;
}

bool COffscreenSurface::CopyToWindow(DWORD rop) const {
  if (!created_) return false;
  HDC windowDc = GetDC(target_);
  if (!windowDc) return false;
  const BOOL copied = BitBlt(windowDc, 0, 0, width_, height_, dc_, 0, 0, rop);
  ReleaseDC(target_, windowDc);
  return copied != FALSE;
}
