// Where a script's files and directories are reached. Without a sandbox, names go to the
// system as they are, relative to the process's current directory; with one installed, only
// inside its root (see sandbox.h). The program's own files (option files, the script, the
// pictures) do not come this way.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "base/sandbox.h"

namespace vortan {

// Installs the sandbox for the rest of the run; nullptr removes it.
void InstallSandbox(std::unique_ptr<Sandbox> sandbox);
Sandbox* InstalledSandbox();

// As fopen; nullptr with errno set on failure.
std::FILE* OpenScriptFile(const std::string& name, const char* fopen_mode,
                          SandboxOperation operation);

// Told the full path of each object file a script opens to load, or looks for and does not
// find (for --watch); an empty function stops it.
void ObserveObjectLoads(std::function<void(const std::string& path)> observer);

// Each returns 0 or the system's error code.
int ChangeScriptDirectory(const std::string& path);
int MakeScriptDirectory(const std::string& path);
int RemoveScriptDirectory(const std::string& path);

bool IsScriptDirectory(const std::string& path);

// The full path of the current directory; empty when it cannot be read (it was removed).
std::string ScriptCurrentDirectory();

}  // namespace vortan
