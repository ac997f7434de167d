#pragma once
// Sound through PortAudio, wav files read with libsndfile. Without a sound
// device it says so once (through `log`) and goes on silently: a voice memory
// then "plays" for as long as its file lasts, so PTT and the repeat keep their
// timing.
#include "keyer/AudioOut.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hanto {

class PortAudioOut : public AudioOut {
public:
    static constexpr int kToneRate = 48000;
    static constexpr float kToneLevel = 8000.0f / 32768.0f;
    static constexpr const char* kNoDeviceText = "I: サウンドデバイスがありません (サイドトーンと音声メモリは鳴りません)";

    explicit PortAudioOut(std::function<void(const std::string&)> log);
    ~PortAudioOut() override;
    PortAudioOut(const PortAudioOut&) = delete;
    PortAudioOut& operator=(const PortAudioOut&) = delete;

    bool available() const override { return available_; }
    void setToneFrequency(int hz) override { toneHz_ = hz; }
    void setTone(bool on) override { toneOn_ = on; }
    bool startPlayback(const std::filesystem::path& file) override;
    bool playing() const override;
    void stopPlayback() override;

    // The length of a sound file, or nothing when it is not one.
    static std::optional<std::chrono::milliseconds> duration(const std::filesystem::path& file);

    // PortAudio's callbacks (public for the thunks that give them PortAudio's types).
    struct Clip;
    static int toneCallback(const void*, void* output, unsigned long frames, const void*,
                            unsigned long, void* self);
    static int clipCallback(const void*, void* output, unsigned long frames, const void*,
                            unsigned long, void* clip);

private:
    void noDevice(const std::string& why);

    std::function<void(const std::string&)> log_;
    bool initialised_ = false;
    bool available_ = false;
    bool told_ = false;
    void* toneStream_ = nullptr;
    std::atomic<bool> toneOn_{false};
    std::atomic<int> toneHz_{880};
    double phase_ = 0.0;

    mutable std::mutex mutex_;
    void* clipStream_ = nullptr;
    std::shared_ptr<Clip> clip_;
    std::chrono::steady_clock::time_point silentUntil_{};
};

} // namespace hanto
