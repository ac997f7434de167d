/*
 * Plays a square-wave side tone and one sound file at a time through PortAudio. The constructor
 * initialises PortAudio and starts a mono side-tone stream for the whole session. That stream's
 * callback reads the atomics toneOn_ and toneHz_, so setTone and setToneFrequency only store a
 * value. startPlayback stops any earlier clip, reads the file with libsndfile into a Clip that
 * clipCallback drains, and stores the stream and clip under mutex_. playing and stopPlayback read
 * and tear them down under the same lock. Without a device, startPlayback only sets silentUntil_
 * to the file's length, so playing() reports true for that long.
 */
#include "keyer/PortAudioOut.h"

#include <portaudio.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace hanto {

// Shared between startPlayback and clipCallback. position counts interleaved samples, not frames.
// done is set on the audio thread once every sample is copied, and playing() reads it.
struct PortAudioOut::Clip {
    std::vector<float> samples;   // interleaved
    int channels = 1;
    std::size_t position = 0;     // in samples
    std::atomic<bool> done{false};
};

namespace {

// Closes the file on every return path of duration and startPlayback. file is null when sf_open
// fails, and info is then not to be used.
struct SoundFile {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    explicit SoundFile(const std::filesystem::path& path) { file = sf_open(path.c_str(), SFM_READ, &info); }
    ~SoundFile()
    {
        if (file)
            sf_close(file);
    }
};

// Both thunks give the static callbacks PortAudio's callback signature. The last argument is
// whatever pointer was passed when the stream was opened.
int toneThunk(const void* in, void* out, unsigned long frames, const PaStreamCallbackTimeInfo* time,
              PaStreamCallbackFlags flags, void* self)
{
    return PortAudioOut::toneCallback(in, out, frames, time, flags, self);
}

int clipThunk(const void* in, void* out, unsigned long frames, const PaStreamCallbackTimeInfo* time,
              PaStreamCallbackFlags flags, void* clip)
{
    return PortAudioOut::clipCallback(in, out, frames, time, flags, clip);
}

// PortAudio probes ALSA and JACK as it starts, and on a machine without a
// sound card or a JACK server those libraries print dozens of lines to the
// terminal at every start. The program says what matters once, in its own log.
class QuietStderr {
public:
    // Flushes, keeps a copy of descriptor 2, then points descriptor 2 at /dev/null for the
    // object's lifetime. If dup or open fails, stderr is left as it was.
    QuietStderr()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    // Flushes before restoring, so text buffered while quiet goes to /dev/null and not to the
    // terminal.
    ~QuietStderr()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace

PortAudioOut::PortAudioOut(std::function<void(const std::string&)> log) : log_(std::move(log))
{
    QuietStderr quiet;
    if (Pa_Initialize() != paNoError) {
        noDevice("Pa_Initialize");
        return;
    }
    // Set before the later checks, so the destructor calls Pa_Terminate even when no device or
    // stream follows.
    initialised_ = true;
    if (Pa_GetDefaultOutputDevice() == paNoDevice) {
        noDevice("no default output");
        return;
    }
    // The side tone runs for the whole session and sounds only while the key
    // is down, so a key edge costs no more than a flag.
    PaStream* stream = nullptr;
    // One output channel of float samples at kToneRate, with this object handed to toneCallback.
    if (Pa_OpenDefaultStream(&stream, 0, 1, paFloat32, kToneRate, paFramesPerBufferUnspecified,
                             &toneThunk, this) != paNoError ||
        Pa_StartStream(stream) != paNoError) {
        if (stream)
            Pa_CloseStream(stream);
        noDevice("side tone stream");
        return;
    }
    toneStream_ = stream;
    available_ = true;
}

PortAudioOut::~PortAudioOut()
{
    QuietStderr quiet;
    // Closes any clip stream while PortAudio is still initialised.
    stopPlayback();
    if (toneStream_) {
        Pa_StopStream(static_cast<PaStream*>(toneStream_));
        Pa_CloseStream(static_cast<PaStream*>(toneStream_));
    }
    if (initialised_)
        Pa_Terminate();
}

void PortAudioOut::noDevice(const std::string&)
{
    // Logs kNoDeviceText at most once per object, whichever step failed.
    if (told_)
        return;
    told_ = true;
    if (log_)
        log_(kNoDeviceText);
}

int PortAudioOut::toneCallback(const void*, void* output, unsigned long frames, const void*,
                               unsigned long, void* self)
{
    auto* me = static_cast<PortAudioOut*>(self);
    auto* out = static_cast<float*>(output);
    const bool on = me->toneOn_.load(std::memory_order_relaxed);
    // step is the fraction of a cycle per sample. 880 Hz at 48000 gives 0.01833, so the output is
    // high for about 27 samples and low for about 27. phase_ keeps running across callbacks and
    // while the key is up.
    const double step = me->toneHz_.load(std::memory_order_relaxed) / static_cast<double>(kToneRate);
    for (unsigned long i = 0; i < frames; ++i) {
        // A square wave, as the keyer has always sounded.
        out[i] = on ? (me->phase_ < 0.5 ? kToneLevel : -kToneLevel) : 0.0f;
        me->phase_ += step;
        if (me->phase_ >= 1.0)
            me->phase_ -= 1.0;
    }
    return paContinue;
}

int PortAudioOut::clipCallback(const void*, void* output, unsigned long frames, const void*,
                               unsigned long, void* data)
{
    auto* clip = static_cast<Clip*>(data);
    auto* out = static_cast<float*>(output);
    // wanted counts floats over all channels: 512 frames of stereo is 1024. Whatever the file
    // cannot fill is zeroed.
    const std::size_t wanted = frames * static_cast<std::size_t>(clip->channels);
    const std::size_t left = clip->samples.size() - clip->position;
    const std::size_t n = std::min(wanted, left);
    std::copy_n(clip->samples.begin() + static_cast<std::ptrdiff_t>(clip->position), n, out);
    std::fill(out + n, out + wanted, 0.0f);
    clip->position += n;
    // After paComplete PortAudio makes no more calls; done lets playing() see the end before the
    // stream goes inactive.
    if (clip->position >= clip->samples.size()) {
        clip->done = true;
        return paComplete;
    }
    return paContinue;
}

std::optional<std::chrono::milliseconds> PortAudioOut::duration(const std::filesystem::path& path)
{
    SoundFile f(path);
    if (!f.file || f.info.samplerate <= 0)
        return std::nullopt;
    // Integer milliseconds, truncated: 44100 frames at 22050 Hz gives 2000, and 1000 frames at
    // 3000 Hz gives 333.
    return std::chrono::milliseconds(f.info.frames * 1000 / f.info.samplerate);
}

bool PortAudioOut::startPlayback(const std::filesystem::path& path)
{
    // Keeps a single clip stream and clears silentUntil_ from an earlier silent playback.
    stopPlayback();
    SoundFile f(path);
    if (!f.file || f.info.channels <= 0 || f.info.samplerate <= 0)
        return false;
    // The file is still opened, so a bad file returns false here too and only its length is used.
    if (!available_) {
        // No device: keep the time the message would take.
        std::lock_guard lock(mutex_);
        silentUntil_ = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(f.info.frames * 1000 / f.info.samplerate);
        return true;
    }
    auto clip = std::make_shared<Clip>();
    clip->channels = f.info.channels;
    // Voice memories are a few seconds long; more than ten minutes is not one.
    const sf_count_t limit = static_cast<sf_count_t>(f.info.samplerate) * 600;
    const sf_count_t frames = std::min<sf_count_t>(f.info.frames, limit);
    clip->samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(f.info.channels));
    // sf_readf_float may deliver fewer frames than asked. The vector shrinks to what was read, a
    // negative count taken as zero, so only decoded samples are played.
    const sf_count_t got = sf_readf_float(f.file, clip->samples.data(), frames);
    clip->samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) *
                         static_cast<std::size_t>(f.info.channels));
    PaStream* stream = nullptr;
    // Opened with the file's channels and rate. The raw Clip pointer stays valid because clip_
    // holds it until stopPlayback has closed the stream.
    if (Pa_OpenDefaultStream(&stream, 0, f.info.channels, paFloat32, f.info.samplerate,
                             paFramesPerBufferUnspecified, &clipThunk,
                             clip.get()) != paNoError) {
        return false;
    }
    if (Pa_StartStream(stream) != paNoError) {
        Pa_CloseStream(stream);
        return false;
    }
    std::lock_guard lock(mutex_);
    clipStream_ = stream;
    clip_ = std::move(clip);
    return true;
}

bool PortAudioOut::playing() const
{
    std::lock_guard lock(mutex_);
    if (!clipStream_)
        return std::chrono::steady_clock::now() < silentUntil_;
    return !clip_->done && Pa_IsStreamActive(static_cast<PaStream*>(clipStream_)) == 1;
}

void PortAudioOut::stopPlayback()
{
    std::lock_guard lock(mutex_);
    silentUntil_ = {};
    if (!clipStream_)
        return;
    // Abort drops queued audio. clip_ is released only after the stream is closed, so the callback
    // never sees a freed Clip.
    Pa_AbortStream(static_cast<PaStream*>(clipStream_));
    Pa_CloseStream(static_cast<PaStream*>(clipStream_));
    clipStream_ = nullptr;
    clip_.reset();
}

} // namespace hanto
