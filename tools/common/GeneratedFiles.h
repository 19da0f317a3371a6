// What every content generator does with what it made: write it into a folder, or check that the
// committed files there are exactly what it makes today.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace generated {

// The command line every generator takes: `<folder>` to write, `--check <folder>` to compare.
struct Run {
    bool check = false;
    std::filesystem::path folder;
};

// Reads the command line; false (after printing the usage) when it is neither form.
inline bool ParseRun(int argc, char** argv, Run& run) {
    run.check = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !run.check) {
        std::fprintf(stderr, "usage: %s [--check] <folder>\n", argv[0]);
        return false;
    }
    run.folder = argv[argc - 1];
    return true;
}

// Writes `bytes` as folder/name, or in a check compares them with the file there. Returns false, with
// a line on standard error, when the file differs (check) or can't be written; `tool` names the
// generator in that line.
inline bool WriteOrCheck(const Run& run, const std::string& name, std::string_view bytes, const char* tool) {
    const std::filesystem::path path = run.folder / name;
    if (run.check) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream committed;
        committed << in.rdbuf();
        if (committed.str() == bytes) return true;
        std::fprintf(stderr, "%s differs from what %s makes; regenerate it\n", path.c_str(), tool);
        return false;
    }
    std::filesystem::create_directories(run.folder);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace generated
