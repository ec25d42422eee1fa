/*
 * Downloads an update image into a temporary file beside `image` and renames it over `image` only
 * when the transfer completes with status 200. transfer() streams the body through a sink lambda
 * that writes each chunk to the temporary file's descriptor and keeps the system's error number.
 * Each transfer outcome maps to an InstallError kind with a detail text. On every failure return
 * the temporary file is still set to auto-remove, so the QTemporaryFile destructor deletes it.
 */
#include "services/update/ImageDownload.h"

#include "services/update/InstallFiles.h"
#include "services/update/Transfer.h"

#include <QTemporaryFile>

namespace velk::UpdateCheck {
namespace {

InstallError failure(InstallError::Kind kind, QString detail)
{
    return InstallError{kind, std::move(detail)};
}

} // namespace

std::optional<InstallError> downloadImage(const QUrl& url, const QString& image, const NetworkLimits& limits)
{
    using K = InstallError::Kind;
    using Outcome = TransferResult::Outcome;
    // The template lies in the image's own folder, so the final std::rename stays within one file
    // system.
    QTemporaryFile file(image + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return failure(K::FileOperationFailed,
                       QStringLiteral("cannot create ") + file.fileTemplate() + QStringLiteral(": ") + file.errorString());

    TransferRequest request;
    request.url = url;
    request.byteLimit = limits.imageByteLimit;
    // A pause between two bytes never ends a transfer on its own, so a
    // server that trickles would hold the install forever: each window must
    // bring its minimum of bytes.
    request.windowMs = limits.downloadWindowMs;
    request.minimumBytes = limits.downloadMinimumBytes;
    // Written through the descriptor, unbuffered, so that a failing write
    // keeps the system's reason (a full disk says so).
    int writeError = 0;
    // Returning false on a failed write leads to the SinkFailed case, where writeError supplies
    // the system's reason.
    request.sink = [&file, &writeError](QByteArrayView bytes) {
        writeError = files::writeAll(file.handle(), bytes);
        return writeError == 0;
    };
    const TransferResult result = transfer(request);
    switch (result.outcome) {
    case Outcome::Completed:
        // A completed transfer with any other status, such as 204, falls through to BadResponse.
        if (result.status == 200)
            break;
        [[fallthrough]];
    case Outcome::BadStatus:
        return failure(K::BadResponse, QStringLiteral("status %1").arg(result.status));
    case Outcome::Refused:
        return failure(K::InsecureAddress, QStringLiteral("redirect to %1 refused").arg(result.detail));
    case Outcome::TooLarge:
        return failure(K::ImageTooLarge, QStringLiteral("larger than %1 bytes").arg(limits.imageByteLimit));
    case Outcome::TooSlow:
        return failure(K::DownloadFailed, QStringLiteral("fewer than %1 bytes arrived in %2 ms")
                                              .arg(limits.downloadMinimumBytes)
                                              .arg(limits.downloadWindowMs));
    case Outcome::TooManyRedirects:
        return failure(K::DownloadFailed, QStringLiteral("more than %1 redirects").arg(kRedirectLimit));
    case Outcome::SinkFailed:
        return failure(K::FileOperationFailed,
                       files::errnoText(QStringLiteral("cannot write ") + file.fileName(), writeError));
    case Outcome::TimedOut:
    case Outcome::Stopped:
    case Outcome::Failed:
        return failure(K::DownloadFailed, result.detail);
    }
    // Only a completed transfer with status 200 reaches this point.
    QString detail;
    if (!files::replaceWith(file.fileName(), image, &detail))
        return failure(K::FileOperationFailed, detail);
    // Turning off auto-removal keeps the destructor from trying to delete the renamed file.
    file.setAutoRemove(false);
    return std::nullopt;
}

} // namespace velk::UpdateCheck
