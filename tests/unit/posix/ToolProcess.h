#pragma once

// velmodex-cli as a process of its own, for what only a process shows: its
// exit status, its standard output as a file or a device, its limits.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The tool beside this test program: <build>/tests/unit -> <build>/cli.
inline std::string ToolPath() {
  namespace fs = std::filesystem;
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "cli" / "velmodex-cli")
      .string();
}

// How a tool process is started, beyond its words.
struct ToolStart {
  std::string out;                       // its standard output, else NAME.out in the folder
  int outFd = -1;                        // or this descriptor
  long long fileSizeLimit = -1;          // RLIMIT_FSIZE in bytes, -1 for none
  std::vector<std::string> environment;  // NAME=VALUE set for it alone
};

// velmodex-cli ARGS started in folder, its output to files there.
class Tool {
 public:
  Tool(const std::string& folder, const std::vector<std::string>& args, const std::string& name,
       const ToolStart& start = {})
      : out_(start.out.empty() ? folder + "/" + name + ".out" : start.out), err_(folder + "/" + name + ".err") {
    const std::string tool = ToolPath();
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      const int out = start.outFd >= 0 ? start.outFd : open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      for (const std::string& setting : start.environment) putenv(const_cast<char*>(setting.c_str()));
      if (start.fileSizeLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(start.fileSizeLimit), static_cast<rlim_t>(start.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(tool.c_str(), argv.data());
      _exit(127);
    }
  }
  // The exit status (-1 when it did not end normally, 128 + the signal when
  // a signal ended it).
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = 0;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Tool() { Wait(); }
  std::string Out() const { return Read(out_); }
  std::string Err() const { return Read(err_); }

 private:
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  pid_t pid_ = -1;
  std::string out_, err_;
};

// Runs the tool to its end; its status.
inline int RunTool(const std::string& folder, const std::vector<std::string>& args, const std::string& name,
                   std::string* err, const ToolStart& start = {}) {
  Tool tool(folder, args, name, start);
  const int status = tool.Wait();
  if (err) *err = tool.Err();
  return status;
}
