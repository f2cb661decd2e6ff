// Running corvane-cli from a test: its exit status, standard output and error.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/temp_dir.h"

struct Result {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs a copy of corvane-cli (program: its path, shell-quoted) with the arguments
// (already shell-quoted where needed), the environment assignments env (NAME=value
// ...) before it. Status -1: killed.
inline Result ProgramWithEnv(const std::string& program, const std::string& env,
                             const std::string& args) {
  TempDir scratch;
  std::string command = env + " " + program + " " + args + " 2>'" + scratch.Path() + "err'";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.Out.append(buffer.data(), n);
  int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Err = scratch.Read("err");
  return result;
}

// The same for the corvane-cli of the build.
inline Result CliWithEnv(const std::string& env, const std::string& args) {
  return ProgramWithEnv(CORVANE_CLI, env, args);
}

inline Result Cli(const std::string& args) {
  return CliWithEnv("", args);
}

inline std::string Quote(const std::string& s) {
  return "'" + s + "'";
}
