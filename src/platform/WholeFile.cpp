/*
 * Writes a whole file, either from a byte string or through a content callback, and reads a whole
 * regular file into memory up to a size bound. The path-based writer creates the file and passes
 * it to the handle-based writer. That writer writes, syncs when asked, closes the file whatever
 * happened, and folds every failure into one errno-style number.
 */
#include "platform/WholeFile.h"

#include <cerrno>

namespace orlith {

bool WriteWholeFile(const std::string& path, std::string_view bytes, TFileAccess access,
                    TFlush flush, int& errorNumber) {
    TFileHandle file;
    // The lambda holds a copy of the view, not of the bytes. It is called before this function
    // returns, so the caller's buffer is still alive.
    const auto writeBytes = [bytes](TFileHandle& opened) { return opened.Write(bytes); };
    if (file.Create(path, access)) return WriteWholeFile(file, writeBytes, flush, errorNumber);
    errorNumber = file.Error();
    return false;
}

bool WriteWholeFile(TFileHandle& file, const TWriteContent& writeContent, TFlush flush,
                    int& errorNumber) {
    // Because of the &&, Sync runs only after a successful write, so a failed write reports its
    // own error.
    const bool written = writeContent(file) && (flush == TFlush::None || file.Sync());
    errorNumber = written ? 0 : file.Error();
    // A failed close may be the first news of a write that did not reach the disk.
    if (!file.Close() && written) errorNumber = file.Error();
    return errorNumber == 0;
}

bool ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes,
                   bool& openFailed, int& errorNumber) {
    bytes.clear();
    TFileHandle file;
    openFailed = !file.OpenRegularForReading(path);
    std::uint64_t size = 0;
    errorNumber = 0;
    if (openFailed || !file.Size(size)) {
        errorNumber = file.Error();
        return false;
    }
    if (size > maxBytes) {
        errorNumber = EFBIG;
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // A file whose size equals maxBytes is still read, because only a larger size is refused
    // above.
    if (file.ReadAt(0, bytes.data(), bytes.size())) return true;
    errorNumber = file.Error();
    bytes.clear();
    return false;
}

}  // namespace orlith
