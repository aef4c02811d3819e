// A pretend "other player": logs the command line it was started with, as
// one text and as the arguments the system splits it into (code page 932,
// in hex; each argument also whole, in UTF-8), and ends.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "DoubleLog.h"

namespace {

std::string Narrow(UINT codePage, const wchar_t* text) {
  const int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string out(size, '\0');
  WideCharToMultiByte(codePage, 0, text, -1, &out[0], size, nullptr, nullptr);
  out.resize(size - 1);
  return out;
}

std::string Cp932(const wchar_t* text) { return Narrow(932, text); }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  DoubleLog log;
  const wchar_t* commandLine = GetCommandLineW();
  const std::string whole = Cp932(commandLine);
  log.Line("cmdline %s", DoubleLog::Hex(whole.data(), whole.size()).c_str());
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
  log.Line("argc %d", count);
  for (int i = 1; arguments && i < count; ++i) {
    const std::string argument = Cp932(arguments[i]);
    log.Line("arg %s", DoubleLog::Hex(argument.data(), argument.size()).c_str());
    const std::string whole = Narrow(CP_UTF8, arguments[i]);
    log.Line("argw %s", DoubleLog::Hex(whole.data(), whole.size()).c_str());
  }
  LocalFree(arguments);
  return 0;
}
