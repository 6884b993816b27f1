// Writes the game's icon for the desktop's icon theme: DIR/<n>x<n>/apps/tall-order.png for each size,
// and DIR/scalable/apps/tall-order.svg. Run by the build; usage: tall-order-icons DIR

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/AppIcon.h"
#include "platform/sdl/PngWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tall-order-icons DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (const int size : {64, 128, 256}) {
        const std::filesystem::path folder =
            dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(folder);
        if (!Engine::PngWriter::Write(folder / "tall-order.png", AppIcon::Paint(size))) {
            std::fprintf(stderr, "tall-order-icons: cannot write %s\n", (folder / "tall-order.png").c_str());
            return 1;
        }
    }
    const std::filesystem::path scalable = dir / "scalable" / "apps";
    std::filesystem::create_directories(scalable);
    std::ofstream svg(scalable / "tall-order.svg");
    svg << AppIcon::Svg();
    return svg ? 0 : 1;
}
