#pragma once

#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
// path() is its Windows path (code page 932, no trailing backslash).
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string Join(const std::string& name) const { return path_ + "\\" + name; }
  // The folder as the host sees it (for std::filesystem in tests).
  const std::string& hostPath() const { return host_; }

  // Writes and reads whole files by Windows path, through the platform.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

 private:
  std::string path_;
  std::string host_;
};
