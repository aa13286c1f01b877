#pragma once

// In a browser the data folder lives in the page's memory, mirrored in its IndexedDB: the page loads it
// from there before the game starts (web/storage.js mounts it where SDL puts the user's data), and
// Persist() writes back what changed. The write finishes after the frame that asked for it, and
// requests made while one is under way become one more write after it, so a burst of commits costs
// one or two writes. On a desktop the folder is the disk and Persist() does nothing.
class BrowserStorage {
public:
    BrowserStorage() = delete;

    // Asks the page to write the data folder back to IndexedDB. Call after a commit.
    static void Persist();
};
