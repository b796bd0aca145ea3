#include "game/replay/InputReplayer.h"

#include "game/authoring/PlayerJoystick.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Screen.h"
#include "kiln/ui/UiSystem.h"

namespace {
/// Replayed fingers get ids of their own, clear of the ones a real touch screen uses.
constexpr std::int64_t ReplayedTouch = 1'000'000;
}  // namespace

// Made after the input and the UI systems, so the joystick is set after the fingers were
// reported, where the recorder read it.
InputReplayer::InputReplayer(kiln::World& w) : world(w) {
    world.Service<kiln::UiSystem>();
    world.AddSystem(*this);
}

InputReplayer::~InputReplayer() {
    world.RemoveSystem(*this);
}

void InputReplayer::Begin(InputRecording recording) {
    played = std::move(recording);
    next = 0;
    current = nullptr;
}

bool InputReplayer::BeforeFrame(float& step) {
    current = nullptr;
    if (Finished()) return false;
    current = &played.frames[next++];
    step = current->step;
    kiln::Input& input = world.Service<kiln::Input>();
    const kiln::Screen& screen = world.Service<kiln::Screen>();
    const kiln::Vec2 size(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    for (const InputRecording::Touch& t : current->touches) {
        const kiln::Vec2 at = t.at * size;
        const std::int64_t id = ReplayedTouch + t.id;
        if (t.phase == 'd') input.TouchDown(id, at);
        if (t.phase == 'm') input.TouchMove(id, at);
        if (t.phase == 'u') input.TouchUp(id, at);
    }
    return true;
}

void InputReplayer::OnInput() {
    if (!current) return;
    // Setting an unchanged value would tell the listeners again, which the recorded run didn't.
    Kelvo::Base::Vector3Value* value = joystick.Find(world);
    if (value && value->Value() != current->joystick) value->SetValue(current->joystick);
}
