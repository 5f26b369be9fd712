#pragma once
// The SDK's initialisation values as a record; no operation takes it (initialisation sends no
// arguments).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/DescribeTags.h"
#include "sdk/ChannelType.h"

namespace SDK {

struct SDKInitArgs {
    int32_t appid = 0;
    std::string appkey;
    std::string privateKey;

    static void Describe(auto& d) {
        using I = SDKInitArgs;
        using C = ChannelType;
        d.Class("SDK.SDKInitArgs", "The SDK's initialisation values as a record");
        d.Factory("an empty record", [] { return std::make_shared<I>(); });
        d.Field("appid", "the application's id at the SDK", &I::appid);
        d.Field("appkey", "the application's key", &I::appkey);
        d.Field("privateKey", "the application's private key", &I::privateKey);
        // Beside the initialisation values: the channel is what an initialisation is for.
        d.NamespaceEnumeration("ChannelType", "the distribution channels",
                               engine::Values<C>{{"ORLO", C::ORLO},
                                                 {"Android_Kelvar", C::Android_Kelvar},
                                                 {"iOS_Kelvar", C::iOS_Kelvar}});
    }
};

}  // namespace SDK
