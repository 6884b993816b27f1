/*
 * Numbers objects from 1; copying delegates to default construction for a fresh identity.
 */
#include "platform/engine/Object.h"

namespace Engine {

namespace {
int nextInstanceId = 0;
}

Object::Object() : instanceId_(++nextInstanceId), lifeToken_(std::make_shared<const int>(0), this) {}

Object::Object(const Object&) : Object() {}

}  // namespace Engine
