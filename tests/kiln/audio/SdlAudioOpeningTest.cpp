// The sound card opened on a thread of its own: its device or the reason there is none comes
// back once, whatever the driver.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "kiln/audio/SdlAudioDevice.h"

namespace kiln {
namespace {

/// Takes the opening's result, waiting up to 10 s for it.
bool TakeWithin10s(SdlAudioOpening& opening, std::unique_ptr<AudioDevice>& device, std::string& error) {
    for (int i = 0; i < 1000; ++i) {
        if (opening.Take(device, error)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SdlAudioOpening, HandsOverTheDeviceOnceAndThenNothing) {
    // SDL's dummy driver opens a device on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioOpening opening(22050);
    std::unique_ptr<AudioDevice> device;
    std::string error;
    ASSERT_TRUE(TakeWithin10s(opening, device, error));
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(device->SampleRate(), 22050);
    std::unique_ptr<AudioDevice> again;
    EXPECT_FALSE(opening.Take(again, error));
    EXPECT_EQ(again, nullptr);
}

TEST(SdlAudioOpening, SaysWhyThereIsNoDevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioOpening opening;
    std::unique_ptr<AudioDevice> device;
    std::string error;
    ASSERT_TRUE(TakeWithin10s(opening, device, error));
    EXPECT_EQ(device, nullptr);
    EXPECT_NE(error.find("SDL has no audio"), std::string::npos) << error;
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioOpening, EndingBeforeItIsDoneWaitsForIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    { SdlAudioOpening opening; }  // the device it opened is closed, nothing is left running
    SdlAudioOpening next;
    std::unique_ptr<AudioDevice> device;
    std::string error;
    ASSERT_TRUE(TakeWithin10s(next, device, error));
    EXPECT_NE(device, nullptr) << error;
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace kiln
