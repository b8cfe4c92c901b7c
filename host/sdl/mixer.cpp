// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/sdl/mixer.h"

#include "host/sdl/sdl_library.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace host::sdl::mixer {
namespace {

// FluidSynth's own level is 0.2 of its full scale; the tune is rendered at
// 1.2, where its loudest bar peaks at about 0.63 of full scale, and then
// turned down with the waves to kMixLevel.
constexpr double kSynthGain = 1.2;
// Fill renders the synthesizer in pieces of this many frames, on the stack.
constexpr std::size_t kPiece = 256;
// After the tune's last voice has died away, the synthesizer is rendered
// this much longer, for its reverb's tail, and then no more until the next
// tune: silence costs nothing.
constexpr std::size_t kTailFrames = kRate;

struct Mix {
    std::mutex mutex;  // Fill's, and the platform thread's to change what plays
    const Wave* wave = nullptr;
    std::size_t waveAt = 0;  // the next sample of `wave`
    const FluidFunctions* fluid = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    bool tuneOn = false;          // the player goes through its events
    std::size_t quietFrames = 0;  // rendered since the last voice died away
    bool finished = false;        // a wave or the tune ended by itself
};

// Never destroyed: an output's thread may still call Fill as the process
// ends.
Mix& mix = *new Mix;
std::atomic<unsigned> filled{0};
std::atomic<bool> finished{false};
std::atomic<Listener> listener{nullptr};

std::int16_t Saturate(float v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

// Stops the player, if any, and silences the synthesizer; under the lock.
void DropPlayer() {
    if (mix.player != nullptr) {
        mix.fluid->delete_fluid_player(mix.player);
        mix.player = nullptr;
    }
    if (mix.synth != nullptr) {
        mix.fluid->fluid_synth_all_sounds_off(mix.synth, -1);
    }
    mix.tuneOn = false;
    mix.quietFrames = kTailFrames;
}

}  // namespace

void Fill(std::int16_t* stereo, std::size_t frames) {
    filled.fetch_add(1, std::memory_order_relaxed);
    constexpr float kLevel = static_cast<float>(kMixLevel) / 128;
    std::lock_guard lock(mix.mutex);
    float synth[2 * kPiece];
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(kPiece, frames - done);
        std::int16_t* out = stereo + 2 * done;
        const bool render =
            mix.synth != nullptr && (mix.tuneOn || mix.quietFrames < kTailFrames ||
                                     mix.fluid->fluid_synth_get_active_voice_count(mix.synth) > 0);
        if (render) {
            mix.fluid->fluid_synth_write_float(mix.synth, static_cast<int>(n), synth, 0, 2, synth,
                                               1, 2);
            const bool voices = mix.fluid->fluid_synth_get_active_voice_count(mix.synth) > 0;
            mix.quietFrames = mix.tuneOn || voices ? 0 : mix.quietFrames + n;
        }
        for (std::size_t i = 0; i < 2 * n; ++i) {
            float v = render ? synth[i] * 32768.0f * kLevel : 0.0f;
            if (mix.wave != nullptr && mix.waveAt < mix.wave->size()) {
                v += static_cast<float>((*mix.wave)[mix.waveAt++]) * kLevel;
            }
            out[i] = Saturate(v);
        }
        if (mix.wave != nullptr && mix.waveAt >= mix.wave->size()) {
            mix.wave = nullptr;
            mix.finished = true;
        }
        if (mix.tuneOn && mix.fluid->fluid_player_get_status(mix.player) != FLUID_PLAYER_PLAYING) {
            mix.tuneOn = false;
            mix.finished = true;
        }
        done += n;
    }
    if (mix.finished) {
        mix.finished = false;
        finished.store(true, std::memory_order_release);
    }
    if (Listener listen = listener.load(std::memory_order_acquire)) {
        listen(stereo, frames);
    }
}

unsigned Filled() {
    return filled.load(std::memory_order_relaxed);
}

bool TakeFinished() {
    return finished.exchange(false, std::memory_order_acq_rel);
}

void PlayWave(const Wave* wave) {
    std::lock_guard lock(mix.mutex);
    mix.wave = wave;
    mix.waveAt = 0;
}

void StopWave() {
    PlayWave(nullptr);
}

bool WavePlaying() {
    std::lock_guard lock(mix.mutex);
    return mix.wave != nullptr;
}

bool StartSynth(const Library& lib, const std::string& font) {
    if (HasSynth()) {
        return true;
    }
    if (!lib.hasFluid) {
        return false;
    }
    const FluidFunctions& f = lib.fluid;
    fluid_settings_t* settings = f.new_fluid_settings();
    if (settings == nullptr) {
        return false;
    }
    f.fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    f.fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    // The player goes by the samples the synthesizer renders, not by a
    // timer thread of its own.
    f.fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = f.new_fluid_synth(settings);
    if (synth == nullptr) {
        f.delete_fluid_settings(settings);
        return false;
    }
    if (!font.empty()) {
        f.fluid_synth_sfload(synth, font.c_str(), 1);  // without it, silence
    }
    std::lock_guard lock(mix.mutex);
    mix.fluid = &lib.fluid;
    mix.settings = settings;
    mix.synth = synth;
    mix.quietFrames = kTailFrames;
    return true;
}

bool HasSynth() {
    std::lock_guard lock(mix.mutex);
    return mix.synth != nullptr;
}

bool StartTune(const std::string& midi) {
    std::lock_guard lock(mix.mutex);
    if (mix.synth == nullptr) {
        return false;
    }
    DropPlayer();
    mix.player = mix.fluid->new_fluid_player(mix.synth);
    if (mix.player == nullptr) {
        return false;
    }
    if (mix.fluid->fluid_player_add_mem(mix.player, midi.data(), midi.size()) != FLUID_OK ||
        mix.fluid->fluid_player_play(mix.player) != FLUID_OK) {
        DropPlayer();
        return false;
    }
    mix.tuneOn = true;
    mix.quietFrames = 0;
    return true;
}

void StopTune() {
    std::lock_guard lock(mix.mutex);
    DropPlayer();
}

bool TunePlaying() {
    std::lock_guard lock(mix.mutex);
    return mix.tuneOn;
}

void Reset() {
    std::lock_guard lock(mix.mutex);
    mix.wave = nullptr;
    DropPlayer();
    if (mix.synth != nullptr) {
        mix.fluid->delete_fluid_synth(mix.synth);
        mix.fluid->delete_fluid_settings(mix.settings);
    }
    mix.synth = nullptr;
    mix.settings = nullptr;
    mix.fluid = nullptr;
    mix.finished = false;
    finished = false;
    filled = 0;
}

void ResetCount() {
    filled = 0;
}

void SetListenerForTesting(Listener l) {
    listener.store(l, std::memory_order_release);
}

}  // namespace host::sdl::mixer
