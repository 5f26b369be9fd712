/*
 * Turns an UpdateRecord into its canonical text and reads such a text back strictly. Writing goes
 * from SortFiles and Problem to CanonicalText, whose bytes get signed, and then ToText, which
 * appends the signature line. Parse runs the other way: it cuts off the last line as the
 * signature, reads the rest line by line in fixed order, applies Problem, and renders the result
 * again to compare it with the input. Both directions share the prefix constants, so a changed
 * prefix or line order changes the signed bytes. Parse only extracts the signature; checking it
 * against a key is left to the caller.
 */
#include "hotupdate/UpdateRecord.h"

#include <algorithm>
#include <charconv>

#include "app/Util.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/UpdateSignature.h"

namespace ResUpdate {

namespace {

constexpr std::string_view PACKAGE = "package: ";
constexpr std::string_view PLATFORM = "platform: ";
constexpr std::string_view SEQUENCE = "sequence: ";
constexpr std::string_view EXPIRES = "expires: ";
constexpr std::string_view VERSION_RECORD = "version-record: ";
constexpr std::string_view FIRST_PACKAGE_LIST = "first-package-list: ";
constexpr std::string_view FILE_LIST = "file-list: ";
constexpr std::string_view FILE_LINE = "file: ";

// A value that fits one line and reads back unchanged: no control characters, no leading or
// trailing space.
bool IsLineValue(std::string_view value) {
    if (value.empty() || value.front() == ' ' || value.back() == ' ') return false;
    return std::none_of(value.begin(), value.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters, which would refuse UTF-8 names.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Accepts one spelling per number: "0" and "12" pass, while "", "012", "+12", "-1" and "12x" give
// nullopt. A value too large for Number also gives nullopt, through the error code of from_chars.
template <typename Number>
std::optional<Number> ParseDecimal(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0') || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    Number value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads the lines of the signed part in their fixed order.
class LineReader {
public:
    // Keeps only a view, so the text must outlive the reader and every line taken from it.
    explicit LineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return text_.empty(); }
    std::optional<std::string_view> Next() {
        const size_t end = text_.find('\n');
        // A last piece without a line break is not a line; it stays unread, so AtEnd remains false
        // and a loop over the lines must stop on nullopt.
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = text_.substr(0, end);
        text_.remove_prefix(end + 1);
        return line;
    }
    // The value after `prefix` on the next line, or nullopt.
    std::optional<std::string_view> Field(std::string_view prefix) {
        // The line is consumed even when the prefix does not match, so a caller cannot try a
        // second prefix on it.
        auto line = Next();
        if (!line || !line->starts_with(prefix)) return std::nullopt;
        return line->substr(prefix.size());
    }

private:
    std::string_view text_;
};

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// The prefix without its closing ": " names the line in the message, so "file-list: " is reported
// as "file-list".
bool ReadDigest(LineReader& lines, std::string_view prefix, std::string& out, std::string* error) {
    auto value = lines.Field(prefix);
    if (!value || !Sha256::IsHexShape(*value))
        return Fail(error, "the \"" + std::string(prefix.substr(0, prefix.size() - 2)) + "\" line is missing or not a SHA-256");
    out = std::string(*value);
    return true;
}

bool ReadSignedPart(std::string_view text, UpdateRecord& record, std::string* error) {
    LineReader lines(text);
    // An empty signed part gives nullopt here, which compares unequal and is refused like a wrong
    // first line.
    if (lines.Next() != std::string_view(UpdateRecord::FIRST_LINE))
        return Fail(error, "the first line is not \"" + std::string(UpdateRecord::FIRST_LINE) + "\"");
    auto package = lines.Field(PACKAGE);
    auto platform = lines.Field(PLATFORM);
    if (!package || !platform) return Fail(error, "the \"package\" or \"platform\" line is missing");
    record.packageVersion = std::string(*package);
    record.platform = std::string(*platform);
    auto sequenceText = lines.Field(SEQUENCE);
    auto sequence = sequenceText ? ParseDecimal<uint64_t>(*sequenceText) : std::nullopt;
    if (!sequence) return Fail(error, "the \"sequence\" line is missing or not a whole number");
    record.sequence = *sequence;
    auto expiresText = lines.Field(EXPIRES);
    auto expires = expiresText ? ParseDecimal<int64_t>(*expiresText) : std::nullopt;
    if (!expires) return Fail(error, "the \"expires\" line is missing or not a whole number");
    record.expires = *expires;
    if (!ReadDigest(lines, VERSION_RECORD, record.versionRecordSha256, error) ||
        !ReadDigest(lines, FIRST_PACKAGE_LIST, record.firstPackageListSha256, error) ||
        !ReadDigest(lines, FILE_LIST, record.fileListSha256, error))
        return false;
    // Zero file lines are accepted. The digest fills positions 0 to 63, position 64 is the space
    // and the name starts at 65, hence the minimum of 66 characters. Everything after that space
    // is the name, so names may contain spaces.
    while (!lines.AtEnd()) {
        auto value = lines.Field(FILE_LINE);
        if (!value || value->size() < Sha256::HEX_LENGTH + 2 || (*value)[Sha256::HEX_LENGTH] != ' ' ||
            !Sha256::IsHexShape(value->substr(0, Sha256::HEX_LENGTH)))
            return Fail(error, "a line after \"file-list\" is not \"file: <sha256> <name>\"");
        record.files.push_back({std::string(value->substr(Sha256::HEX_LENGTH + 1)),
                                std::string(value->substr(0, Sha256::HEX_LENGTH))});
    }
    return true;
}

}  // namespace

// Must run before Problem, CanonicalText or DigestOf when files were added out of order. Repeated
// names are kept side by side, and Problem then reports them.
void UpdateRecord::SortFiles() {
    std::sort(files.begin(), files.end(), [](const FileDigest& a, const FileDigest& b) { return a.name < b.name; });
}

// Binary search, so the files must be sorted. The pointer leads into the vector and is invalid
// once files is changed.
const std::string* UpdateRecord::DigestOf(std::string_view name) const {
    auto it = std::lower_bound(files.begin(), files.end(), name,
                               [](const FileDigest& f, std::string_view n) { return f.name < n; });
    return it != files.end() && it->name == name ? &it->sha256 : nullptr;
}

std::string UpdateRecord::Problem() const {
    if (!IsLineValue(packageVersion)) return "the package version is empty or does not fit one line";
    if (!IsLineValue(platform)) return "the platform is empty or does not fit one line";
    if (sequence == 0) return "the sequence number is 0 (it starts at 1)";
    if (expires < 0) return "the expiry time is before 1970";
    for (const std::string* digest : {&versionRecordSha256, &firstPackageListSha256, &fileListSha256})
        if (!Sha256::IsHexShape(*digest)) return "a document digest is not a SHA-256";
    for (size_t i = 0; i < files.size(); ++i) {
        if (!IsLineValue(files[i].name)) return "a file name is empty or does not fit one line";
        if (!Sha256::IsHexShape(files[i].sha256)) return "the digest of " + files[i].name + " is not a SHA-256";
        // Demanding strictly rising names catches wrong order and duplicates in one test: "b" then
        // "a" fails, and so does "a" then "a".
        if (i > 0 && !(files[i - 1].name < files[i].name))
            return "the file lines are not sorted by name or repeat " + files[i].name;
    }
    return {};
}

std::string UpdateRecord::CanonicalText() const {
    std::string text;
    // Only an estimate to save reallocations: a file line takes 72 bytes plus its name, so 100
    // leaves 28 for the name. Longer names still work.
    text.reserve(400 + files.size() * 100);
    text.append(FIRST_LINE).append("\n");
    text.append(PACKAGE).append(packageVersion).append("\n");
    text.append(PLATFORM).append(platform).append("\n");
    text.append(SEQUENCE).append(std::to_string(sequence)).append("\n");
    text.append(EXPIRES).append(std::to_string(expires)).append("\n");
    text.append(VERSION_RECORD).append(versionRecordSha256).append("\n");
    text.append(FIRST_PACKAGE_LIST).append(firstPackageListSha256).append("\n");
    text.append(FILE_LIST).append(fileListSha256).append("\n");
    for (const FileDigest& file : files) text.append(FILE_LINE).append(file.sha256).append(" ").append(file.name).append("\n");
    return text;
}

// Takes the raw signature bytes and encodes them here. The signature must have been made over
// CanonicalText() of the same field values.
std::string UpdateRecord::ToText(std::string_view signature) const {
    return CanonicalText() + SIGNATURE_PREFIX + GameLogic::Util::Base64Encode(signature) + "\n";
}

std::optional<UpdateRecord::Parsed> UpdateRecord::Parse(std::string_view text, std::string* error) {
    if (text.size() > MAX_BYTES) {
        Fail(error, "the record is larger than " + std::to_string(MAX_BYTES) + " bytes");
        return std::nullopt;
    }
    if (text.empty() || text.back() != '\n') {
        Fail(error, "the record does not end with a line break");
        return std::nullopt;
    }
    // The search starts before the final line break, so it finds the one that ends the signed
    // part. With "a\nsignature: X\n" (15 bytes) it finds 1, the signature line starts at 2 and is
    // 12 long. For a lone "\n" the start wraps to npos, the line comes out empty and the prefix
    // test refuses it.
    const size_t lastLine = text.rfind('\n', text.size() - 2);
    const size_t signatureStart = lastLine == std::string_view::npos ? 0 : lastLine + 1;
    std::string_view signatureLine = text.substr(signatureStart, text.size() - 1 - signatureStart);
    if (!signatureLine.starts_with(SIGNATURE_PREFIX)) {
        Fail(error, "the last line is not the \"signature\" line");
        return std::nullopt;
    }
    Parsed parsed;
    // Keeps the line break before the signature line, since the signature covers that byte too.
    parsed.signedText = std::string(text.substr(0, signatureStart));
    auto signature = UpdateSignature::DecodeBase64(signatureLine.substr(std::string_view(SIGNATURE_PREFIX).size()),
                                                   UpdateSignature::SIGNATURE_BYTES);
    if (!signature) {
        Fail(error, "the signature is not " + std::to_string(UpdateSignature::SIGNATURE_BYTES) + " bytes of base64");
        return std::nullopt;
    }
    parsed.signature = std::move(*signature);
    if (!ReadSignedPart(parsed.signedText, parsed.record, error)) return std::nullopt;
    // Catches what parses but breaks a rule, such as sequence 0 or unsorted files.
    if (const std::string problem = parsed.record.Problem(); !problem.empty()) {
        Fail(error, problem);
        return std::nullopt;
    }
    // Guarantees that the bytes the signature covers are exactly what the parsed fields render to,
    // so no difference in the input can go unnoticed.
    if (parsed.record.CanonicalText() != parsed.signedText) {
        Fail(error, "the record is not in its canonical form");
        return std::nullopt;
    }
    return parsed;
}

}  // namespace ResUpdate
