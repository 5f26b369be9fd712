/*
 * Keeps one optional channel text in memory, filled from the package and, during development,
 * written back to the project tree. The first Instance() call creates the object and runs ReadTxt,
 * which stores either the text or no channel. SetChannelType changes the text and passes through
 * SaveTxt to CurSaveTxt for each project copy. The static functions reach the text through
 * Instance(), so they share the same value.
 */
#include "sdk/SDKChannelConfigManager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/Util.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Debug.h"

namespace SDK {

namespace {

// The cast matters where char is signed: a UTF-8 byte such as 0xE4 would compare as -28 and count
// as a control character. As unsigned it is 228 and passes, while a line feed (10) or a tab (9) is
// caught.
bool HasControlCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

SDKChannelConfigManager* SDKChannelConfigManager::Instance() {
    if (!instance) {
        // The pointer is set before ReadTxt runs, because ReadTxt calls Instance() itself; in the
        // other order the two would call each other without end.
        instance = new SDKChannelConfigManager();
        ReadTxt();
    }
    return instance;
}

// Pointers obtained from Instance() earlier are invalid after this. With no instance yet, the
// delete does nothing.
void SDKChannelConfigManager::ResetForTests() {
    delete instance;
    instance = nullptr;
}

// Replaces the value in memory and writes no file. Both failure paths clear the channel, so a
// repeated read cannot leave an older one behind.
void SDKChannelConfigManager::ReadTxt() {
    auto text = GameLogic::Util::LoadStreamingText(CHANNEL_FILE, true);
    if (!text) {
        // Not a fault: a build without a channel simply has none.
        engine::Debug::Log(std::string("SDKChannelConfig: no channel file '") + CHANNEL_FILE + "' in the package; no channel");
        Instance()->channelType.reset();
        return;
    }
    if (HasControlCharacters(*text)) {
        engine::Debug::LogWarning(std::string("SDKChannelConfig: '") + CHANNEL_FILE +
                                  "' is not one line of text; no channel");
        Instance()->channelType.reset();
        return;
    }
    engine::Debug::Log(*text);
    Instance()->channelType = *text;
}

void SDKChannelConfigManager::SetChannelType(std::optional<std::string> value) {
    // No channel and an empty text are different values here, so going from one to the other still
    // stores and writes.
    if (value == channelType) return;
    // Stored before SaveTxt, since CurSaveTxt takes the text from the instance and not from a
    // parameter.
    channelType = std::move(value);
    SaveTxt();
}

// If the first write throws, the second copy is not attempted.
void SDKChannelConfigManager::SaveTxt() {
    CurSaveTxt(PROJECT_FILE);
    CurSaveTxt(PROJECT_PACKAGED_FILE);
}

void SDKChannelConfigManager::CurSaveTxt(const std::string& fileName) {
    namespace fs = std::filesystem;
    fs::path path(fileName);
    // A bare file name has an empty parent path, which is not a directory; "." makes it mean the
    // current folder.
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    // With the error code overload, a folder that cannot be examined counts as absent instead of
    // throwing.
    if (!fs::is_directory(folder, ec)) return;
    std::string what;
    // No channel is written as an empty file.
    if (auto failed = engine::AtomicFileWriter::WriteFile(path, Instance()->channelType.value_or(""), &what))
        throw std::runtime_error("SDKChannelConfig: cannot write '" + fileName + "' (" + what + ": " + failed.message() + ")");
}

}  // namespace SDK
