// The crash tests whose failing code lies outside the game: a native library
// "crashutil" (loaded by name at the call) and a platform class, which on the
// desktop is a stand-in in the device layer. A missing library is logged and
// the game goes on.
#pragma once

namespace Halvorn::Reporting {

class CrashUtilAndroid {
public:
    CrashUtilAndroid() = delete;

    static constexpr const char* NativeLibrary = "libcrashutil.so";
    static constexpr const char* PlatformClass = "com.halvorn.reporting.CrashUtil";

    static void InvokeCPlusPlusNullDereference();
    static void InvokeCPlusPlusException();
    static void InvokeJavaOutOfBounds();
    static void InvokeJavaANR();
};

}  // namespace Halvorn::Reporting
