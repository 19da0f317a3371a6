// The names of the stored values and the base prices of PC parts.
#pragma once

#include <array>
#include <string_view>

namespace lh {

// The static table that names the stored keys and holds the six base prices of PC parts. The texts are
// the save format: they never change.
struct GameKeys {
    static constexpr std::string_view Key_TaskIndex = "CurrentTaskNew";
    static constexpr std::string_view Key_Cafe = "Cafe";
    static constexpr std::string_view Key_WallLevel = "WallLevel";
    static constexpr std::string_view Key_CashOld = "Cash";
    static constexpr std::string_view Key_Cash = "CashNew";
    static constexpr std::string_view Key_Texture = "KeyTexture";
    static constexpr std::string_view Key_CafeName = "KeyafeName";
    static constexpr std::string_view Key_TextureStatus = "KeyTextureStatus";
    static constexpr std::string_view Key_PlayerSelectedUnlocked = "Key_PlayerSelectedUnlocked";
    static constexpr std::string_view Key_PlayerUnlocked = "Key_PlayerUnlocked";
    static constexpr std::string_view Key_PlayerUnlockedVideo = "Key_PlayerUnlockedVideo";
    static constexpr std::string_view Key_CafeItem = "CafeItem";
    static constexpr std::string_view Key_table = "table";
    static constexpr std::string_view Key_chair = "chair";
    static constexpr std::string_view Key_monitor = "monitor";
    static constexpr std::string_view Key_cpu = "cpu";
    static constexpr std::string_view Key_mouse = "mouse";
    static constexpr std::string_view Key_keyborad = "keyborad";
    static constexpr std::string_view Key_Props = "Props";
    static constexpr std::string_view Key_Ratting = "Key_Ratting";
    static constexpr std::string_view Key_Task = "task";
    static constexpr std::string_view Key_sellectedNeon = "Key_sellectedNeon";
    static constexpr std::string_view Key_settingSens = "settingSens";
    static constexpr std::string_view Key_settingSound = "settingSound";
    static constexpr std::string_view Key_settingVibration = "settingVibration";
    static constexpr std::string_view Key_Robot = "Key_Robot";
    // 1 once the first-PC task's starting cash has been handed over: it is given once per save.
    static constexpr std::string_view Key_FirstPcCash = "FirstPcCashGiven";

    // Base prices of the six part kinds, in cash; a part of model index n costs (n + 1) × base.
    static constexpr int _pcTablePrice = 400;
    static constexpr int _pcChairPrice = 150;
    static constexpr int _pcMonitorPrice = 200;
    static constexpr int _pcCPUPrice = 500;
    static constexpr int _pcMousePrice = 50;
    static constexpr int _pcKeyboardPrice = 50;

    // One named text of the table, for listings.
    struct Entry {
        std::string_view field;
        std::string_view text;
    };
    // Every key field with its text, in declaration order.
    static constexpr std::array<Entry, 27> kKeyFields = {{
        {"Key_TaskIndex", Key_TaskIndex},
        {"Key_Cafe", Key_Cafe},
        {"Key_WallLevel", Key_WallLevel},
        {"Key_CashOld", Key_CashOld},
        {"Key_Cash", Key_Cash},
        {"Key_Texture", Key_Texture},
        {"Key_CafeName", Key_CafeName},
        {"Key_TextureStatus", Key_TextureStatus},
        {"Key_PlayerSelectedUnlocked", Key_PlayerSelectedUnlocked},
        {"Key_PlayerUnlocked", Key_PlayerUnlocked},
        {"Key_PlayerUnlockedVideo", Key_PlayerUnlockedVideo},
        {"Key_CafeItem", Key_CafeItem},
        {"Key_table", Key_table},
        {"Key_chair", Key_chair},
        {"Key_monitor", Key_monitor},
        {"Key_cpu", Key_cpu},
        {"Key_mouse", Key_mouse},
        {"Key_keyborad", Key_keyborad},
        {"Key_Props", Key_Props},
        {"Key_Ratting", Key_Ratting},
        {"Key_Task", Key_Task},
        {"Key_sellectedNeon", Key_sellectedNeon},
        {"Key_settingSens", Key_settingSens},
        {"Key_settingSound", Key_settingSound},
        {"Key_settingVibration", Key_settingVibration},
        {"Key_Robot", Key_Robot},
        {"Key_FirstPcCash", Key_FirstPcCash},
    }};

    // True once the gameplay scene has placed the player this run; kept in memory only.
    static bool FirstSpawn() { return _firstSpawn; }
    static void SetFirstSpawn(bool value) { _firstSpawn = value; }

  private:
    static inline bool _firstSpawn = false;
};

}  // namespace lh
