// What calls need besides the tables: the activation frames, the argument lists and the
// built-ins' argument storage of each nesting depth, all kept for reuse so that a call
// allocates nothing once its depth has been reached; and each routine's parameter records,
// looked up once for as long as "PRM" is unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interp/registry.h"
#include "interp/values.h"
#include "tables/records.h"

namespace vortan {

// Script calls nest this deep; deeper recursion is run-time error 202 (stack overflow). A build
// whose stack holds fewer levels (the browser's) sets its own limit.
#ifndef VORTAN_MAX_CALL_DEPTH
#define VORTAN_MAX_CALL_DEPTH 16000
#endif
inline constexpr int kMaxCallDepth = VORTAN_MAX_CALL_DEPTH;

// One running routine's activation.
struct CallFrame {
  LocalNameTable locals{"LCL"};
  CallFrame* previous = nullptr;
  int16_t resultType = 0;
  std::string routineName;
  StorageList storage;       // the values of its by-value parameters and locals
  int16_t loopDepthAtCall = 0;
  int callLine = 0;          // where the caller stood when it called, for reports; 0 for MAIN
  std::vector<std::pair<ParamRecord, void*>> arguments;  // while the call's arguments are read
};

// The values of one built-in call's value arguments.
struct ArgumentScratch {
  alignas(8) std::array<std::array<uint8_t, 256>, kMaxArgs> values{};
  std::array<std::string, kMaxArgs> texts;  // PCHAR values
};

class CallStack {
 public:
  // A cleared frame for a new activation, on top of the others.
  CallFrame& AcquireFrame();
  // The newest frame, or none; PopFrame forgets it (its tables are the caller's to clear).
  CallFrame* NewestFrame() { return frameDepth_ == 0 ? nullptr : frames_[frameDepth_ - 1].get(); }
  void PopFrame() { --frameDepth_; }

  ArgumentList& ArgumentsAt(size_t depth);
  ArgumentScratch& ScratchAt(size_t depth);

  // The routine's parameter records in order. A list once made is never changed or freed (a
  // call in progress may be reading it); a new one replaces it when "PRM" has changed.
  const std::vector<ParamRecord>& ParamsOf(const RoutineRecord& routine, ParamTable& params);

 private:
  std::vector<std::unique_ptr<CallFrame>> frames_;  // the first frameDepth_ in use
  size_t frameDepth_ = 0;
  std::vector<std::unique_ptr<ArgumentList>> argLists_;
  std::vector<std::unique_ptr<ArgumentScratch>> argScratch_;

  struct KnownParams {
    const std::vector<ParamRecord>* list = nullptr;
    uint64_t generation = 0;
  };
  struct RecentParams {
    Name name;
    KnownParams known;
  };
  std::unordered_map<std::string, KnownParams> paramsByRoutine_;
  std::array<RecentParams, 8> recentParams_{};  // a loop or a recursion calls the same few
  size_t nextRecent_ = 0;
  std::deque<std::vector<ParamRecord>> paramLists_;
};

}  // namespace vortan
