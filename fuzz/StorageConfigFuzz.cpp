#include "FuzzInput.h"
#include "platform/store/StorageConfig.h"

// The reader refuses bad input with StorageConfigError, naming the file and field; anything else is a
// finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)StorageConfig::FromJsonText(FuzzText(data, size));
    } catch (const StorageConfigError&) {
    }
    return 0;
}
