#include "host/android/HostClassNames.h"

namespace jnihost {

// The names come from the build settings of the same names.
HostClassNames defaultHostClassNames() {
    return {VALCREST_JNI_MAIN_ACTIVITY, VALCREST_JNI_FRAMEWORK_ACTIVITY, VALCREST_JNI_SERVICES};
}

}  // namespace jnihost
