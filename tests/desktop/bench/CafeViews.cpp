// Photographs the cafe's views for a look by eye: a fresh start, a busy cafe, a station being
// assembled, the shop, the town square.
//
//   Xvfb :1 & DISPLAY=:1 <build>/bin/desktop_cafe_views fresh|busy|assembling|shop|town OUT.png
//
// Run from the source tree (it reads content/). Each view starts from a save of its own in the system's
// temporary folder, removed afterwards.
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/desktop/bench/CafeViews.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s fresh|busy|assembling|shop|town OUT.png\n", argv[0]);
        return 2;
    }
    const lh::views::View view = lh::views::ViewNamed(argv[1]);
    if (view.name.empty()) {
        std::fprintf(stderr, "no view named %s\n", argv[1]);
        return 2;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("lanhouse-view-" + view.name);
    lh::RunOptions options = lh::views::OptionsFor(view, folder);
    options.screenshot = argv[2];
    options.frames = view.frames;
    int status = 0;
    {
        lh::DesktopApp app(options);
        app.SetFrameHook([&view](lh::Session& session, int frame) {
            if (frame == 5 && view.onFirstFrame) view.onFirstFrame(session);
        });
        status = app.Run(std::cout, std::cerr);
    }
    std::filesystem::remove_all(folder);
    return status;
}
