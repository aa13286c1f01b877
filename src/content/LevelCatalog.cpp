/*
 * Scans a folder for numbered level files and loads them into a list whose index is the file's
 * number. LoadAll and CheckAll share Load; the checking run also has the loader test the built
 * level, and keeps only the problem texts. Problems are gathered while the work goes on, so one
 * bad level does not hide the next; only an unreadable folder or one without level files ends the
 * run early.
 */
#include "LevelCatalog.h"
#include "LevelLoader.h"
#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <map>
#include <system_error>

namespace {
namespace fs = std::filesystem;

std::string FolderLabel(const fs::path& folder) {
    // A path ending in a slash has an empty filename, so "assets/levels/" takes "levels" from its
    // parent path.
    const auto name = folder.filename().empty() ? folder.parent_path().filename() : folder.filename();
    return name.string();
}

// "012.json" → 12; −1 for any other name.
int TemplateNumber(const std::string& name) {
    if (name.size() != 8 || name.substr(3) != ".json") return -1;
    for (int i = 0; i < 3; ++i) {
        // isdigit is undefined for negative values, which a plain char can hold for non-ASCII
        // names.
        if (!std::isdigit(static_cast<unsigned char>(name[static_cast<size_t>(i)]))) return -1;
    }
    return std::stoi(name.substr(0, 3));
}

}  // namespace

int LevelCatalog::Loaded::playable() const {
    return static_cast<int>(std::count_if(templates.begin(), templates.end(), [](const Template& t) { return bool(t); }));
}

LevelCatalog::Loaded LevelCatalog::LoadAll(const fs::path& levelsFolder, const LevelConfig& config) {
    return Load(levelsFolder, config, false, nullptr);
}

std::vector<std::string> LevelCatalog::CheckAll(const fs::path& levelsFolder, const LevelConfig& config,
                                                int* levelCount) {
    std::vector<std::string> lines;
    // The loop's reference to a member of the returned temporary keeps the whole Loaded alive
    // until the loop ends.
    for (const ContentProblem& p : Load(levelsFolder, config, true, levelCount).problems) lines.push_back(p.ToString());
    return lines;
}

LevelCatalog::Loaded LevelCatalog::Load(const fs::path& levelsFolder, const LevelConfig& config, bool checkBuilt,
                                        int* levelCount) {
    Loaded loaded;
    const std::string label = FolderLabel(levelsFolder);
    auto folderProblem = [&](const std::string& file, const std::string& message) {
        loaded.problems.push_back(ContentProblem{file, "", "", message});
    };
    // Set before the early returns, so the caller's count is defined on those paths too.
    if (levelCount != nullptr) *levelCount = 0;

    std::error_code ec;
    if (!fs::is_directory(levelsFolder, ec)) {
        folderProblem(label, "the level folder cannot be read (" + levelsFolder.string() + ")");
        return loaded;
    }
    // Directory order is unspecified; the map sorts by number, which puts the problems of loaded
    // levels in file order and the highest number last.
    std::map<int, fs::path> files;
    for (const auto& entry : fs::directory_iterator(levelsFolder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        const int number = TemplateNumber(name);
        if (number < 0) {
            folderProblem(label + "/" + name, "level files are named NNN.json, NNN the zero-based template number");
            continue;
        }
        files[number] = entry.path();
    }
    if (files.empty()) {
        folderProblem(label, "no level files (000.json, 001.json, …)");
        return loaded;
    }
    if (levelCount != nullptr) *levelCount = static_cast<int>(files.size());

    const LevelLoader loader(config);
    const int last = files.rbegin()->first;
    // Sized by the highest number, not the file count: 000, 001 and 004 give five slots, with 2
    // and 3 reported missing and left empty.
    loaded.templates.resize(static_cast<size_t>(last) + 1);
    for (int i = 0; i <= last; ++i) {
        const auto it = files.find(i);
        if (it == files.end()) {
            folderProblem(fmt::format("{}/{:03}.json", label, i), "missing: template numbers run from 000 without gaps");
            continue;
        }
        LevelLoader::Result r = loader.LoadFile(it->second);
        // CheckBuilt needs the parsed data, so it runs only on a file that loaded without
        // problems.
        if (r.ok() && checkBuilt) r.problems = loader.CheckBuilt(*r.data);
        loaded.problems.insert(loaded.problems.end(), r.problems.begin(), r.problems.end());
        if (r.ok()) loaded.templates[static_cast<size_t>(i)] = std::move(r.level);
    }
    return loaded;
}
