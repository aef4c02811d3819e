#pragma once

#include <string>

// Texts for the shell made from the command table and the usage text, so
// that they never say other than --help: completion scripts for bash and
// zsh and the manual page. velmodex-cli --generate bash|zsh|man prints them;
// scripts/make-cli-docs.sh writes the copies kept under cli/shell/.
std::string BashCompletion();
std::string ZshCompletion();
std::string ManPage();

// The text for --generate WHAT; false for a WHAT it does not make.
bool GenerateShellText(const std::string& what, std::string* text);
