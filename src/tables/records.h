// The record types of the interpreter's tables, their keys and their shortcuts.
// A record starts with the marker (-1 in every stored record); records are ordered by their
// key fields in the order listed. Text key fields are cut to their width, so two names that
// agree in their first 30 characters (keywords: 20) are the same key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/float48.h"
#include "base/pstring.h"
#include "tables/keyed_table.h"

namespace vortan {

class Object3D;
using CommandCallback = void (*)();
using Name = PString<30>;

template <class T>
inline int CompareNumbers(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// "CODE": the script's lines.
struct CodeRecord {
  int16_t marker;
  int32_t lineNumber;
  const std::string* lineText;  // owned by the loader
  static int CompareKeys(const CodeRecord& a, const CodeRecord& b) {
    return CompareNumbers(a.lineNumber, b.lineNumber);
  }
};

// "LBL" and "Look".
struct LabelRecord {
  int16_t marker;
  Name labelName;
  Name ownerRoutine;
  int16_t lineNumber;
  static int CompareKeys(const LabelRecord& a, const LabelRecord& b) {
    if (int c = Compare(a.labelName, b.labelName)) return c;
    return Compare(a.ownerRoutine, b.ownerRoutine);
  }
};

enum RoutineKind : uint8_t { kScriptRoutine = 0, kBuiltinCommand = 1, kExternalRoutine = 2, kSystemProc = 3 };

// "PRC": every callable name.
struct RoutineRecord {
  int16_t marker;
  Name routineName;
  int16_t paramCount;
  int16_t startLine;
  uint8_t startColumn;
  int16_t resultType;
  uint8_t routineKind;
  Name moduleName;
  CommandCallback entryPoint;
  int16_t sysProcNumber;
  uint8_t callConvention;
  static int CompareKeys(const RoutineRecord& a, const RoutineRecord& b) {
    return Compare(a.routineName, b.routineName);
  }
};

// "PVT", "MDL" and "LCL": names only.
struct NameRecord {
  int16_t marker;
  Name routineName;
  int16_t spare;
  static int CompareKeys(const NameRecord& a, const NameRecord& b) {
    return Compare(a.routineName, b.routineName);
  }
};

// "VAR": every variable of the running script.
struct VariableRecord {
  int16_t marker;
  int16_t scope;
  Name varName;
  int16_t varType;
  void* valuePtr;
  uint8_t isArray;
  int32_t spare[2];
  uint8_t isConstant;
  static int CompareKeys(const VariableRecord& a, const VariableRecord& b) {
    if (int c = CompareNumbers(a.scope, b.scope)) return c;
    return Compare(a.varName, b.varName);
  }
};

// "LCL": the names created at one call's level.
struct LocalNameRecord {
  int16_t marker;
  Name varName;
  static int CompareKeys(const LocalNameRecord& a, const LocalNameRecord& b) {
    return Compare(a.varName, b.varName);
  }
};

// "CMD": the reserved words.
struct KeywordRecord {
  int16_t marker;
  PString<20> keyword;
  int16_t tokenCode;
  static int CompareKeys(const KeywordRecord& a, const KeywordRecord& b) {
    return Compare(a.keyword, b.keyword);
  }
};

// "PRM": parameters of script routines and built-in commands.
struct ParamRecord {
  int16_t marker;
  Name routineName;
  uint8_t paramNumber;
  Name paramName;
  int16_t paramType;
  uint8_t byReference;
  static int CompareKeys(const ParamRecord& a, const ParamRecord& b) {
    if (int c = Compare(a.routineName, b.routineName)) return c;
    return CompareNumbers(a.paramNumber, b.paramNumber);
  }
};

// "LOOP": the open loops, one per nesting level.
struct LoopRecord {
  int16_t marker;
  int16_t loopLevel;
  int16_t loopKind;
  int16_t startLine;
  int16_t startColumn;  // columns run to 256 (one past a full line)
  int16_t endLine;
  int16_t endColumn;
  Float48 forLimit;
  Float48 forStep;
  Name controlVar;
  int16_t controlScope;
  static int CompareKeys(const LoopRecord& a, const LoopRecord& b) {
    return CompareNumbers(a.loopLevel, b.loopLevel);
  }
};

// "OBJ": the loaded 3-D objects, by the name the script gave (letter case kept).
struct ObjectRecord {
  int16_t marker;
  Name objectName;
  Object3D* object;
  static int CompareKeys(const ObjectRecord& a, const ObjectRecord& b) {
    return Compare(a.objectName, b.objectName);
  }
};

class CodeTable : public KeyedTable<CodeRecord> {
 public:
  using KeyedTable::KeyedTable;
  bool FindLine(int32_t line) { current.lineNumber = line; return Find(); }
  void StoreLine(int32_t line) { current.lineNumber = line; Store(); }
};

class LabelTable : public KeyedTable<LabelRecord> {
 public:
  using KeyedTable::KeyedTable;
  void StoreLabel(std::string_view label, std::string_view owner) {
    current.labelName.Set(label);
    current.ownerRoutine.Set(owner);
    Store();
  }
};

class RoutineTable : public KeyedTable<RoutineRecord> {
 public:
  using KeyedTable::KeyedTable;
  bool FindRoutine(std::string_view name) { current.routineName.Set(name); return Find(); }
  void RemoveRoutine(std::string_view name) { current.routineName.Set(name); Remove(); }
};

class NameTable : public KeyedTable<NameRecord> {
 public:
  using KeyedTable::KeyedTable;
  void StoreName(std::string_view name) { current.routineName.Set(name); Store(); }
};

class VariableTable : public KeyedTable<VariableRecord> {
 public:
  using KeyedTable::KeyedTable;
  bool FindVariable(int16_t scope, std::string_view name) {
    current.scope = scope;
    current.varName.Set(name);
    return Find();
  }
  void RemoveVariable(int16_t scope, std::string_view name) {
    current.scope = scope;
    current.varName.Set(name);
    Remove();
  }
};

class LocalNameTable : public KeyedTable<LocalNameRecord> {
 public:
  using KeyedTable::KeyedTable;
  void StoreName(std::string_view name) { current.varName.Set(name); Store(); }
};

class KeywordTable : public KeyedTable<KeywordRecord> {
 public:
  using KeyedTable::KeyedTable;
  bool FindKeyword(std::string_view word) { current.keyword.Set(word); return Find(); }
  void StoreKeyword(std::string_view word) { current.keyword.Set(word); Store(); }
};

class ParamTable : public KeyedTable<ParamRecord> {
 public:
  using KeyedTable::KeyedTable;
  bool FindParam(std::string_view routine, uint8_t number) {
    current.routineName.Set(routine);
    current.paramNumber = number;
    return Find();
  }
};

class LoopTable : public KeyedTable<LoopRecord> {
 public:
  using KeyedTable::KeyedTable;
  bool FindLoop(int16_t level) { current.loopLevel = level; return Find(); }
  void RemoveLoop(int16_t level) { current.loopLevel = level; Remove(); }
};

class ObjectTable : public KeyedTable<ObjectRecord> {
 public:
  using KeyedTable::KeyedTable;
  bool FindObject(std::string_view name) { current.objectName.Set(name); return Find(); }
};

}  // namespace vortan
