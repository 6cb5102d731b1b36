// The output of the headless host: no audio device at all.  The device table still logs
// every command and effect and keeps each piece "playing" for its real length.
#include "platform/media/media_output.h"

namespace platform {

namespace {

class SilentOutput final : public MediaOutput {
public:
    void open_piece(int, std::shared_ptr<const std::string>, const std::string&) override {}
    void play_piece(int, int) override {}
    void stop_piece(int) override {}
    void close_piece(int) override {}
    void play_effect(Pcm16) override {}
    void beep() override {}
};

}  // namespace

std::unique_ptr<MediaOutput> Make_Silent_Output() { return std::make_unique<SilentOutput>(); }

}  // namespace platform
