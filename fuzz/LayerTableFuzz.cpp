#include "FuzzInput.h"
#include "content/ContentProblem.h"
#include "content/LayerTable.h"

// The reader refuses bad input with ConfigError, naming the file and field; anything else is a finding.
// A table that reads is applied to the engine's layers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        LayerTable::FromJsonText(FuzzText(data, size)).Apply();
    } catch (const ConfigError&) {
    }
    return 0;
}
