#pragma once

#include "platform/locations/MountTable.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace velk::platform::files {

// The mount table is the location map's; the volumes are what it offers.
using locations::Mount;
using locations::MountKind;
using locations::decodeMountField;
using locations::mountKindOf;
using locations::parseMountInfo;
using locations::repeatedMounts;

// A mounted volume the user may pick as a place to look.
struct Volume {
    QString path;
    // False for network volumes; absent when the kind is not known.
    std::optional<bool> isLocal;
};

// The machine's mounted file systems.
class Volumes {
public:
    virtual ~Volumes() = default;

    // Every mount, in the order of the mount table. Where several are
    // stacked on one mount point only the topmost (the one a path reaches)
    // is listed, at the place of the lowest.
    virtual std::vector<Mount> mounts() const = 0;
    // The name of the start-up volume (the one mounted at "/"), when it has
    // one.
    virtual std::optional<QString> startupVolumeName() const = 0;

    // The other volumes: mounts at or below the folders that stand for
    // "/Volumes" in the location map, virtual file systems left out, in
    // mount-table order.
    std::vector<Volume> mountedVolumes() const;

    static std::shared_ptr<Volumes> createDefault();
    // The Linux backend over a mount table in /proc/self/mountinfo format and
    // a folder of label links like /dev/disk/by-label.
    static std::shared_ptr<Volumes> linuxBackend(const QString& mountInfoPath, const QString& labelFolder);
};

} // namespace velk::platform::files
