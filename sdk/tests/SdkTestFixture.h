#pragma once
// The SDK tests' world: a fresh engine and core, and a simulated Android side from a profile.

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppConst.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/SimulatedAndroid.h"
#include "sdk/AndroidProxy.h"
#include "sdk/SDKManager.h"

namespace marlin::testing {

class SdkTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        android::JavaBridge::ResetForTests();
        GameLogic::AppConst::isSDKLogin = true;
    }
    void TearDown() override {
        android::JavaBridge::ResetForTests();
        android_.reset();
        CoreTest::TearDown();
    }

    // Installs a simulated side answering as `profileJson` says (host facts off).
    void UseProfile(const std::string& profileJson) {
        std::string error;
        auto profile = android::DeviceProfile::Parse(profileJson, &error);
        ASSERT_TRUE(profile) << error;
        profile->useHostFacts = false;
        android_ = std::make_shared<android::SimulatedAndroid>(*profile);
        android::JavaBridge::Install(android_);
    }
    int JavaCalls(const std::string& method) {
        auto calls = android_->CallsMade();
        return static_cast<int>(std::count(calls.begin(), calls.end(), method));
    }

    std::shared_ptr<android::SimulatedAndroid> android_;
};

}  // namespace marlin::testing
