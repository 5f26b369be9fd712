/*
 * Holds plain public counters that other code fills in, and works out every derived figure from
 * them at the moment it is asked for. Nothing is cached and no method ties one counter to another,
 * so whoever writes them keeps them consistent. The file counts alone decide whether the set has
 * ended and how, while the byte counts feed the sizes and the share done. A templated describer
 * publishes the same members to scripts, along with the update states.
 */
#pragma once
// Progress of one set of resource downloads: files done and failed, bytes done and expected,
// speed. Main thread only.

#include <cstdint>
#include <memory>

#include "hotupdate/ResourcesUpdateState.h"
#include "platform/engine/DescribeTags.h"

namespace ResUpdate {

class ResUpdateProgress {
public:
    int32_t SuccessNum = 0;
    int32_t FailedNum = 0;
    int32_t TotalNum = 0;
    // 64-bit, since a set of downloads may pass the 2 GiB that a 32-bit count can hold.
    int64_t Size = 0;
    int64_t TotalSize = 0;
    float LoadSpeed = 0;  // kilobytes per second

    // The cast comes before the division, so fractions survive: 1,536 bytes give 1.5. A float
    // holds whole numbers exactly only up to 16,777,216, so larger sizes are rounded; use Size
    // itself for exact comparisons.
    float SizeKB() const { return static_cast<float>(Size) / 1024.0f; }
    float SizeMB() const { return static_cast<float>(Size) / 1024.0f / 1024.0f; }
    float totalSizeKB() const { return static_cast<float>(TotalSize) / 1024.0f; }
    float TotalSizeMB() const { return static_cast<float>(TotalSize) / 1024.0f / 1024.0f; }
    // 0 without a total; not clamped.
    float Progress() const;
    // An exact match, so each file must be counted once, as either a success or a failure: with
    // TotalNum 10, 7 + 2 is unfinished, 7 + 3 is finished, and 8 + 3 reads as unfinished again. An
    // empty or freshly reset record counts as finished.
    bool IsFinish() const { return SuccessNum + FailedNum == TotalNum; }
    // Also true before any file has ended, so it tells the outcome only together with IsFinish.
    bool IsSuccess() const { return FailedNum == 0; }
    // Zeroes the five counters; the speed stays.
    void Reset();

    static void Describe(auto& d) {
        using P = ResUpdateProgress;
        using S = ResourcesUpdateState;
        d.Class("ResUpdate.ResUpdateProgress", "Progress of one set of resource downloads: files, bytes and speed");
        // The names are paired with their values by hand; a state added to the enumeration needs
        // its own line here to be listed.
        d.NamespaceEnumeration("ResourcesUpdateState", "the steps and outcomes the resource update reports",
                               engine::Values<S>{{"GetGameConfigs", S::GetGameConfigs},
                                                 {"GetGameConfigsFailed", S::GetGameConfigsFailed},
                                                 {"DownLoadVersionFiles", S::DownLoadVersionFiles},
                                                 {"DownLoadVersionFilesFailed", S::DownLoadVersionFilesFailed},
                                                 {"DownLoadFromNoWifi", S::DownLoadFromNoWifi},
                                                 {"DownLoadWithWifi", S::DownLoadWithWifi},
                                                 {"UpdateResourcesProgress", S::UpdateResourcesProgress},
                                                 {"UpdateResourcesFailed", S::UpdateResourcesFailed},
                                                 {"Success", S::Success},
                                                 {"OldPackageNeedChange", S::OldPackageNeedChange},
                                                 {"NotEnoughDiskSpace", S::NotEnoughDiskSpace}});
        d.Factory("an empty progress record", [] { return std::make_shared<P>(); });
        d.Field("SuccessNum", "files downloaded", &P::SuccessNum);
        d.Field("FailedNum", "files that failed", &P::FailedNum);
        d.Field("TotalNum", "files in the set", &P::TotalNum);
        d.Field("Size", "bytes done", &P::Size);
        d.Field("TotalSize", "bytes expected for the set", &P::TotalSize);
        d.Field("LoadSpeed", "download speed, in kilobytes per second", &P::LoadSpeed);
        d.ReadOnly("SizeKB", "bytes done, in kilobytes", [](const P& p) { return p.SizeKB(); });
        d.ReadOnly("SizeMB", "bytes done, in megabytes", [](const P& p) { return p.SizeMB(); });
        d.ReadOnly("totalSizeKB", "bytes expected, in kilobytes", [](const P& p) { return p.totalSizeKB(); });
        d.ReadOnly("TotalSizeMB", "bytes expected, in megabytes", [](const P& p) { return p.TotalSizeMB(); });
        d.ReadOnly("Progress", "bytes done over bytes expected; 0 without a total", [](const P& p) { return p.Progress(); });
        d.ReadOnly("IsFinish", "every file has succeeded or failed", [](const P& p) { return p.IsFinish(); });
        d.ReadOnly("IsSuccess", "no file has failed", [](const P& p) { return p.IsSuccess(); });
        d.Method("Reset", "zeroes the counters; the speed stays", &P::Reset);
    }
};

}  // namespace ResUpdate
