/*
 * Linux backend for Volumes, given a mountinfo-format file and a folder of label links at
 * construction, so tests can point it at prepared files. The mount table is read afresh on every
 * call and cut down to its top mounts. The start-up volume's name comes from matching the root
 * mount's source against the links in the label folder, whose names are then decoded.
 */
#include "platform/files/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace velk::platform::files {
namespace {

// Value of one hex digit in either case, -1 for anything else.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A label as the device manager names its link: bytes it would not put in a
// file name are written "\xNN".
QString decodeLabel(const QByteArray& name)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // An escape needs all four characters; a short or malformed one such as "\xZ1" is copied
        // as plain text. For "\x2f", high is 2 and low is 15, giving the byte 47.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int high = hexDigit(name[i + 2]);
            const int low = hexDigit(name[i + 3]);
            if (high >= 0 && low >= 0) {
                bytes.append(static_cast<char>(high * 16 + low));
                i += 3;
                continue;
            }
        }
        bytes.append(name[i]);
    }
    return QString::fromUtf8(bytes);
}

// The device node behind a mount's source, when it is one.
std::optional<dev_t> blockDeviceOf(const QString& path)
{
    struct stat st;
    // stat follows links, so a source given as a link reaches its node; anything but a block
    // device gives none.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISBLK(st.st_mode))
        return std::nullopt;
    return st.st_rdev;
}

class LinuxVolumes final : public Volumes {
public:
    LinuxVolumes(QString mountInfoPath, QString labelFolder)
        : m_mountInfoPath(std::move(mountInfoPath))
        , m_labelFolder(std::move(labelFolder))
    {
    }

    std::vector<Mount> mounts() const override
    {
        return locations::topMounts(locations::readMountTable(m_mountInfoPath));
    }

    // The label whose link leads to the root mount's device: the same node
    // once links are resolved, or a node of the same device number.
    std::optional<QString> startupVolumeName() const override
    {
        const std::vector<Mount> all = mounts();
        // No mount at "/" means no start-up volume name.
        const auto root = std::find_if(all.begin(), all.end(), [](const Mount& m) { return m.nativePath == "/"; });
        if (root == all.end())
            return std::nullopt;
        const QString sourceTarget = QFileInfo(root->source).canonicalFilePath();
        const std::optional<dev_t> sourceDevice = blockDeviceOf(root->source);
        const QDir labels(m_labelFolder);
        // Labels are tried in name order and the first match with a non-empty decoded name wins; a
        // broken link has no canonical path and is skipped.
        for (const QString& name : labels.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString link = labels.filePath(name);
            const QString target = QFileInfo(link).canonicalFilePath();
            if (target.isEmpty())
                continue;
            const std::optional<dev_t> device = blockDeviceOf(target);
            const bool sameNode = !sourceTarget.isEmpty() && target == sourceTarget;
            // The link's device number is matched against the root mount's device and, when the
            // mount source is itself a block node, against that node's device.
            const bool sameDevice = device && (*device == root->device || (sourceDevice && *device == *sourceDevice));
            if (sameNode || sameDevice) {
                const QString label = decodeLabel(QFile::encodeName(name));
                if (!label.isEmpty())
                    return label;
            }
        }
        return std::nullopt;
    }

private:
    QString m_mountInfoPath;
    QString m_labelFolder;
};

} // namespace

std::shared_ptr<Volumes> Volumes::linuxBackend(const QString& mountInfoPath, const QString& labelFolder)
{
    return std::make_shared<LinuxVolumes>(mountInfoPath, labelFolder);
}

std::shared_ptr<Volumes> Volumes::createDefault()
{
    return linuxBackend(locations::mountTablePath(), QStringLiteral("/dev/disk/by-label"));
}

} // namespace velk::platform::files
