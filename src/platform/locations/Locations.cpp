/*
 * Default implementations shared by the Locations profiles. Most derive a folder from home(), and
 * resolve falls back on the location itself. createDefault builds the Linux profile for the
 * running user's home.
 */
#include "platform/locations/Locations.h"

#include "platform/core/CurrentUser.h"
#include "platform/locations/CanonicalPath.h"
#include "platform/locations/LocationPaths.h"
#include "platform/core/ServiceRegistry.h"

namespace velk::platform::locations {

QString Locations::resolve(const QString& location) const
{
    const QStringList all = resolveAll(location);
    if (!all.isEmpty())
        return all.first();
    const auto parsed = locationpaths::parse(location);
    // With no mapping, a "~" location is joined onto the home using its cleaned path; anything
    // else, unparsable text included, is returned unchanged.
    return parsed && parsed->inHome ? locationpaths::join(home(), parsed->path) : location;
}

QString Locations::realHome() const
{
    const QString real = canonicalPath(home());
    // An empty canonical path, for a home that cannot be resolved, falls back to home() as
    // written.
    return real.isEmpty() ? home() : real;
}

QString Locations::locationFor(const QString&) const
{
    // The base profile cannot tell, so no location stands for any path.
    return {};
}

QString Locations::configHome() const
{
    return locationpaths::join(home(), QStringLiteral("/.config"));
}

QString Locations::dataHome() const
{
    return locationpaths::join(home(), QStringLiteral("/.local/share"));
}

QString Locations::cacheHome() const
{
    return locationpaths::join(home(), QStringLiteral("/Library/Caches"));
}

QString Locations::stateHome() const
{
    return locationpaths::join(home(), QStringLiteral("/.local/state"));
}

QList<Locations::UserFolder> Locations::userFolders() const
{
    QList<UserFolder> folders;
    // Each folder pairs its "~" location with the home-based path, for example "~/Documents" with
    // the home followed by "/Documents".
    for (const char* name : {"/Desktop", "/Documents", "/Downloads", "/Movies", "/Music", "/Pictures", "/Public"})
        folders.append({u'~' + QString::fromLatin1(name), locationpaths::join(home(), QString::fromLatin1(name))});
    return folders;
}

std::shared_ptr<Locations> Locations::createDefault()
{
    return linuxProfile(core::service<core::CurrentUser>()->homePath());
}

} // namespace velk::platform::locations
