// Runs the desktop loop for a few frames over a scene whose sky turns from red to blue after
// the first frame, then, with the window still open, reads what the window shows: the last
// frame's blue, not an older picture. Screenshots read the offscreen frame, so only this sees
// a frame that was drawn but never shown. Exit 0: the window shows the last frame; 1: it does
// not (printed), or the loop failed.
#include <cstdio>

#include "platform/desktop/DesktopApp.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scenes/Reflection.h"

bool WindowPixel(int x, int y, unsigned char rgb[3]);

namespace {
void Paint(Camera& camera, const Color& c) {
    camera.setBackgroundColor(c);
    camera.setSkyColor(c);
}

class TurnBlueAfterTheFirstFrame : public Component {
public:
    static void Reflect(Fields<TurnBlueAfterTheFirstFrame>&) {}

protected:
    void Update() override {
        if (Time::frameCount() >= 2) Paint(*GetComponent<Camera>(), Color(0, 0, 1));
    }
};
BALLCHAIN_COMPONENT(TurnBlueAfterTheFirstFrame);
}  // namespace

int main() {
    AppOptions options;
    options.width = 64;
    options.height = 64;
    options.msaa = 0;
    options.frameLimit = 4;
    options.quiet = true;
    bool shown = false;
    DesktopSteps steps;
    steps.start = [] {
        GameObject& eye = GameObject::Create("Camera");
        Paint(eye.AddComponent<Camera>(), Color(1, 0, 0));
        eye.AddComponent<TurnBlueAfterTheFirstFrame>();
        return true;
    };
    steps.stop = [&] {
        unsigned char rgb[3] = {};
        if (!WindowPixel(32, 32, rgb)) {
            std::fprintf(stderr, "cannot read the window back (not an X11 window?)\n");
            return;
        }
        shown = rgb[0] < 30 && rgb[2] > 225;
        if (!shown)
            std::fprintf(stderr, "the window shows %d %d %d, not the last frame's blue\n", rgb[0], rgb[1], rgb[2]);
    };
    const int exitCode = RunDesktopWith(options, steps);
    return exitCode != 0 ? exitCode : shown ? 0 : 1;
}
