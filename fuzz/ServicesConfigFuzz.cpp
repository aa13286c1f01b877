#include "FuzzInput.h"
#include "platform/sdk/ServicesConfig.h"

// The reader refuses bad input with ServicesConfigError, naming the file and field; anything else is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)ServicesConfig::FromJsonText(FuzzText(data, size));
    } catch (const ServicesConfigError&) {
    }
    return 0;
}
