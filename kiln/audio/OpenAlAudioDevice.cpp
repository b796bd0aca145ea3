#include "kiln/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <vector>

namespace kiln {
namespace {

// Browsers let a page's audio context run only after a user gesture, and only some events count
// as one (a touch's end does, its start does not on every browser). Until the context runs, each
// such event tries to resume it; the listeners go once it does. A hidden page plays nothing (the
// game pauses): its context is suspended meanwhile, so a phone's audio output can rest, and
// resumed when the page shows again.
// The body is JavaScript.
// clang-format off
EM_JS(void, FollowTheGesturesAndThePage, (), {
    var events = [ 'pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown' ];
    var resume = function() {
        var running = true;
        for (var id in AL.contexts) {
            var ctx = AL.contexts[id].audioCtx;
            if (ctx.state != 'running') {
                running = false;
                ctx.resume();
            }
        }
        if (running) events.forEach(function(e) { document.removeEventListener(e, resume, true); });
    };
    events.forEach(function(e) { document.addEventListener(e, resume, true); });
    document.addEventListener('visibilitychange', function() {
        for (var id in AL.contexts) {
            var ctx = AL.contexts[id].audioCtx;
            if (document.hidden && ctx.state == 'running') {
                ctx.suspendedWhileHidden = true;
                ctx.suspend();
            } else if (!document.hidden && ctx.suspendedWhileHidden) {
                ctx.suspendedWhileHidden = false;
                ctx.resume();
            }
        }
    });
});
// clang-format on

class OpenAlAudioDevice : public AudioDevice {
public:
    OpenAlAudioDevice(ALCdevice* d, ALCcontext* c, int sampleRate, double latency)
        : device(d), context(c), rate(sampleRate), ahead(static_cast<int>(latency * sampleRate)) {
        alGenSources(1, &source);
    }
    ~OpenAlAudioDevice() override {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        for (const Queued& q : queued) alDeleteBuffers(1, &q.buffer);
        if (!spare.empty()) alDeleteBuffers(static_cast<ALsizei>(spare.size()), spare.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    int SampleRate() const override { return rate; }

    int FramesWanted(double /*seconds*/) override {
        // The source's offset counts from the start of its queue, buffers played through but not
        // yet taken back included: what is still to play is the rest of the queue.
        ALint offset = 0, done = 0;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &done);
        int queuedFrames = 0;
        for (const Queued& q : queued) queuedFrames += q.frames;
        const int waiting = std::max(queuedFrames - offset, 0);
        // Buffers played through are taken back for the next frames' samples (all of them once
        // the source ran dry, so that playing it again starts at the new samples).
        for (; done > 0 && !queued.empty(); --done) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            queued.erase(queued.begin());
            spare.push_back(buffer);
        }
        // While the context is suspended nothing plays: the queue fills to `ahead` and waits.
        return std::max(ahead - waiting, 0);
    }

    void Submit(const std::int16_t* samples, int frames) override {
        if (frames <= 0) return;
        ALuint buffer = 0;
        if (spare.empty()) {
            alGenBuffers(1, &buffer);
        } else {
            buffer = spare.back();
            spare.pop_back();
        }
        alBufferData(buffer, AL_FORMAT_MONO16, samples, frames * static_cast<ALsizei>(sizeof(std::int16_t)),
                     rate);
        alSourceQueueBuffers(source, 1, &buffer);
        queued.push_back({buffer, frames});
        // The source stops when its queue runs dry (a hidden page gets no frames): start it again.
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source);
    }

private:
    struct Queued {
        ALuint buffer;
        int frames;
    };

    ALCdevice* device;
    ALCcontext* context;
    ALuint source = 0;
    int rate;
    int ahead;
    std::vector<Queued> queued;  ///< oldest first, as the source plays them
    std::vector<ALuint> spare;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenAlAudioDevice(std::string& error, int sampleRate, double latency) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "the browser has no Web Audio";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "no Web Audio context opens (OpenAL error " + std::to_string(alcGetError(device)) + ")";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    FollowTheGesturesAndThePage();
    return std::make_unique<OpenAlAudioDevice>(device, context, sampleRate, latency);
}

}  // namespace kiln
