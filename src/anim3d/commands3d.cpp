// The 3-D script commands: load objects by name, move, turn, stretch and paint them, and
// switch the projection. Only "paint3dObject" draws; the others change placement or state.
#include <memory>
#include <string>

#include "anim3d/interpreter3d.h"
#include "anim3d/object3d.h"
#include "anim3d/object_loading.h"
#include "anim3d/projection.h"
#include "screen/graphics.h"

namespace vortan {

namespace {

// The object named by argument 0. Names keep their letter case; the report shows the name
// as the script passed it, even past the 30 characters that are compared.
Object3D& NamedObject() {
  const std::string name = ArgString(0);
  if (!CurrentInterpreter->objects.FindObject(name)) {
    CurrentInterpreter->ReportError("Object " + name + " not defined");
  }
  return *CurrentInterpreter->objects.current.object;
}

// Only the first character counts, so "x", "X" and "xaxis" all name the x axis.
uint8_t AxisArgument(int i) {
  const std::string axis = ArgString(i);
  char first = axis.empty() ? '\0' : axis[0];
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
  if (first < 'X' || first > 'Z') CurrentInterpreter->ReportError("Axis not x, y or z");
  return static_cast<uint8_t>(first - 'X');
}

// A failed load is no error: the script sees false and decides what to do.
void Load3dObject() {
  std::unique_ptr<Object3D> object = LoadObjectFor(CurrentInterpreter->objectLookup, ArgString(1),
                                                   ArgByte(2), CurrentInterpreter->LineNo);
  const bool loaded = object != nullptr;
  if (loaded) {
    ObjectTable& objects = CurrentInterpreter->objects;
    objects.current.objectName.Set(ArgString(0));
    objects.current.object = object.get();
    objects.Store();
    CurrentInterpreter->ownedObjects.push_back(std::move(object));
  }
  ResultArea.boolean = loaded;
  Succeed();
}

void SetColorCommand() {
  SetColor(ArgByte(0));
  Succeed();
}

void Paint3dObject() {
  NamedObject().Draw();
  Succeed();
}

void Rotate3dObject() {
  Object3D& object = NamedObject();
  object.RotateAbout(AxisArgument(1), ArgReal(2));
  Succeed();
}

void Move3dObject() {
  Object3D& object = NamedObject();
  object.MoveAlong(AxisArgument(1), ArgReal(2));
  Succeed();
}

void Scale3dObject() {
  Object3D& object = NamedObject();
  object.ScaleAlong(AxisArgument(1), ArgReal(2));
  Succeed();
}

void Move3dObjectTo() {
  NamedObject().MoveTo(ArgReal(1), ArgReal(2), ArgReal(3));
  Succeed();
}

void Position3dObject() {
  Object3D& object = NamedObject();
  object.Centre();
  SetArgReal(1, object.position.x);
  SetArgReal(2, object.position.y);
  SetArgReal(3, object.position.z);
  Succeed();
}

void SetPerspective() {
  PerspectiveOn = ArgBoolean(0);
  Succeed();
}

const ParamSpec kName{kString};
const ParamSpec kAxis{kString};
const ParamSpec kRealValue{kReal};
const ParamSpec kRealVariable{kReal, true};

const CommandSpec kCommands[] = {
    {"load3dObject", kBoolean, Load3dObject, {kName, {kString}, {kByte}}},
    {"setColor", kNone, SetColorCommand, {{kByte}}},
    {"paint3dObject", kNone, Paint3dObject, {kName}},
    {"rotate3dObject", kNone, Rotate3dObject, {kName, kAxis, kRealValue}},
    {"move3dObject", kNone, Move3dObject, {kName, kAxis, kRealValue}},
    {"scale3dObject", kNone, Scale3dObject, {kName, kAxis, kRealValue}},
    {"move3dObjectTo", kNone, Move3dObjectTo, {kName, kRealValue, kRealValue, kRealValue}},
    {"position3dObject", kNone, Position3dObject,
     {kName, kRealVariable, kRealVariable, kRealVariable}},
    {"setPerspective", kNone, SetPerspective, {{kBoolean}}},
};

}  // namespace

std::span<const CommandSpec> Object3DCommands() { return kCommands; }

}  // namespace vortan
