// The desktop main loop: start-up, events and input, the fixed-step accumulator, drawing and sound.
#include "frontend/desktop/DesktopApp.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <variant>

#include "frontend/desktop/MixerAudioBackend.h"
#include "frontend/desktop/Palette.h"
#include "frontend/desktop/Screenshot.h"
#include "frontend/input/Autoplay.h"
#include "frontend/input/InputLayer.h"
#include "frontend/input/ReplayFile.h"
#include "frontend/input/StateHash.h"
#include "game/GameTypes.h"
#include "platform/anim/SpriteAnimationPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/devices/ReachabilityProbe.h"
#include "platform/devices/SystemUrlOpener.h"
#include "platform/scene/Materials.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/Slider.h"

namespace lh {
namespace {

// The scene a window opens on: the splash, which leads to the main menu and from there into the game.
constexpr const char* kFirstScene = "Splash";
// Frames of game catch-up one drawn frame may do; a longer stall is dropped rather than replayed.
constexpr int kMaxStepsPerFrame = 8;
// StepGame caps what one frame adds to the accumulator at this, so a frame that lasted 2 s adds
// 0.25 s and the game does not rush through the rest.
constexpr double kLongestFrame = 0.25;   // s of real time counted from one frame
constexpr double kDevicesEvery = 5.0;    // s between looks at the network
// Compared with the scaled value and not subtracted from it, so output jumps from 0 straight to
// about 0.18. A raw reading of 5000 gives 0.153 and counts as rest; 6000 gives 0.183 and passes
// unchanged.
constexpr float kStickDeadZone = 0.18f;  // of full travel
constexpr float kUsualSoundTop = 5.0f;   // the settings slider's top, when the scene doesn't say
constexpr const char* kSoundKey = "settingSound";
constexpr float kSoundDefault = 3.0f;

// Reads one axis as -1..1, or 0 without a pad, so callers can add the result without a check.
// SDL's range is -32768..32767, so full negative travel divides to slightly under -1 and the clamp
// brings it back.
float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    if (pad == nullptr) return 0.0f;
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// A stick or key vector no longer than 1.
Vector2 Limit(Vector2 v) {
    // W and D together give (1, 1) with length 1.414, which becomes about (0.707, 0.707), so
    // diagonals are no faster. A half-pushed stick keeps its smaller size, and a zero vector is
    // returned without being divided.
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

}  // namespace

// The body reads _options and not the parameter, which has been moved from by then. A screenshot
// or a benchmark implies an offline run even when the option itself is off.
DesktopApp::DesktopApp(RunOptions options) : _options(std::move(options)) {
    _offline = _options.offline || !_options.screenshot.empty() || _options.benchmarkFrames > 0;
}

// The order matters. The quit hooks need a live world, so they run before the session goes;
// whatever holds GL objects shuts down while the window and its context still exist, and the
// window closes last. The session and the thumbnails may be null here when Open or Start failed
// part way.
DesktopApp::~DesktopApp() {
    if (_pad != nullptr) SDL_GameControllerClose(_pad);
    if (_session) _session->GetWorld().SendApplicationQuit();
    _session.reset();
    _ui.Shutdown();
    if (_thumbnails) _thumbnails->Shutdown();
    _renderer.Shutdown();
    _window.Close();
}

// Brings up the window, then the renderer and the interface that need its GL context, then the
// game through Start. Returns 0 on success, kNoWindow when nothing can be shown, and 2 when the
// session, the recording or the first scene fails, so a caller can tell the two kinds of failure
// apart.
int DesktopApp::Open(std::ostream& err) {
    WindowOptions windowOptions;
    windowOptions.fullscreen = _options.fullscreen;
    windowOptions.width = _options.width;
    windowOptions.height = _options.height;
    if (_offline) {
        // Measured and checked runs go as fast as they can and make no sound on the desk.
        windowOptions.vsync = false;
        windowOptions.maxFps = 0;
        // The hint has to be set before audio is opened, which happens later, in Start.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (!_window.Open(windowOptions)) {
        err << "lanhouse: no window: " << _window.Error() << std::endl;
        return kNoWindow;
    }
    // With no usable display SDL quietly falls back to drawing into memory, and the game would run
    // where nobody can see it; that is only wanted when asked for (checks under SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // An offline run passes even on a memory-only driver, and so does a run whose environment
    // names the driver. Only a normal run that ended up there unasked is refused.
    if (invisible && !_offline && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        err << "lanhouse: no display to open a window on (only SDL's " << driver << " driver started)"
            << std::endl;
        return kNoWindow;
    }
    if (!_renderer.Init()) {
        err << "lanhouse: renderer: " << _renderer.Error() << std::endl;
        return kNoWindow;
    }
    if (!_ui.Init(_window)) {
        err << "lanhouse: the interface could not start on this GL driver" << std::endl;
        return kNoWindow;
    }
    // Keyboard navigation would have Space and the arrows work the last clicked widget as well as the
    // character; the game's own keys drive everything.
    ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
    // CameraRig::MoveDirection asks the camera for this to tell left from right: looking along +Z,
    // left-handed puts +X on the right. A change here has to suit both the picture and the
    // movement keys.
    _camera.SetLeftHanded(true);
    return Start(err) ? 0 : 2;
}

// One turn of the loop for a caller that keeps its own time. When Frame reports the end, nothing
// is presented and the caller should stop.
bool DesktopApp::RunFrame(double realSeconds) {
    if (!Frame(realSeconds)) return false;
    _window.Present();
    return true;
}

// glFinish blocks until the commands issued so far have completed, which costs speed, so Run calls
// it just for benchmarks.
void DesktopApp::WaitForGpu() {
    glFinish();
}

// Opens the app and loops until something clears _running: hook, Frame, screenshot if due,
// Present, then timing. Offline runs feed a constant fixed step to Frame instead of measured time,
// so what they simulate does not depend on the machine's speed. Returns Open's status, or 2 when
// the screenshot or the recording cannot be written.
int DesktopApp::Run(std::ostream& out, std::ostream& err) {
    if (const int status = Open(err); status != 0) return status;
    using Clock = std::chrono::steady_clock;
    int frame = 0;
    Clock::time_point benchStart;
    // No frame has been measured yet, so the first one is taken to last one fixed step.
    double frameSeconds = Session::kFixedStep;
    while (_running) {
        // `frame` counts from 0, so with 10 frames asked for the picture is taken when it is 9.
        // Zero or a negative count is treated as 1 and takes the very first frame.
        const bool last = !_options.screenshot.empty() && frame + 1 >= std::max(_options.frames, 1);
        if (_hook) _hook(*_session, frame);
        if (!Frame(_offline ? Session::kFixedStep : frameSeconds)) break;
        if (last) {
            // The picture is taken before Present, because the back buffer's contents are
            // undefined after a swap. Its size is in drawable pixels, which can exceed the
            // window's size in points on a dense display.
            const glm::ivec2 pixels = _window.DrawableSize();
            if (!SaveScreenshot(_options.screenshot, pixels.x, pixels.y)) {
                err << "lanhouse: cannot write the screenshot " << _options.screenshot.string() << std::endl;
                return 2;
            }
            out << "screenshot: " << _options.screenshot.string() << " (" << pixels.x << "x" << pixels.y
                << ", " << frame + 1 << " frames)" << std::endl;
            _running = false;
        }
        // A measured frame counts only once the driver has drawn it, not when it was queued.
        if (_options.benchmarkFrames > 0) WaitForGpu();
        _window.Present();
        frameSeconds = _window.FrameSeconds();
        // The first frame carries one-off start-up work, so it is reported separately and the
        // benchmark clock starts after it.
        if (frame == 0) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - _options.started).count();
            _session->GetLog().Info(fmt::format("desktop: first frame after {:.0f} ms", ms));
            if (_offline) out << fmt::format("first frame after {:.0f} ms", ms) << std::endl;
            benchStart = Clock::now();
        }
        ++frame;
        // With 100 benchmark frames the loop ends when `frame` reaches 101: one untimed first
        // frame and 100 timed ones. If those took 2 s, the line reads 50.0 fps and 20.00 ms a
        // frame.
        if (_options.benchmarkFrames > 0 && frame > _options.benchmarkFrames) {
            const double seconds = std::chrono::duration<double>(Clock::now() - benchStart).count();
            const int timed = frame - 1;
            // glGetString can return null, in which case the report prints "?".
            const auto* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            out << fmt::format(
                       "{} frames at {}x{}: {:.1f} fps average ({:.2f} ms a frame), {} instances, {} draw "
                       "calls, {} interface windows, on {}",
                       timed, _window.DrawableSize().x, _window.DrawableSize().y, timed / seconds,
                       1000.0 * seconds / timed, _renderer.LastStats().instances,
                       _renderer.LastStats().drawCalls, _presenter.WindowsDrawn(), gl != nullptr ? gl : "?")
                << std::endl;
            _running = false;
        }
    }
    // The save checkpoint runs even when finishing the recording failed; the failure still shows
    // in the exit code.
    const bool recorded = FinishRecording(out, err);
    _session->Store().Checkpoint();
    return recorded ? 0 : 2;
}

// Closes the recording at the current frame and prints the state hash to compare a replay with.
// Without a recorder it succeeds at once, and since the recorder is reset on either outcome, a
// second call does nothing.
bool DesktopApp::FinishRecording(std::ostream& out, std::ostream& err) {
    if (!_recorder) return true;
    std::string error;
    const bool written = _recorder->Finish(_session->GetWorld().GetTime().frameCount, error);
    // The observer installed in Start holds a plain pointer to this recorder, so no input may be
    // applied through _input once it is gone.
    _recorder.reset();
    if (!written) {
        err << "lanhouse: " << error << std::endl;
        return false;
    }
    // The end as a replay reaches it, before the quit hooks save anything more.
    out << "state hash: " << HashState(*_session).Text() << std::endl;
    return true;
}

// Passes on changes only. The regular probe usually finds the same state, and the early return
// keeps those repeats out of both the devices and the recording. A change is recorded with the
// frame it happened on.
void DesktopApp::SetNetwork(bool online) {
    auto* devices = _session->GetWorld().GetService<Devices>();
    if (devices == nullptr || devices->IsInternetReachable() == online) return;
    devices->SetInternetReachable(online);
    if (_recorder)
        _recorder->Add(_session->GetWorld().GetTime().frameCount,
                       DeviceEvent{DeviceEvent::Kind::Network, online});
}

// Builds the game side in dependency order: recorder, session, input, optional bot, assets and
// thumbnails, sound, devices, then the first scene. Failures of the recording, the session or the
// scene stop the start with a message; missing sound or controllers are logged and the game goes
// on without them.
bool DesktopApp::Start(std::ostream& err) {
    // A copy, because it is moved into the session below while _options stays in use.
    SessionOptions options = _options.session;
    options.registerGameTypes = RegisterGameTypes;
    std::string error;
    // Opened before the session, so a recording path that cannot be used ends the run before any
    // game state is created.
    if (!_options.record.empty()) {
        _recorder = ReplayRecorder::Open(_options.record, error);
        if (!_recorder) {
            err << "lanhouse: " << error << std::endl;
            return false;
        }
    }
    _session = Session::Open(std::move(options), error);
    if (!_session) {
        err << "lanhouse: " << error << std::endl;
        return false;
    }
    World& world = _session->GetWorld();
    _input = std::make_unique<InputLayer>(*_session);
    if (_options.autoplay) {
        // Autoplay switched on later in Act is built from the same seed, so both ways of starting
        // it give the bot the same one.
        _bot = std::make_unique<Autoplay>(*_session, *_input, _session->SeedValue());
        _botPlaying = true;
    }
    _assets = std::make_unique<Assets>(_renderer, _session->Options().contentRoot, &_session->GetLog());
    _feed.SetAssets(_assets.get());
    _thumbnails = std::make_unique<Thumbnails>(_renderer, *_assets);
    // The lambda looks _thumbnails up when a sprite is wanted, so the presenter must not draw
    // after the thumbnails or this object are gone.
    _presenter.SetSpriteSource([this](std::string_view sprite) { return _thumbnails->Get(sprite); });

    auto mixer = std::make_unique<MixerAudio>(_session->Options().contentRoot / "audio");
    // A mixer that fails to open is still wrapped in a backend, so the rest of the code takes the
    // same path with or without sound.
    if (!mixer->Open()) _session->GetLog().Error("sound: " + mixer->Error() + "; playing silently");
    auto backend = std::make_unique<MixerAudioBackend>(std::move(mixer), &_session->GetLog());
    _sound = backend.get();
    if (auto* audio = world.GetService<Audio>()) audio->SetBackend(std::move(backend));

    if (auto* devices = world.GetService<Devices>()) {
        // Offline runs get no opener from here, so an unattended run does not have this one
        // launching a browser.
        if (!_offline) devices->SetUrlOpener(std::make_unique<SystemUrlOpener>());
        devices->SetInternetReachable(ReachabilityProbe().Probe());
    }
    // SDL reports pads that are already plugged in as added-device events once this succeeds, so
    // HandleEvent opens them and nothing needs to search for them here.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        _session->GetLog().Info(std::string("desktop: no game controllers: ") + SDL_GetError());

    if (auto notice = _session->Store().RecoveryNotice()) {
        // DrawInterface shows the notice for as long as _notice holds text; the title alone shows
        // nothing.
        _noticeTitle = "Your old save could not be read";
        _notice = *notice;
    }

    const std::string first = _options.scene.empty() ? kFirstScene : _options.scene;
    // The recorder starts and observes before the first scene is reached, so inputs applied during
    // that load are recorded too. The pointer's viewport and the recorder get the same window
    // size, in points.
    if (_recorder) {
        const glm::ivec2 size = _window.Size();
        if (auto* pointer = world.GetService<PointerState>())
            pointer->SetViewport(Vector2(static_cast<float>(size.x), static_cast<float>(size.y)));
        _recorder->Start(*_session, first, static_cast<float>(size.x), static_cast<float>(size.y));
        ReplayRecorder* recorder = _recorder.get();
        _input->SetObserver(
            [recorder](std::int64_t frame, const PlayerInput& in) { recorder->Add(frame, in); });
    }
    const SceneLoadResult loaded = _session->Reach(first);
    if (!loaded.Ok()) {
        err << "load error: " << loaded.error->Text() << std::endl;
        return false;
    }
    // The economy tracking begins once the first scene has loaded, so its first look at the world
    // finds that scene there.
    _economy.Begin(_session->GetWorld());
    return true;
}

// Chooses what Escape and the pad's B mean. It is false while the desktop pause is up, so Escape
// then becomes Pause, which Act uses to resume; as Back it would be dropped by Act's input check.
bool DesktopApp::DialogUp() const {
    return GameTakesInput() && (_stats.Shown() || _presenter.DismissButton() != nullptr);
}

// The common gate for input meant for the game: closed under an ad, under the desktop pause and
// while an interface text field has the keyboard.
bool DesktopApp::GameTakesInput() const {
    return !_ads.Covering() && !_desktopPaused && !ImGui::GetIO().WantTextInput;
}

// The flag turns true only if SDL accepts relative mode, so a refusal leaves the mouse free and
// the hint line correct. Releasing skips the first call through the short circuit and is done by
// the second line.
void DesktopApp::SetPointerCaptured(bool captured) {
    _pointerCaptured = captured && SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0;
    if (!captured) SDL_SetRelativeMouseMode(SDL_FALSE);
}

// Carries out one action, wherever it was bound. Desktop actions come first and work even under an
// ad or a pause; then resuming, then the input gate, then the presses that act on the game's own
// buttons.
void DesktopApp::Act(InputAction action) {
    World& world = _session->GetWorld();
    switch (action) {
        case InputAction::Help:
            _helpShown = !_helpShown;
            return;
        case InputAction::Statistics:
            _stats.Toggle();
            return;
        case InputAction::Fullscreen:
            _window.ToggleFullscreen();
            return;
        case InputAction::CapturePointer:
            SetPointerCaptured(!_pointerCaptured);
            return;
        case InputAction::Autoplay:
            // The bot is made on first use and then kept, so _botPlaying is true only when _bot
            // exists. TickBot and DrawHintLine rely on that and do not check.
            if (!_bot) _bot = std::make_unique<Autoplay>(*_session, *_input, _session->SeedValue());
            _botPlaying = !_botPlaying;
            // Handed back, the character stands still until the player moves it.
            if (!_botPlaying) _bot->Release();
            return;
        default:
            break;
    }
    // Must stand before the gate below: the desktop pause itself closes that gate, so the key
    // could otherwise not end it.
    if (action == InputAction::Pause && _desktopPaused) {
        _desktopPaused = false;
        return;
    }
    if (!GameTakesInput()) return;
    if (action == InputAction::Press) {
        _presenter.PressFocus();
        return;
    }
    if (action == InputAction::Back) {
        // The statistics window is drawn over every dialog of the game, so it is the first way out.
        if (_stats.Shown()) {
            _stats.Hide();
            return;
        }
        // A dismiss button that exists but is covered is left alone, and Back then does nothing. A
        // reachable one is pressed through the input layer, by its path, and not called directly.
        if (Button* way = _presenter.DismissButton(); way != nullptr && _presenter.Reachable(way))
            _input->ApplyTo(input::Press{way->GameObject().Path()}, way);
        return;
    }
    // Actions that stand for no button of the game end here.
    const std::optional<SharedButton> shared = SharedButtonFor(action);
    if (!shared) return;
    // Returning even when the button is covered matters for Pause: a scene that shows its own
    // pause button must not also get the desktop's pause.
    if (Button* button = _input->Controls().ShownButton(world, *shared)) {
        // A button under a modal panel can't be clicked, so its key doesn't press it either.
        if (_presenter.Reachable(button)) _input->Apply(input::Trigger{*shared});
        return;
    }
    if (action == InputAction::Pause) {
        // No pause button in this scene: the desktop holds the game itself.
        _desktopPaused = true;
        // The pause window is worked with the mouse, so a captured pointer has to be let go first.
        SetPointerCaptured(false);
        if (_sound != nullptr) _sound->StopAll();
        return;
    }
    // Reached when the scene shows no button for the action: the trigger is still handed to the
    // input layer.
    _input->Apply(input::Trigger{*shared});
}

// Takes one SDL event. The interface sees it first, but its claim blocks only mouse presses and
// the wheel. Releases pass regardless, so a drag begun over the game and ended over a window does
// not stay stuck.
void DesktopApp::HandleEvent(const SDL_Event& event) {
    const bool uiTook = _ui.ProcessEvent(event);
    World& world = _session->GetWorld();
    switch (event.type) {
        case SDL_QUIT:
            _running = false;
            break;
        case SDL_WINDOWEVENT:
            // Focus changes are recorded because they reach the game through Devices. Losing focus
            // frees the mouse for other programs; regaining it does not capture it again.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                if (auto* devices = world.GetService<Devices>()) devices->SetApplicationFocus(world, focused);
                if (_recorder)
                    _recorder->Add(world.GetTime().frameCount,
                                   DeviceEvent{DeviceEvent::Kind::Focus, focused});
                if (!focused) SetPointerCaptured(false);
            }
            break;
        case SDL_KEYDOWN: {
            // Without the repeat test a held H would flick the help open and shut, and a held Tab
            // the capture.
            if (event.key.repeat != 0 || ImGui::GetIO().WantTextInput) break;
            const SDL_Keycode key = event.key.keysym.sym;
            // One Escape undoes one thing: first the captured mouse, then the help, then a dialog,
            // and with none of these it pauses. The breaks keep a single press from doing two of
            // them.
            if (key == SDLK_ESCAPE && _pointerCaptured) {
                SetPointerCaptured(false);
                break;
            }
            if (key == SDLK_ESCAPE && _helpShown) {
                _helpShown = false;
                break;
            }
            if (key == SDLK_e) Act(InputAction::Action);
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) Act(InputAction::Press);
            // Arrow keys walk, except while a dialog is up: then they move between its buttons.
            if (_presenter.ModalShown() && GameTakesInput()) {
                if (key == SDLK_UP || key == SDLK_LEFT) _presenter.MoveFocus(-1);
                if (key == SDLK_DOWN || key == SDLK_RIGHT) _presenter.MoveFocus(1);
            }
            if (key == SDLK_f) Act(InputAction::Door);
            if (key == SDLK_q) Act(InputAction::Drop);
            if (key == SDLK_ESCAPE) Act(DialogUp() ? InputAction::Back : InputAction::Pause);
            if (key == SDLK_h || key == SDLK_F1) Act(InputAction::Help);
            if (key == SDLK_g) Act(InputAction::Statistics);
            if (key == SDLK_F11) Act(InputAction::Fullscreen);
            if (key == SDLK_F8) Act(InputAction::Autoplay);
            if (key == SDLK_TAB) Act(InputAction::CapturePointer);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // A drag starts only off the interface but ends with any right-button release.
            if (event.button.button == SDL_BUTTON_RIGHT && !uiTook) _orbitDrag = true;
            // A click quicker than a frame still reaches the game's pointer as a press and release.
            if (event.button.button == SDL_BUTTON_LEFT && !uiTook && GameTakesInput())
                ReportPointer(event.button.x, event.button.y, true);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_RIGHT) _orbitDrag = false;
            // Not held back by uiTook or GameTakesInput, so a button the game saw go down also
            // comes up when something opened in between.
            if (event.button.button == SDL_BUTTON_LEFT) ReportPointer(event.button.x, event.button.y, false);
            break;
        case SDL_MOUSEMOTION:
            // The game's pointer follows the mouse's events, so a press and a release land where they
            // happened even when both fall within one frame.
            _input->Apply(input::Pointer{PointerPhase::At, Vector2(static_cast<float>(event.motion.x),
                                                                   static_cast<float>(event.motion.y))});
            // SDL's y grows downward and Orbit wants up, hence the minus. With the rig's own
            // orbit, 100 points to the right are 5 mouse units, or 15 degrees at its sensitivity
            // of 3.
            if ((_orbitDrag || _pointerCaptured) && GameTakesInput())
                _rig.Orbit(world, static_cast<float>(event.motion.xrel),
                           -static_cast<float>(event.motion.yrel));
            break;
        case SDL_MOUSEWHEEL:
            // SDL's wheel is positive when rolled away from the user, which Zoom takes as closer:
            // one notch from the start zoom gives 2.4 * 0.88 = 2.112.
            if (!uiTook && GameTakesInput()) _rig.Zoom(static_cast<float>(event.wheel.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, the form SDL_GameControllerOpen takes.
            // Further pads are ignored while one is open.
            if (_pad == nullptr) _pad = SDL_GameControllerOpen(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id, not an index, so it is compared with the open pad's
            // own id and unplugging a different pad leaves ours alone. The pointer is cleared
            // because the other pad code uses null to mean no pad.
            if (_pad != nullptr &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad)) == event.cdevice.which) {
                SDL_GameControllerClose(_pad);
                _pad = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    // A dialog's framed button first; then the action button, or a prompt's button.
                    if (_presenter.ModalShown() ||
                        _input->Controls().ShownButton(world, SharedButton::Action) == nullptr) {
                        Act(InputAction::Press);
                    } else {
                        Act(InputAction::Action);
                    }
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    if (GameTakesInput()) _presenter.MoveFocus(-1);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    if (GameTakesInput()) _presenter.MoveFocus(1);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    Act(DialogUp() ? InputAction::Back : InputAction::Door);
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    Act(InputAction::Drop);
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    // Unlike Escape, Start means Pause even with a dialog up; B is the pad's way
                    // back.
                    Act(InputAction::Pause);
                    break;
                case SDL_CONTROLLER_BUTTON_BACK:
                    Act(InputAction::Help);
                    break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                    Act(InputAction::Statistics);
                    break;
                case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
                    Act(InputAction::Autoplay);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// Samples held keys and sticks once per drawn frame, before StepGame, so the steps of this frame
// see them. While the game takes no input the values stay zero, and sending those zeros makes the
// character stop and let go.
void DesktopApp::FeedContinuousInput(double realSeconds) {
    World& world = _session->GetWorld();
    const float dt = static_cast<float>(realSeconds);
    Vector2 keys(0.0f);
    bool sprint = false;
    bool attack = false;
    if (GameTakesInput()) {
        // This array is indexed by scancode, meaning a key's place on the keyboard, so the walking
        // keys keep their shape on other layouts. HandleEvent's shortcuts go by the letter
        // instead.
        const Uint8* k = SDL_GetKeyboardState(nullptr);
        const bool arrows = !_presenter.ModalShown();  // else they move between a dialog's buttons
        // Each direction is 0 or 1 and the pair is subtracted, so opposite keys held together
        // cancel out.
        keys.x = static_cast<float>((k[SDL_SCANCODE_D] || (arrows && k[SDL_SCANCODE_RIGHT])) -
                                    (k[SDL_SCANCODE_A] || (arrows && k[SDL_SCANCODE_LEFT])));
        keys.y = static_cast<float>((k[SDL_SCANCODE_W] || (arrows && k[SDL_SCANCODE_UP])) -
                                    (k[SDL_SCANCODE_S] || (arrows && k[SDL_SCANCODE_DOWN])));
        sprint = k[SDL_SCANCODE_LSHIFT] || k[SDL_SCANCODE_RSHIFT];
        attack = k[SDL_SCANCODE_SPACE];
        if (_pad != nullptr) {
            // Stick y is down-positive in SDL; forward is up.
            keys += Vector2(Axis(_pad, SDL_CONTROLLER_AXIS_LEFTX), -Axis(_pad, SDL_CONTROLLER_AXIS_LEFTY));
            const Vector2 look(Axis(_pad, SDL_CONTROLLER_AXIS_RIGHTX),
                               -Axis(_pad, SDL_CONTROLLER_AXIS_RIGHTY));
            if (look != Vector2(0.0f)) _rig.OrbitStick(world, look, dt);
            sprint = sprint || SDL_GameControllerGetButton(_pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
                     SDL_GameControllerGetButton(_pad, SDL_CONTROLLER_BUTTON_LEFTSTICK);
            attack = attack || SDL_GameControllerGetButton(_pad, SDL_CONTROLLER_BUTTON_X);
        }
    }
    // Keys and stick were added, so D with the stick fully right makes 2 until this brings it back
    // to 1.
    keys = Limit(keys);
    // While the bot plays, the character is its to walk; the keys wait until the player takes over.
    if (_botPlaying) {
        keys = Vector2(0.0f);
    } else if (_input->Controls().Controller(world) != nullptr) {
        // The camera still holds last frame's view here, as the rig updates after the step. The
        // direction therefore matches the picture the player was looking at when pressing the key.
        _input->Apply(input::Move{CameraRig::MoveDirection(_camera, keys)});
        _input->Apply(input::Hold{HeldAction::Sprint, sprint});
        _input->Apply(input::Hold{HeldAction::Attack, attack});
    } else if (keys != Vector2(0.0f)) {
        // With no character controller in the scene the same keys slide the overview.
        _rig.Pan(_camera, keys, dt);
    }

    if (auto* pointer = world.GetService<PointerState>()) {
        // Window points, the unit of SDL's mouse events, and not drawable pixels; otherwise clicks
        // would land off target on a dense display.
        const glm::ivec2 size = _window.Size();
        pointer->SetViewport(Vector2(static_cast<float>(size.x), static_cast<float>(size.y)));
        // An ad or the pause screen coming up lets go of whatever the pointer held.
        if (!GameTakesInput() && pointer->IsPrimaryDown())
            _input->Apply(input::Pointer{PointerPhase::Up, pointer->Position()});
    }
}

// Sends the position along with the press or release, so a click lands correctly even without a
// mouse movement before it.
void DesktopApp::ReportPointer(int x, int y, bool down) {
    _input->Apply(input::Pointer{down ? PointerPhase::Down : PointerPhase::Up,
                                 Vector2(static_cast<float>(x), static_cast<float>(y))});
}

// Turns real time into fixed game steps: a short frame may do none and a long one several, with
// the remainder kept for the next frame. The bot is ticked before each step, so its pace follows
// game time and not the drawing rate.
void DesktopApp::StepGame(double realSeconds) {
    if (_desktopPaused) {
        // Cleared so that resuming does not begin by spending time left over from before the
        // pause.
        _accumulator = 0.0;
        return;
    }
    // Offline, one drawn frame is exactly one step, so a screenshot after 10 frames shows the game
    // after 10 steps.
    if (_offline) {
        TickBot();
        _session->Step();
    } else {
        _accumulator += std::min(realSeconds, kLongestFrame);
        int steps = 0;
        // A little slack keeps a 60 Hz display from alternating between zero and two steps.
        while (_accumulator + 1e-4 >= Session::kFixedStep && steps < kMaxStepsPerFrame) {
            TickBot();
            _session->Step();
            _accumulator -= Session::kFixedStep;
            ++steps;
        }
        // At the step limit the rest of the backlog goes, or a slow machine would fall further
        // behind with each frame.
        if (steps == kMaxStepsPerFrame) _accumulator = 0.0;
        // The slack lets a step run up to 0.0001 s early, which can leave the remainder just below
        // zero.
        _accumulator = std::max(_accumulator, 0.0);
    }
    _economy.AfterStep(_session->GetWorld());
    // Scene changes the game makes while running fail here, not in Start. The program stays up and
    // shows the error in a notice.
    if (auto late = _session->Scenes().TakeLoadError()) {
        _session->GetLog().Error("load error: " + late->Text());
        _noticeTitle = "A scene could not be loaded";
        _notice = late->Text();
    }
}

// Finds the sound slider by the type and field names in the registry and returns its top. Any
// missing link, from an unknown type to an empty reference, falls back to kUsualSoundTop, so
// scenes without the settings screen still get a usable scale.
float DesktopApp::SoundSettingTop() const {
    World& world = _session->GetWorld();
    const TypeInfo* setting = _session->Registry().Find("Setting");
    if (setting == nullptr) return kUsualSoundTop;
    const FieldInfo* field = setting->FindField("_soundSlider");
    Component* owner = world.FindObjectOfType(*setting, true);
    if (field == nullptr || owner == nullptr || !field->get) return kUsualSoundTop;
    const Value value = field->get(*owner);
    // get_if gives null when the field holds another kind of value, and the checks below then
    // carry that null to the fallback.
    const auto* ref = std::get_if<Ref<Object>>(&value);
    Object* target = ref != nullptr ? ref->Get() : nullptr;
    const auto* slider = dynamic_cast<const Slider*>(target);
    // The field may refer to the slider itself or to the object that carries it, so both are
    // tried.
    if (slider == nullptr) {
        if (const auto* object = dynamic_cast<const SceneObject*>(target))
            slider = object->GetComponentInChildren<Slider>(true);
    }
    return slider != nullptr && slider->maxValue > 0.0f ? slider->maxValue : kUsualSoundTop;
}

void DesktopApp::FollowRumble() {
    World& world = _session->GetWorld();
    // Asked even without a pad, so a pulse that comes up then is dropped and not saved for a pad
    // plugged in later.
    const auto pulse = _rumble.Next(PadRumble::Read(world, _session->Registry().Find("CashManager")),
                                    PadRumble::VibrationOn(_session->Store()));
    if (!pulse || _pad == nullptr) return;
    // Maps 0..1 to the motor's 16 bits; 0.5 becomes 32767. The clamp keeps the conversion in
    // range, since a float outside it has no defined integer value.
    const auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    // Pads without motors refuse quietly.
    SDL_GameControllerRumble(_pad, motor(pulse->low), motor(pulse->high),
                             static_cast<Uint32>(pulse->milliseconds));
}

bool DesktopApp::BotMayPlay() const {
    // An ad over the game hides it from the bot as from the player; it waits for the ad to end.
    return _botPlaying && !_ads.Covering();
}

// Gives the bot one turn before a game step, through the menu pilot at the title and through the
// bot itself elsewhere. It does nothing while the player is in control.
void DesktopApp::TickBot() {
    if (!BotMayPlay()) return;
    World& world = _session->GetWorld();
    // At the title menu the bot presses through it as a player would; in the game it plays.
    if (MenuPilot::InMenu(*_session)) {
        _menuPilot.Step(world, *_input);
        return;
    }
    _bot->Tick();
}

// The one line at the foot of the screen, under any panel that wants the spot: where the controls are
// for a newcomer, or, while the bot plays, what it is doing and the key that takes over. One line, so
// it never stands over the prompts and buttons a little higher up.
void DesktopApp::DrawHintLine(glm::vec2 viewport) {
    std::string line;
    ImVec4 colour(1.0f, 1.0f, 1.0f, 0.9f);
    if (_botPlaying) {
        const std::string doing = _bot->Doing().empty() ? "looking around" : _bot->Doing();
        // The key's name comes from the binding table, so the text follows a changed binding.
        line = "Autoplay: " + doing + "  (" + BindingFor(InputAction::Autoplay).keys + " takes over)";
        colour = ImVec4(1.0f, 0.85f, 0.29f, 1.0f);
    } else {
        line = _pointerCaptured ? "Tab / Esc: free the mouse    H: controls    G: statistics"
                                : "H: controls    G: statistics";
    }
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const ImVec2 size = ImGui::CalcTextSize(line.c_str());
    const ImVec2 at{(viewport.x - size.x) * 0.5f, viewport.y - size.y - 10.0f};
    draw->AddRectFilled({at.x - 8, at.y - 3}, {at.x + size.x + 8, at.y + size.y + 3},
                        ImGui::GetColorU32(ImVec4(0, 0, 0, _botPlaying ? 0.7f : 0.45f)), 6.0f);
    draw->AddText(at, ImGui::GetColorU32(colour), line.c_str());
}

// Draws the title card for the first animation found playing and then stops, so two at once do not
// stack. Its whole look is worked out from the animation's elapsed share, with no state kept
// between frames.
void DesktopApp::DrawIntro() {
    World& world = _session->GetWorld();
    for (const SpriteAnimationPlayer* intro : world.FindObjectsOfType<SpriteAnimationPlayer>()) {
        if (!intro->IsPlaying(0)) continue;
        const float length = intro->LengthOf(intro->Current(0));
        // An animation without length counts as finished, which makes `cover` 0 and the card fully
        // transparent instead of dividing by zero. Halfway through the fade, at t = 0.83, `cover`
        // is 0.5.
        const float t = length > 0.0f ? std::clamp(intro->Elapsed(0) / length, 0.0f, 1.0f) : 1.0f;
        const glm::vec2 size = UiViewport();
        ImDrawList* draw = ImGui::GetForegroundDrawList();
        // A dark card that lifts away in the last third while the title grows in over the first half.
        const float cover = t < 0.66f ? 1.0f : 1.0f - (t - 0.66f) / 0.34f;
        draw->AddRectFilled(ImVec2(0, 0), ImVec2(size.x, size.y),
                            IM_COL32(18, 20, 26, static_cast<int>(235 * cover)));
        // Reaches 1 at t = 0.5. At t = 0.25 it is 0.5, so the title is 68 high and half opaque.
        const float grow = std::min(1.0f, t / 0.5f);
        const float fontSize = 40.0f + 56.0f * grow;
        const char* title = "Lanhouse";
        // The font made nearest the size it grows to, so the grown title stays sharp.
        ImFont* font = _ui.FontFor(fontSize);
        // Measured at the current size in each frame, so the title stays centred while it grows.
        const ImVec2 extent = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, title);
        const ImVec2 at(0.5f * (size.x - extent.x), 0.42f * size.y - 0.5f * extent.y);
        draw->AddText(font, fontSize, at, IM_COL32(240, 160, 48, static_cast<int>(255 * cover * grow)),
                      title);
        // A bar of cafe screens lighting up one after another under the title.
        constexpr int kScreens = 8;
        const float w = 34.0f;
        const float gap = 10.0f;
        // Eight boxes of 34 and seven gaps of 10 make 342, so in a 1280-wide viewport the row
        // starts at 469.
        const float left = 0.5f * (size.x - (kScreens * w + (kScreens - 1) * gap));
        const float top = at.y + extent.y + 24.0f;
        for (int k = 0; k < kScreens; ++k) {
            // Box k lights once t passes (k + 0.5) / 8: the first at 0.0625 and the last at
            // 0.9375, when the card has mostly faded.
            const bool lit = t * kScreens > static_cast<float>(k) + 0.5f;
            const ImU32 colour = lit ? IM_COL32(58, 212, 255, static_cast<int>(255 * cover))
                                     : IM_COL32(60, 66, 78, static_cast<int>(255 * cover));
            const float x = left + static_cast<float>(k) * (w + gap);
            draw->AddRectFilled(ImVec2(x, top), ImVec2(x + w, top + 22.0f), colour, 3.0f);
        }
        return;
    }
}

// Keeps the volume in line with the saved setting and the network state in line with the machine.
// Both share one timer, which restarts every kDevicesEvery seconds.
void DesktopApp::FollowDevices(double realSeconds) {
    World& world = _session->GetWorld();
    _sinceDevices += realSeconds;
    // Skips the store and slider lookups for half a second after the timer restarts. A negative
    // _volume lets the call through at once, so the first volume is set without that wait.
    if (_volume >= 0.0f && _sinceDevices < 0.5) return;
    // The settings store the slider's raw value when the game resumes; follow it from there.
    const float volume = MixerAudioBackend::VolumeFromSetting(
        _session->Store().GetFloat(kSoundKey, kSoundDefault), SoundSettingTop());
    // Unchanged inputs give the identical float, so exact comparison is enough to pass on real
    // changes only.
    if (volume != _volume) {
        _volume = volume;
        if (auto* audio = world.GetService<Audio>()) audio->SetMasterVolume(volume);
    }
    if (_sinceDevices >= kDevicesEvery) {
        _sinceDevices = 0.0;
        // Offline runs do not probe again after Start, so a connection that drops half way does
        // not alter them.
        if (!_offline) SetNetwork(ReachabilityProbe().Probe());
    }
}

// One whole frame without the swap: events, held input, game steps, devices, camera, scene,
// interface, then queued presses. Returns false when the program should end, either right after
// the events or after drawing, when the pause window's Quit was pressed.
bool DesktopApp::Frame(double realSeconds) {
    // Runs on through the desktop pause, unlike game time. The feed, the counter's pulse and the
    // toasts are timed by it.
    _clock += realSeconds;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    if (!_running) return false;

    FeedContinuousInput(realSeconds);
    StepGame(realSeconds);
    FollowDevices(realSeconds);
    FollowRumble();

    World& world = _session->GetWorld();
    // The camera works in points, like the mouse, while the renderer needs pixels; on a dense
    // display 1280 by 720 points may be 2560 by 1440 pixels.
    const glm::ivec2 points = _window.Size();
    const glm::ivec2 pixels = _window.DrawableSize();
    _camera.SetViewport(static_cast<float>(points.x), static_cast<float>(points.y));
    // After the steps, so the view follows where the player stands now and not a frame behind.
    _rig.Update(world, _camera, static_cast<float>(realSeconds));
    // The rig rebuilds this list of plain object pointers in Update, so it has to be handed over
    // again each frame, after Update and before Build.
    _feed.SetSeeThrough(_rig.Occluders());
    _feed.SetHidden(_rig.HiddenFromShot());
    if (auto counter = _presenter.CashCounter()) _feed.SetCoinTarget(*counter * _ui.Fit());
    if (_thumbnails) _thumbnails->DrawPending(Materials::Of(world));
    _feed.Build(world, _camera, _clock, _instances);
    _renderer.Render(_instances, _camera.View(), _camera.Projection(), pixels);

    _ui.BeginFrame();
    DrawInterface();
    _ui.EndFrame();

    // What the player clicked runs now, between frames, as a script's `press` would.
    _presenter.RunQueued(*_input);
    return _running;
}

// Draws the interface over the finished scene: signs, the game's own screens, title card, ad, hint
// line, statistics, toasts and finally the desktop's windows. Much of it is left out while an ad
// covers the game.
void DesktopApp::DrawInterface() {
    World& world = _session->GetWorld();
    const glm::vec2 viewport = UiViewport();
    // The signs over stations would only crowd a dialog the player is reading, or a showcase shot.
    _worldOverlay.Draw(world, _camera, !_presenter.ModalShown() && !_camera.InShowcase());

    UiPresenter::Frame frame;
    frame.viewport = viewport;
    frame.counterPulse = _feed.CounterPulse(_clock);
    frame.blocked = _ads.Covering() || _desktopPaused;
    frame.dismissHint = BindingFor(InputAction::Back).keys;
    frame.focusHint = BindingFor(InputAction::Press).keys;
    const SceneObject* player = world.FindWithTag("Player");
    // Without a player, as in a menu or an overview, the point the camera looks at stands in.
    frame.focus = player != nullptr ? player->Position() : _camera.Target();
    // A showcase shot shows the thing bought alone: no offer of a world object stands over it.
    if (_camera.InShowcase()) frame.worldPanelRange = 0.0f;
    for (const auto& [button, action] : _input->Controls().Shortcuts(world))
        frame.keyHints.emplace_back(button, BindingFor(ActionFor(action)).keys);
    _presenter.Draw(world, frame);
    // An ad up over the menu is what the player must read and close; the title card waits under it.
    if (!_ads.Covering()) DrawIntro();
    _ads.Draw(world, viewport);
    // The ad's close button is the one press that doesn't go through the game's inputs: the network
    // hears it directly, so a recording notes it beside them.
    if (_ads.ClosedThisFrame() && _recorder)
        _recorder->Add(world.GetTime().frameCount, DeviceEvent{DeviceEvent::Kind::AdClosed, true});

    if (!_ads.Covering()) DrawHintLine(viewport);
    _stats.Draw(_economy, world, viewport, BindingFor(InputAction::Back).keys);
    if (!_ads.Covering()) _worldOverlay.DrawToasts(_feed.Toasts(), _clock, viewport);
    // The three windows below each bring themselves to the front when drawn, so this order is also
    // their stacking: the help covers the pause, and a notice covers both.
    if (_desktopPaused) DrawDesktopPause();
    if (_helpShown) DrawHelp();
    if (_notice) DrawNotice();
}

void DesktopApp::DrawHelp() {
    const glm::vec2 viewport = UiViewport();
    ImGui::SetNextWindowPos({viewport.x * 0.5f, viewport.y * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
    // The part after ### is the window's identity, so the visible title can change without making
    // a new window. Passing the flag adds a close box that clears it.
    ImGui::Begin("Controls###help", &_helpShown,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    if (ImGui::BeginTable("bindings", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH)) {
        ImGui::TableSetupColumn("Keyboard and mouse");
        ImGui::TableSetupColumn("Gamepad");
        ImGui::TableSetupColumn("Does");
        ImGui::TableHeadersRow();
        // The rows come straight from the binding table, so a binding added there shows up here
        // too.
        for (const InputBinding& binding : kInputBindings) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextColored({Palette::kYellow.r, Palette::kYellow.g, Palette::kYellow.b, 1.0f}, "%s",
                               binding.keys);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(binding.gamepad);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(binding.does);
        }
        ImGui::EndTable();
    }
    ImGui::TextDisabled("Keys for on-screen buttons work while the button is shown.");
    if (ImGui::Button("Close", {160.0f, 48.0f})) _helpShown = false;
    ImGui::End();
}

// Shows the desktop's own pause, used where the scene has no pause button. The shade goes on the
// background list, over the scene but behind the interface's windows.
void DesktopApp::DrawDesktopPause() {
    const glm::vec2 viewport = UiViewport();
    ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, {viewport.x, viewport.y},
                                                  ImGui::GetColorU32(ImVec4(0, 0, 0, 0.45f)));
    ImGui::SetNextWindowPos({viewport.x * 0.5f, viewport.y * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::Begin("Paused###desktop-pause", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    const ImVec2 big{280.0f, 60.0f};
    if (ImGui::Button("Resume", big)) _desktopPaused = false;
    if (ImGui::Button("Controls", big)) _helpShown = true;
    if (ImGui::Button(_window.IsFullscreen() ? "Leave fullscreen" : "Fullscreen", big))
        _window.ToggleFullscreen();
    // The frame is still finished; Frame then returns false, and Run goes on to close the
    // recording and checkpoint the save.
    if (ImGui::Button("Quit", big)) _running = false;
    ImGui::End();
}

// Needs _notice to hold text, which DrawInterface checks. There is one slot, so a newer notice
// replaces one not yet closed.
void DesktopApp::DrawNotice() {
    const glm::vec2 viewport = UiViewport();
    ImGui::SetNextWindowPos({viewport.x * 0.5f, viewport.y * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::SetNextWindowSizeConstraints({360.0f, 0.0f}, {viewport.x * 0.8f, viewport.y * 0.8f});
    const std::string title = _noticeTitle + "###notice";
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // A window that sizes itself to its contents would otherwise grow as wide as the longest line.
    // At a width of 800 the text wraps at 560; from about 915 up, at 640.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::min(640.0f, viewport.x * 0.7f));
    // Error text may contain percent signs, so it must not go through a formatting call.
    ImGui::TextUnformatted(_notice->c_str());
    ImGui::PopTextWrapPos();
    // Clearing the text comes after its last use in this frame, and the window is gone from the
    // next one.
    if (ImGui::Button("OK", {160.0f, 52.0f})) _notice.reset();
    ImGui::End();
}

}  // namespace lh
