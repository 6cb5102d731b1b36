// Where the save file lives: the program folder when it can be written to, otherwise the
// player's data folder, chosen once at start; saving and loading both use the choice.
#include <filesystem>
#include <map>

#include "test_save_support.h"
#include "core/progress_record.h"
#include "core/status_record.h"

namespace fs = std::filesystem;

namespace {

struct SaveFolderTest : SaveTest {
    std::map<std::string, std::string> env;
    std::function<std::string(const std::string&)> read_env() {
        return [this](const std::string& name) { return env.count(name) ? env[name] : std::string(); };
    }
    std::string program() const { return folder->dir.string(); }
    void TearDown() override {
        Set_Save_Folder("");
        SaveTest::TearDown();
    }
};

auto writable_if(bool answer) {
    return [answer](const std::string&) { return answer; };
}

TEST_F(SaveFolderTest, APlainCopyKeepsItsSaveInTheProgramFolder) {
    env["XDG_DATA_HOME"] = program() + "/xdg";
    EXPECT_EQ(Choose_Save_Folder(program(), read_env(), writable_if(true)), program());
    EXPECT_FALSE(fs::exists(program() + "/xdg")) << "nothing is made for a copy that can write its folder";
    EXPECT_EQ(Save_File_Name(), program() + "/savedata.svd");
}

TEST_F(SaveFolderTest, AnInstalledCopyUsesTheDataFolderAndMakesIt) {
    struct Case { const char* what; std::map<std::string, std::string> env; std::string expected; } cases[] = {
        {"XDG_DATA_HOME set", {{"XDG_DATA_HOME", program() + "/data"}, {"HOME", program() + "/home"}},
         program() + "/data/veldran"},
        {"XDG_DATA_HOME unset", {{"HOME", program() + "/home"}}, program() + "/home/.local/share/veldran"},
        {"XDG_DATA_HOME relative, so ignored", {{"XDG_DATA_HOME", "data"}, {"HOME", program() + "/h2"}},
         program() + "/h2/.local/share/veldran"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env = c.env;
        EXPECT_EQ(Choose_Save_Folder(program(), read_env(), writable_if(false)), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(SaveFolderTest, WithoutAUsableDataFolderTheSaveStaysInTheProgramFolder) {
    folder->write("plain_file", "x");
    struct Case { const char* what; std::map<std::string, std::string> env; } cases[] = {
        {"no HOME and no XDG_DATA_HOME", {}},
        {"the data folder cannot be made (a file is in the way)", {{"XDG_DATA_HOME", program() + "/plain_file"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env = c.env;
        EXPECT_EQ(Choose_Save_Folder(program(), read_env(), writable_if(false)), program());
    }
}

TEST_F(SaveFolderTest, SavingAndLoadingUseTheChosenFolder) {
    env["XDG_DATA_HOME"] = program() + "/xdg";
    Set_Save_Folder(Choose_Save_Folder(program(), read_env(), writable_if(false)));
    EXPECT_EQ(Save_Folder(), program() + "/xdg/veldran");
    savefix::Set_Known_State();
    const std::string saved = state_now();
    Save_Game();
    EXPECT_TRUE(fs::exists(program() + "/xdg/veldran/savedata.svd"));
    EXPECT_FALSE(folder->exists("savedata.svd")) << "the program folder is left alone";
    for (const auto& e : fs::directory_iterator(program() + "/xdg/veldran"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "a temporary is left: " << e.path();

    Chara[0].Money = 1;
    GameProgress.Steps = 2;
    player->texts.clear();
    Load_Game();
    EXPECT_EQ(state_now(), saved);
    EXPECT_EQ(player->texts.back(), "ろ～どかんりょう！");
}

TEST_F(SaveFolderTest, LoadingLooksOnlyInTheChosenFolder) {
    folder->write("savedata.svd", savefix::Known_Save());  // an old save beside the program
    env["XDG_DATA_HOME"] = program() + "/xdg";
    Set_Save_Folder(Choose_Save_Folder(program(), read_env(), writable_if(false)));
    Load_Game();
    EXPECT_EQ(player->texts, (std::vector<std::string>{"セーブデータが存在しません。\r\nロードを中止します。"}));
}

}  // namespace
