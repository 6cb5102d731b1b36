// The RIFF WAVE reader and decoder (PCM and MPEG Layer-3 inside RIFF): any bytes as a
// sound-effect image.
#include <string_view>

#include "fuzz_support.h"
#include "platform/media/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view image(reinterpret_cast<const char*>(data), size);
    platform::Pcm16 pcm;
    std::string error;
    if (!platform::Decode_Wave(image, pcm, error)) {
        fuzz::Expect(!error.empty(), "a refused image names its reason");
        return 0;
    }
    fuzz::Expect(pcm.channels >= 1 && pcm.channels <= 2, "decoded sound is mono or stereo");
    fuzz::Expect(pcm.samples.size() % size_t(pcm.channels) == 0, "decoded sound holds whole frames");
    pcm.ms();
    return 0;
}
