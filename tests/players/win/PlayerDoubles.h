#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Starts a player double of tools/players (beside this test program) as a
// process of its own and reads its log. The double is closed, and killed if
// it does not end, when the object goes.
class PlayerDouble {
 public:
  // exe: "winamp_double.exe", "scmpx_double.exe", "other_player_double.exe".
  // logPath: Windows path (code page 932); extra: more "NAME=VALUE" for its
  // environment.
  PlayerDouble(const std::string& exe, const std::string& logPath, const std::vector<std::string>& extra = {});
  ~PlayerDouble();
  PlayerDouble(const PlayerDouble&) = delete;
  PlayerDouble& operator=(const PlayerDouble&) = delete;

  // Waits until the double's window of that class exists; false after 10 s.
  bool WaitForWindow(const wchar_t* className);
  // Asks the double to close and waits for its process to end.
  bool Close();
  HWND window() const { return window_; }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// Full path (code page 932) of a program beside this test program.
std::string BesideTests(const std::string& name);

// Sets the environment a double reads (the log, a start delay, ...) for the
// processes this one starts from now on; an empty value removes it.
void SetDoubleEnvironment(const char* name, const std::string& value);

// The log's lines, read as the double wrote them.
std::vector<std::string> ReadLog(const std::string& logPath);

// The lines that record messages of the players' protocols: WM_USER,
// WM_COMMAND and WM_SYSCOMMAND as "msg NNNN w=.. l=..", WM_COPYDATA as its
// "copydata" line (its lParam is an address, different each time).
std::vector<std::string> ProtocolMessages(const std::string& logPath);

// Waits up to 5 s for a line of the log to equal line.
bool WaitForLine(const std::string& logPath, const std::string& line);

std::string Hex(const std::string& bytes);

// Closes every window of that class (doubles the program under test started
// itself) and waits for their processes to end.
void CloseAllOfClass(const wchar_t* className);
