#include "Host.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/WholePath.h"

namespace {

std::string Utf8Of(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], length, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(length - 1));
  return out;
}

}  // namespace

// The narrow argv is in the system's code page, which need not be 932; the
// wide command line is exact.
std::vector<std::string> HostArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8Of(words[i]));
  LocalFree(words);
  return args;
}

// The narrow environment is in the system's code page; the wide one is exact.
std::string HostVariable(const char* name) {
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wide.c_str());
  return value ? Utf8Of(value) : "";
}

void PrepareConsole() { SetConsoleOutputCP(CP_UTF8); }

bool StderrIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool ToProgramPath(const std::string& hostPath, std::string* programPath, std::string* error, std::string* wholePath) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, hostPath.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, hostPath.c_str(), -1, &wide[0], length);
  // Absolute, so that what the tool reports names the file wherever it is read.
  wchar_t full[4096];
  const DWORD fullLength = GetFullPathNameW(wide.c_str(), 4096, full, nullptr);
  if (fullLength == 0 || fullLength >= 4096) {
    *error = hostPath + ": not a valid file name";
    return false;
  }
  const std::u16string text(full, full + fullLength);
  if (wholePath) wholePath->clear();
  if (platform::Utf16ToCp932(text, programPath) && platform::Cp932ToUtf16(*programPath) == text) return true;
  // The short form names the file where its volume gives one.
  if (!platform::ShortPathCp932(Utf8Of(full), programPath)) {
    *error = hostPath + ": the name has characters outside code page 932";
    return false;
  }
  if (wholePath) *wholePath = Utf8Of(full);
  return true;
}

std::string HostPathOf(const std::string& programPath) { return platform::Cp932ToUtf8(programPath); }

std::string HostPathOfWhole(const std::string& wholePath) { return wholePath; }

std::string HostProgramProblem(const std::string& programPath) {
  if (platform::FolderExists(programPath.c_str())) return "a folder";
  if (!platform::FileExists(programPath.c_str())) return "no such file";
  // What the shell starts by itself; any other file would open in the
  // program associated with it, if any.
  const std::size_t dot = programPath.find_last_of(".\\/");
  std::string extension = dot == std::string::npos || programPath[dot] != '.' ? "" : programPath.substr(dot);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (extension != ".exe" && extension != ".com" && extension != ".bat" && extension != ".cmd")
    return "not a program (.exe, .com, .bat or .cmd)";
  return "";
}

bool HostHasOwnPaths() { return false; }

int HostOption(const std::vector<std::string>&, std::size_t) { return 0; }

bool HostDefaults() { return true; }

const char* HostOptionsUsage() { return ""; }
