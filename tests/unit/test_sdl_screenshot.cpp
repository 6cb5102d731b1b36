// F12's screenshot: which folder it goes to, the enlarged picture, and the file written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files.h"
#include "platform/sdl/sdl_screenshot.h"

namespace fs = std::filesystem;

namespace {

// Each case hands Screenshot_Folders an environment and a set of files as maps, so its answer
// hangs on the case and not on the machine. The order of the expected list counts: the pictures
// folder is tried first, the data folder is the fallback, and without HOME both are gone.
TEST(Screenshot, GoesToThePicturesFolderThenTheDataFolder) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env, files;
        std::vector<std::string> expected;
    } cases[] = {
        {"XDG_PICTURES_DIR set", {{"XDG_PICTURES_DIR", "/p"}, {"HOME", "/h"}}, {},
         {"/p/veldran", "/h/.local/share/veldran"}},
        {"user-dirs.dirs names a localised folder", {{"HOME", "/h"}},
         {{"/h/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/画像\"\n"}},
         {"/h/画像/veldran", "/h/.local/share/veldran"}},
        {"user-dirs.dirs under XDG_CONFIG_HOME, data under XDG_DATA_HOME",
         {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}},
         {{"/c/user-dirs.dirs", "XDG_PICTURES_DIR=\"/shots\"\n"}}, {"/shots/veldran", "/d/veldran"}},
        {"pictures folder set to HOME itself", {{"HOME", "/h"}},
         {{"/h/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n"}},
         {"/h/Pictures/veldran", "/h/.local/share/veldran"}},
        {"nothing but HOME", {{"HOME", "/h"}}, {}, {"/h/Pictures/veldran", "/h/.local/share/veldran"}},
        {"no HOME at all", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An unset variable and a missing file both come back as an empty string, so the code
        // under test cannot tell unset from empty. The lookup uses at() because the case is const
        // and operator[] would have to insert.
        auto env = [&](const std::string& n) { return c.env.count(n) ? c.env.at(n) : std::string(); };
        auto read = [&](const std::string& p) { return c.files.count(p) ? c.files.at(p) : std::string(); };
        EXPECT_EQ(platform::Screenshot_Folders(env, read), c.expected);
    }
}

TEST(Screenshot, EnlargesPixelForPixel) {
    platform::Surface picture(2, 1);
    picture.set(0, 0, 0x112233);
    picture.set(1, 0, 0xFFFFFF);
    platform::Surface big = platform::Enlarged(picture, 3);
    ASSERT_EQ(big.width(), 6);
    ASSERT_EQ(big.height(), 3);
    // Enlarged three times, column x comes from source column x / 3: 0 to 2 show the first pixel,
    // 3 to 5 the second, in all three rows.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(big.get(x, y), x < 3 ? 0x112233u : 0xFFFFFFu) << x << "," << y;
}

TEST(Screenshot, WritesAPngIntoTheFirstFolderThatCanBeMade) {
    fs::path dir = fs::temp_directory_path() / ("veldran_shots_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A plain file in the path makes creating the folder fail for root too, which a folder without
    // write permission would not.
    std::ofstream(dir / "file") << "x";  // a file where a folder would have to be
    platform::Surface picture(353, 261, 0x404040);
    std::string error;
    const std::vector<std::string> folders = {(dir / "file" / "veldran").string(), (dir / "a" / "b").string()};
    std::string first = platform::Save_Screenshot(picture, folders, error);
    std::string second = platform::Save_Screenshot(picture, folders, error);
    ASSERT_FALSE(first.empty()) << error;
    EXPECT_EQ(fs::path(first).parent_path(), dir / "a" / "b");
    EXPECT_NE(first, second) << "a second shot in the same second gets a name of its own";
    auto bytes = platform::Read_File(first);
    ASSERT_TRUE(bytes);
    // The signature holds no zero byte, so comparing with a C string covers all eight bytes.
    EXPECT_EQ(bytes->substr(0, 8), "\x89PNG\r\n\x1a\n");
    // With the blocked folder as the only choice there is nothing to fall back on: the returned
    // path is empty and the reason is in error.
    EXPECT_TRUE(platform::Save_Screenshot(picture, {(dir / "file" / "x").string()}, error).empty());
    EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
