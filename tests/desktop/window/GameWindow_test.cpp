// The real desktop loop on the gameplay scene, offscreen: what the player sees and what their keys do.
// Skips (not fails) where no GL context can be made. Set LANHOUSE_SHOT_DIR to keep each test's frame.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "frontend/desktop/DesktopApp.h"
#include "frontend/desktop/MixerAudioBackend.h"
#include "frontend/desktop/Screenshot.h"
#include "frontend/desktop/StatsWindow.h"
#include "frontend/headless/ReplayPlayer.h"
#include "game/chores/ElectricTask.h"
#include "game/chores/NPCItem.h"
#include "game/chores/NumberGame.h"
#include "game/chores/vTeleport.h"
#include "game/customers/AIManager.h"
#include "game/customers/CashCollectingRobot.h"
#include "game/progress/LevelManager.h"
#include "game/state/CashManager.h"
#include "game/stations/PCSlot.h"
#include "game/stations/PartKinds.h"
#include "game/stations/PcPurchaseShop.h"
#include "game/ui/UIManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/anim/SpriteAnimationPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Marker.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/SceneCamera.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "tests/support/FreePlaySave.h"
#include "tests/support/OwnTempPath.h"

namespace lh {
namespace {

// One run of the window on the gameplay scene with a fresh save, ending in a screenshot.
class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 leaves a driver already set in the environment alone, so the tests
        // can be watched on a real display by setting SDL_VIDEODRIVER before starting them.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _name = info->name();
        _dir = OwnTempPath("lanhouse-window-" + _name);
        // The folder is emptied before use, so a save or a frame left by a run that ended before
        // TearDown can't be read as this run's own.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // With the variable set, the frame is written outside _dir and so outlives TearDown, which
        // deletes _dir whole. Without it the frame goes with the rest.
        if (const char* keep = std::getenv("LANHOUSE_SHOT_DIR")) {
            _shot = std::filesystem::path(keep) / (_name + ".png");
        } else {
            _shot = _dir / "frame.png";
        }
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // Runs `frames` frames with the hook; false (and the test skipped) when there is no GL here.
    // `prepare` adds to the free-play save before the game starts.
    bool Run(int frames, std::function<void(Session&, int)> hook, glm::ivec2 window = {1280, 720},
             const std::function<void(SaveStore&)>& prepare = nullptr) {
        // Each call builds and runs a complete DesktopApp on _dir / "save.db". Tests that call Run
        // more than once and need a clean start must delete that file between the calls, because
        // nothing here does.
        RunOptions options;
        options.session.savePath = _dir / "save.db";
        {
            // The log is declared before the store, so it outlives the store that was opened with
            // it. The inner scope closes the store before the app opens the same file. If it can't
            // be opened, the preparation is skipped and the run still goes ahead.
            Log quiet;
            quiet.SetMuted(true);
            if (auto store = SaveStore::Open(options.session.savePath, quiet)) {
                // The free-play save is laid down first, so a value that `prepare` sets under the
                // same key wins.
                PrepareFreePlay(*store);
                if (prepare) prepare(*store);
            }
        }
        options.session.contentRoot = "content";
        options.scene = _scene;
        options.autoplay = _autoplay;
        // A fixed seed, so whatever the session draws from it comes out the same in each run and
        // the frame numbers in the tests keep their meaning.
        options.session.seed = 7;
        options.screenshot = _shot;
        options.frames = frames;
        options.width = window.x;
        options.height = window.y;
        options.record = _record;
        DesktopApp app(options);
        // The app lives on this stack frame. The pointer is set for the time of the run and
        // cleared afterwards, so InView and the tests' use of _app belong inside the hook.
        _app = &app;
        // The test's own hook goes first and the view is copied after it. Both are captured by
        // reference, which holds because the app is destroyed before this function returns.
        app.SetFrameHook([&](Session& session, int frame) {
            if (hook) hook(session, frame);
            _camera = app.View();
        });
        std::ostringstream out;
        std::ostringstream err;
        _status = app.Run(out, err);
        _app = nullptr;
        // The streams are copied before the early return below, since the skip message prints _err
        // as the reason.
        _err = err.str();
        _out = out.str();
        // No window is the one status that returns false. Any other failure returns true with
        // _status set, so a test that cares about it has to check _status itself. On false the
        // result fields below keep their starting values.
        if (_status == DesktopApp::kNoWindow) return false;
        // The app is gone once this function returns, so what the tests check afterwards is copied
        // out here. The values are those the feed and the presenter hold at the end of the run;
        // anything from an earlier frame has to be read in the hook.
        _camera = app.View();
        _fires = app.Feed().LastStats().fires;
        _instances = app.Feed().LastStats().primitives;
        _windows = app.Presenter().WindowsDrawn();
        _counter = app.Presenter().CashCounter();
        _coinFlights = app.Feed().LastStats().coinFlights;
        _rings = app.Feed().LastStats().rings;
        _sprays = app.Feed().LastStats().sprays;
        _modal = app.Presenter().ModalShown();
        _adCovering = app.AdCovering();
        return true;
    }

    // The saved frame's pixel at a screen point (window points are pixels here).
    std::vector<int> Pixel(const glm::vec2& at) const {
        // The file is decoded as four channels whatever it holds, so a pixel is four bytes wide
        // below; `n` only receives the file's own channel count. A frame that can't be loaded
        // gives an empty vector, which is why the callers assert a size of 3 before they index.
        int w = 0;
        int h = 0;
        int n = 0;
        stbi_uc* png = stbi_load(_shot.c_str(), &w, &h, &n, 4);
        if (png == nullptr) return {};
        // A point outside the frame is moved to its nearest edge pixel: in a 1280 wide frame x =
        // -5 reads column 0 and x = 1280 reads column 1279.
        const int x = std::clamp(static_cast<int>(at.x), 0, w - 1);
        const int y = std::clamp(static_cast<int>(at.y), 0, h - 1);
        // Rows lie one after another from the top. For x = 3, y = 2 in a frame 1280 wide the
        // offset is (2 * 1280 + 3) * 4 = 10252 bytes. The cast on y makes the whole product
        // std::size_t.
        const stbi_uc* p = png + (static_cast<std::size_t>(y) * w + x) * 4;
        std::vector<int> rgb{p[0], p[1], p[2]};
        // The colours are already copied into the vector, so the decoded picture can go.
        stbi_image_free(png);
        return rgb;
    }

    // Stores all six parts (the first model of each) for these stations, so they stand finished.
    static void StoreFinished(SaveStore& store, std::initializer_list<const char*> stations) {
        // A part is stored under its kind's text joined with the station's key, and the value is
        // the model's index, here 0. This writes to the store alone, so it has to run in
        // `prepare`, before the game reads the save.
        for (const char* key : stations) {
            for (const PartKind& kind : PartKinds::All()) store.SetInt(std::string(kind.keyText) + key, 0);
        }
    }

    // The station of a holder in the cafe ("PC1").
    static PCSlot& Station(World& world, const std::string& holder) {
        // This returns a reference, so there is no null to hand back, and ASSERT macros can't be
        // used because they return without a value. A wrong holder name therefore stops the whole
        // test program.
        SceneObject* pc = world.FindPath("Cafe/" + holder);
        if (pc == nullptr) std::abort();
        return *pc->GetComponentInChildren<PCSlot>(true);
    }

    // The mouse moving to a window point, and the left button going down or up there if asked.
    static void PushMouse(const glm::vec2& at, int button = 0) {
        // `button` is 1 for down, -1 for up and 0 for movement alone. The motion is queued ahead
        // of the button, so the pointer is already at the point when the press or release is
        // handled.
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<int>(at.x);
        event.motion.y = static_cast<int>(at.y);
        SDL_PushEvent(&event);
        if (button == 0) return;
        // SDL_Event is a union, so it is cleared before being filled as a button event; otherwise
        // bytes of the motion event would show through in fields not set here.
        event = SDL_Event{};
        event.type = button > 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = button > 0 ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&event);
    }

    // A key going down and up again, as the keyboard sends it.
    static void PushKey(SDL_Keycode key) {
        // SDL copies the event into its queue, so one local serves for both. The key's sym and
        // scancode stay in place between the two pushes and only the type and state change.
        // Nothing happens to the game until the loop next polls the queue, which is why tests look
        // at the effect some frames later.
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.state = SDL_PRESSED;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    // The button at a path in the scene, or null.
    static Button* ButtonAt(World& world, const char* path) {
        SceneObject* object = world.FindPath(path);
        return object != nullptr ? object->GetComponent<Button>() : nullptr;
    }

    // Opens the parts shop on the first station, as its Buy parts button does.
    static void OpenShop(World& world) {
        // The shop is told which station it buys for by that station's own key. An ASSERT that
        // fails in here leaves this helper only; the calling hook carries on with the failure
        // recorded.
        auto* slot = world.FindPath("Cafe/PC1")->GetComponentInChildren<PCSlot>(true);
        ASSERT_NE(slot, nullptr);
        world.FindObjectOfType<PcPurchaseShop>()->OnEnablePurchasePc(slot->_selfKey);
    }

    // True when the button was drawn whole inside the window (interface points).
    bool InView(const Button* button) const {
        // Placed gives left, top, right and bottom as x, y, z and w in interface points, or
        // nothing when the button wasn't drawn, which counts as out of view.
        const auto placed = _app->Presenter().Placed(button);
        if (!placed) return false;
        // The viewport is in window pixels and is divided by the fit to compare with interface
        // points: 2560 x 1440 at a fit of 2 becomes 1280 x 720.
        const glm::vec2 viewport = _app->View().Viewport() / _app->Presenter().Fit();
        return placed->x >= 0.0f && placed->y >= 0.0f && placed->z <= viewport.x && placed->w <= viewport.y;
    }

    DesktopApp* _app = nullptr;  // during Run, for the hook
    std::string _name;
    std::filesystem::path _dir;
    std::filesystem::path _shot;
    // Stays -1 until a run has ended.
    int _status = -1;
    std::string _err;
    std::string _out;
    std::filesystem::path _record;    // the run is recorded here when set
    std::string _scene = "GamePlay";  // the first scene; empty: the splash, as the game starts
    bool _autoplay = false;           // the bot plays from the start
    // The view of the last frame, kept after the app is gone so tests can project world points
    // onto the saved picture.
    Camera _camera;
    int _fires = 0;
    int _instances = 0;
    int _windows = 0;
    // Where the cash counter was drawn, or empty if the presenter has no place for it.
    std::optional<glm::vec2> _counter;
    int _coinFlights = 0;
    int _rings = 0;
    int _sprays = 0;
    bool _modal = false;
    bool _adCovering = false;
};

// This has to be a macro used directly in a test's body, because GTEST_SKIP returns from the
// function it stands in. It comes before the checks, since without a run the result fields hold
// only their starting values. Cleanup such as closing a pad must come before it.
#define SKIP_WITHOUT_GL(ran) \
    if (!(ran)) GTEST_SKIP() << "no GL context here: " << _err

TEST_F(GameWindowTest, OpensOnTheCafeWithTheHudDrawn) {
    SKIP_WITHOUT_GL(Run(20, nullptr));
    EXPECT_EQ(_status, 0) << _err;
    // Street, floor, six walls, the door, eight desks with their standing marks, the player and more.
    EXPECT_GE(_instances, 30);
    EXPECT_GE(_windows, 2);  // at least the cash counter and the movement hint
    // Asserted before the two reads below, because an empty optional has no point to look at.
    ASSERT_TRUE(_counter.has_value());
    EXPECT_LT(_counter->x, 200.0f);  // the counter's panel is anchored top left
    EXPECT_LT(_counter->y, 120.0f);
}

// The fire's position is taken from the game, projected through the last frame's view and looked
// up in the saved picture, so the test fails if the flames are drawn anywhere else than at the
// station.
TEST_F(GameWindowTest, BurningStationShowsFlamesWhereItStands) {
    glm::vec3 fireAt{0.0f};
    const bool ran = Run(30, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        if (frame != 1) return;
        SceneObject* pc = world.FindPath("Cafe/PC1");
        // An ASSERT in a hook ends only that frame's call. The failure is recorded and the run
        // goes on, so the frames after it must still cope with what was not set up.
        ASSERT_NE(pc, nullptr);
        auto* slot = pc->GetComponentInChildren<PCSlot>(true);
        ASSERT_NE(slot, nullptr);
        slot->SetPcOnFire();
        // Copied out now, since the world no longer exists when the pixel is looked up after the
        // run.
        fireAt = slot->_fireVFX->Position();
        // Stand down the row from it, looking back toward the door, so it is in view.
        auto* player = world.FindWithTag("Player")->GetComponent<ThirdPersonController>();
        player->Teleport(Vector3(-6.5f, 0.0f, 9.0f));
        world.FindObjectOfType<ThirdPersonCamera>()->yaw = 180.0f;
        // The task banner's line runs across the top of the screen, where the flames are from here.
        if (LevelManager* level = LevelManager::i.Get()) level->HideTask();
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(_fires, 1);
    const auto screen = _camera.WorldToScreen(fireAt);
    ASSERT_TRUE(screen.has_value());
    // Screen y grows downward, so this looks 8 pixels above the effect's origin.
    const std::vector<int> rgb = Pixel(*screen - glm::vec2(0.0f, 8.0f));
    ASSERT_EQ(rgb.size(), 3u);
    // Flames are yellow to orange: red high, blue low.
    EXPECT_GT(rgb[0], 150) << rgb[0] << "," << rgb[1] << "," << rgb[2];
    // The gap to blue rules out bright but colourless pixels: white at 255,255,255 passes the
    // check on red above, yet fails here because 255 is not greater than 335.
    EXPECT_GT(rgb[0], rgb[2] + 80) << rgb[0] << "," << rgb[1] << "," << rgb[2];
}

// Three presses of the same key must count once. The steps are two frames apart, so a queued key
// is handled before the state changes again. A wrong count tells which rule broke: 2 could mean
// the handler was kept after its first run.
TEST_F(GameWindowTest, DoorKeyPressesTheDoorButtonOnlyWhileItShows) {
    int opened = 0;
    const bool ran = Run(12, [&](Session&, int frame) {
        UIManager* hub = UIManager::i.Get();
        ASSERT_NE(hub, nullptr);
        if (frame == 2) PushKey(SDLK_f);  // hidden: nothing happens
        if (frame == 4) hub->ShowDoorButton(true, [&] { ++opened; });
        if (frame == 6) PushKey(SDLK_f);
        if (frame == 8) PushKey(SDLK_f);  // the handler ran once and was forgotten
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(opened, 1);
}

// The door button is given a handler although it must not run: without one, `opened` would stay 0
// whatever the key reached, and the last check would prove nothing.
TEST_F(GameWindowTest, EarningsFlyCoinsToTheCounterAndShowTheReceipt) {
    int opened = 0;
    const bool ran = Run(12, [&](Session&, int frame) {
        // The door prompt is up before the receipt opens over it.
        if (frame == 1) UIManager::i->ShowDoorButton(true, [&] { ++opened; });
        // The second argument is what differs from the other tests, which pass false to add cash
        // quietly before doing something else.
        if (frame == 3) CashManager::i->AddCash(120, true);
        if (frame == 6) PushKey(SDLK_f);  // the door button lies under the receipt's dimming
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(_coinFlights, 1);
    EXPECT_TRUE(_modal);
    EXPECT_EQ(opened, 0);
}

TEST_F(GameWindowTest, FullScreenAdCoversTheGameAndItsKeys) {
    int acted = 0;
    // The test holds a share of the ad, so it lives on after the loading callback has returned and
    // can be checked after the run.
    std::shared_ptr<InterstitialAd> ad;
    const bool ran = Run(60, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        if (frame == 1) {
            // The action button is live before the ad is asked for, so the key pressed later has
            // something it would set off if the ad let it through.
            UIManager::i->ActionButtonSate(true, [&] { ++acted; });
            AdNetwork::Of(world).LoadInterstitial(
                "test/interstitial", AdRequest{},
                [&](std::shared_ptr<InterstitialAd> loaded, std::optional<AdError>) {
                    ad = std::move(loaded);
                    // Loading may end with an error and a null ad. Nothing is shown then, and the
                    // ASSERT after the run reports it.
                    if (ad) ad->Show();
                });
        }
        if (frame == 55) PushKey(SDLK_e);  // the ad is up by now (half a second to load)
    });
    SKIP_WITHOUT_GL(ran);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(_adCovering);
    EXPECT_EQ(acted, 0);
}

TEST_F(GameWindowTest, GamepadPressesTheActionButtonAndWalksTheCharacter) {
    int acted = 0;
    // -1 and null mean no pad was made. The cleanup after the run tests for them, since a run
    // without a GL context may end before the hook has attached anything.
    int device = -1;
    SDL_Joystick* pad = nullptr;
    // An offscreen window never has the focus, and SDL holds back pad input from unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Vector3 start(0.0f);
    Vector3 end(0.0f);
    const bool ran = Run(40, [&](Session& session, int frame) {
        SceneObject* player = session.GetWorld().FindWithTag("Player");
        if (frame == 1) {
            UIManager::i->ActionButtonSate(true, [&] { ++acted; });
            // A software pad with the full standard set of axes and buttons and no hats. Attaching
            // it gives a device index; it has to be opened as well, because the calls that move
            // its buttons and axes take the opened joystick.
            device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(device, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(device);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
        }
        // SDL takes up a virtual button's state at its next joystick update, so down and up must
        // fall in different frames. Set within one frame, the press would be overwritten before it
        // was seen.
        if (frame == 4) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        if (frame == 6) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
        if (frame == 10) {
            start = player->Position();
            // The stick's vertical axis is negative when pushed away from the player, so -32767 is
            // full forward. It is held to the end, giving the walk 29 frames, from 10 to 39, to
            // cover the distance checked below.
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
        }
        if (frame == 39) end = player->Position();
    });
    // Closed and detached ahead of the skip, which would return and leave the device attached for
    // the tests that follow in the same process.
    if (pad != nullptr) SDL_JoystickClose(pad);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(acted, 1);
    EXPECT_GT(glm::distance(start, end), 1.0f);
}

TEST_F(GameWindowTest, SoundPlaysThroughTheMixerAtTheStoredVolume) {
    bool mixer = false;
    // A volume can't be -1, so a reading that was never taken fails its check below instead of
    // passing as silence.
    float early = -1.0f;
    float late = -1.0f;
    const bool ran = Run(50, [&](Session& session, int frame) {
        auto* audio = session.GetWorld().GetService<Audio>();
        ASSERT_NE(audio, nullptr);
        if (frame == 2) {
            // Tells the real mixer from any other backend the audio service may be running on; the
            // volume checks alone couldn't.
            mixer = dynamic_cast<MixerAudioBackend*>(&audio->Backend()) != nullptr;
            early = audio->MasterVolume();
            // Only the stored value is changed, with no call to the audio service, so a volume of
            // 0 at frame 49 shows that the running game picks the setting up from the store.
            session.Store().SetFloat("settingSound", 0.0f);  // the settings screen turned it right down
        }
        if (frame == 49) late = audio->MasterVolume();
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_TRUE(mixer);
    EXPECT_FLOAT_EQ(early, MixerAudioBackend::VolumeFromSetting(3.0f, 5.0f));  // the stored default
    EXPECT_FLOAT_EQ(late, 0.0f);
}

// Two puzzles in one run. The number puzzle is begun in frame 1 and clicked in frame 200; in frame
// 203 its result is read, it is switched off and the fuse box is started; the wire is dragged from
// frame 206 to 212 and counted in frame 215.
TEST_F(GameWindowTest, MouseClicksThePuzzleAndDragsAWireOnTheBoard) {
    int numberAfterClick = 0;
    int connections = -1;
    const bool ran = Run(260, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        const auto* pointer = world.GetService<PointerState>();
        ASSERT_NE(pointer, nullptr);
        const glm::vec2 viewport = pointer->Viewport();
        SceneObject* numbers = world.FindPath("Town/Puzzles/Number");
        ASSERT_NE(numbers, nullptr);
        auto* game = numbers->GetComponent<NumberGame>();
        if (frame == 1) numbers->GetComponent<NPCItem>()->Init(nullptr);
        if (frame == 200) {
            // The button that shows 1, clicked where it is drawn.
            const auto at = std::find(game->_numbersSelected.begin(), game->_numbersSelected.end(), 1);
            ASSERT_NE(at, game->_numbersSelected.end());
            // The numbers and the image buttons are parallel lists, so an index in one is good in
            // the other: with 4, 1, 3 in _numbersSelected the 1 is at index 1 and its button is
            // _imageButtons[1].
            const Image* button =
                game->_imageButtons[static_cast<std::size_t>(at - game->_numbersSelected.begin())].Get();
            ASSERT_NE(button, nullptr);
            const auto* rect = button->GameObject().GetComponent<UIRect>();
            ASSERT_NE(rect, nullptr);
            const glm::vec2 centre = rect->ScreenCentre(viewport);
            // Down and up go to the same point, so the release lands on the button that took the
            // press.
            PushMouse(centre, 1);
            PushMouse(centre, -1);
        }
        if (frame == 203) {
            numberAfterClick = game->numberCheck;
            // The number puzzle is put away before the wiring begins, so the two are not up at the
            // same time when the drag starts.
            numbers->SetActive(false);
            world.FindPath("FuseBox")->GetComponent<ElectricTask>()->Init();
        }
        // The board and its camera are looked up in every frame, but the projection below is first
        // called in frame 206, after Init has started the task in frame 203.
        SceneObject* board = world.FindPath("FuseBox/Board");
        const auto* camera = board->GetComponentInChildren<SceneCamera>();
        // World points are projected through the board's own camera, not the player's view,
        // because that is the picture the mouse acts on here.
        const auto screenOf = [&](const char* path) {
            const Vector3 p = camera->WorldToScreenPoint(world.FindPath(path)->Position(), viewport);
            return glm::vec2(p.x, p.y);
        };
        // The drag is spread over several frames: press on the red end, move halfway, move onto
        // the socket, release. With the end at x = 400 and the socket at x = 600 the middle stop
        // is 500. Two frames between the steps let the game follow the wire along the way.
        if (frame == 206) PushMouse(screenOf("FuseBox/Board/EndR"), 1);
        if (frame == 208)
            PushMouse(glm::mix(screenOf("FuseBox/Board/EndR"), screenOf("FuseBox/Board/SocketR"), 0.5f));
        if (frame == 210) PushMouse(screenOf("FuseBox/Board/SocketR"));
        if (frame == 212) PushMouse(screenOf("FuseBox/Board/SocketR"), -1);
        if (frame == 215) connections = world.FindPath("FuseBox")->GetComponent<ElectricTask>()->count;
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(numberAfterClick, 2) << "the click on 1 counted";
    EXPECT_EQ(connections, 1) << "the red end dragged onto the red socket";
}

// What is seen during the run goes into flags and is checked after it, since the skip for a
// missing GL context has to come first. The shop is opened before the notice, which makes the
// notice the later and topmost of the two.
TEST_F(GameWindowTest, EscClosesTheTopmostDialogFirstAndTheLowBalanceNoticeComesOnTop) {
    bool noticeOnTop = false;
    bool shopCloseCovered = false;
    bool shopCloseNext = false;
    bool shopOpenAfterOne = false;
    bool shopShutAfterTwo = false;
    const bool ran = Run(20, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        // Both buttons are found by path in every frame, including those in which their dialogs
        // are closed, so the tests for open and shut go by ActiveInHierarchy and not by a null
        // pointer.
        Button* noticeClose = ButtonAt(world, "HUD/ShopPanel/Close");
        Button* shopClose = ButtonAt(world, "HUD/PcShop/Close");
        ASSERT_NE(noticeClose, nullptr);
        ASSERT_NE(shopClose, nullptr);
        if (frame == 1) OpenShop(world);
        if (frame == 3) UIManager::i->ShowLowBallance();  // a payment found too little cash
        if (frame == 6) {
            // DismissButton is compared by address with the notice's Close before Esc is sent, so
            // a wrong choice shows up here and not just in its effect three frames later.
            noticeOnTop = _app->Presenter().DismissButton() == noticeClose;
            shopCloseCovered = !_app->Presenter().Reachable(shopClose);
            PushKey(SDLK_ESCAPE);
        }
        if (frame == 9) {
            // Both halves matter: an Esc that closed the two dialogs at once would satisfy the
            // first and fail the second.
            shopOpenAfterOne =
                !noticeClose->GameObject().ActiveInHierarchy() && shopClose->GameObject().ActiveInHierarchy();
            shopCloseNext = _app->Presenter().DismissButton() == shopClose &&
                            _app->Presenter().Reachable(shopClose) && InView(shopClose);
            PushKey(SDLK_ESCAPE);
        }
        if (frame == 12) shopShutAfterTwo = !shopClose->GameObject().ActiveInHierarchy();
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_TRUE(noticeOnTop) << "the low-balance notice is the topmost dialog";
    EXPECT_TRUE(shopCloseCovered) << "the shop under it takes no input";
    EXPECT_TRUE(shopOpenAfterOne) << "the first Esc closes only the notice";
    EXPECT_TRUE(shopCloseNext) << "the shop's Close is next, drawn in the window";
    EXPECT_TRUE(shopShutAfterTwo) << "the second Esc closes the shop";
}

// A pad button as the controller sends it, down and up again.
void PushPadButton(SDL_GameControllerButton button) {
    // The controller event is put straight into the queue, with no virtual pad attached. That
    // suits a single press; the tests that hold a stick or a button work on a virtual device,
    // whose state lasts until it is set again.
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_CONTROLLERBUTTONUP;
    event.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

TEST_F(GameWindowTest, StatisticsWindowOpensWithItsKeysShowsTheSeriesAndClosesBeforeTheDialogUnderIt) {
    bool padOpened = false;
    bool padClosed = false;
    bool keyOpened = false;
    StatsWindow::Drawn drawn;
    int minutes = 0;
    bool closedFirst = false;
    bool shopStayed = false;
    int cash = 0;
    std::vector<float> bars;
    const bool ran = Run(24, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        const StatsWindow& stats = _app->Statistics();
        if (frame == 1 || frame == 2) {
            // Two game minutes, a frame each: a customer pays 350 at the first station in the first,
            // another pays 90 in the present one.
            auto* slot = world.FindPath("Cafe/PC1")->GetComponentInChildren<PCSlot>(true);
            auto* customers = world.FindObjectOfType<AIManager>();
            ASSERT_NE(customers, nullptr);
            if (frame == 1) {
                // A payment is entered twice, once in the cash and once against the station,
                // because the statistics show both: AddCash moves the cash line and CountTakings
                // raises the station's bar.
                CashManager::i->AddCash(350, false, CashKind::Customer);
                customers->CountTakings(slot, 350);
            }
            // The session is stepped from inside the hook, so 3600 steps, one game minute, pass
            // within a single drawn frame. Frame 1 pays and then steps; frame 2 steps and then
            // pays, which leaves the 90 in the minute not yet finished.
            for (int step = 0; step < 3600; ++step) session.Step();
            if (frame == 2) {
                CashManager::i->AddCash(90, false, CashKind::Customer);
                customers->CountTakings(slot, 90);
                PushPadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
            }
        }
        if (frame == 4) {
            padOpened = stats.Shown();
            PushPadButton(SDL_CONTROLLER_BUTTON_B);
        }
        if (frame == 6) {
            padClosed = !stats.Shown();
            // The shop is opened first so that the statistics have a dialog under them when Esc
            // comes in frame 12.
            OpenShop(world);
        }
        if (frame == 8) PushKey(SDLK_g);
        if (frame == 12) {
            keyOpened = stats.Shown();
            // The drawn values and the cash are read in the same frame and before Esc is queued,
            // so the end of the line and the cash can be compared exactly.
            drawn = stats.LastDrawn();
            bars = stats.StationBars();
            if (CashManager* ledger = CashManager::i.Get()) cash = ledger->_currentCash;
            minutes = static_cast<int>(_app->Economy().Minutes().size());
            PushKey(SDLK_ESCAPE);
        }
        if (frame == 15) {
            closedFirst = !stats.Shown();
            const Button* shopClose = ButtonAt(world, "HUD/PcShop/Close");
            shopStayed = shopClose != nullptr && shopClose->GameObject().ActiveInHierarchy();
        }
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_TRUE(padOpened) << "the right shoulder opens it";
    EXPECT_TRUE(padClosed) << "the pad's B closes it";
    EXPECT_TRUE(keyOpened) << "G opens it";
    // Finished minutes alone are counted here. The chart has one point more, 3, for the minute
    // still running.
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(drawn.cashPoints, 3) << "two minutes and the present one";
    EXPECT_EQ(drawn.lastCash, static_cast<float>(cash)) << "the line ends at the cash of the moment";
    // The payments of both minutes add up in the one bar, 350 + 90 = 440, and stations that took
    // nothing have no bar.
    EXPECT_EQ(bars, std::vector<float>{440.0f}) << "the present minute's payment counts at its station";
    EXPECT_EQ(drawn.ratingPoints, 3);
    EXPECT_TRUE(closedFirst) << "Esc closes the statistics, drawn over every dialog";
    EXPECT_TRUE(shopStayed) << "the shop under it stays open for the next Esc";
}

TEST_F(GameWindowTest, RecordedSessionReplaysHeadlessToTheSameEnd) {
    // Walking with the pad's stick, the pause menu opened with Esc and closed again, a click on the
    // screen: the player's own devices only, nothing set behind the game's back.
    _record = _dir / "session.rec";
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int device = -1;
    SDL_Joystick* pad = nullptr;
    const bool ran = Run(90, [&](Session&, int frame) {
        if (frame == 1) {
            device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(device, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(device);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
        }
        // The pad walks straight ahead from frame 5, bends to the right from frame 30 and is let
        // go in frame 45, so the recording holds moves in more than one direction and an end to
        // them.
        if (frame == 5) SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);
        if (frame == 30) SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 20000);
        if (frame == 45) {
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
        }
        if (frame == 50) PushKey(SDLK_ESCAPE);
        if (frame == 60) PushKey(SDLK_ESCAPE);
        // The button stays down for two frames, so the press and the release are recorded at
        // different times.
        if (frame == 70) PushMouse({640.0f, 400.0f}, 1);
        if (frame == 72) PushMouse({640.0f, 400.0f}, -1);
    });
    if (pad != nullptr) SDL_JoystickClose(pad);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SKIP_WITHOUT_GL(ran);
    ASSERT_EQ(_status, 0) << _err;
    // The marker "state hash: " is 12 characters long, so the hash starts at `at` + 12 and runs to
    // the end of the line. With the marker at 100 and the line's end at 128, the text is 128 - 100
    // - 12 = 16 characters from position 112.
    const std::size_t at = _out.find("state hash: ");
    ASSERT_NE(at, std::string::npos) << _out;
    const std::string recorded = _out.substr(at + 12, _out.find('\n', at) - at - 12);

    std::string error;
    const std::optional<Replay> replay = ReplayPlayer::Load(_record, error);
    ASSERT_TRUE(replay.has_value()) << error;
    int moves = 0;
    int presses = 0;
    // An event's content is a variant, and a player's input is a variant inside it. Events of
    // other kinds are passed over.
    for (const ReplayEvent& event : replay->events) {
        if (const auto* in = std::get_if<PlayerInput>(&event.what)) {
            moves += std::holds_alternative<input::Move>(*in) ? 1 : 0;
            presses +=
                std::holds_alternative<input::Press>(*in) || std::holds_alternative<input::Trigger>(*in);
        }
    }
    // The counts guard the comparison at the end: a recording that had lost the input could still
    // replay to some state, and these show that the walk and the key presses really are in it.
    EXPECT_GT(moves, 40) << "the walk is in the recording, frame by frame";
    EXPECT_GE(presses, 2) << "the pause and its way out";
    RunOptions options;
    options.session.contentRoot = "content";
    // An empty result means the replay failed, with the reason in `error`. The hash is compared as
    // text because the recorded one was taken from the printed output.
    const std::optional<StateHash> replayed = ReplayPlayer::Play(*replay, options, error);
    ASSERT_TRUE(replayed.has_value()) << error;
    EXPECT_EQ(replayed->Text(), recorded);
}

TEST_F(GameWindowTest, ShopKeepsCloseAndPayInViewInSmallAndLargeWindows) {
    struct Case {
        int width;
        int height;
    };
    // One window smaller than the 1280 x 720 interface and one larger, so the layout is both
    // shrunk and enlarged. The second run opens the same save again, which does no harm as Pay is
    // looked at here but not pressed.
    for (const Case size : {Case{800, 500}, Case{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        bool closeInView = false;
        bool payInView = false;
        float fit = 0.0f;
        // Starts as true, so a run that never reaches the check in frame 13 fails instead of
        // passing.
        bool missingModel = true;
        const bool ran = Run(14,
                             [&](Session& session, int frame) {
                                 World& world = session.GetWorld();
                                 // Capture is switched on before the shop opens, because a
                                 // complaint about a model logged earlier than that would be lost
                                 // to the search in frame 13.
                                 if (frame == 1) session.GetLog().SetCapture(true);
                                 if (frame == 2) OpenShop(world);
                                 if (frame == 4)
                                     ButtonAt(world, "HUD/PcShop/Catalogue/Tables/Table0")->Press();
                                 if (frame == 6) ButtonAt(world, "HUD/PcShop/Catalogue/Buy")->Press();
                                 if (frame == 10) {
                                     fit = _app->Presenter().Fit();
                                     closeInView = InView(ButtonAt(world, "HUD/PcShop/Close"));
                                     payInView = InView(ButtonAt(world, "HUD/PcShop/Receipt/Pay"));
                                 }
                                 if (frame == 13)
                                     missingModel = session.GetLog().CapturedContains("desktop: model");
                             },
                             {size.width, size.height});
        SKIP_WITHOUT_GL(ran);
        // The smaller of the two ratios wins, so the whole interface fits. For 800 x 500 they are
        // 0.625 and 0.694, giving 0.625; for 2560 x 1440 both are 2.
        EXPECT_NEAR(fit, std::min(size.width / 1280.0f, size.height / 720.0f), 0.01f);
        EXPECT_TRUE(closeInView);
        EXPECT_TRUE(payInView);
        // The parts' pictures, the unknown part's tile among them, come up without a missing model.
        EXPECT_FALSE(missingModel);
    }
}

TEST_F(GameWindowTest, KeyboardAloneOrPadAloneBuysAStationsPartsAndOpensIt) {
    // Every press the player makes, in order: the station's prompt, a tab and its first entry for each
    // of the six kinds, Buy, Pay, then on the edit screen that follows the open toggle and Apply. Only keys
    // (or pad buttons) reach them: arrows or the d-pad move the frame, Enter or A presses what it frames.
    const std::vector<std::string> presses = {"HUD/PCButtons/BuyParts",
                                              "HUD/PcShop/Catalogue/Tabs/Table",
                                              "HUD/PcShop/Catalogue/Tables/Table0",
                                              "HUD/PcShop/Catalogue/Tabs/Chair",
                                              "HUD/PcShop/Catalogue/Chairs/Chair0",
                                              "HUD/PcShop/Catalogue/Tabs/Monitor",
                                              "HUD/PcShop/Catalogue/Monitors/Monitor0",
                                              "HUD/PcShop/Catalogue/Tabs/Cpu",
                                              "HUD/PcShop/Catalogue/Cpus/Cpu0",
                                              "HUD/PcShop/Catalogue/Tabs/Mouse",
                                              "HUD/PcShop/Catalogue/Mice/Mouse0",
                                              "HUD/PcShop/Catalogue/Tabs/Keyboard",
                                              "HUD/PcShop/Catalogue/Keyboards/Keyboard0",
                                              "HUD/PcShop/Catalogue/Buy",
                                              "HUD/PcShop/Receipt/Pay",
                                              "HUD/PcEdit/Available",
                                              "HUD/PcEdit/Apply"};
    // A pad has to be there before the first frame for SDL to hand it to the window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keyboard");
        // Each run from a fresh save: the first one's purchase is stored.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // Index of the press still to be made. It moves on when the target has the focus and is
        // pressed, or when a toggle is found already on, and it reaches presses.size() once the
        // purchase is through.
        std::size_t next = 0;
        bool open = false;
        int device = -1;
        SDL_Joystick* stick = nullptr;
        int held = -1;  // the pad button down since the last frame
        // A move is made in every third frame from frame 6 on, so 700 frames allow some 230 moves
        // for the 17 targets and the steps of the focus between them.
        const bool ran = Run(700, [&](Session& session, int frame) {
            World& world = session.GetWorld();
            if (frame == 1) {
                // The cash pays for the six parts, and standing at the station's spot brings up
                // its prompt, where the list of presses begins.
                CashManager::i->AddCash(20000, false);
                world.FindWithTag("Player")->GetComponent<ThirdPersonController>()->Teleport(
                    world.FindPath("Cafe/PC1/Slot/Stand")->Position());
                if (pad) {
                    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                       SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
                    ASSERT_GE(device, 0) << SDL_GetError();
                    stick = SDL_JoystickOpen(device);
                }
            }
            // A pad button is let go in the frame after its press, and nothing else is done in
            // that frame. Pressed in frame 6, it is released in 7 and the next move comes in 9, so
            // the loop sees a separate press each time.
            if (stick != nullptr && held >= 0) {
                SDL_JoystickSetVirtualButton(stick, held, 0);
                held = -1;
                return;
            }
            // The pause between moves gives the loop time to take the key and move the focus
            // before the focus is read again. Once the list is done, the station's flag is read in
            // every remaining frame, so `open` ends up holding its latest value.
            if (frame < 6 || frame % 3 != 0 || next >= presses.size()) {
                if (next >= presses.size())
                    open = world.FindPath("Cafe/PC1")
                               ->GetComponentInChildren<PCSlot>(true)
                               ->_avalibleForGernalUse;
                return;
            }
            SceneObject* target = world.FindPath(presses[next]);
            ASSERT_NE(target, nullptr) << presses[next];
            // Pressing a toggle that is already on would switch it off, so it counts as done.
            if (const auto* toggle = target->GetComponent<Toggle>(); toggle != nullptr && toggle->isOn) {
                ++next;  // already on: the player leaves it so
                return;
            }
            const Component* focused = _app->Presenter().Focused();
            const bool onTarget = focused != nullptr && &focused->GameObject() == target;
            // While no dialog is up, the test waits for the target to receive the focus by itself
            // and doesn't try to steer it there.
            if (!onTarget && !_app->Presenter().ModalShown()) return;  // a prompt takes the frame as it comes
            if (onTarget) ++next;
            if (pad) {
                // One press either triggers the target or moves the focus a single step. Down is
                // the only direction used, so a target has to be reachable by going down again and
                // again from wherever the focus stands.
                held = onTarget ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
                SDL_JoystickSetVirtualButton(stick, held, 1);
            } else {
                PushKey(onTarget ? SDLK_RETURN : SDLK_DOWN);
            }
        });
        if (stick != nullptr) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SKIP_WITHOUT_GL(ran);
        // The run may end with the list complete, so the message looks up the path only while
        // `next` is inside the list.
        EXPECT_EQ(next, presses.size()) << "stuck before " << (next < presses.size() ? presses[next] : "");
        EXPECT_TRUE(open) << "the station is open to customers";
    }
}

// Four runs of one scene, each with its own picture. The hook overwrites the measured values in
// every frame, so the checks after the run compare the state of the last frame with the view of
// the last frame.
TEST_F(GameWindowTest,
       TheViewKeepsThePlayerInSightAtAFrontStationLeavesThemOutOfTheShowcaseAndTurnsOnArrival) {
    enum class Scene { FrontStation, BehindAShop, Showcase, Arrival };
    struct Case {
        const char* name;
        Scene scene;
    };
    const Case cases[] = {{"front-station", Scene::FrontStation},
                          {"behind-a-shop", Scene::BehindAShop},
                          {"showcase", Scene::Showcase},
                          {"arrival", Scene::Arrival}};
    // The folder is taken once, before _shot is changed in the loop. It is either _dir or the
    // folder where frames are kept.
    const std::filesystem::path shots = _shot.parent_path();
    for (const Case& c : cases) {
        _shot = shots / (_name + "-" + c.name + ".png");
        // Only the save is deleted between the cases. The folder itself stays, since the pictures
        // may be written to it.
        std::filesystem::remove_all(_dir / "save.db");
        glm::vec3 player{0.0f};
        glm::vec3 desk{0.0f};
        float yaw = 0.0f;
        int hidden = 0;
        bool stationPrompt = false;
        const bool ran = Run(60, [&](Session& session, int frame) {
            World& world = session.GetWorld();
            auto* controller = world.FindWithTag("Player")->GetComponent<ThirdPersonController>();
            if (frame == 1) {
                if (LevelManager* level = LevelManager::i.Get()) level->HideTask();
                if (c.scene == Scene::Arrival) {
                    controller->Teleport(world.FindPath("Town/Travel/CafeFront")->Position());
                } else if (c.scene == Scene::BehindAShop) {
                    // On the street in front of a shop, looking away from it: the eye is behind the shop.
                    controller->Teleport(world.FindPath("Town/Blocks/Shop1")->Position() +
                                         Vector3(0.0f, -3.15f, -7.5f));
                    world.FindObjectOfType<ThirdPersonCamera>()->yaw = 180.0f;
                } else {
                    // At the first station inside the front wall, walked in from the door: the wall is
                    // right behind the player.
                    CashManager::i->AddCash(20000, false);
                    controller->Teleport(world.FindPath("Cafe/PC1/Slot/Stand")->Position());
                    world.FindObjectOfType<ThirdPersonCamera>()->yaw = 0.0f;
                }
            }
            if (frame == 4 && c.scene == Scene::Showcase) {
                // A full set of parts, the first model of each kind, so that the purchase shown is
                // a complete station.
                PcParts parts;
                for (int k = 0; k < static_cast<int>(PcParts::kCount); ++k)
                    parts.Set(static_cast<PcComponents>(k), 0);
                UIManager::i->PurchasePC(parts);
            }
            if (frame == 4 && c.scene == Scene::Arrival) {
                world.FindObjectOfType<vTeleport>()->onOptionClick(0);  // to the square
                UIManager::i->DisableFastTravelMenu();
            }
            // One metre above the character's position, so the point tested lies on the body and
            // not at the feet.
            player = controller->GameObject().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
            desk = world.FindPath("Cafe/PC1")->Position();
            yaw = world.FindObjectOfType<ThirdPersonCamera>()->yaw;
            hidden = _app->Feed().LastStats().hidden;
            const UIManager* hub = UIManager::i.Get();
            const SceneObject* prompt = hub != nullptr ? hub->_pcButtons.Get() : nullptr;
            stationPrompt = prompt != nullptr && prompt->ActiveInHierarchy();
        });
        SKIP_WITHOUT_GL(ran);
        ASSERT_EQ(_status, 0) << _err;
        // These limits are the size of the default window that Run opens. A point that can't be
        // projected gives an empty optional and counts as off screen.
        const auto onScreen = [&](const glm::vec3& p) {
            const auto at = _camera.WorldToScreen(p);
            return at.has_value() && at->x > 0.0f && at->x < 1280.0f && at->y > 0.0f && at->y < 720.0f;
        };
        switch (c.scene) {
            case Scene::FrontStation:
            case Scene::BehindAShop: {
                EXPECT_TRUE(onScreen(player)) << c.name;
                EXPECT_GE(glm::distance(_camera.Position(), _camera.Target()), CameraRig::kShortestArm);
                // Over a wall or a shop the view tips down, but never to nearly straight down.
                const glm::vec3 toEye = _camera.Position() - _camera.Target();
                // The angle of the arm above the horizontal, from its height over its length: an
                // eye 3 m up on an arm of 6 m gives asin(0.5), which is 30 degrees. The extra 0.1
                // degree allows for rounding.
                EXPECT_LE(glm::degrees(std::asin(toEye.y / glm::length(toEye))),
                          CameraRig::kHighestPitch + 0.1f)
                    << c.name;
                // Nothing solid covers the player's chest: the pixel there is the player's own.
                const auto at = _camera.WorldToScreen(player);
                ASSERT_TRUE(at.has_value());
                const std::vector<int> rgb = Pixel(*at);
                ASSERT_EQ(rgb.size(), 3u);
                // Green has to lead red by more than 20, so a grey or brown wall in front of the
                // player fails even when it is bright.
                EXPECT_GT(rgb[1], rgb[0] + 20)
                    << rgb[0] << "," << rgb[1] << "," << rgb[2];  // the green shirt
                break;
            }
            case Scene::Showcase:
                // Checked along with the rest because a missing prompt and a hidden player only
                // mean something while the showcase is still running in the last frame.
                EXPECT_TRUE(_camera.InShowcase());
                EXPECT_TRUE(onScreen(desk));
                EXPECT_GT(hidden, 0);         // the player is left out of the shot
                EXPECT_FALSE(stationPrompt);  // nor does the station's prompt cover it
                break;
            // The yaw may have gone past a full turn, so whole turns are taken out of the
            // difference: -236 and 484 both count as 124.
            case Scene::Arrival:
                // The square's point faces the square; the view stands behind that.
                EXPECT_NEAR(std::remainder(yaw - 124.0f, 360.0f), 0.0f, 1.0f);
                EXPECT_TRUE(onScreen(player));
                break;
        }
    }
}

// PC2 is given its parts but never made available, which is what sets it apart from PC3 and PC4;
// PC5 gets no parts and stands for the bare stations. The long run gives customers time to come in
// and take a seat.
TEST_F(GameWindowTest, ABusyCafeSignsEachStationsStateOverItAndRingsWhereThePlayerActs) {
    // Down the left row from the door: PC1 burns, PC2 stands finished but closed, PC3 and PC4 are open
    // with the door open to customers, and the right row is bare.
    std::map<std::string, std::string> says;
    std::map<std::string, bool> onScreen;
    int inUse = 0;
    const bool ran = Run(
        420,
        [&](Session& session, int frame) {
            World& world = session.GetWorld();
            if (frame == 1) {
                Station(world, "PC1").SetPcOnFire();
                Station(world, "PC3").MakeItAvalible(true, 350);
                Station(world, "PC4").MakeItAvalible(true, 350);
                world.FindWithTag("Player")->GetComponent<ThirdPersonController>()->Teleport(
                    Vector3(0.0f, 0.0f, 6.0f));
                world.FindObjectOfType<ThirdPersonCamera>()->yaw = -60.0f;
                if (LevelManager* level = LevelManager::i.Get()) level->HideTask();
            }
            // Set again in each frame, so the door stays open to customers even if the game
            // changes the flag in between.
            if (frame > 1) world.FindObjectOfType<AIManager>()->isDoorOpen = true;
            if (frame == 419) {
                for (const char* pc : {"PC1", "PC2", "PC3", "PC4", "PC5"}) {
                    const auto* marker = Station(world, pc).GameObject().GetComponentInChildren<Marker>();
                    ASSERT_NE(marker, nullptr) << pc;
                    says[pc] = marker->text;
                    // A sign is matched to its station by the marker's address and not by its
                    // text, since two stations may say the same. The `||` keeps a match once
                    // found; the map starts an unknown station as false.
                    for (const auto& sign : _app->Overlay().Signs())
                        onScreen[pc] = onScreen[pc] || sign.marker == marker;
                    // Only the beginning is compared, because the text may go on after it. Either
                    // of the two open stations may have the customer, hence a count and not a
                    // fixed station.
                    inUse += marker->text.starts_with("In use") ? 1 : 0;
                }
            }
        },
        {1280, 720},
        [](SaveStore& store) {
            StoreFinished(store, {"PC1", "PC2", "PC3", "PC4"});
        });
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(says["PC1"], "On fire!");
    EXPECT_EQ(says["PC2"], "Ready to open");
    EXPECT_EQ(says["PC5"], "Empty PC: buy parts");
    EXPECT_GE(inUse, 1) << "a customer came in and sat down";
    for (const char* pc : {"PC1", "PC2", "PC3", "PC4"})
        EXPECT_TRUE(onScreen[pc]) << pc << " is signed on screen";
    EXPECT_GE(_rings, 8) << "every station's spot, at least";
}

TEST_F(GameWindowTest, PurchasesAreConfirmedAndASaleWithNothingToSellSaysWhy) {
    std::vector<SceneFeed::Toast> toasts;
    const bool ran = Run(40, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        if (frame == 1) CashManager::i->AddCash(5000, false);
        if (frame == 3) world.FindObjectOfType<CashCollectingRobot>()->PurchaseRobot(nullptr);
        // PC5 has no parts in this save, so its Sell button has nothing to sell. Seven frames pass
        // before the press, so the station's prompt can come up at the new place.
        if (frame == 5) {
            world.FindWithTag("Player")->GetComponent<ThirdPersonController>()->Teleport(
                world.FindPath("Cafe/PC5/Slot/Stand")->Position());
        }
        if (frame == 12) ButtonAt(world, "HUD/PCButtons/Sell")->Press();
        // The messages are copied in the frame before the run ends, when both still have to be
        // listed; the feed is gone after the run.
        if (frame == 39) toasts = _app->Feed().Toasts();
    });
    SKIP_WITHOUT_GL(ran);
    // Asserted, since the lines below index both entries. The order is that of the actions: the
    // robot first, then the sale.
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0].text, "Cash robot bought");
    EXPECT_TRUE(toasts[0].confirmation);
    EXPECT_EQ(toasts[0].price, CashCollectingRobot::kPrice);
    EXPECT_FALSE(toasts[1].confirmation);
    EXPECT_TRUE(toasts[1].text.starts_with("Nothing to sell")) << toasts[1].text;
}

TEST_F(GameWindowTest, SprayingABurningStationShowsTheJetAndPutsTheFireOut) {
    float fireLeft = 0.0f;
    bool fireBarOnDesk = false;
    // The pad's X held down sprays, as the player would.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int device = -1;
    SDL_Joystick* pad = nullptr;
    const bool ran = Run(150, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        PCSlot& station = Station(world, "PC1");
        SceneObject* player = world.FindWithTag("Player");
        // The extinguisher taken up as the player does: walking to it and pressing the action.
        if (frame == 1) {
            player->GetComponent<ThirdPersonController>()->Teleport(
                world.FindPath("CafeChores/ExtinguisherPickUp")->Position());
        }
        if (frame == 3) ButtonAt(world, "HUD/ActionButton")->Press();
        if (frame == 5) {
            station.SetPcOnFire();
            // Beside the desk, facing it down the row, with the camera behind.
            player->GetComponent<ThirdPersonController>()->Teleport(Vector3(-7.6f, 0.0f, 1.6f));
            player->SetRotation(EulerDegrees({0.0f, -30.0f, 0.0f}));
            world.FindObjectOfType<ThirdPersonCamera>()->yaw = -30.0f;
            if (LevelManager* level = LevelManager::i.Get()) level->HideTask();
        }
        if (frame == 6) {
            // Attached after the station is alight and the player is in place. X goes down in
            // frame 9 and is never let go, so the jet is still counted in the last frame, which is
            // where _sprays comes from.
            device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(device, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(device);
        }
        if (frame == 9) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
        if (frame == 149) {
            // Read near the end, after 140 frames of spraying.
            fireLeft = station.FireAmount;
            // The bar stands over the desk it belongs to, below the ceiling.
            const SceneObject* fill = station._fill.Get();
            const SceneObject* spawn = station._spawnPoint.Get();
            ASSERT_TRUE(fill != nullptr && fill->Parent() != nullptr && spawn != nullptr);
            const Vector3 bar = fill->Parent()->Position();
            const Vector3 desk = spawn->Position();
            // The distance is taken on the floor plan, with height left to the second check. A bar
            // off by 0.1 m and 0.2 m is 0.22 m away and passes the limit of 0.3 m.
            fireBarOnDesk =
                glm::distance(Vector2(bar.x, bar.z), Vector2(desk.x, desk.z)) < 0.3f && bar.y < 2.4f;
        }
    });
    if (pad != nullptr) SDL_JoystickClose(pad);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(_sprays, 1);
    EXPECT_EQ(_fires, 1);
    EXPECT_LT(fireLeft, 9.0f) << "the jet reaches the fire";
    EXPECT_TRUE(fireBarOnDesk);
}

TEST_F(GameWindowTest, TheAutoplayKeyHandsTheCharacterToTheBotAndBack) {
    // With cash for a station the bot sets off for an empty one; F8 again mid-walk and it stands.
    Vector3 start(0.0f);
    Vector3 handedBack(0.0f);
    Vector3 end(0.0f);
    // The frame in which the second F8 was sent. -1 means the bot hasn't yet moved far enough, and
    // it also keeps the key from being sent more than once.
    int handedAt = -1;
    const bool ran = Run(
        240,
        [&](Session& session, int frame) {
            SceneObject* player = session.GetWorld().FindWithTag("Player");
            ASSERT_NE(player, nullptr);
            if (frame == 2) {
                start = player->Position();
                PushKey(SDLK_F8);
            }
            // The hand-back waits for a real walk of more than a metre and not for a fixed frame,
            // so F8 is sent while the character is moving.
            if (handedAt < 0 && frame > 2 && glm::length(player->Position() - start) > 1.0f) {
                PushKey(SDLK_F8);
                handedAt = frame;
            }
            // Three frames are allowed for the key to be handled and the character to stop. From
            // here to the last frame it must hardly move.
            if (handedAt > 0 && frame == handedAt + 3) handedBack = player->Position();
            if (frame == 239) end = player->Position();
        },
        {1280, 720}, [](SaveStore& store) { store.SetInt("CashNew", 5000); });
    SKIP_WITHOUT_GL(ran);
    // Asserted first, because without a hand-back the distance below would be measured from the
    // starting value of handedBack and mean nothing.
    ASSERT_GT(handedAt, 0) << "the bot never walked";
    EXPECT_LT(glm::length(end - handedBack), 0.05f);
}

TEST_F(GameWindowTest, AutoplayFromTheSplashPressesThroughTheTitleMenuIntoTheGame) {
    // An empty scene name starts the app at its splash. SetUp doesn't touch these fields, but
    // gtest makes a new fixture object for each test, so the change stays in this one.
    _scene.clear();
    _autoplay = true;
    std::string reached;
    int loadedAt = -1;
    const bool ran = Run(1800, [&](Session& session, int frame) {
        // Notes the first arrival in the game and nothing later, so it doesn't matter where the
        // bot goes in the frames that remain of the 1800.
        if (loadedAt < 0 && session.Scenes().ActiveSceneName() == "GamePlay") {
            loadedAt = frame;
            reached = session.Scenes().ActiveSceneName();
        }
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(reached, "GamePlay") << "the bot stayed at the title menu";
}

TEST_F(GameWindowTest, TheActionButtonLiesUnderTheTabletsDimmingAndTakesNoKey) {
    int acted = 0;
    // Starts as true, the wrong answer, so that a reading never taken can't pass.
    bool reachable = true;
    std::optional<glm::vec4> placed;
    const bool ran = Run(16, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        // The button is shown with a live handler before the tablet opens, so the count of 0 at
        // the end comes from the key being held back.
        if (frame == 1) UIManager::i->ActionButtonSate(true, [&] { ++acted; });
        if (frame == 3) ButtonAt(world, "HUD/LevelFlow/PcScreenButton")->Press();
        if (frame == 8) PushKey(SDLK_e);
        if (frame == 15) {
            const Button* action = ButtonAt(world, "HUD/ActionButton");
            // The button is still drawn under the tablet, so it has a place and can be looked up
            // in the picture, while it can't be reached.
            reachable = _app->Presenter().Reachable(action);
            placed = _app->Presenter().Placed(action);
        }
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_TRUE(_modal) << "the tablet is up";
    EXPECT_FALSE(reachable);
    EXPECT_EQ(acted, 0) << "its key reaches nothing under the dimming";
    ASSERT_TRUE(placed.has_value());
    // The button's blue, seen through the dimming, comes out dark (points are pixels at 1280 x 720).
    const std::vector<int> rgb =
        Pixel(glm::vec2((placed->x + placed->z) * 0.5f, (placed->y + placed->w) * 0.5f));
    ASSERT_EQ(rgb.size(), 3u);
    EXPECT_LT(rgb[2], 120) << rgb[0] << "," << rgb[1] << "," << rgb[2];
}

TEST_F(GameWindowTest, LongTaskLinesTakeTwoLinesAndGiveWayToADialog) {
    // Free play's line, and the longest hint, at the size the later tasks ask for: four lines of it
    // used to cover the top of the screen.
    std::optional<glm::vec4> freePlay;
    std::optional<glm::vec4> fireHint;
    std::optional<glm::vec4> underShop;
    const bool ran = Run(14, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        const auto* line = world.FindPath("HUD/TaskBanner/Line")->GetComponent<Text>();
        // The line's rectangle is measured in three situations: the text free play starts with,
        // the fire hint three frames after it is asked for, and the same hint five frames after
        // the shop has opened. An empty result means the line wasn't drawn.
        if (frame == 3) freePlay = _app->Presenter().PlacedText(line);
        if (frame == 4) LevelManager::i->ShowTask(LevelManager::kHintFire);
        if (frame == 7) fireHint = _app->Presenter().PlacedText(line);
        if (frame == 8) OpenShop(world);
        if (frame == 13) underShop = _app->Presenter().PlacedText(line);
    });
    SKIP_WITHOUT_GL(ran);
    for (const auto& [what, placed] : {std::pair{"free play", freePlay}, std::pair{"fire", fireHint}}) {
        ASSERT_TRUE(placed.has_value()) << what;
        // The rectangle holds its top in y and its bottom in w, so the difference is the height in
        // interface points: a line from 10 to 88 is 78 high and passes.
        EXPECT_LE(placed->w - placed->y, 90.0f) << what << ": two lines at most";
        EXPECT_LE(placed->z - placed->x, 600.0f) << what;
    }
    EXPECT_FALSE(underShop.has_value()) << "the shop's receipt has the top of the screen";
}

TEST_F(GameWindowTest, MouseOverAButtonFramesItAndLargeWindowsRasteriseTheirText) {
    int framed = 0;
    float fontsFit = 0.0f;
    const bool ran =
        Run(10,
            [&](Session& session, int frame) {
                World& world = session.GetWorld();
                if (frame == 2) OpenShop(world);
                if (frame == 5) {
                    // The button's place comes in interface points and the mouse speaks window
                    // pixels. At a fit of 2 a button centred on x = 1220 is pointed at with x =
                    // 2440. The mouse is only moved, with no button pressed, so the shop stays
                    // open.
                    const auto placed = _app->Presenter().Placed(ButtonAt(world, "HUD/PcShop/Close"));
                    ASSERT_TRUE(placed.has_value());
                    // Interface points to window pixels.
                    PushMouse(glm::vec2((placed->x + placed->z) * 0.5f, (placed->y + placed->w) * 0.5f) *
                              _app->Presenter().Fit());
                }
                if (frame == 9) {
                    framed = _app->Presenter().HoverFramesDrawn();
                    fontsFit = _app->Interface().FontsFit();
                }
            },
            {2560, 1440});
    SKIP_WITHOUT_GL(ran);
    EXPECT_EQ(framed, 1);
    EXPECT_FLOAT_EQ(fontsFit, 2.0f) << "text drawn for 2560 x 1440 pixels, not enlarged from 1280 x 720";
}

TEST_F(GameWindowTest, TheTitleCardWaitsUnderAnAdThatComesUpOverTheMenu) {
    _scene.clear();
    bool introWithAd = false;
    const bool ran = Run(560, [&](Session& session, int frame) {
        // Only the last frame is looked at, because that is the state the saved picture should
        // show.
        if (frame != 559) return;
        for (const SpriteAnimationPlayer* intro :
             session.GetWorld().FindObjectsOfType<SpriteAnimationPlayer>())
            introWithAd = introWithAd || (intro->IsPlaying(0) && _app->AdCovering());
    });
    SKIP_WITHOUT_GL(ran);
    // Asserted, since the colour below says something about which of the two is drawn on top only
    // when both were up together.
    ASSERT_TRUE(introWithAd) << "the welcome-back ad comes up while the menu's intro plays";
    // The ad's green card, clear of its words, reads green rather than under the intro's dark card.
    const std::vector<int> rgb = Pixel({320.0f, 420.0f});
    ASSERT_EQ(rgb.size(), 3u);
    EXPECT_GT(rgb[1], 100) << rgb[0] << "," << rgb[1] << "," << rgb[2];
}

TEST_F(GameWindowTest, TheTitleMenusCashLabelStandsLevelWithItsAmount) {
    _scene.clear();
    std::optional<glm::vec4> label;
    std::optional<glm::vec4> amount;
    const bool ran = Run(1000, [&](Session& session, int frame) {
        // Read at the very end, which leaves the splash and the menu's intro 999 frames to finish
        // and bring up the controls.
        if (frame != 999) return;
        World& world = session.GetWorld();
        label = _app->Presenter().PlacedText(
            world.FindPath("MenuPanel/Controls/Cash/Label")->GetComponent<Text>());
        amount = _app->Presenter().PlacedText(
            world.FindPath("MenuPanel/Controls/Cash/Amount")->GetComponent<Text>());
    });
    SKIP_WITHOUT_GL(ran);
    ASSERT_TRUE(label.has_value() && amount.has_value()) << "the menu's controls are up";
    EXPECT_GT(amount->w - amount->y, label->w - label->y + 5.0f) << "the amount is set larger than its label";
    // Levels are compared by the middles, because the two differ in height. A label from 100 to
    // 120 has its middle at 110 and an amount from 94 to 127 at 110.5: half a point apart, within
    // the 1.5 allowed, and 13 higher, more than the 5 asked for.
    EXPECT_NEAR((label->y + label->w) * 0.5f, (amount->y + amount->w) * 0.5f, 1.5f);
    EXPECT_LT(label->z, amount->x) << "side by side";
}

TEST_F(GameWindowTest, EveryDialogCoversTheHudsButtonsAndTakesTheFocus) {
    // Each dialog comes up on its own over the cafe's HUD; its key focus and the HUD's buttons are
    // read three frames later.
    const std::vector<const char*> dialogs = {
        "HUD/Acknowledge",      "HUD/ChatBox",
        "HUD/FastTravelPanel",  "HUD/CafeUpgradeDialog",
        "HUD/AllTaskComplete",  "HUD/CharacterSelectionPopUp",
        "CharacterStand/Panel", "HUD/LevelFlow/TaskPanel",
    };
    const std::vector<const char*> hud = {"HUD/LevelFlow/TasksButton", "HUD/LevelFlow/PauseButton"};
    // Faults are collected as text and checked once at the end, so one run can name several
    // dialogs and buttons and not just the first that fails.
    std::vector<std::string> faults;
    const int every = 5;
    const bool ran = Run(static_cast<int>(dialogs.size()) * every + 2, [&](Session& session, int frame) {
        World& world = session.GetWorld();
        // A dialog has a slot of five frames. Frames 0 to 4 give -1 and leave the scene to settle;
        // frames 5 to 9 belong to the first dialog, which is opened in 5 and read in 8; frames 10
        // to 14 belong to the second.
        const int k = frame / every - 1;
        if (k < 0 || k >= static_cast<int>(dialogs.size())) return;
        SceneObject* dialog = world.FindPath(dialogs[static_cast<std::size_t>(k)]);
        ASSERT_NE(dialog, nullptr) << dialogs[static_cast<std::size_t>(k)];
        if (frame % every == 0) dialog->SetActive(true);
        if (frame % every != 3) return;
        for (const char* path : hud) {
            if (_app->Presenter().Reachable(ButtonAt(world, path)))
                faults.push_back(std::string(path) + " reachable over " + dialog->Path());
        }
        const Component* focus = _app->Presenter().Focused();
        bool inside = false;
        // Climbs from the focused object to the root, so the focus counts as inside when it is on
        // the dialog itself or anywhere below it. With no focus the loop doesn't run and the fault
        // is reported with "nothing" as its place.
        for (const SceneObject* at = focus != nullptr ? &focus->GameObject() : nullptr; at != nullptr;
             at = at->Parent())
            inside = inside || at == dialog;
        if (!inside)
            faults.push_back("the focus is on " +
                             (focus != nullptr ? focus->GameObject().Path() : "nothing") + " over " +
                             dialog->Path());
        // Closed after the reading, so it isn't still up when the next one in the list is opened.
        dialog->SetActive(false);
    });
    SKIP_WITHOUT_GL(ran);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(GameWindowTest, TheRobotsOfferShowsToAPlayerInItsZoneAndStandsAsideForAShowcase) {
    // The offer stands on a 2 m square zone; a player passing a few metres off doesn't get it over the
    // view, and a showcase shot shows the thing bought alone.
    struct Case {
        const char* name;
        float east;  // m, from the zone's centre
        bool showcase;
        bool shown;
    };
    const Case cases[] = {
        {"on the pedestal", 0.0f, false, true},
        {"at the zone's edge", 1.8f, false, true},
        {"passing 4 m off", 4.0f, false, false},
        {"on the pedestal during a showcase", 0.0f, true, false},
    };
    for (const Case& c : cases) {
        // A fresh save for each case, so no cash or station state from the one before carries
        // over.
        std::filesystem::remove_all(_dir / "save.db");
        bool placed = false;
        const bool ran = Run(30, [&](Session& session, int frame) {
            World& world = session.GetWorld();
            auto* controller = world.FindWithTag("Player")->GetComponent<ThirdPersonController>();
            if (frame == 1) {
                CashManager::i->AddCash(20000, false);
                // The player first stands at a station and is moved to the offer in frame 8, so
                // the offer has to appear on walking in and isn't simply there from the start.
                controller->Teleport(world.FindPath("Cafe/PC1/Slot/Stand")->Position());
            }
            if (frame == 4 && c.showcase) {
                PcParts parts;
                for (int k = 0; k < static_cast<int>(PcParts::kCount); ++k)
                    parts.Set(static_cast<PcComponents>(k), 0);
                UIManager::i->PurchasePC(parts);
            }
            if (frame == 8)
                controller->Teleport(world.FindPath("RobotOffer")->Position() + Vector3(c.east, 0.0f, 0.0f));
            // Twenty frames after the move. An empty place means the Buy button wasn't drawn,
            // which is how a hidden offer shows itself here.
            if (frame == 28)
                placed = _app->Presenter().Placed(ButtonAt(world, "RobotOffer/Panel/Buy")).has_value();
        });
        SKIP_WITHOUT_GL(ran);
        EXPECT_EQ(placed, c.shown) << c.name;
        // In this case the missing offer must be due to the showcase, so the showcase has to be
        // still on when the run ends.
        if (c.showcase) {
            EXPECT_TRUE(_camera.InShowcase()) << c.name;
        }
    }
}

}  // namespace
}  // namespace lh
