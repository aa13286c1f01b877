#include "FuzzInput.h"
#include "content/UiLayout.h"

// A screen layout file: problems are the reader's answer, anything else is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    (void)UiLayout::Parse(FuzzText(data, size), "ui/main_menu.json", problems);
    return 0;
}
