#include "FuzzInput.h"
#include "content/CatalogueConfig.h"
#include "content/ContentProblem.h"

// The reader refuses bad input with ConfigError, naming the file and field; anything else is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)CatalogueConfig::FromJsonText(FuzzText(data, size));
    } catch (const ConfigError&) {
    }
    return 0;
}
