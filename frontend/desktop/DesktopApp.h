// The game in a window: the desktop front end's main loop, wiring the session to the screen, the
// speakers, the keyboard, mouse and pad.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/RunOptions.h"
#include "frontend/desktop/AdOverlay.h"
#include "frontend/desktop/Assets.h"
#include "frontend/desktop/Camera.h"
#include "frontend/desktop/CameraRig.h"
#include "frontend/desktop/DrawList.h"
#include "frontend/desktop/InputBindings.h"
#include "frontend/desktop/PadRumble.h"
#include "frontend/desktop/Renderer.h"
#include "frontend/desktop/SceneFeed.h"
#include "frontend/desktop/StatsWindow.h"
#include "frontend/desktop/Thumbnails.h"
#include "frontend/desktop/UiLayer.h"
#include "frontend/desktop/UiPresenter.h"
#include "frontend/desktop/Window.h"
#include "frontend/desktop/WorldOverlay.h"
#include "frontend/input/MenuPilot.h"
#include "platform/scene/Session.h"

struct _SDL_GameController;
union SDL_Event;

namespace lh {

class Autoplay;
class InputLayer;
class ReplayRecorder;
class MixerAudioBackend;

// Runs the game in an SDL window until the player closes it. The session is the same one the headless
// runner uses; the game advances in its fixed 1/60 s steps from an accumulator of real frame time, so
// it runs at the same speed whatever the frame rate. Every frame it reads the world into the renderer
// (SceneFeed), follows the player with the camera (CameraRig), draws the interface from the scene's UI
// components (UiPresenter, WorldOverlay, AdOverlay) and turns the player's input into the calls a
// script makes (through the InputLayer). Sound goes through the Audio service to SDL_mixer.
class DesktopApp {
  public:
    // The exit status when no window or GL 3.3 context could be had (no display, no driver).
    static constexpr int kNoWindow = 3;

    explicit DesktopApp(RunOptions options);
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;
    ~DesktopApp();

    // Opens the window, starts the game and runs to the end. Returns the process's exit status: 0, 2 for
    // a start-up or load error, kNoWindow without a window. `out` gets benchmark figures and the
    // screenshot's path, `err` errors.
    int Run(std::ostream& out, std::ostream& err);

    // Run in parts, for benchmarks and tools: opens the window and starts the game (0, 2 or kNoWindow,
    // as Run), then draws and shows one frame at a time after `realSeconds` of real time. RunFrame is
    // false once the player has asked to quit.
    int Open(std::ostream& err);
    bool RunFrame(double realSeconds);
    // Blocks until the driver has finished every frame handed to it, so a timed frame is a drawn one.
    void WaitForGpu();

    // Runs before each frame's input with the frame's number from 0, once the first scene is there:
    // tests and tools set a moment up through it (a fire, a customer waiting) the way a script would.
    void SetFrameHook(std::function<void(Session& session, int frame)> hook) { _hook = std::move(hook); }
    // The running game, once Open has started it (null before); benchmarks set their scene up through it.
    Session* GetSession() { return _session.get(); }
    // The view of the last frame, for checking where things landed on screen.
    const Camera& View() const { return _camera; }
    const SceneFeed& Feed() const { return _feed; }
    const CameraRig& Rig() const { return _rig; }
    const UiPresenter& Presenter() const { return _presenter; }
    const WorldOverlay& Overlay() const { return _worldOverlay; }
    const UiLayer& Interface() const { return _ui; }
    const RenderStats& LastRenderStats() const { return _renderer.LastStats(); }
    // True while the last frame showed a full-screen ad over the game.
    bool AdCovering() const { return _ads.Covering(); }
    // The statistics window and the series it draws from, sampled since the first scene.
    const StatsWindow& Statistics() const { return _stats; }
    const EconomySampler& Economy() const { return _economy; }

  private:
    // Everything after the window: session, sound, devices, the first scene. False on an error.
    bool Start(std::ostream& err);
    // One frame; false once the player has asked to quit.
    bool Frame(double realSeconds);
    void HandleEvent(const SDL_Event& event);
    // A key or pad button that stands for a single press.
    void Act(InputAction action);
    // Held keys, sticks and the pointer, fed to the game before it steps.
    // Reports the left button going down or up at a window point to the game's pointer.
    void ReportPointer(int x, int y, bool down);
    void FeedContinuousInput(double realSeconds);
    // Advances the game by whole fixed steps out of the real time that passed.
    void StepGame(double realSeconds);
    // The settings' stored volume, the machine's network state.
    void FollowDevices(double realSeconds);
    // Shakes the pad for what the player just felt, when it can and vibration is on.
    void FollowRumble();
    // The title card while a scene's intro animation plays (the main menu's).
    void DrawIntro();
    // The hint line at the foot of the screen (the controls, or what the bot is doing).
    void DrawHintLine(glm::vec2 viewport);
    // One step of the bot between frames, while it plays: the title menu's pilot there, the bot in the game.
    void TickBot();
    // True while the bot has control and can see the game.
    bool BotMayPlay() const;
    void DrawInterface();
    void DrawHelp();
    void DrawDesktopPause();
    void DrawNotice();
    void SetPointerCaptured(bool captured);
    // The window in the interface's points (the window's pixels over the UI's fit).
    glm::vec2 UiViewport() const { return _camera.Viewport() / _ui.Fit(); }
    // The top of the settings' sound slider, when the scene has one; else the usual 5.
    float SoundSettingTop() const;
    // Whether the game takes keyboard and pad input this frame (no ad, no own pause, no text field).
    bool GameTakesInput() const;
    // Whether a dialog the game shows has a way out that Esc and the pad's B press.
    bool DialogUp() const;

    RunOptions _options;
    // Declared first so it is destroyed last, after everything that draws into its context.
    Window _window;
    Renderer _renderer;
    UiLayer _ui;
    std::unique_ptr<Session> _session;
    std::unique_ptr<InputLayer> _input;
    std::unique_ptr<Autoplay> _bot;  // made by --autoplay or the first press of its key
    MenuPilot _menuPilot;            // the bot's hands at the title menu
    bool _botPlaying = false;
    std::unique_ptr<ReplayRecorder> _recorder;  // with --record
    // Tells the game the machine's network state; a recording notes each change.
    void SetNetwork(bool online);
    // Ends the recording and prints the hashes of the end; false with `err` told when it can't write.
    bool FinishRecording(std::ostream& out, std::ostream& err);
    MixerAudioBackend* _sound = nullptr;  // owned by the session's Audio service
    Camera _camera;
    CameraRig _rig;
    std::unique_ptr<Assets> _assets;
    std::unique_ptr<Thumbnails> _thumbnails;
    SceneFeed _feed;
    UiPresenter _presenter{_ui};
    WorldOverlay _worldOverlay{_ui};
    AdOverlay _ads{_ui};
    EconomySampler _economy;
    StatsWindow _stats;
    std::vector<DrawInstance> _instances;
    std::function<void(Session&, int)> _hook;
    _SDL_GameController* _pad = nullptr;
    PadRumble _rumble;

    double _accumulator = 0.0;  // s of real time not yet stepped
    double _clock = 0.0;        // s of real time since the first frame, for effects
    double _sinceDevices = 0.0;
    float _volume = -1.0f;
    bool _running = true;
    bool _offline = false;  // screenshot or benchmark run: one step per frame, no cap, no browser
    bool _helpShown = false;
    bool _desktopPaused = false;
    bool _pointerCaptured = false;
    bool _orbitDrag = false;
    bool _coverShown = false;
    std::optional<std::string> _notice;  // shown until the player dismisses it
    std::string _noticeTitle;
};

}  // namespace lh
