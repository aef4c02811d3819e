#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Plays the part of the user in a modal window of this thread: each tick
// of a thread timer runs the next step, from inside the window's own modal
// loop. When the steps are done and the window is still up, the rescue
// runs on every later tick, so a test that fails cannot hang the run.
class ModalScript {
 public:
  using Step = std::function<void()>;

  ModalScript(std::vector<Step> steps, Step rescue) : steps_(std::move(steps)), rescue_(std::move(rescue)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 40, &ModalScript::Tick);
  }
  ~ModalScript() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // How many of the steps ran; the rescue counts apart.
  std::size_t done() const { return next_; }
  int rescues() const { return rescues_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript* self = current_;
    if (!self || self->busy_) return;
    self->busy_ = true;  // a step may pump messages itself
    if (self->next_ < self->steps_.size()) {
      self->steps_[self->next_++]();
    } else if (++self->idle_ > 25 && self->rescue_) {
      ++self->rescues_;
      self->rescue_();
    }
    self->busy_ = false;
  }

  static inline ModalScript* current_ = nullptr;
  std::vector<Step> steps_;
  Step rescue_;
  std::size_t next_ = 0;
  int idle_ = 0;
  int rescues_ = 0;
  bool busy_ = false;
  UINT_PTR timer_ = 0;
};

// Writes the screen's pixels under the window as a 24-bit BMP file beside
// the test program, for a person to look at.
inline bool WriteWindowBitmap(HWND window, const wchar_t* name) {
  RECT area;
  if (!GetWindowRect(window, &area)) return false;
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring file(path);
  file = file.substr(0, file.find_last_of(L'\\') + 1) + name;
  const int width = area.right - area.left, height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  SelectObject(dc, old);
  const DWORD stride = ((width * 3 + 3) & ~3), size = stride * height;
  BITMAPFILEHEADER header = {0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0,
                             0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  bool ok = out != INVALID_HANDLE_VALUE;
  ok = ok && WriteFile(out, &header, sizeof(header), &written, nullptr);
  ok = ok && WriteFile(out, &info.bmiHeader, sizeof(BITMAPINFOHEADER), &written, nullptr);
  ok = ok && WriteFile(out, bits, size, &written, nullptr);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return ok;
}
