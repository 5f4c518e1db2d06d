// Writes Orlith's default alert sound: a two-tone alarm, 0.8 s of 22050 Hz mono 16-bit PCM.
// Usage: orlith_make_alert_sound OUTPUT.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kSeconds = 0.8;
constexpr double kToneSeconds = 0.1;  // eight alternating tones
constexpr double kHigh = 1046.5;      // C6
constexpr double kLow = 784.0;        // G5
constexpr double kFadeSeconds = 0.005;
constexpr double kAmplitude = 0.4;  // the wave peaks near 0.93, well short of clipping

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::vector<std::int16_t> Samples() {
    const auto count = static_cast<std::size_t>(kRate * kSeconds);
    const auto toneLength = static_cast<std::size_t>(kRate * kToneSeconds);
    const double fade = kRate * kFadeSeconds;
    std::vector<std::int16_t> samples(count);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t inTone = i % toneLength;
        const double frequency = (i / toneLength) % 2 == 0 ? kHigh : kLow;
        phase += 2 * std::numbers::pi * frequency / kRate;
        // A square-ish wave (fundamental and two odd harmonics) sounds like an alarm;
        // each tone fades in and out so the changes do not click.
        const double wave = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
        const double envelope = std::min({1.0, inTone / fade, (toneLength - 1 - inTone) / fade});
        samples[i] = static_cast<std::int16_t>(std::lround(32767 * kAmplitude * wave * envelope));
    }
    return samples;
}

std::string Wave(const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);         // format chunk size
    PutLittleEndian(out, 1, 2);          // PCM
    PutLittleEndian(out, 1, 2);          // mono
    PutLittleEndian(out, kRate, 4);      // samples per second
    PutLittleEndian(out, kRate * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);          // bytes per frame
    PutLittleEndian(out, 16, 2);         // bits per sample
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (const std::int16_t s : samples) PutLittleEndian(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(output.parent_path(), ec);
    // Written beside and renamed, so an interrupted build never leaves half a sound.
    const std::filesystem::path partial = output.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << Wave(Samples());
        if (!file.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], partial.c_str());
            return 1;
        }
    }
    std::filesystem::rename(partial, output, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], output.c_str(),
                     ec.message().c_str());
        return 1;
    }
    return 0;
}
