#pragma once

namespace Engine {

/// The platform the program runs as.
enum class RuntimePlatform {
    LinuxPlayer,
    LinuxEditor,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    Android,
    IPhonePlayer,
    WebGLPlayer,
};

/// The enumeration value's name, e.g. "LinuxPlayer".
const char* ToString(RuntimePlatform platform);

}  // namespace Engine
