#pragma once
// Helpers of the data-file tests: hand-made record bytes, a scratch program folder and a
// timer that answers message boxes (they are modal and would otherwise wait forever).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/forms/msgbox.h"

namespace fixture {

// The build's program folder (its Teki.dat, Waza.dat, music and catalogues): VELDRAN_PROGRAM_DIR,
// which ctest sets, else the folder the build made the tests in, so that the test program
// runs alone from any folder too.
inline std::string Program_Dir() {
    const char* dir = std::getenv("VELDRAN_PROGRAM_DIR");
    return dir ? dir : VELDRAN_TEST_PROGRAM_DIR;
}

inline std::string le32(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char((uint32_t(v) >> (8 * i)) & 0xFF);
    return s;
}

// A String field from bytes already in code page 932.
inline std::string sjis_field(const std::string& bytes) {
    return std::string(1, char(bytes.size() & 0xFF)) + char(bytes.size() >> 8) + bytes;
}

// A program folder of its own, removed afterwards; the game's program folder comes back.
struct ScratchFolder {
    std::filesystem::path dir;
    ScratchFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("veldran_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(dir);
        platform::Set_Program_Folder(dir.string());
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        platform::Set_Program_Folder(Program_Dir());
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        auto bytes = platform::Read_File((dir / name).string());
        return bytes ? *bytes : std::string("<missing>");
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// Answers every message box with OK a few milliseconds after it opens, remembering its text.
struct BoxAnswerer {
    platform::Timer timer{"BoxAnswerer"};
    std::vector<std::string> texts;
    BoxAnswerer() {
        timer.Set_Interval(5);
        timer.handler = [this] {
            if (!platform::Msg_Open()) return;
            texts.push_back(platform::Msg_Text());
            platform::Msg_Answer(platform::Msg_Ok);
        };
        timer.Set_Enabled(true);
    }
};

inline void Use_Game_Folder() { platform::Set_Program_Folder(Program_Dir()); }

}  // namespace fixture
