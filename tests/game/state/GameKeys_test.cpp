// The stored key texts are the save format: a changed text silently loses players' progress.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/state/GameKeys.h"

namespace lh {

TEST(GameKeysTest, KeyTextsAreTheSaveFormatInDeclarationOrder) {
    // Each row pairs a field's name with the text stored in the save, and the two often differ:
    // Key_CashOld is stored as "Cash" while Key_Cash is stored as "CashNew". Odd spellings such as
    // "KeyafeName" and "keyborad" are part of the format, so correcting one would cut off the
    // values saved under it.
    const char* const expected[][2] = {
        {"Key_TaskIndex", "CurrentTaskNew"},
        {"Key_Cafe", "Cafe"},
        {"Key_WallLevel", "WallLevel"},
        {"Key_CashOld", "Cash"},
        {"Key_Cash", "CashNew"},
        {"Key_Texture", "KeyTexture"},
        {"Key_CafeName", "KeyafeName"},
        {"Key_TextureStatus", "KeyTextureStatus"},
        {"Key_PlayerSelectedUnlocked", "Key_PlayerSelectedUnlocked"},
        {"Key_PlayerUnlocked", "Key_PlayerUnlocked"},
        {"Key_PlayerUnlockedVideo", "Key_PlayerUnlockedVideo"},
        {"Key_CafeItem", "CafeItem"},
        {"Key_table", "table"},
        {"Key_chair", "chair"},
        {"Key_monitor", "monitor"},
        {"Key_cpu", "cpu"},
        {"Key_mouse", "mouse"},
        {"Key_keyborad", "keyborad"},
        {"Key_Props", "Props"},
        {"Key_Ratting", "Key_Ratting"},
        {"Key_Task", "task"},
        {"Key_sellectedNeon", "Key_sellectedNeon"},
        {"Key_settingSens", "settingSens"},
        {"Key_settingSound", "settingSound"},
        {"Key_settingVibration", "settingVibration"},
        {"Key_Robot", "Key_Robot"},
        {"Key_FirstPcCash", "FirstPcCashGiven"},
    };
    // Has to stop the test on a mismatch, because the loop indexes kKeyFields by the length of the
    // expected table and would run past the end of a shorter one.
    ASSERT_EQ(GameKeys::kKeyFields.size(), std::size(expected));
    std::set<std::string_view> distinct;
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(GameKeys::kKeyFields[k].field, expected[k][0]) << k;
        EXPECT_EQ(GameKeys::kKeyFields[k].text, expected[k][1]) << k;
        distinct.insert(GameKeys::kKeyFields[k].text);
    }
    // Two fields sharing a text would overwrite each other's saved value; the set would then come
    // out smaller than the table.
    EXPECT_EQ(distinct.size(), std::size(expected));
}

TEST(GameKeysTest, BasePricesAndFirstSpawnStartAsTheGameExpects) {
    EXPECT_EQ(GameKeys::_pcTablePrice, 400);
    EXPECT_EQ(GameKeys::_pcChairPrice, 150);
    EXPECT_EQ(GameKeys::_pcMonitorPrice, 200);
    EXPECT_EQ(GameKeys::_pcCPUPrice, 500);
    EXPECT_EQ(GameKeys::_pcMousePrice, 50);
    EXPECT_EQ(GameKeys::_pcKeyboardPrice, 50);
    // The flag is static, so this holds only while no earlier test in the same process leaves it
    // set.
    EXPECT_FALSE(GameKeys::FirstSpawn());
    GameKeys::SetFirstSpawn(true);
    EXPECT_TRUE(GameKeys::FirstSpawn());
    // Puts the starting value back for whatever runs next in this process.
    GameKeys::SetFirstSpawn(false);
}

}  // namespace lh
