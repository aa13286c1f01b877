#pragma once
#include <string>

// Placement names and flags shared with the publisher layer (process-wide).
struct AdsName {
    static inline std::string load_msg = "load_msg";    // native ad under result and offer screens
    static inline std::string exit_game = "exit_game";  // ad shown when the exit dialog opens
    static inline std::string crimsonlantern_guid = "crimsonlantern_guid";  // prefix of the guide keys
    static inline bool isTest = false;  // the publisher layer's test mode
};
