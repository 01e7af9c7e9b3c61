// render_preview: the sample field in a window, or with --screenshot FILE.png [--frames N]
// drawn offscreen. For looking at the renderer by eye.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SampleField.h"
#include "platform/backend/WindowRunner.h"
#include "platform/engine/Engine.h"
#include "platform/render/Light.h"

int main(int argc, char** argv) {
    hr::WindowOptions options;
    options.title = "Render preview";
    hr::Vec3 eye{};
    bool moveEye = false;
    // Zero doubles as "no --sun given", so --sun 0 0 0 keeps the light as the scene built it. The
    // eye has its own flag, so the origin is a valid place for it.
    hr::Vec3 sun{};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The bounds test is part of the match, so an option short of its values falls through to
        // the usage text and exit code 2, as --size 720 does at the end of the line.
        if (a == "--screenshot" && i + 1 < argc)
            options.screenshotPath = argv[++i];
        else if (a == "--frames" && i + 1 < argc)
            options.frames = std::atoi(argv[++i]);
        else if (a == "--size" && i + 2 < argc)
            options.width = std::atoi(argv[++i]), options.height = std::atoi(argv[++i]);
        else if (a == "--overlay")
            options.showOverlay = true;
        else if (a == "--sun" && i + 3 < argc) {
            sun = {std::strtof(argv[i + 1], nullptr), std::strtof(argv[i + 2], nullptr),
                   std::strtof(argv[i + 3], nullptr)};
            i += 3;
        } else if (a == "--eye" && i + 3 < argc) {
            eye = {std::strtof(argv[i + 1], nullptr), std::strtof(argv[i + 2], nullptr),
                   std::strtof(argv[i + 3], nullptr)};
            moveEye = true;
            i += 3;
        } else {
            std::fprintf(stderr,
                         "usage: render_preview [--screenshot FILE.png] [--frames N] [--size W H] [--overlay] [--eye X "
                         "Y Z] [--sun X Y Z]\n");
            return 2;
        }
    }
    hr::Engine engine;
    engine.setScene(std::make_unique<hr::Scene>(engine.services(), 1, "sample field"));
    hr::SampleField field = hr::buildSampleField(*engine.scene());
    // Has to follow buildSampleField, which adds the Light found here.
    if (sun != hr::Vec3{}) engine.scene()->findObjectOfType<hr::Light>()->direction = sun;
    // --eye X Y Z: look at the tractor from there.
    if (moveEye) {
        // The view runs from the eye to the tractor's origin: that is (0, 0, -4), so --eye 0 10
        // -14 looks along (0, -10, 10).
        field.camera->setPosition(eye);
        field.camera->setRotation(hr::lookRotation(field.tractor->position() - eye));
    }
    return hr::runWindowed(engine, options);
}
