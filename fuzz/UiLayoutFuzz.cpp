#include "FuzzInput.h"
#include "content/UiLayout.h"
#include "platform/scene/World.h"

// A screen layout file: problems are the reader's answer, anything else is a finding. A layout that
// reads is built, as the scenes build it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ContentProblems problems;
    const std::optional<UiLayout> layout = UiLayout::Parse(FuzzText(data, size), "ui/main_menu.json", problems);
    if (!layout) return 0;
    World::Get().BeginBuild();
    (void)layout->Build();
    World::Get().EndBuild();
    World::Get().Reset();
    return 0;
}
