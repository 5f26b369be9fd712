/*
 * Formats one file-list entry as a single line, without escaping its text.
 */
#include "hotupdate/ResourceFile.h"

namespace ResUpdate {

std::string ResourceFile::ToString() const {
    return "id:" + std::to_string(id) + ",fileName:" + fileName + ",crc:" + crc + ",size:" + std::to_string(size);
}

}  // namespace ResUpdate
