/*
 * Picks from the mount table the volumes a user may browse: mounts at or below the folders the
 * location map gives for "/Volumes", with virtual file systems dropped.
 */
#include "platform/files/Volumes.h"

#include "platform/locations/LocationPaths.h"
#include "platform/locations/Locations.h"
#include "platform/core/ServiceRegistry.h"

namespace velk::platform::files {

std::vector<Volume> Volumes::mountedVolumes() const
{
    const QStringList folders = core::service<locations::Locations>()->resolveAll(QStringLiteral("/Volumes"));
    std::vector<Volume> volumes;
    for (const Mount& mount : mounts()) {
        if (mount.kind == MountKind::Virtual)
            continue;
        if (!locations::locationpaths::isAtOrBelowAny(locations::locationpaths::cleanAbsolute(mount.path), folders))
            continue;
        // Local and network mounts get isLocal true and false; any other kind leaves it unset.
        Volume volume{mount.path, std::nullopt};
        if (mount.kind == MountKind::Local)
            volume.isLocal = true;
        else if (mount.kind == MountKind::Network)
            volume.isLocal = false;
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

} // namespace velk::platform::files
