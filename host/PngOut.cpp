#include "host/PngOut.h"

#include "platform/fs/AtomicFile.h"

#include <QBuffer>
#include <QImage>

namespace host::pictures {

void WritePng(const plat::Bitmap& bitmap, const std::string& path) {
    // A read-only view in the layout QtViewOf uses for drawing.
    const QImage view(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                      bitmap.Format() == plat::PixelFormat::Pf24 ? QImage::Format_BGR888
                                                                 : QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!view.save(&buffer, "PNG"))
        throw std::runtime_error("cannot write " + path + ": PNG encoding failed");
    // Never written through a link or over a file half-way: a fresh file renamed into place.
    plat::ReplaceOptions output;
    output.FollowLink = false;
    std::string error;
    if (!plat::ReplaceFile(
            path, [&](plat::FileSink& out) { return out.Write(png.constData(), size_t(png.size())); }, &error,
            output))
        throw std::runtime_error("cannot write " + path + ": " + error);
}

} // namespace host::pictures
