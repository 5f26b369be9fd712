#include "ui/CompressManager.h"

#include <filesystem>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"

namespace GameLogic {
namespace {
// Counts in thousands of bytes for the log, while the limit is compared in units of 1024: 102399
// bytes passes a limit of 100 and is logged as 102.
std::string Kb(size_t bytes) { return std::to_string(bytes / 1000); }
}  // namespace

void CompressManager::CompressPicture(int compressSize, std::string sourcePath, std::string outPath, Complete complete) {
    StartCoroutine(Compress(compressSize, std::move(sourcePath), std::move(outPath), std::move(complete)));
}

engine::Routine CompressManager::Compress(int compressSize, std::string sourcePath, std::string outPath,
                                          Complete complete) {
    // Capturing by reference holds across the waits because complete is a by-value parameter and
    // lives in the coroutine frame.
    auto report = [&complete](bool ok) {
        if (complete) complete(ok);
    };
    // The picture may still be being written by the camera or the gallery: wait up to ~1 s.
    int checks = 0;
    std::error_code ec;
    while (!std::filesystem::exists(sourcePath, ec)) {
        if (++checks >= 10) {
            engine::Debug::LogError("CompressPicture: no file at " + sourcePath);
            report(false);
            co_return;
        }
        co_await engine::WaitForSeconds{0.1};
    }
    const auto size = std::filesystem::file_size(sourcePath, ec);
    if (!ec && static_cast<long long>(size / 1024) >= compressSize)
        engine::Debug::Log("开始压缩，图片原始大小为：" + Kb(size) + "Kb");
    int q = 50;
    auto web = engine::WebRequest::Get("file:///" + sourcePath);
    co_await web->SendWebRequest();
    if (web->result() != engine::WebRequest::Result::Success) {
        engine::Debug::LogError("图片加载失败: " + web->error());
        report(false);
        co_return;
    }
    auto texture = engine::ImageCodec::Decode(web->downloadHandler().data());
    web->Dispose();
    if (!texture || texture->width() == 0) {
        engine::Debug::LogError("纹理加载失败或为空");
        report(false);
        co_return;
    }
    std::string bytes = engine::ImageCodec::EncodeJpeg(*texture, q);
    engine::Debug::Log("图原始读取的字节数 " + Kb(bytes.size()));
    // Each pass encodes the decoded texture afresh, so losses do not add up. With a limit of 100,
    // 102400 bytes is still too large (100 >= 100). Quality 0 ends the loop whatever the size.
    while (static_cast<long long>(bytes.size() / 1024) >= compressSize && q > 0) {
        q = q - 5 > 0 ? q - 5 : 0;
        bytes = engine::ImageCodec::EncodeJpeg(*texture, q);
        engine::Debug::Log("当前质量: " + std::to_string(q) + ", 当前大小：" + Kb(bytes.size()));
    }
    engine::Debug::Log("压缩成功，当前大小：" + Kb(bytes.size()));
    std::string what;
    // WriteFile returns true on failure and puts the reason in what. Empty bytes short-circuit the
    // test, so a failed encoding never touches the output file.
    if (bytes.empty() || engine::AtomicFileWriter::WriteFile(outPath, bytes, &what)) {
        // Reported, not thrown: the caller hears false and the old output file stays whole.
        engine::Debug::LogError("CompressPicture: output not written (" + what + ")");
        report(false);
        co_return;
    }
    report(true);
}

}  // namespace GameLogic
