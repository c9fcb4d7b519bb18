// Routes each message to its handler and keeps the server's life cycle: nothing but
// initialize before initialize, nothing after shutdown but exit.
#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/builtins.h"
#include "lsp/documents.h"
#include "lsp/features.h"

namespace vortan {

class Dispatcher {
 public:
  Dispatcher(std::FILE* out, const BuiltinCatalogue& builtins) : out_(out), builtins_(builtins) {}

  // Handles one message's body; false once the exit notification has come.
  bool Handle(const std::string& body);
  int ExitCode() const;

 private:
  void HandleRequest(const nlohmann::json& id, const std::string& method, const nlohmann::json& params);
  nlohmann::json Answer(const std::string& method, const nlohmann::json& params);
  void HandleNotification(const std::string& method, const nlohmann::json& params);
  void Publish(const Document& document);
  void Send(const nlohmann::json& message);
  void SendError(const nlohmann::json& id, int code, const std::string& message);

  std::FILE* out_;
  const BuiltinCatalogue& builtins_;
  DocumentStore documents_;
  bool initialized_ = false;
  bool shutDown_ = false;
  bool exited_ = false;
};

}  // namespace vortan
