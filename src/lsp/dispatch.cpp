/*
 * Reads each JSON-RPC message body, sorts it into a request or a notification, and writes answers
 * and diagnostics through the message framing. Three flags hold the life cycle: initialized_ opens
 * up everything else, shutDown_ refuses further requests, and exited_ makes Handle return false.
 * Requests about a document go through a fixed table from method name to feature function, which
 * gets the stored document, the builtin catalogue and the params. Notifications update the
 * document store and publish the fresh findings.
 */
#include "lsp/dispatch.h"

#include "base/message_framing.h"

namespace vortan {

namespace {

using nlohmann::json;

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kServerNotInitialized = -32002;

// Every change carries the whole text, which is why didChange reads only the last change.
constexpr int kFullSync = 1;
// 0 only when shutdown came before exit, 1 otherwise.
constexpr int kExitAfterShutdown = 0;
constexpr int kExitWithoutShutdown = 1;

using Feature = json (*)(const Question&);

struct FeatureRoute {
  const char* method;
  Feature answer;
};

// Every route first resolves its textDocument URI in the store, so a feature always gets an open
// document.
constexpr FeatureRoute kFeatures[] = {
    {"textDocument/hover", Hover},
    {"textDocument/completion", Completion},
    {"textDocument/definition", Definition},
    {"textDocument/references", References},
    {"textDocument/rename", Rename},
    {"textDocument/documentSymbol", DocumentSymbols},
    {"textDocument/foldingRange", FoldingRanges},
    {"textDocument/formatting", Formatting},
};

// Advertises the methods of kFeatures plus full-text sync; completion items come whole, so no
// resolve request is expected.
json Capabilities() {
  return {{"textDocumentSync", {{"openClose", true}, {"change", kFullSync}}},
          {"hoverProvider", true},
          {"completionProvider", {{"resolveProvider", false}}},
          {"definitionProvider", true},
          {"referencesProvider", true},
          {"renameProvider", true},
          {"documentSymbolProvider", true},
          {"foldingRangeProvider", true},
          {"documentFormattingProvider", true}};
}

}  // namespace

bool Dispatcher::Handle(const std::string& body) {
  json message;
  try {
    message = json::parse(body);
  } catch (const json::parse_error& error) {
    // A body that is not JSON has no readable id, so the error goes out with a null id and the
    // server keeps reading.
    SendError(nullptr, kParseError, error.what());
    return true;
  }
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    // An object with an id but no string method is answered, so its sender is not left waiting.
    if (message.is_object() && message.contains("id")) SendError(message["id"], kInvalidRequest, "not a request");
    return true;  // a response to nothing the server asked, or garbage: passed over
  }
  const std::string method = message["method"];
  // Missing params become an empty object, so a feature's at() throws a json exception, which is
  // reported as invalid params.
  const json params = message.value("params", json::object());
  if (message.contains("id")) {
    HandleRequest(message["id"], method, params);
  } else {
    HandleNotification(method, params);
  }
  return !exited_;
}

int Dispatcher::ExitCode() const { return shutDown_ ? kExitAfterShutdown : kExitWithoutShutdown; }

void Dispatcher::HandleRequest(const json& id, const std::string& method, const json& params) {
  // Before initialize every other request is refused; after shutdown even initialize is, because
  // the second check still applies.
  if (!initialized_ && method != "initialize") return SendError(id, kServerNotInitialized, "initialize comes first");
  if (shutDown_) return SendError(id, kInvalidRequest, "the server has been shut down");
  try {
    // Answer returns the result or throws; a RequestError keeps its own code, and a json exception
    // from reading params becomes invalid params.
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", Answer(method, params)}});
  } catch (const RequestError& error) {
    SendError(id, error.code, error.what());
  } catch (const json::exception& error) {
    SendError(id, kInvalidParams, error.what());
  }
}

json Dispatcher::Answer(const std::string& method, const json& params) {
  // A repeated initialize before shutdown is answered the same way again.
  if (method == "initialize") {
    initialized_ = true;
    return {{"capabilities", Capabilities()}, {"serverInfo", {{"name", "vortan"}, {"version", "1.0"}}}};
  }
  if (method == "shutdown") {
    shutDown_ = true;
    // The protocol's result for shutdown is null.
    return nullptr;
  }
  for (const FeatureRoute& route : kFeatures) {
    if (method != route.method) continue;
    // at() throws when the URI is missing, and HandleRequest reports that as invalid params.
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const Document* document = documents_.Find(uri);
    if (document == nullptr) throw RequestError(kInvalidParams, "the document " + uri + " is not open");
    return route.answer(Question{*document, builtins_, params});
  }
  throw RequestError(kMethodNotFound, "no method " + method);
}

// A notification that cannot be read is dropped: there is nobody to answer.
void Dispatcher::HandleNotification(const std::string& method, const json& params) {
  // exit is honoured in any state, even before initialize; ExitCode then tells whether shutdown
  // came first.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  // Every other notification is ignored before initialize and after shutdown.
  if (!initialized_ || shutDown_) return;
  try {
    if (method == "textDocument/didOpen") {
      const json& item = params.at("textDocument");
      // Put checks the text again, and its findings are published at once; a missing version
      // becomes 0.
      Publish(documents_.Put(item.at("uri"), item.value("version", 0), item.at("text")));
    } else if (method == "textDocument/didChange") {
      const json& changes = params.at("contentChanges");
      // Under full sync the last change holds the whole new text; an empty list leaves the
      // document as it was.
      if (changes.empty()) return;
      const json& item = params.at("textDocument");
      Publish(documents_.Put(item.at("uri"), item.value("version", 0), changes.back().at("text")));
    } else if (method == "textDocument/didClose") {
      const std::string uri = params.at("textDocument").at("uri");
      documents_.Close(uri);
      // An empty list for the URI clears the editor's markers for the closed file.
      Send({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"},
            {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
    }
  } catch (const json::exception&) {
  }
}

void Dispatcher::Publish(const Document& document) {
  Send({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", DiagnosticsOf(document)}});
}

void Dispatcher::Send(const json& message) {
  // Invalid UTF-8 in a string is replaced instead of throwing, so a message about a script with
  // stray bytes still goes out.
  WriteMessage(out_, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Dispatcher::SendError(const json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

}  // namespace vortan
